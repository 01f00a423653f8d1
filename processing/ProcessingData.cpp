/*
 * Loads the inputs the DTR engine needs for one employee and saves the engine's rows back, for
 * both the regular period and a special (late) payroll date. Free functions format the user's
 * messages after a run, and ProcessingRun groups many employees' saves into transactions that
 * commit every so many saves. ProcessingData reads through one Connection. Its schedule, overtime
 * and punch texts are built by the same helpers for the prefetch and for the reads.
 * PrefetchEmployeeInput is meant to precede EmployeeInput and then the save, with nothing written
 * in between.
 */
#include "processing/ProcessingData.h"
#include "core/UploadLock.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"
#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrLeaveDay.h"

#include <QRegularExpression>
#include <QSet>
#include <QtMath>
#include <utility>

namespace tallora {

// Binds to the connection that Ctx().SQLConnection() returns, so every read and write of this
// object goes through it.
ProcessingData::ProcessingData() : m_cn(Ctx().SQLConnection()) {}

namespace {

QString Text(const RecordsetPtr& rs, int column) { return rs->TextAt(column); }

// Every record as a Row made of the first N columns' texts, in order; the recordset is closed.
template <class Row, int N> QList<Row> ReadAll(const RecordsetPtr& rs)
{
    // Each Row is built by aggregate initialisation from column texts, so the order of Row's first
    // N members must match the column order of the query.
    QList<Row> out;
    for (; !rs->AtEnd(); rs->MoveNext())
        [&]<int... I>(std::integer_sequence<int, I...>) { out.append(Row{Text(rs, I)...}); }(std::make_integer_sequence<int, N>());
    rs->Close();
    return out;
}

// A day as the user reads it: "MM/dd/yyyy", or the loaded text in quotes when it is no date.
QString DayText(const QString& loaded)
{
    // Leading and trailing blanks are dropped before parsing. A text that parses shows only its
    // date part, with any time left out.
    if (const auto value = ParseDateTime(loaded.trimmed()))
        return value->date().toString(QStringLiteral("MM/dd/yyyy"));
    // The quotes keep a loaded text that is not a date recognisable in the message, even when it
    // is empty or blank: "abc" is shown as "\"abc\"".
    return QLatin1Char('"') + loaded + QLatin1Char('"');
}

// Caps how many skipped rows ProcessingDoneText lists one by one; any rows beyond this are summed
// up in a closing line.
constexpr int kMaxSkippedLines = 20;

} // namespace

// A commitEvery of 0 or less is raised to 1, so such a run commits after each employee. If
// BeginTrans throws, the constructor throws, and no rollback runs later.
ProcessingRun::ProcessingRun(Connection& cn, int commitEvery) : m_cn(cn), m_commitEvery(std::max(commitEvery, 1))
{
    m_cn.BeginTrans();
    m_open = true;
}

ProcessingRun::~ProcessingRun()
{
    // Only a part still open is rolled back. After Commit() or a failed Begin(), nothing is
    // pending here.
    if (!m_open) return;
    // The rollback's failure is swallowed because a destructor must not throw.
    try {
        m_cn.RollbackTrans();
    } catch (...) {
        // the part is gone either way
    }
}

bool ProcessingRun::Begin()
{
    // Only std::exception is caught. On failure the run goes on without a transaction, and
    // EmployeeSaved counts each save as already committed.
    try {
        m_cn.BeginTrans();
        m_open = true;
    } catch (const std::exception&) {
        m_open = false;   // the saves that follow land each in its own transaction
    }
    return m_open;
}

void ProcessingRun::EmployeeSaved()
{
    // With no run transaction open, each save commits by itself, so it counts as committed at
    // once.
    if (!m_open) {
        ++m_committed;   // saved in a transaction of its own
        return;
    }
    // Pre-increment: with commitEvery 400, saves 1 to 399 return here and the 400th commits.
    if (++m_uncommitted < m_commitEvery) return;
    try {
        // Commit() can throw a DbError kept from an earlier failed commit even after this commit
        // succeeded. That error is stored again here, so it surfaces only at the caller's own
        // Commit().
        Commit();
    } catch (const DbError& e) {
        m_error = e;
    }
    Begin();
}

void ProcessingRun::Commit()
{
    if (m_open) {
        // The flag and the counter are cleared before committing. If CommitOrRollBack throws, the
        // destructor then does not roll back again, and that part's employees are not counted as
        // committed.
        m_open = false;
        const int part = std::exchange(m_uncommitted, 0);
        CommitOrRollBack(m_cn);
        // The committed count grows only after CommitOrRollBack returns normally.
        m_committed += part;
    }
    // A failure stored by EmployeeSaved is thrown here even when this call committed its own part.
    if (m_error) throw *m_error;
}

QList<SkippedRow> SkippedRows(const QString& empnum, const QString& name, const DtrEmployeeInput& input,
                              const QStringList& warnings)
{
    // The engine names each skipped row by its kind and its 1-based position in the input.
    static const QRegularExpression re(QStringLiteral("^(schedule|overtime|log) row (\\d+):"));
    // Warnings that do not match the pattern are ignored. So are warnings whose number falls
    // outside the list of their kind.
    QList<SkippedRow> out;
    for (const QString& w : warnings) {
        const QRegularExpressionMatch m = re.match(w);
        if (!m.hasMatch()) continue;
        const QString kind = m.captured(1);
        // The number is 1-based in the warning text. A number too large for toLongLong gives 0, so
        // i becomes -1 and the warning is dropped.
        const qsizetype i = m.captured(2).toLongLong() - 1;
        QString day;
        // Each kind is looked up in its own list. For example, "log row 3: ..." takes
        // input.logs[2].dateTime.
        if (kind == QLatin1String("schedule") && i >= 0 && i < input.schedules.size()) day = input.schedules[i].date;
        else if (kind == QLatin1String("overtime") && i >= 0 && i < input.overtime.size()) day = input.overtime[i].date;
        else if (kind == QLatin1String("log") && i >= 0 && i < input.logs.size()) day = input.logs[i].dateTime;
        else continue;
        // A "log" warning is reported to the user with the kind "punch"; "schedule" and "overtime"
        // are kept as they are.
        out.append({empnum, name, DayText(day), kind == QLatin1String("log") ? QStringLiteral("punch") : kind});
    }
    return out;
}

namespace {

// Which employees of a stopped run are processed, and what to do.
QString ProcessedSoFarText(int processed)
{
    // A count of 0 or less gets the "none processed" sentence. A count of 12 gives "The first 12
    // employees of the list are processed...".
    return (processed <= 0 ? QStringLiteral("No employee has been processed: every employee is as it was before.")
                           : QStringLiteral("The first %1 employees of the list are processed; the others are as they were "
                                            "before.")
                                 .arg(processed)) +
           QStringLiteral(" Process them again once the cause is removed.");
}

} // namespace

QString RunStoppedText(const QString& stopped, int committed, int reached, int count)
{
    // The first .arg() fills %1 with reached and the second fills %2 with count. The reason is
    // trimmed and placed on its own CRLF-separated line.
    return QStringLiteral("Processing has stopped at employee %1 of %2; its last part could not be saved.\r\n")
               .arg(reached)
               .arg(count) +
           stopped.trimmed() + QStringLiteral("\r\n") + ProcessedSoFarText(committed);
}

QString RunFailedText(const QString& failure, int processed, int reached, int count)
{
    // Built the same way as RunStoppedText, but without the sentence about the last part that
    // could not be saved.
    return QStringLiteral("Processing has stopped at employee %1 of %2.\r\n").arg(reached).arg(count) + failure.trimmed() +
           QStringLiteral("\r\n") + ProcessedSoFarText(processed);
}

QString ProcessingDoneText(const QList<SkippedRow>& skipped)
{
    // An empty list gives the short message with no list of rows.
    if (skipped.isEmpty()) return QStringLiteral("Processing done!");
    QString text = QStringLiteral("Processing done, but these rows could not be read and were skipped:");
    // Each skipped row is shown as "empnum name - day (kind)" on its own line.
    for (qsizetype i = 0; i < skipped.size() && i < kMaxSkippedLines; ++i) {
        const SkippedRow& r = skipped[i];
        text += QStringLiteral("\r\n") + r.empnum + QLatin1Char(' ') + r.name + QStringLiteral(" - ") + r.day +
                QStringLiteral(" (") + r.kind + QLatin1Char(')');
    }
    // With 25 skipped rows, 20 are listed and then "... and 5 more." is added.
    if (skipped.size() > kMaxSkippedLines)
        text += QStringLiteral("\r\n... and ") + QString::number(skipped.size() - kMaxSkippedLines) + QStringLiteral(" more.");
    return text;
}

QList<ProcessEmployee> ProcessingData::Employees(const QString& reportGroup, const std::optional<QString>& company) const
{
    // The company argument is passed to the procedure only when one is given; otherwise only the
    // report group is sent.
    return ReadEmployees(company ? sql::Cmd(u"proc_TIMEKEEPING_Get_Process_Employee '{1}', '{2}'", reportGroup, *company)
                                 : sql::Cmd(u"proc_TIMEKEEPING_Get_Process_Employee '{1}'", reportGroup));
}

QList<ProcessEmployee> ProcessingData::ReadEmployees(const QString& text) const
{
    auto rs = m_cn.OpenRecordset(text, adOpenForwardOnly, adLockReadOnly);
    // The number of columns decides the optional fields. Two columns leave department empty
    // (nullopt) and section "". Three columns fill department, and four or more also fill section.
    const bool withDepartment = rs->FieldCount() > 2;
    const bool withSection = rs->FieldCount() > 3;
    QList<ProcessEmployee> out;
    for (; !rs->AtEnd(); rs->MoveNext()) {
        ProcessEmployee e{Text(rs, 0), Text(rs, 1), std::nullopt, QString()};
        if (withDepartment) e.department = Text(rs, 2);
        if (withSection) e.section = Text(rs, 3);
        out.append(e);
    }
    rs->Close();
    return out;
}

QList<ProcessEmployee> ProcessingData::Reached(const QList<ProcessEmployee>& employees, const UserReach& reach)
{
    QList<ProcessEmployee> out;
    for (const ProcessEmployee& e : employees)
        if (!e.department || reach.Reaches(*e.department, e.section)) out.append(e);
    return out;
}

// The query's three columns fill DtrHoliday's first three members in order: date, type and the
// Fixed flag.
QList<DtrHoliday> ProcessingData::Holidays() const
{
    // The Fixed flag comes along: a holiday that is not fixed falls on its own date only.
    return ReadAll<DtrHoliday, 3>(m_cn.OpenRecordset(
        QStringLiteral("Select HolidayDate, HolidayType, Fixed from tbcHoliday Where Status = '1'"), adOpenForwardOnly,
        adLockReadOnly));
}

int ProcessingData::GracePeriod() const
{
    auto rs = m_cn.OpenRecordset(
        QStringLiteral("Select Isnull(minimum,0)[GracePeriod] From tbpBuildPayroll Where Code = '010'"), adOpenForwardOnly,
        adLockReadOnly);
    // No row gives 0. The Isnull in the query turns a null minimum into 0. The value is read as a
    // double and rounded to the nearest minute, so 4.6 becomes 5.
    const int grace = rs->AtEnd() ? 0 : qRound(rs->Fields(QStringLiteral("GracePeriod")).Double());
    rs->Close();
    return grace;
}

namespace {

QString ScheduleText(const QString& empnum, const DataMonthPeriod& period)
{
    // These builders are shared by the prefetch and by the reads, so both send the same text for
    // an employee and period.
    return sql::Cmd(u"proc_TIMEKEEPING_LoadSchedule '{1}', '{2}', '{3}' ", empnum, period.startDate, period.endDate);
}

QString OvertimeText(const QString& empnum, const DataMonthPeriod& period)
{
    return sql::Cmd(u" proc_TIMEKEEPING_LoadOT '{1}', '{2}' , '{3}' ", empnum, period.startDate, period.endDate);
}

QString PunchesText(const QString& empnum, const DataMonthPeriod& period)
{
    // Only the period's start is sent, so punches are read from that moment on with no end date.
    return sql::Cmd(u" proc_TIMEKEEPING_LoadLogs '{1}', '{2}' ", empnum, period.startDate);
}

} // namespace

QList<DtrScheduleRow> ProcessingData::Schedules(const QString& empnum, const DataMonthPeriod& period) const
{
    // Six columns per schedule row; the cursor here is static and optimistic, unlike the
    // forward-only reads beside it.
    return ReadAll<DtrScheduleRow, 6>(m_cn.OpenRecordset(ScheduleText(empnum, period), adOpenStatic, adLockOptimistic));
}

QList<DtrOvertimeRow> ProcessingData::FiledOvertime(const QString& empnum, const DataMonthPeriod& period) const
{
    return ReadAll<DtrOvertimeRow, 5>(m_cn.OpenRecordset(OvertimeText(empnum, period), adOpenForwardOnly, adLockReadOnly));
}

QList<DtrLogRow> ProcessingData::Punches(const QString& empnum, const DataMonthPeriod& period, QString* directionHeader) const
{
    return ReadPunches(PunchesText(empnum, period), directionHeader);
}

QList<DtrLogRow> ProcessingData::ReadPunches(const QString& text, QString* directionHeader) const
{
    auto rs = m_cn.OpenRecordset(text, adOpenForwardOnly, adLockReadOnly);
    // The header is taken before ReadAll closes the recordset. With one column or less it is "",
    // and a null pointer skips it.
    if (directionHeader) *directionHeader = rs->FieldCount() > 1 ? rs->FieldNames().at(1) : QString();
    return ReadAll<DtrLogRow, 2>(rs);
}

void ProcessingData::PrefetchEmployeeInput(const QString& empnum, const DataMonthPeriod& period, bool ahead) const
{
    // The order matches the reads in EmployeeInput: schedules, then overtime, then punches.
    for (const QString& text : {ScheduleText(empnum, period), OvertimeText(empnum, period), PunchesText(empnum, period)}) {
        if (ahead)
            m_cn.PrefetchAhead(text);
        else
            m_cn.Prefetch(text);
    }
    // And what the first of his save calls reads before it stores a row: the lists his rows are
    // finalised with, for the days from his first row's (the call with his number and the
    // period's first day asks for them). It comes after the delete of his processed rows, which
    // changes none of them, so it is asked for ahead of writes always.
    m_cn.PrefetchAhead(sql::Cmd(u" proc_TIMEKEEPING_Save_DataMonth '{1}', '{2}'", empnum, period.startDate));
}

QList<DtrScheduleRow> ProcessingData::WithLeaveDays(const QString& empnum, const QList<DtrScheduleRow>& rows) const
{
    // Only a whole-day row needs the shift table and the fixed week: most employees have none.
    if (std::none_of(rows.begin(), rows.end(), DtrIsWholeDayRow)) return rows;
    DtrLeaveDaySource source;
    auto shifts = m_cn.OpenRecordset(QStringLiteral("SELECT Code, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, "
                                                    "PayType, RestDay FROM tbcShifts"),
                                     adOpenForwardOnly, adLockReadOnly);
    for (; !shifts->AtEnd(); shifts->MoveNext()) {
        DtrShift s;
        s.hours = {shifts->Fields(1).Int(), shifts->Fields(2).Int(), shifts->Fields(3).Int(), shifts->Fields(4).Int(),
                   shifts->Fields(5).Int(), shifts->Fields(6).Int(), shifts->Fields(7).Int(), shifts->Fields(8).Int()};
        s.payType = Text(shifts, 9);
        const QString rest = Text(shifts, 10).trimmed();
        // A blank value, "0" or "false" in any case means not a rest day. Any other text, such as
        // "1", means a rest day.
        s.restDay = !rest.isEmpty() && rest != QLatin1String("0") && rest.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
        // Shift codes are stored trimmed and upper-cased.
        source.shifts.insert(Text(shifts, 0).trimmed().toUpper(), s);
    }
    shifts->Close();
    auto week = m_cn.OpenRecordset(sql::Cmd(u"SELECT DayNum, ShiftCode FROM tbtFixedSchedule WHERE Empnum = '{1}'", empnum),
                                   adOpenForwardOnly, adLockReadOnly);
    for (; !week->AtEnd(); week->MoveNext()) {
        const int day = week->Fields(0).Int();   // 1 Sunday .. 7 Saturday
        // Day numbers outside 1 to 7 are ignored. Day 1 goes to index 0, and a later row for the
        // same day replaces the earlier one.
        if (day >= 1 && day <= 7) source.fixedWeek[size_t(day - 1)] = Text(week, 1);
    }
    week->Close();
    return DtrPlaceWholeDayLeave(rows, source);
}

DtrEmployeeInput ProcessingData::EmployeeInput(const QString& empnum, const DataMonthPeriod& period,
                                               std::optional<bool> exempted) const
{
    // the three reads go together to a database server
    PrefetchEmployeeInput(empnum, period);
    DtrEmployeeInput input;
    input.schedules = Schedules(empnum, period);
    input.overtime = FiledOvertime(empnum, period);
    input.logs = Punches(empnum, period, &input.logDirectionHeader);
    // Whole-day leaves are placed only after all three reads, since this step can send its own
    // queries.
    input.schedules = WithLeaveDays(empnum, input.schedules);
    // When the caller passes a value, no query is sent; otherwise the list is read for this
    // employee alone.
    input.exemptedToLog = exempted ? *exempted : ExemptedToLog(empnum);
    return input;
}

void ProcessingData::SaveEmployee(const QString& empnum, const DtrResult& result, const DataMonthPeriod& period,
                                  const DataMonthLogSwitches& logs, bool confirmLater) const
{
    // The statements are built in full first, so a row error thrown while building them sends
    // nothing.
    SaveDataMonth(m_cn, DataMonthSaveStatements(empnum, result.workRows, result.overtimeRows, period, logs), confirmLater);
}

void ProcessingData::DeleteProcessed(const QString& empnum) const
{
    m_cn.Execute(sql::Cmd(u" Delete tbtDataMonth where Empnum = '{1}'", empnum));
}

void ProcessingData::DeleteProcessed(const QList<QString>& empnums) const
{
    // An empty list returns before any text is built, so an "In ()" statement is never sent.
    if (empnums.isEmpty()) return;
    QStringList quoted;
    for (const QString& e : empnums) quoted << sql::Quote(e);
    m_cn.Execute(QStringLiteral(" Delete tbtDataMonth where Empnum In (") + quoted.join(QLatin1Char(',')) + QStringLiteral(")"));
}

ProcessingData::Deletion ProcessingData::DeleteProcessedUnlessLocked(const QList<QString>& empnums,
                                                                    const std::function<bool()>& lockedNow) const
{
    Deletion done;
    if (empnums.isEmpty()) return done;
    QStringList quoted;
    for (const QString& e : empnums) quoted << sql::Quote(e);
    // The check runs first and its answer decides whether the delete is written. Returning false
    // when locked or when there are no rows leaves the table untouched.
    const bool written = WriteIfStill(
        m_cn,
        [&] {
            // An empty std::function counts as "not locked" and is never called.
            done.locked = lockedNow && lockedNow();
            if (done.locked) return false;
            done.rows = ProcessedRows(empnums);
            return done.rows > 0;
        },
        {QStringLiteral(" Delete tbtDataMonth where Empnum In (") + quoted.join(QLatin1Char(',')) + QStringLiteral(")")});
    // Whenever nothing was written, rows is reported as 0, even if the check had counted some.
    if (!written) done.rows = 0;
    return done;
}

QString ProcessingData::ExemptedToLogText(const QString& empnum)
{
    return sql::Cmd(u"Select Count(*) [Rows] From tbtExemptedToLog Where Empnum = '{1}'", empnum);
}

bool ProcessingData::ExemptedToLog(const QString& empnum) const
{
    auto rs = m_cn.OpenRecordset(ExemptedToLogText(empnum), adOpenForwardOnly, adLockReadOnly);
    const bool exempted = !rs->AtEnd() && rs->Fields(0).Int() > 0;
    rs->Close();
    return exempted;
}

QSet<QString> ProcessingData::ExemptedToLogList() const
{
    QSet<QString> keys;
    auto rs = m_cn.OpenRecordset(QStringLiteral("Select Empnum From tbtExemptedToLog"), adOpenForwardOnly, adLockReadOnly);
    // Keys are normalised here, so a caller must look numbers up through ExemptedToLogKey too.
    for (; !rs->AtEnd(); rs->MoveNext()) keys.insert(ExemptedToLogKey(rs->Fields(0).Text()));
    rs->Close();
    return keys;
}

QString ProcessingData::ExemptedToLogKey(const QString& empnum)
{
    // Only trailing spaces are dropped; leading blanks and tabs stay. So "ab1 " becomes "AB1".
    qsizetype n = empnum.size();
    while (n > 0 && empnum[n - 1] == u' ') --n;
    return empnum.left(n).toUpper();
}

int ProcessingData::ProcessedRows(const QList<QString>& empnums) const
{
    // No list means no query and a count of 0.
    if (empnums.isEmpty()) return 0;
    QStringList quoted;
    for (const QString& e : empnums) quoted << sql::Quote(e);
    auto rs = m_cn.OpenRecordset(QStringLiteral("Select Count(*) [Rows] From tbtDataMonth Where Empnum In (") +
                                     quoted.join(QLatin1Char(',')) + QStringLiteral(")"),
                                 adOpenForwardOnly, adLockReadOnly);
    // An empty result counts as 0 rows.
    const int rows = rs->AtEnd() ? 0 : rs->Fields(0).Int();
    rs->Close();
    return rows;
}

RowSet ProcessingData::ProcessedDays(const QString& empnum, const std::optional<QString>& latePayrollDate) const
{
    // Without a payroll date the regular processed days are loaded; with one, the special
    // payroll's days for that date.
    auto rs = m_cn.OpenRecordset(
        latePayrollDate ? sql::Cmd(u" proc_TIMEKEEPING_Load_Processed_DTR '{1}', '{2}'", empnum, *latePayrollDate)
                        : sql::Cmd(u" proc_TIMEKEEPING_Load_Processed_DTR '{1}'", empnum),
        adOpenStatic, adLockOptimistic);
    RowSet rows = rs->Rows();
    rs->Close();
    return rows;
}

QList<ProcessEmployee> ProcessingData::LatePayrollEmployees(const QString& payrollDate) const
{
    return ReadEmployees(sql::Cmd(u"proc_TIMEKEEPING_Load_Processed_LatePayroll '{1}' ", payrollDate));
}

QString ProcessingData::LatePayrollLogStart(const QString& payrollDate) const
{
    // Each half falls back to the server's current time when it has no rows, and the outer Min
    // takes the earlier of the two. So with no late schedules or filings, the result is the
    // current time.
    const QString text = QStringLiteral("select Min (TimeIn) [TimeIn]") + QStringLiteral(" From (") +
                         QStringLiteral(" Select Isnull( Min(TimeIn), GetDate()) [TimeIn]") +
                         QStringLiteral(" From tbtOvertime_LateFiled") +
                         sql::Cmd(u" Where  Payrolldate = '{1} ' ", payrollDate) + QStringLiteral(" Union ") +
                         QStringLiteral(" Select Isnull( Min(TimeIn), GetDate()) [TimeIn]") +
                         QStringLiteral(" From tbtMultiSched_LatePayroll") +
                         sql::Cmd(u" Where  Payrolldate = '{1} ' ) TB ", payrollDate);
    auto rs = m_cn.OpenRecordset(text, adOpenKeyset, adLockOptimistic);
    QString start;
    if (!rs->AtEnd()) {
        const Field f = rs->Fields(0);
        // The field is read as a date-time first; if that is not valid, its text is parsed
        // instead.
        QDateTime first = f.DateTime();
        if (!first.isValid()) first = ParseDateTime(f.Text().trimmed()).value_or(QDateTime());
        // The start is midnight of the day before the earliest time. An earliest time-in at 14:30
        // on some day gives the previous day at "00:00". An invalid value leaves the start "".
        if (first.isValid()) start = first.date().addDays(-1).toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 00:00");
    }
    rs->Close();
    return start;
}

void ProcessingData::RemoveLatePayrollRowsWithoutFilings(const QString& payrollDate) const
{
    // The procedure is run by opening a recordset and closing it at once, without reading any
    // rows.
    m_cn.OpenRecordset(sql::Cmd(u"proc_TIMEKEEPING_Delete_LatePayroll_WithoutFilings '{1}'", payrollDate), adOpenForwardOnly,
                       adLockReadOnly)
        ->Close();
}

int ProcessingData::LatePayrollScheduleCount(const QString& payrollDate) const
{
    auto rs = m_cn.OpenRecordset(
        sql::Cmd(u"Select Count(*) [Schedules] From tbtMultiSched_LatePayroll Where PayrollDate = '{1}'", payrollDate),
        adOpenForwardOnly, adLockReadOnly);
    // The count is read through its text, so a value that is not a number gives 0.
    const int count = rs->AtEnd() ? 0 : rs->Fields(0).Text().toInt();
    rs->Close();
    return count;
}

DtrEmployeeInput ProcessingData::LatePayrollInput(const QString& empnum, const LatePayrollSource& source) const
{
    DtrEmployeeInput input;
    input.schedules = ReadAll<DtrScheduleRow, 6>(m_cn.OpenRecordset(
        sql::Cmd(u"proc_TIMEKEEPING_Load_Schedule_LatePayroll '{1}', '{2}'", empnum, source.payrollDate), adOpenStatic,
        adLockOptimistic));
    input.overtime = ReadAll<DtrOvertimeRow, 5>(m_cn.OpenRecordset(
        sql::Cmd(u" proc_TIMEKEEPING_Load_OvertimeLateFile '{1}', '{2}' ", empnum, source.payrollDate), adOpenStatic,
        adLockOptimistic));
    // Client type "2" loads the late-filed punches; any other type loads the regular punches from
    // logStart.
    input.logs = ReadPunches(source.clientType == QLatin1String("2")
                                 ? sql::Cmd(u" proc_TIMEKEEPING_LoadLogs_LateFiled '{1}', '{2}' ", empnum, source.logStart)
                                 : sql::Cmd(u" proc_TIMEKEEPING_LoadLogs '{1}', '{2}' ", empnum, source.logStart),
                             &input.logDirectionHeader);
    input.schedules = WithLeaveDays(empnum, input.schedules);
    return input;
}

namespace {

// A minute cell a row leaves empty is stored 0.
QString MinutesOrZero(const QString& cell)
{
    // Blank cells become "0"; any other value is kept as it is, trimmed.
    const QString t = cell.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString LatePayrollSaveStatement(const QString& empnum, const DtrResultRow& row, bool overtime, const QString& payrollDate)
{
    // The order of the values matches placeholders {1} to {16} in the statement below.
    const QStringList values{empnum, row[kDtrTransDate], row[kDtrTimeIn], row[kDtrTimeOut], row[kDtrScheduledMin].trimmed(),
                             row[kDtrTardy].trimmed(), row[kDtrUndertime].trimmed(), row[kDtrWorkMin].trimmed(),
                             row[kDtrType], row[kDtrCode], row[kDtrNp].trimmed(), row[kDtrHoliday], payrollDate,
                             MinutesOrZero(row[kDtrHoliday2]), MinutesOrZero(row[kDtrNp2]), MinutesOrZero(row[kDtrNp3])};
    // Every minute cell is checked before the statement is built. For columns from kDtrHoliday2
    // on, the text checked is the one stored (blank becomes 0). The message quotes the raw cell.
    for (int c : {kDtrScheduledMin, kDtrTardy, kDtrUndertime, kDtrWorkMin, kDtrNp, kDtrHoliday2, kDtrNp2, kDtrNp3})
        if (!sql::IsNumber(c >= kDtrHoliday2 ? MinutesOrZero(row[size_t(c)]) : row[size_t(c)]))
            throw DataMonthRowError(QStringLiteral("The %1 of the row dated %2 is not a number: \"%3\".")
                                        .arg(QString::fromLatin1(DtrColumnHeaders()[size_t(c)]), row[kDtrTransDate],
                                             row[size_t(c)]));
    // The two texts differ in content only by the row type, 'O' for overtime and 'W' for work. The
    // minute slots {#n} sit outside quotes.
    return sql::Fill(overtime ? u" proc_TIMEKEEPING_Save_DataMonth_LatePayroll '{1}','{2}', '{3}', '{4}',  {#5}, {#6}, "
                                u"{#7}, {#8},'{9}', '{10}', {#11},'O','{12}', '{13}', {#14}, {#15}, {#16}"
                              : u" proc_TIMEKEEPING_Save_DataMonth_LatePayroll '{1}','{2}', '{3}', '{4}',  {#5}, {#6}, "
                                u"{#7}, {#8},'{9}', '{10}', {#11},'W','{12}' , '{13}', {#14}, {#15}, {#16}",
                     values);
}

} // namespace

QStringList LatePayrollSaveStatements(const QString& empnum, const QList<DtrResultRow>& workRows,
                                      const QList<DtrResultRow>& overtimeRows, const QString& payrollDate)
{
    // Only this payroll date's rows are replaced: the employee's rows of other special payrolls stay.
    QStringList out{sql::Cmd(u" Delete tbtDataMonth_LatePayroll where Empnum = '{1}' and PayrollDate = '{2}'", empnum,
                             payrollDate)};
    // Empty work rows are skipped, and work rows get no date check.
    for (const DtrResultRow& row : workRows)
        if (!IsEmptyDataMonthRow(row)) out << LatePayrollSaveStatement(empnum, row, false, payrollDate);
    // The regular processed rows stay as they are: they are what payroll was paid for. A late
    // filing never pays minutes payroll received (the server refuses such a filing and such a row).
    for (const DtrResultRow& row : overtimeRows) {
        if (IsEmptyDataMonthRow(row)) continue;
        // An overtime row with a date that cannot be parsed stops the whole list from being built,
        // so no statement of this employee is sent.
        if (!DtrDateTime::Parse(row[kDtrTransDate]).isValid())
            throw DataMonthRowError(QStringLiteral("The row's date \"%1\" is not a date.").arg(row[kDtrTransDate]));
        out << LatePayrollSaveStatement(empnum, row, true, payrollDate);
    }
    return out;
}

void ProcessingData::SaveLatePayrollEmployee(const QString& empnum, const DtrResult& result, const QString& payrollDate,
                                             bool confirmLater) const
{
    // Uses the same SaveDataMonth path as the regular save. Only the statement list differs.
    SaveDataMonth(m_cn, LatePayrollSaveStatements(empnum, result.workRows, result.overtimeRows, payrollDate),
                  confirmLater);
}

} // namespace tallora
