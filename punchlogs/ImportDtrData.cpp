#include "punchlogs/ImportDtrData.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

#include <QRegularExpression>

namespace tallora {

namespace {

QString Mdy(const QDate& d) { return FormatDate(d, QStringLiteral("mm/dd/yyyy")); }
QString Mdyy(const QDate& d) { return FormatDate(d, QStringLiteral("mm/dd/yy")); }

QString ReadBackCommand(const QDate& from, const QDate& to)
{
    return sql::Cmd(u"TIMEKEEPING_GetImportedData '{1}', '{2}'  ", Mdy(from), Mdy(to));
}

QString DayEnd(const QDate& d) { return Mdy(d) + QStringLiteral(" 23:59:59.99"); }

} // namespace

QString ImportDtrData::InitializeRangeCommand(const QDate& from, const QDate& to, bool multipleCompany, const QString& company)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Initialized_Import_DTR '{1}', '{2}' ,'{3}'", Mdyy(from), Mdyy(to),
                    multipleCompany ? company : QString());
}

QString ImportDtrData::PullRangeCommand(const QDate& from, const QDate& to, bool multipleCompany, const QString& company)
{
    if (multipleCompany)
        return sql::Cmd(u"proc_TIMEKEEPING_Import_DTR '{1}', '{2}' ,'', '1', '{3}'", Mdyy(from), Mdyy(to), company);
    return sql::Cmd(u"proc_TIMEKEEPING_Import_DTR '{1}', '{2}' ,'', '1'", Mdyy(from), Mdyy(to));
}

void ImportDtrData::InitializeRange(const QDate& from, const QDate& to, bool multipleCompany, const QString& company)
{
    m_cn.Execute(InitializeRangeCommand(from, to, multipleCompany, company));
}

RecordsetPtr ImportDtrData::PullRange(const QDate& from, const QDate& to, bool multipleCompany, const QString& company)
{
    return m_cn.OpenRecordset(PullRangeCommand(from, to, multipleCompany, company), adOpenDynamic, adLockOptimistic);
}

bool ImportDtrData::IsAcceptedPath(const QString& path)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    return p.size() > 1 && (p.startsWith(QLatin1Char('/')) || drive.match(p).hasMatch()) && !p.endsWith(QLatin1Char('/'));
}

QString ImportDtrData::InvalidPathText() { return QStringLiteral("Invalid procedure call or argument"); }

bool ImportDtrData::HasImportedData(const QDate& from, const QDate& to)
{
    RecordsetPtr rs = m_cn.OpenRecordset(ReadBackCommand(from, to), adOpenDynamic, adLockOptimistic);
    const bool found = !rs->EOF_();
    rs->Close();
    return found;
}

RecordsetPtr ImportDtrData::ImportFile(const QString& path, const QDate& from, const QDate& to, bool newerVersion,
                                       bool overwriting, PunchFileReport& report)
{
    // thrown inside the transaction to roll it back
    struct NothingInRange {};
    RecordsetPtr result;
    try {
        InTransaction(m_cn, [&] {
            m_cn.Execute(sql::Cmd(u"Delete tbtHandpunch where Transdate between '{1}' and '{2}' ", Mdy(from), DayEnd(to)));
            RecordsetPtr counts = m_cn.OpenRecordset(sql::Cmd(u"TIMEKEEPING_ImportDTR '{1}'", path), adOpenForwardOnly, adLockReadOnly);
            if (!counts->EOF_()) {
                report.punches = counts->Fields(QStringLiteral("Punches")).Int();
                report.imported = counts->Fields(QStringLiteral("Imported")).Int();
                report.duplicates = counts->Fields(QStringLiteral("Duplicates")).Int();
                report.unreadable = counts->Fields(QStringLiteral("Unreadable")).Int();
            }
            counts->Close();
            if (!newerVersion) {
                m_cn.Execute(QStringLiteral("TIMEKEEPING_InitializedImportedData "));
            } else {
                m_cn.Execute(sql::Cmd(u"TIMEKEEPING_InitializedImportedData '{1}' , '{2}' ", Mdy(from), DayEnd(to)));
                if (overwriting)
                    m_cn.Execute(sql::Cmd(u"proc_TIMEKEEPING_InitHandPunch '{1}' , '{2}' ", Mdy(from), DayEnd(to)));
            }
            result = ReadBack(from, to);
            if (result->RecordCount() == 0) {
                result->Close();
                result = nullptr;
                throw NothingInRange{};
            }
        });
    } catch (const NothingInRange&) {
        return nullptr;
    }
    return result;
}

RecordsetPtr ImportDtrData::ReadBack(const QDate& from, const QDate& to)
{
    return m_cn.OpenRecordset(ReadBackCommand(from, to), adOpenDynamic, adLockOptimistic);
}

