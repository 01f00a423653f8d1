/*
 * Builds the server command texts for the punch-log import and sends them over one connection held
 * by reference. A range pull runs an initialize call and then the pull; a file import replaces the
 * range's staged punches, imports the file and reads the range back, all inside one transaction
 * that is rolled back when no punch lands in the range. The upload to the log sheet also runs in
 * one transaction, either one call per preview row or, for ClientType "7", one call for the whole
 * range. In that range case the staged punches are first compared with the preview, matched by
 * machine number, minute and first letter of the type. Preview date and time cells become
 * "MM/dd/yyyy HH:mm:ss" through a character-level fast path before any general parsing. The rest
 * checks the user's reach over a machine number and writes altered-log records for deletions and
 * corrections.
 */
#include "punchlogs/ImportDtrData.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <iterator>

namespace tallora {

namespace {

// Four-digit years go to the read-back, the staging delete and the preparation calls; the
// two-digit form below goes to the range initialize, pull and save commands.
QString Mdy(const QDate& d) { return FormatDate(d, QStringLiteral("mm/dd/yyyy")); }
QString Mdyy(const QDate& d) { return FormatDate(d, QStringLiteral("mm/dd/yy")); }

QString ReadBackCommand(const QDate& from, const QDate& to)
{
    return sql::Cmd(u"TIMEKEEPING_GetImportedData '{1}', '{2}'  ", Mdy(from), Mdy(to));
}

// Pairs with Mdy(from) in a "between": a bare end date means midnight and would leave out the end
// day's punches, so the end is pushed to the day's last hundredth of a second.
QString DayEnd(const QDate& d) { return Mdy(d) + QStringLiteral(" 23:59:59.99"); }

} // namespace

// Holds a reference to the program context's connection, so that connection must outlive this
// object.
ImportDtrData::ImportDtrData() : m_cn(Ctx().SQLConnection()) {}

QString ImportDtrData::InitializeRangeCommand(const QDate& from, const QDate& to, bool multipleCompany, const QString& company)
{
    // With a single company the third argument is still sent, as an empty quoted text.
    return sql::Cmd(u"proc_TIMEKEEPING_Initialized_Import_DTR '{1}', '{2}' ,'{3}'", Mdyy(from), Mdyy(to),
                    multipleCompany ? company : QString());
}

QString ImportDtrData::PullRangeCommand(const QDate& from, const QDate& to, bool multipleCompany, const QString& company)
{
    // With a single company the fifth argument is left off entirely rather than sent empty; the
    // third is always empty and the fourth always '1'.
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
    // Example: " C:\data\punch.txt " becomes "C:/data/punch.txt" and passes; "punch.txt" has no
    // root and fails, "C:\data\" ends in a slash and fails, and "/" alone is too short.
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
            // The range's staged punches are cleared first so that the file's punches replace
            // them; only the rollback brings them back.
            m_cn.Execute(sql::Cmd(u"Delete tbtHandpunch where Transdate between '{1}' and '{2}' ", Mdy(from), DayEnd(to)));
            RecordsetPtr counts = m_cn.OpenRecordset(sql::Cmd(u"TIMEKEEPING_ImportDTR '{1}'", path), adOpenForwardOnly, adLockReadOnly);
            // The counts are copied only when the import returns a row, otherwise `report` keeps
            // what the caller put in it; since they go to the caller's struct, they survive a
            // rollback.
            if (!counts->EOF_()) {
                report.punches = counts->Fields(QStringLiteral("Punches")).Int();
                report.imported = counts->Fields(QStringLiteral("Imported")).Int();
                report.duplicates = counts->Fields(QStringLiteral("Duplicates")).Int();
                report.unreadable = counts->Fields(QStringLiteral("Unreadable")).Int();
            }
            counts->Close();
            // Without `newerVersion` the preparation call takes no range; with it, the call is
            // limited to from through the end of `to`, and `overwriting` adds the hand-punch init
            // over the same range.
            if (!newerVersion) {
                m_cn.Execute(QStringLiteral("TIMEKEEPING_InitializedImportedData "));
            } else {
                m_cn.Execute(sql::Cmd(u"TIMEKEEPING_InitializedImportedData '{1}' , '{2}' ", Mdy(from), DayEnd(to)));
                if (overwriting)
                    m_cn.Execute(sql::Cmd(u"proc_TIMEKEEPING_InitHandPunch '{1}' , '{2}' ", Mdy(from), DayEnd(to)));
            }
            result = ReadBack(from, to);
            // An empty read-back means the file gave no punch in the range; the recordset is
            // closed and the throw makes InTransaction undo the delete and the import.
            if (result->RecordCount() == 0) {
                result->Close();
                result = nullptr;
                throw NothingInRange{};
            }
        });
    } catch (const NothingInRange&) {
        // Only this marker is caught here; any other error from the transaction reaches the
        // caller.
        return nullptr;
    }
    return result;
}

