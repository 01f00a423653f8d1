/*
 * Builds and runs the statements that replace one employee's saved month of daily time records.
 * The list begins with a delete, then adds one save call per non-empty work row inside the period
 * and per non-empty overtime row, then a finalizing call and optional log inserts. Any cell that
 * cannot be read throws DataMonthRowError before anything is run, and SaveDataMonth runs the list
 * as one batch inside InTransaction.
 */
#include "processing/DataMonthSave.h"
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/db/UserLog.h"
#include "processing/dtr/DtrDateTime.h"

#include <algorithm>

namespace tallora {

namespace {

// A minute cell sent bare: must be a number; optional cells stand as 0 when empty.
QString Minutes(const DtrResultRow& row, int column, bool zeroWhenEmpty)
{
    // The cell is trimmed before checking, so an all-blank optional cell also becomes "0".
    const QString text = row[size_t(column)].trimmed();
    if (text.isEmpty() && zeroWhenEmpty) return QStringLiteral("0");
    const QString number = sql::Number(text);
    // The error names the column by its header and the row by its date, quoting the raw cell.
    if (number.isNull())
        throw DataMonthRowError(QStringLiteral("The %1 of the row dated %2 is not a number: \"%3\".")
                                    .arg(QString::fromLatin1(DtrColumnHeaders()[size_t(column)]),
                                         row[kDtrTransDate], row[size_t(column)]));
    return number;
}

// Writes a statement's text straight into its buffer, which is made large enough beforehand.
class StatementWriter {
public:
    // The buffer is uninitialized and writes are never bounds-checked, so the capacity must cover
    // everything written.
    explicit StatementWriter(qsizetype capacity) : m_text(capacity, Qt::Uninitialized), m_at(m_text.data()) {}

    void Latin1(const char* s)
    {
        while (*s) *m_at++ = QLatin1Char(*s++);
    }
    void Text(QStringView v)
    {
        std::copy(v.begin(), v.end(), m_at);
        m_at += v.size();
    }
    // The value between quotes, each quote in it doubled.
    void Escaped(QStringView v) { m_at = sql::WriteEsc(m_at, v); }
    // A minute cell sent bare: a cell of digits (with a leading '-') as the engine writes it goes
    // in as it is; any other is read as a number or refused.
    void Minutes(const DtrResultRow& row, int column, bool zeroWhenEmpty = false)
    {
        const QString& cell = row[size_t(column)];
        const qsizetype n = cell.size();
        // A leading '-' counts only when more digits follow, so a lone "-" takes the slower path.
        qsizetype i = n > 1 && cell[0] == u'-' ? 1 : 0;
        while (i < n && cell[i] >= u'0' && cell[i] <= u'9') ++i;
        // A fast path: "-15" is copied as it is, while " 15", "1.5" or an empty cell go through
        // the checking Minutes above.
        if (n > 0 && i == n) Text(cell);
        else Text(tallora::Minutes(row, column, zeroWhenEmpty));
    }
    QString Take()
    {
        // The buffer is cut to the length actually written, dropping the unused room.
        m_text.truncate(m_at - m_text.data());
        return std::move(m_text);
    }

private:
    QString m_text;
    QChar* m_at;
};

bool IsEmptyRow(const DtrResultRow& row)
{
    // Only these eight columns count; a row with just a code or holiday minutes is still empty.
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
    // room for the fixed text and for every value with each of its characters doubled
    qsizetype room = 200 + 2 * empnum.size();
    for (const QString& cell : row) room += 2 * cell.size();
    StatementWriter out(room);
    out.Latin1(" proc_TIMEKEEPING_Save_DataMonth '");
    out.Escaped(empnum);
    out.Latin1("','");
    out.Escaped(row[kDtrTransDate]);
    out.Latin1("', '");
    out.Escaped(row[kDtrTimeIn]);
    out.Latin1("', '");
    out.Escaped(row[kDtrTimeOut]);
    out.Latin1("',  ");
    out.Minutes(row, kDtrScheduledMin);
    out.Latin1(", ");
    out.Minutes(row, kDtrTardy);
    out.Latin1(", ");
    out.Minutes(row, kDtrUndertime);
    out.Latin1(", ");
    out.Minutes(row, kDtrWorkMin);
    out.Latin1(",'");
    out.Escaped(row[kDtrType]);
    out.Latin1("', '");
    out.Escaped(row[kDtrCode]);
    out.Latin1("', ");
    out.Minutes(row, kDtrNp);
    // The same statement serves both lists; the kind flag 'O' or 'W' is the only difference beside
    // the spacing and the Holiday2 rule below.
    out.Latin1(overtime ? ",'O', " : ",'W', ");
    out.Minutes(row, kDtrHoliday);
    out.Latin1(",  ");
    // An empty Holiday2 cell becomes 0 only for overtime rows.
    out.Minutes(row, kDtrHoliday2, overtime);
    out.Latin1(overtime ? ", " : ",  ");
    out.Minutes(row, kDtrNp2, true);
    out.Latin1(",  ");
    out.Minutes(row, kDtrNp3, true);
    out.Latin1(" ");
    return out.Take();
}

QStringList DataMonthSaveStatements(const QString& empnum, const QList<DtrResultRow>& workRows,
                                    const QList<DtrResultRow>& overtimeRows, const DataMonthPeriod& period,
                                    const DataMonthLogSwitches& logs)
{
    QStringList out;
    // The extra 4 covers the delete, the finalizing call and the two optional log inserts.
    out.reserve(workRows.size() + overtimeRows.size() + 4);
    out << sql::Cmd(u" Delete tbtDataMonth where Empnum = '{1}'", empnum);
    // The period dates are parsed first, so a bad period throws before any row is looked at.
    const DtrDateTime start = Date(period.startDate, "period's start");
    const DtrDateTime end = Date(period.endDate, "period's end");
    for (const DtrResultRow& row : workRows) {
        // Empty rows are skipped before their date is parsed, so a blank row with no date does not
        // throw.
        if (IsEmptyRow(row)) continue;
        const DtrDateTime date = Date(row[kDtrTransDate], "row's date");
        // Both ends of the period are inclusive; overtime rows below are not filtered by date.
        if (start <= date && date <= end) out << SaveDataMonthStatement(empnum, row, false);
    }
    for (const DtrResultRow& row : overtimeRows)
        if (!IsEmptyRow(row)) out << SaveDataMonthStatement(empnum, row, true);
    out << sql::Cmd(u" proc_TIMEKEEPING_Finalized_ProcessDTR  '{1}'", empnum);
    // A log is added only when its switch is exactly "1".
    if (logs.withProcessUploadLogs == QLatin1String("1"))
        out << sql::Cmd(u"Insert Into tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, ProcessedDate, ProcessedBy) "
                        u"Values ('{1}', '{2}', '{3}', GetDate(), '{4}')",
                        period.payrollDate, period.startDate, period.endDate, logs.userId);
    if (logs.withUserLogs == QLatin1String("1"))
        out << UserLogStatement(logs.userId, empnum, QStringLiteral("Processed DTR"), period.startDate, period.endDate);
    return out;
}

void SaveDataMonth(Connection& cn, const QStringList& statements, bool confirmLater)
{
    InTransaction(
        cn,
        [&] { cn.ExecuteBatch(statements); },
        confirmLater);
}

bool IsEmptyDataMonthRow(const DtrResultRow& row) { return IsEmptyRow(row); }

} // namespace tallora