QString ImportDtrData::RowDateTime(const LogSheetRow& row)
{
    const QString date = row.date.trimmed(), time = row.time.trimmed();
    // the preview's own form, "MM/dd/yyyy" and "hh:mm AM", read without the general parser
    if (date.size() == 10 && time.size() == 8 && time[2] == QLatin1Char(':') && time[5] == QLatin1Char(' ')) {
        bool ok[5];
        const int month = date.left(2).toInt(&ok[0]), day = date.mid(3, 2).toInt(&ok[1]), year = date.right(4).toInt(&ok[2]);
        const int hour = time.left(2).toInt(&ok[3]), minute = time.mid(3, 2).toInt(&ok[4]);
        const QString half = time.right(2).toUpper();
        if (ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && date[2] == QLatin1Char('/') && date[5] == QLatin1Char('/') &&
            (half == QLatin1String("AM") || half == QLatin1String("PM")) && hour >= 1 && hour <= 12 && minute < 60 &&
            QDate(year, month, day).isValid())
            return date + QLatin1Char(' ') + QStringLiteral("%1:%2:00")
                                                 .arg(hour % 12 + (half == QLatin1String("PM") ? 12 : 0), 2, 10, QLatin1Char('0'))
                                                 .arg(minute, 2, 10, QLatin1Char('0'));
    }
    std::optional<QDateTime> dt = ParseDateTime((date + QLatin1Char(' ') + time).trimmed());
    if (!dt && date.isEmpty()) {
        // a time alone reads as that time of the day the date-time count starts from
        if (const auto t = ParseTime(time)) dt = QDateTime(QDate(1899, 12, 30), *t);
    }
    return dt ? FormatDate(*dt, QStringLiteral("MM/dd/yyyy HH:mm:ss")) : QString();
}

QString ImportDtrData::SaveRowCommand(const LogSheetRow& row)
{
    const QString when = RowDateTime(row);
    const QString type = row.type.trimmed().toUpper();
    if (when.isEmpty())
        return sql::Cmd(u"proc_TIMEKEEPING_Import_SaveToLogSheetNEW '{1}',NULL,'{2}'", row.number, type);
    return sql::Cmd(u"proc_TIMEKEEPING_Import_SaveToLogSheetNEW '{1}','{2}','{3}'", row.number, when, type);
}

void ImportDtrData::UploadToLogSheet(const std::vector<LogSheetRow>& rows, const QString& clientType, bool multipleCompany,
                                     const QString& company, const std::function<void(int)>& progress)
{
    InTransaction(m_cn, [&] {
        m_cn.Execute(multipleCompany ? sql::Cmd(u"proc_TIMEKEEPING_Import_SaveToLogSheet_Initialize '{1}' ", company)
                                     : QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheet_Initialize"));
        for (size_t i = 0; i < rows.size(); ++i) {
            if (clientType == QLatin1String("7")) {
                m_cn.Execute(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW "));
                if (progress) progress(int(rows.size()));
                break;
            }
            m_cn.Execute(SaveRowCommand(rows[i]));
            if (progress) progress(int(i) + 1);
        }
    });
}

int ImportDtrData::EntryPunchCode(const QString& type)
{
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("I")) return 1;
    if (t == QLatin1String("O")) return 3;
    return 2;
}

QString ImportDtrData::DeleteLogCommand(const QString& number, const QDateTime& when, const QString& type, const QString& user)
{
    const int code = EntryPunchCode(type.left(1));
    const QString date = FormatDate(when, QStringLiteral("mm/dd/yyyy"));
    const QString time = FormatDate(when, QStringLiteral("HH:mm:ss"));
    return sql::Cmd(u" proc_TIMEKEEPING_AlteredLog_Save '{1}','{2}','{3}',{#4},'{5}', '{2}','{3}',{#4},'2'", number, date, time,
                    code, user);
}

QString ImportDtrData::EntryLogCommand(const AlteredLogEntry& e)
{
    const int oldCode = e.oldPunchType.startsWith(QLatin1Char('I')) ? 1 : 3;
    return sql::Cmd(u" proc_TIMEKEEPING_AlteredLog_Save '{1}','{2}','{3}:{4}:{5}',{#6},'{7}', '{8}','{9}','{10}','{11}','{12}','{13}'",
                    e.number, FormatDate(e.date, QStringLiteral("mm/dd/yyyy")), e.hour, e.minute, e.second,
                    EntryPunchCode(e.punchType), e.user, FormatDate(e.oldDate, QStringLiteral("mm/dd/yyyy")),
                    FormatDate(QDateTime(QDate(1899, 12, 30), e.oldTime), QStringLiteral("HH:mm:ss")), oldCode, e.mode,
                    e.remark, e.withPassSlip ? 1 : 0);
}

} // namespace tallora
