#include "processing/ProcessingData.h"
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"
#include "suite/clsFenwood.h"

#include <QRegularExpression>
#include <QtMath>
#include <utility>

namespace tallora {

namespace {

QString Text(const RecordsetPtr& rs, int column) { return rs->Fields(column).Text(); }

// Every record as a Row made of the first N columns' texts, in order; the recordset is closed.
template <class Row, int N> QList<Row> ReadAll(const RecordsetPtr& rs)
{
    QList<Row> out;
    for (; !rs->AtEnd(); rs->MoveNext())
        [&]<int... I>(std::integer_sequence<int, I...>) { out.append(Row{Text(rs, I)...}); }(std::make_integer_sequence<int, N>());
    rs->Close();
    return out;
}

// A day as the user reads it: "MM/dd/yyyy", or the loaded text in quotes when it is no date.
QString DayText(const QString& loaded)
{
    if (const auto value = ParseDateTime(loaded.trimmed()))
        return value->date().toString(QStringLiteral("MM/dd/yyyy"));
    return QLatin1Char('"') + loaded + QLatin1Char('"');
}

constexpr int kMaxSkippedLines = 20;

} // namespace

ProcessingRun::ProcessingRun(Connection& cn, int commitEvery) : m_cn(cn), m_commitEvery(std::max(commitEvery, 1))
{
    m_cn.BeginTrans();
    m_open = true;
}

ProcessingRun::~ProcessingRun()
{
    if (!m_open) return;
    try {
        m_cn.RollbackTrans();
    } catch (...) {
        // the part is gone either way
    }
}

bool ProcessingRun::Begin()
{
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
    if (!m_open || ++m_uncommitted < m_commitEvery) return;
    try {
        Commit();
    } catch (const DbError& e) {
        m_error = e;
    }
    Begin();
}

void ProcessingRun::Commit()
{
    if (m_open) {
        m_open = false;
        m_uncommitted = 0;
        CommitOrRollBack(m_cn);
    }
    if (m_error) throw *m_error;
}

QList<SkippedRow> SkippedRows(const QString& empnum, const QString& name, const DtrEmployeeInput& input,
                              const QStringList& warnings)
{
    // The engine names each skipped row by its kind and its 1-based position in the input.
    static const QRegularExpression re(QStringLiteral("^(schedule|overtime|log) row (\\d+):"));
    QList<SkippedRow> out;
    for (const QString& w : warnings) {
        const QRegularExpressionMatch m = re.match(w);
        if (!m.hasMatch()) continue;
        const QString kind = m.captured(1);
        const qsizetype i = m.captured(2).toLongLong() - 1;
        QString day;
        if (kind == QLatin1String("schedule") && i >= 0 && i < input.schedules.size()) day = input.schedules[i].date;
        else if (kind == QLatin1String("overtime") && i >= 0 && i < input.overtime.size()) day = input.overtime[i].date;
        else if (kind == QLatin1String("log") && i >= 0 && i < input.logs.size()) day = input.logs[i].dateTime;
        else continue;
        out.append({empnum, name, DayText(day), kind == QLatin1String("log") ? QStringLiteral("punch") : kind});
    }
    return out;
}

QString ProcessingDoneText(const QList<SkippedRow>& skipped)
{
    if (skipped.isEmpty()) return QStringLiteral("Processing done!");
    QString text = QStringLiteral("Processing done, but these rows could not be read and were skipped:");
    for (qsizetype i = 0; i < skipped.size() && i < kMaxSkippedLines; ++i) {
        const SkippedRow& r = skipped[i];
        text += QStringLiteral("\r\n") + r.empnum + QLatin1Char(' ') + r.name + QStringLiteral(" - ") + r.day +
                QStringLiteral(" (") + r.kind + QLatin1Char(')');
    }
    if (skipped.size() > kMaxSkippedLines)
        text += QStringLiteral("\r\n... and ") + QString::number(skipped.size() - kMaxSkippedLines) + QStringLiteral(" more.");
    return text;
}

QList<ProcessEmployee> ProcessingData::Employees(const QString& reportGroup, const std::optional<QString>& company) const
{
    const QString text = company ? sql::Cmd(u"proc_TIMEKEEPING_Get_Process_Employee '{1}', '{2}'", reportGroup, *company)
                                 : sql::Cmd(u"proc_TIMEKEEPING_Get_Process_Employee '{1}'", reportGroup);
    auto rs = m_cn.OpenRecordset(text, adOpenForwardOnly, adLockReadOnly);
    const bool withDepartment = rs->FieldCount() > 2;
    QList<ProcessEmployee> out;
    for (; !rs->AtEnd(); rs->MoveNext()) {
        ProcessEmployee e{Text(rs, 0), Text(rs, 1), std::nullopt};
        if (withDepartment) e.department = Text(rs, 2);
        out.append(e);
    }
    rs->Close();
    return out;
}

QList<ProcessEmployee> ProcessingData::OfDepartments(const QList<ProcessEmployee>& employees, const QString& departments)
{
    QList<ProcessEmployee> out;
    for (const ProcessEmployee& e : employees)
        if (!e.department || Fenwood::IsInCodeList(departments, *e.department)) out.append(e);
    return out;
}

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
    const int grace = rs->AtEnd() ? 0 : qRound(rs->Fields(QStringLiteral("GracePeriod")).Double());
    rs->Close();
    return grace;
}

