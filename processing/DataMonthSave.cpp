#include "processing/DataMonthSave.h"
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/db/UserLog.h"
#include "processing/dtr/DtrDateTime.h"

namespace tallora {

namespace {

// A minute cell sent bare: must be a number; optional cells stand as 0 when empty.
QString Minutes(const DtrResultRow& row, int column, bool zeroWhenEmpty)
{
    const QString text = row[size_t(column)].trimmed();
    if (text.isEmpty() && zeroWhenEmpty) return QStringLiteral("0");
    const QString number = sql::Number(text);
    if (number.isNull())
        throw DataMonthRowError(QStringLiteral("The %1 of the row dated %2 is not a number: \"%3\".")
                                    .arg(QString::fromLatin1(DtrColumnHeaders()[size_t(column)]),
                                         row[kDtrTransDate], row[size_t(column)]));
    return number;
}

// The same, appended to the text being built; a cell of digits (with a leading '-') as the
// engine writes it goes in as it is.
void AppendMinutes(QString& out, const DtrResultRow& row, int column, bool zeroWhenEmpty = false)
{
    const QString& cell = row[size_t(column)];
    const qsizetype n = cell.size();
    qsizetype i = n > 1 && cell[0] == u'-' ? 1 : 0;
    while (i < n && cell[i] >= u'0' && cell[i] <= u'9') ++i;
    if (n > 0 && i == n)
        out += cell;
    else
        out += Minutes(row, column, zeroWhenEmpty);
}

bool IsEmptyRow(const DtrResultRow& row)
{
    for (int c : {kDtrTransDate, kDtrTimeIn, kDtrTimeOut, kDtrScheduledMin, kDtrTardy, kDtrUndertime, kDtrWorkMin, kDtrType})
        if (!row[size_t(c)].isEmpty()) return false;
    return true;
}

DtrDateTime Date(const QString& text, const char* what)
{
    const DtrDateTime d = DtrDateTime::Parse(text);
    if (!d.isValid()) throw DataMonthRowError(QStringLiteral("The %1 \"%2\" is not a date.").arg(QString::fromLatin1(what), text));
    return d;
}

} // namespace

QString SaveDataMonthStatement(const QString& empnum, const DtrResultRow& row, bool overtime)
{
    QString out;
    out.reserve(160 + empnum.size());
    out += QLatin1String(" proc_TIMEKEEPING_Save_DataMonth '");
    sql::AppendEsc(out, empnum);
    out += QLatin1String("','");
    sql::AppendEsc(out, row[kDtrTransDate]);
    out += QLatin1String("', '");
    sql::AppendEsc(out, row[kDtrTimeIn]);
    out += QLatin1String("', '");
    sql::AppendEsc(out, row[kDtrTimeOut]);
    out += QLatin1String("',  ");
    AppendMinutes(out, row, kDtrScheduledMin);
    out += QLatin1String(", ");
    AppendMinutes(out, row, kDtrTardy);
    out += QLatin1String(", ");
    AppendMinutes(out, row, kDtrUndertime);
    out += QLatin1String(", ");
    AppendMinutes(out, row, kDtrWorkMin);
    out += QLatin1String(",'");
    sql::AppendEsc(out, row[kDtrType]);
    out += QLatin1String("', '");
    sql::AppendEsc(out, row[kDtrCode]);
    out += QLatin1String("', ");
    AppendMinutes(out, row, kDtrNp);
    out += overtime ? QLatin1String(",'O', ") : QLatin1String(",'W', ");
    AppendMinutes(out, row, kDtrHoliday);
    out += QLatin1String(",  ");
    AppendMinutes(out, row, kDtrHoliday2, overtime);
    out += overtime ? QLatin1String(", ") : QLatin1String(",  ");
    AppendMinutes(out, row, kDtrNp2, true);
    out += QLatin1String(",  ");
    AppendMinutes(out, row, kDtrNp3, true);
    out += QLatin1Char(' ');
    return out;
}

QStringList DataMonthSaveStatements(const QString& empnum, const QList<DtrResultRow>& workRows,
                                    const QList<DtrResultRow>& overtimeRows, const DataMonthPeriod& period,
                                    const DataMonthLogSwitches& logs)
{
    QStringList out;
    out << QStringLiteral(" Delete tbtDataMonth where Empnum = '") + sql::Esc(empnum) + QStringLiteral("'");
    const DtrDateTime start = Date(period.startDate, "period's start");
    const DtrDateTime end = Date(period.endDate, "period's end");
    for (const DtrResultRow& row : workRows) {
        if (IsEmptyRow(row)) continue;
        const DtrDateTime date = Date(row[kDtrTransDate], "row's date");
        if (start <= date && date <= end) out << SaveDataMonthStatement(empnum, row, false);
    }
    for (const DtrResultRow& row : overtimeRows)
        if (!IsEmptyRow(row)) out << SaveDataMonthStatement(empnum, row, true);
    out << QStringLiteral(" proc_TIMEKEEPING_Finalized_ProcessDTR  '") + sql::Esc(empnum) + QStringLiteral("'");
    if (logs.withProcessUploadLogs == QLatin1String("1"))
        out << QStringLiteral("Insert Into tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, ProcessedDate, ProcessedBy) Values ('") +
                   sql::Esc(period.payrollDate) + QStringLiteral("', '") + sql::Esc(period.startDate) + QStringLiteral("', '") +
                   sql::Esc(period.endDate) + QStringLiteral("', GetDate(), '") + sql::Esc(logs.userId) + QStringLiteral("')");
    if (logs.withUserLogs == QLatin1String("1"))
        out << UserLogStatement(logs.userId, empnum, QStringLiteral("Processed DTR"), period.startDate, period.endDate);
    return out;
}

void SaveDataMonth(Connection& cn, const QStringList& statements)
{
    InTransaction(cn, [&] {
        for (const QString& s : statements) cn.Execute(s);
    });
}

bool IsEmptyDataMonthRow(const DtrResultRow& row) { return IsEmptyRow(row); }

} // namespace tallora