RecordsetPtr ImportDtrData::ReadBack(const QDate& from, const QDate& to)
{
    return m_cn.OpenRecordset(ReadBackCommand(from, to), adOpenDynamic, adLockOptimistic);
}

namespace {

// The two digits at text[at], or -1.
int TwoDigits(QStringView text, qsizetype at)
{
    // Reads text[at] and text[at + 1] without bounds checks, so callers check the length first.
    // "07" gives 7; "0x" gives -1.
    const char16_t a = text[at].unicode(), b = text[at + 1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
    return (a - u'0') * 10 + (b - u'0');
}

// "MM/dd/yyyy HH:mm:00" of the preview's "MM/dd/yyyy" and "hh:mm AM" written in digits only, made
// character by character (the upload makes one a punch); a null text for any other form.
QString PreviewDateTime(QStringView date, QStringView time)
{
    // Only the exact shapes pass; anything else returns a null QString, and RowDateTime then falls
    // back to its slower readers.
    if (date.size() != 10 || time.size() != 8 || date[2] != u'/' || date[5] != u'/' || time[2] != u':' || time[5] != u' ')
        return {};
    const int month = TwoDigits(date, 0), day = TwoDigits(date, 3), century = TwoDigits(date, 6), year = TwoDigits(date, 8);
    const int hour = TwoDigits(time, 0), minute = TwoDigits(time, 3);
    // OR-ing with 0x20 lowers ASCII capitals, so only A/a, P/p and M/m can survive the checks
    // below.
    const char16_t h = time[6].unicode() | 0x20, m = time[7].unicode() | 0x20;   // lower case
    if (month < 0 || day < 0 || century < 0 || year < 0 || hour < 1 || hour > 12 || minute < 0 || minute > 59 || m != u'm' ||
        (h != u'a' && h != u'p') || !QDate(century * 100 + year, month, day).isValid())
        return {};
    // The modulo turns 12 into 0 before the PM offset: 12 AM gives 0, 12 PM gives 12, 01 PM gives
    // 13.
    const int hour24 = hour % 12 + (h == u'p' ? 12 : 0);
    // The date's ten characters are copied unchanged, followed by a space, the 24-hour hour, the
    // original minute digits and ":00", 19 characters in all; "01:30 PM" ends as "13:30:00".
    QString out(19, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    std::copy(date.utf16(), date.utf16() + 10, p);
    const char16_t rest[] = {u' ', char16_t(u'0' + hour24 / 10), char16_t(u'0' + hour24 % 10), u':',
                             time[3].unicode(), time[4].unicode(), u':', u'0', u'0'};
    std::copy(std::begin(rest), std::end(rest), p + 10);
    return out;
}

} // namespace

QString ImportDtrData::RowDateTime(const LogSheetRow& row)
{
    // A null result, not an empty one, marks the fast path's refusal.
    if (QString fast = PreviewDateTime(QStringView(row.date).trimmed(), QStringView(row.time).trimmed()); !fast.isNull())
        return fast;
    const QString date = row.date.trimmed(), time = row.time.trimmed();
    // the preview's own form, "MM/dd/yyyy" and "hh:mm AM", read without the general parser
    if (date.size() == 10 && time.size() == 8 && time[2] == QLatin1Char(':') && time[5] == QLatin1Char(' ')) {
        bool ok[5];
        const int month = date.left(2).toInt(&ok[0]), day = date.mid(3, 2).toInt(&ok[1]), year = date.right(4).toInt(&ok[2]);
        const int hour = time.left(2).toInt(&ok[3]), minute = time.mid(3, 2).toInt(&ok[4]);
        const QString half = time.right(2).toUpper();
        // Each field is read with toInt here, so only shapes the fast path refused reach this
        // test; seconds are written as 00 because the preview's time has minutes only.
        if (ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && date[2] == QLatin1Char('/') && date[5] == QLatin1Char('/') &&
            (half == QLatin1String("AM") || half == QLatin1String("PM")) && hour >= 1 && hour <= 12 && minute < 60 &&
            QDate(year, month, day).isValid())
            return date + QLatin1Char(' ') + QStringLiteral("%1:%2:00")
                                                 .arg(hour % 12 + (half == QLatin1String("PM") ? 12 : 0), 2, 10, QLatin1Char('0'))
                                                 .arg(minute, 2, 10, QLatin1Char('0'));
    }
    // Any other form goes to the general parser; trimming removes the stray space left when the
    // date or the time is empty.
    std::optional<QDateTime> dt = ParseDateTime((date + QLatin1Char(' ') + time).trimmed());
    // With no date, a time such as "08:15 AM" comes back as 08:15:00 on 1899-12-30.
    if (!dt && date.isEmpty()) {
        // a time alone reads as that time of the day the date-time count starts from
        if (const auto t = ParseTime(time)) dt = QDateTime(QDate(1899, 12, 30), *t);
    }
    // An empty text makes SaveRowCommand send NULL, and makes the key-building methods skip the
    // row.
    return dt ? FormatDate(*dt, QStringLiteral("MM/dd/yyyy HH:mm:ss")) : QString();
}

QString ImportDtrData::SaveRowCommand(const LogSheetRow& row)
{
    // written out piece by piece rather than through the template: the upload makes one a punch
    const QString when = RowDateTime(row);
    QString type = QStringView(row.type).trimmed().toString();
    // ASCII letters are upper-cased in place; at the first non-ASCII character the whole text is
    // upper-cased with Qt's Unicode rules and the loop stops.
    for (QChar& c : type) {
        if (c.unicode() > 127) {
            type = type.toUpper();
            break;
        }
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    }
    QString out;
    out.reserve(64 + row.number.size() + when.size() + type.size());
    out += QLatin1String("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '");
    sql::AppendEsc(out, row.number);
    // An unreadable date-time goes as an unquoted SQL NULL. Example: number "15" with type " in "
    // and no date-time gives "...NEW '15',NULL,'IN'".
    if (when.isEmpty()) {
        out += QLatin1String("',NULL,'");
    } else {
        out += QLatin1String("','");
        sql::AppendEsc(out, when);
        out += QLatin1String("','");
    }
    sql::AppendEsc(out, type);
    out += QLatin1Char('\'');
    return out;
}

int ImportDtrData::UploadToLogSheet(const std::vector<LogSheetRow>& rows, const QString& clientType, bool multipleCompany,
                                    const QString& company, const std::function<void(int)>& progress, const QDate& from,
                                    const QDate& to)
{
    // Adapts the vector to the index-callback overload; each call returns a copy of rows[i].
    return UploadToLogSheet(int(rows.size()), [&rows](int i) { return rows[size_t(i)]; }, clientType, multipleCompany, company,
                            progress, from, to);
}

QString ImportDtrData::SaveRangeCommand(const QDate& from, const QDate& to, bool multipleCompany, const QString& company)
{
    // Same procedure as the row save, with an empty first argument, then the range in two-digit
    // years, then the company (empty for a single company).
    return sql::Cmd(u"proc_TIMEKEEPING_Import_SaveToLogSheetNEW '', '{1}', '{2}', '{3}'", Mdyy(from), Mdyy(to),
                    multipleCompany ? company : QString());
}

namespace {

int LogSheetRows(Connection& cn)
{
    RecordsetPtr rs = cn.OpenRecordset(QStringLiteral("Select Count(*) From tbtLogSheet"), adOpenForwardOnly, adLockReadOnly);
    // An empty result counts as 0.
    const int n = rs->AtEnd() ? 0 : rs->Fields(0).Int();
    rs->Close();
    return n;
}

// A punch as the upload matches it with a staged one: machine number, minute
// ("MM/dd/yyyy HH:mm") and type (its first letter in capitals, "X" when empty).
QString MinuteKey(const QString& machine, const QString& dateTime, const QString& type)
{
    QString direction = type.trimmed().left(1).toUpper();
    if (direction.isEmpty()) direction = QStringLiteral("X");
    // Example: machine " 15", a date-time ending "08:15:42" and type "in" give "15", tab, the date
    // with "08:15", tab, "I". Keys match only when both sides write the date-time as "MM/dd/yyyy
    // HH:mm...".
    return machine.trimmed() + QLatin1Char('\t') + dateTime.left(16) + QLatin1Char('\t') + direction;
}

} // namespace

int ImportDtrData::UploadToLogSheet(int count, const std::function<LogSheetRow(int)>& row, const QString& clientType,
                                    bool multipleCompany, const QString& company, const std::function<void(int)>& progress,
                                    const QDate& from, const QDate& to)
{
    // ClientType "7" hands over the staged punches of the range the preview showed, not each row;
    // without a range there is no preview to hand over
    if (clientType == QLatin1String("7") && (!from.isValid() || !to.isValid()))
        throw DbError(QStringLiteral("No imported range is shown to upload. Nothing was uploaded to the log sheet."));
    // Stays 0 when the transaction throws, and the exception then reaches the caller.
    int added = 0;
    InTransaction(m_cn, [&] {
        // Counted inside the transaction before any call, so the difference at the end measures
        // this upload's calls.
        const int before = LogSheetRows(m_cn);
        m_cn.Execute(multipleCompany ? sql::Cmd(u"proc_TIMEKEEPING_Import_SaveToLogSheet_Initialize '{1}' ", company)
                                     : QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheet_Initialize"));
        for (int i = 0; i < count; ++i) {
            // With ClientType "7" the loop body runs at most once: one range call, the check,
            // progress reported as complete, then break. With count 0 the range call is never made
            // and only the initialize call runs.
            if (clientType == QLatin1String("7")) {
                m_cn.Execute(SaveRangeCommand(from, to, multipleCompany, company));
                // The call hands over every staged punch of the range: read after it, in its
                // transaction, the range holds what the call took (and maybe more, refused too).
                if (StagedChange change = ChangedSincePreview(count, row, from, to, multipleCompany, company); change.Any())
                    throw PreviewOutOfDate(std::move(change));
                if (progress) progress(count);
                break;
            }
            // Every other ClientType sends one call per row, in order; an error on any row throws,
            // and all earlier rows are rolled back with it.
            m_cn.Execute(SaveRowCommand(row(i)));
            if (progress) progress(i + 1);
        }
        // The gain is measured from the table, not from the number of calls sent.
        added = LogSheetRows(m_cn) - before;
    });
    return added;
}

StagedChange ImportDtrData::ChangedSincePreview(int count, const std::function<LogSheetRow(int)>& row, const QDate& from,
                                                const QDate& to, bool multipleCompany, const QString& company)
{
    QHash<QString, int> shown;
    std::vector<std::pair<QString, LogSheetRow>> previewed;
    // `shown` counts the preview rows per key, while `previewed` keeps each row with its key for
    // the pass that finds punches no longer staged.
    for (int i = 0; i < count; ++i) {
        const LogSheetRow r = row(i);
        const QString when = RowDateTime(r);
        if (when.isEmpty()) continue;
        const QString key = MinuteKey(r.number, when, r.type);
        ++shown[key];
        previewed.emplace_back(key, r);
    }
    // The staged punches of a read, each as the preview shows one, by key.
    const auto read = [](const RecordsetPtr& rs) {
        const int machineCol = 0, dateCol = 2, timeCol = 3, typeCol = 4, whenCol = 5;   // the read-back's columns
        std::vector<std::pair<QString, LogSheetRow>> out;
        for (; !rs->AtEnd(); rs->MoveNext()) {
            const QString time = rs->TextAt(timeCol).trimmed();
            // When the first eight characters read as "HH:mm:ss", the time is rewritten in the
            // preview's form ("13:30:00" becomes "01:30 PM"); otherwise the raw text is kept.
            const QTime t = QTime::fromString(time.left(8), QStringLiteral("HH:mm:ss"));
            out.emplace_back(MinuteKey(rs->TextAt(machineCol), rs->TextAt(whenCol), rs->TextAt(typeCol)),
                             LogSheetRow{rs->TextAt(machineCol).trimmed(), rs->TextAt(dateCol).trimmed(),
                                         t.isValid() ? t.toString(QStringLiteral("hh:mm AP")) : time, rs->TextAt(typeCol).trimmed()});
        }
        rs->Close();
        return out;
    };
    StagedChange change;
    // what the range's upload hands over (the company's punches when there are several)
    const auto handedOver = read(m_cn.OpenRecordset(PullRangeCommand(from, to, multipleCompany, company), adOpenForwardOnly,
                                                    adLockReadOnly));
    // Each handed-over punch uses up one preview row of its key, and punches beyond that count are
    // added: a key shown twice and handed over three times gives one added punch.
    QHash<QString, int> left = shown;
    for (const auto& [key, r] : handedOver)
        if (int& n = left[key]; n > 0) --n;
        else change.added.push_back(r);
    // every company's, for the rows shown
    QHash<QString, int> staged;
    // With one company the handed-over read is reused; with several, every company's staged
    // punches of the range are read, so each preview row is checked against all of them.
    for (const auto& [key, r] : multipleCompany ? read(ReadBack(from, to)) : handedOver) ++staged[key];
    // Each preview row uses up one staged punch of its key: a key shown twice but staged once
    // leaves the second row gone.
    for (const auto& [key, r] : previewed)
        if (int& n = staged[key]; n > 0) --n;
        else change.gone.push_back(r);
    return change;
}

std::vector<LogSheetRow> ImportDtrData::StaleRows(int count, const std::function<LogSheetRow(int)>& row, const QDate& from,
                                                  const QDate& to)
{
    // A set, not a count: a single staged punch covers every preview row that shares its key.
    QSet<QString> staged;
    RecordsetPtr rs = ReadBack(from, to);
    const int machineCol = 0, typeCol = 4, whenCol = 5;   // the read-back's columns
    for (; !rs->AtEnd(); rs->MoveNext())
        staged.insert(MinuteKey(rs->TextAt(machineCol), rs->TextAt(whenCol), rs->TextAt(typeCol)));
    rs->Close();
    std::vector<LogSheetRow> stale;
    for (int i = 0; i < count; ++i) {
        const LogSheetRow r = row(i);
        const QString when = RowDateTime(r);
        if (when.isEmpty()) continue;
        if (!staged.contains(MinuteKey(r.number, when, r.type))) stale.push_back(r);
    }
    return stale;
}

bool ImportDtrData::ReachesMachine(const QString& machine, const UserReach& reach)
{
    // A user who reaches everything passes without a query, even for a machine number that no
    // employee carries.
    if (reach.Everything()) return true;
    RecordsetPtr rs = m_cn.OpenRecordset(
        sql::Cmd(u"Select Isnull(DepartmentCode, '') [DepartmentCode], Isnull(SectionCode, '') [SectionCode] From tbcMaster "
                 u"Where MachineNum = '{1}'",
                 machine.trimmed()),
        adOpenForwardOnly, adLockReadOnly);
    // `any` stays false when no employee carries the number, which makes the answer false; `all`
    // turns false at the first employee outside the reach, so two employees with one outside also
    // give false.
    bool any = false, all = true;
    for (; !rs->AtEnd(); rs->MoveNext()) {
        any = true;
        all = all && reach.Reaches(rs->Fields(QStringLiteral("DepartmentCode")).Text(), rs->Fields(QStringLiteral("SectionCode")).Text());
    }
    rs->Close();
    return any && all;
}

QString ImportDtrData::OutOfReachText(const QString& machine, const QString& employee)
{
    // An empty employee text gives "machine number 15"; otherwise the machine number follows the
    // employee text in parentheses.
    const QString who = employee.trimmed().isEmpty() ? QStringLiteral("machine number ") + machine.trimmed()
                                                     : employee.trimmed() + QStringLiteral(" (machine number ") +
                                                           machine.trimmed() + QLatin1Char(')');
    return QStringLiteral("You may not add, correct or delete the punches of ") + who +
           QStringLiteral(": the employee is not in the departments and sections you may see. Nothing has been changed.");
}

int ImportDtrData::EntryPunchCode(const QString& type)
{
    // Trimmed and upper-cased, so " i" gives 1, but a whole word such as "IN" gives 2; callers
    // that want the first letter to count pass only that letter.
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("I")) return 1;
    if (t == QLatin1String("O")) return 3;
    return 2;
}

QString ImportDtrData::DeleteLogCommand(const QString& number, const QDateTime& when, const QString& type, const QString& user)
{
    // Only the first letter counts, so "Out" gives 3.
    const int code = EntryPunchCode(type.left(1));
    const QString date = FormatDate(when, QStringLiteral("mm/dd/yyyy"));
    const QString time = FormatDate(when, QStringLiteral("HH:mm:ss"));
    // The same date, time and code are sent as both the new and the old values, with mode '2'.
    return sql::Cmd(u" proc_TIMEKEEPING_AlteredLog_Save '{1}','{2}','{3}',{#4},'{5}', '{2}','{3}',{#4},'2'", number, date, time,
                    code, user);
}

namespace {

// The old punch's code as the altered-log record sends it: its own type's (1 in, 3 out, 2 any
// other), so that the punch corrected is the one shown.
int OldPunchCode(const AlteredLogEntry& e) { return ImportDtrData::EntryPunchCode(e.oldPunchType.trimmed().left(1)); }

} // namespace

bool ImportDtrData::ChangesNothing(const AlteredLogEntry& e)
{
    // Hour, minute and second are held as text, and a part that does not read as a number counts
    // as 0 here.
    const QTime time(e.hour.toInt(), e.minute.toInt(), e.second.toInt());
    // The new type is coded as a whole and the old one by its first letter; since only the codes
    // are compared, two different types that both code as 2 count as unchanged.
    return e.mode == QLatin1String("1") && e.date == e.oldDate && time == e.oldTime &&
           EntryPunchCode(e.punchType) == OldPunchCode(e);
}

QString ImportDtrData::EntryLogCommand(const AlteredLogEntry& e)
{
    const int oldCode = OldPunchCode(e);
    // The old time is placed on 1899-12-30 only so that FormatDate can write it as "HH:mm:ss";
    // hour, minute and second go as given, so "8", "5", "0" are sent as "8:5:0", and the pass slip
    // goes as 1 or 0.
    return sql::Cmd(u" proc_TIMEKEEPING_AlteredLog_Save '{1}','{2}','{3}:{4}:{5}',{#6},'{7}', '{8}','{9}','{10}','{11}','{12}','{13}'",
                    e.number, FormatDate(e.date, QStringLiteral("mm/dd/yyyy")), e.hour, e.minute, e.second,
                    EntryPunchCode(e.punchType), e.user, FormatDate(e.oldDate, QStringLiteral("mm/dd/yyyy")),
                    FormatDate(QDateTime(QDate(1899, 12, 30), e.oldTime), QStringLiteral("HH:mm:ss")), oldCode, e.mode,
                    e.remark, e.withPassSlip ? 1 : 0);
}

} // namespace tallora