QList<DtrScheduleRow> ProcessingData::Schedules(const QString& empnum, const DataMonthPeriod& period) const
{
    return ReadAll<DtrScheduleRow, 6>(m_cn.OpenRecordset(
        sql::Cmd(u"proc_TIMEKEEPING_LoadSchedule '{1}', '{2}', '{3}' ", empnum, period.startDate, period.endDate),
        adOpenStatic, adLockOptimistic));
}

QList<DtrOvertimeRow> ProcessingData::FiledOvertime(const QString& empnum, const DataMonthPeriod& period) const
{
    return ReadAll<DtrOvertimeRow, 5>(m_cn.OpenRecordset(
        sql::Cmd(u" proc_TIMEKEEPING_LoadOT '{1}', '{2}' , '{3}' ", empnum, period.startDate, period.endDate),
        adOpenForwardOnly, adLockReadOnly));
}

QList<DtrLogRow> ProcessingData::Punches(const QString& empnum, const DataMonthPeriod& period, QString* directionHeader) const
{
    auto rs = m_cn.OpenRecordset(sql::Cmd(u" proc_TIMEKEEPING_LoadLogs '{1}', '{2}' ", empnum, period.startDate),
                                 adOpenForwardOnly, adLockReadOnly);
    if (directionHeader) *directionHeader = rs->FieldCount() > 1 ? rs->FieldNames().at(1) : QString();
    return ReadAll<DtrLogRow, 2>(rs);
}

DtrEmployeeInput ProcessingData::EmployeeInput(const QString& empnum, const DataMonthPeriod& period) const
{
    DtrEmployeeInput input;
    input.schedules = Schedules(empnum, period);
    input.overtime = FiledOvertime(empnum, period);
    input.logs = Punches(empnum, period, &input.logDirectionHeader);
    return input;
}

void ProcessingData::SaveEmployee(const QString& empnum, const DtrResult& result, const DataMonthPeriod& period,
                                  const DataMonthLogSwitches& logs) const
{
    SaveDataMonth(m_cn, DataMonthSaveStatements(empnum, result.workRows, result.overtimeRows, period, logs));
}

void ProcessingData::DeleteProcessed(const QString& empnum) const
{
    m_cn.Execute(sql::Cmd(u" Delete tbtDataMonth where Empnum = '{1}'", empnum));
}

void ProcessingData::DeleteProcessed(const QList<QString>& empnums) const
{
    if (empnums.isEmpty()) return;
    QStringList quoted;
    for (const QString& e : empnums) quoted << sql::Quote(e);
    m_cn.Execute(QStringLiteral(" Delete tbtDataMonth where Empnum In (") + quoted.join(QLatin1Char(',')) + QStringLiteral(")"));
}

RowSet ProcessingData::ProcessedDays(const QString& empnum) const
{
    auto rs = m_cn.OpenRecordset(sql::Cmd(u" proc_TIMEKEEPING_Load_Processed_DTR '{1}'", empnum), adOpenStatic,
                                 adLockOptimistic);
    RowSet rows = rs->Rows();
    rs->Close();
    return rows;
}

} // namespace tallora
