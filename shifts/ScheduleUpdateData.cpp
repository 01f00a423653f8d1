/*
 * Builds the command texts for the batch schedule update and the previous month's retrieval, and
 * runs them on a connection. EmployeeList and RetrieveEmployees read forward-only, read-only
 * recordsets into plain lists. Update and Retrieve each run one dated write per employee inside a
 * single InTransaction body and fold every DatedWrite into one total. The text builders are
 * static, so a command's text can be built without running it; the runners build their texts
 * through them.
 */
#include "shifts/ScheduleUpdateData.h"
#include "core/UserContext.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"

namespace tallora {

// m_cn is a reference to the context's connection, so that connection must outlive this object.
ScheduleUpdateData::ScheduleUpdateData() : m_cn(Ctx().SQLConnection()) {}

std::vector<BatchEmployee> ScheduleUpdateData::EmployeeList(const QString& status, const QString& department,
                                                            const QString& reportGroup, const QString& section,
                                                            bool multipleCompany, const QString& company)
{
    std::vector<BatchEmployee> employees;
    RecordsetPtr rs = m_cn.OpenRecordset(EmployeeListText(status, department, reportGroup, section, multipleCompany, company),
                                         adOpenForwardOnly, adLockReadOnly);
    // rs is captured by reference, so each call reads the field from the recordset's current row.
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    for (; !rs->AtEnd(); rs->MoveNext())
        employees.push_back({text("EMPNUM"), text("EMPLOYEE NAME"), text("DEPT"), text("REPORT GROUP"), text("SECTION")});
    rs->Close();
    return employees;
}

BatchOutcome ScheduleUpdateData::Update(const QStringList& empnums, const QDate& date, const QString& shiftCode,
                                        const QString& typeCode, const QString& userId, bool keepPosted)
{
    BatchOutcome outcome;
    InTransaction(m_cn, [&] {
        // The totals are reset at the start of the body, so a run of it never adds to totals left
        // by an earlier run.
        outcome = {};
        for (const QString& empnum : empnums) {
            const DatedWrite done = RunDatedWrite(m_cn, UpdateText(empnum, date, shiftCode, typeCode, userId, keepPosted));
            // updated counts employees, not rows: one per employee whose write reported any row
            // written. For example, with three employees where two write a row and one is kept as
            // posted, updated is 2 and kept is 1.
            if (done.written > 0) ++outcome.updated;
            outcome.kept += done.kept;
            outcome.uploaded += done.uploaded;
            // overtimeDay is overwritten only while no overtime has been counted yet, so it names
            // the day from the first write that reported overtime. For example, with A (0, ""), B
            // (1, day b) and C (2, day c), the result is overtime 3 and day b.
            if (outcome.overtime == 0) outcome.overtimeDay = done.overtimeDay;
            outcome.overtime += done.overtime;
        }
    });
    return outcome;
}

DatedWrite ScheduleUpdateData::Retrieve(const QDate& month, const QString& reportGroup, const UserReach& reach,
                                        const QString& userId, bool keepPosted)
{
    DatedWrite done;
    InTransaction(m_cn, [&] {
        done = {};
        // The employees are read inside the same transaction as the writes, so the writes cover
        // exactly the set that was read.
        for (const QString& empnum : RetrieveEmployees(reportGroup, reach))
            done += RunDatedWrite(m_cn, RetrieveText(month, reportGroup, userId, keepPosted, empnum));
    });
    return done;
}

QStringList ScheduleUpdateData::RetrieveEmployees(const QString& reportGroup, const UserReach& reach)
{
    QStringList empnums;
    RecordsetPtr rs = m_cn.OpenRecordset(RetrieveEmployeesText(reportGroup, reach), adOpenForwardOnly, adLockReadOnly);
    // "Empnum" is the alias that RetrieveEmployeesText gives the column.
    for (; !rs->AtEnd(); rs->MoveNext()) empnums << rs->Fields(QStringLiteral("Empnum")).Text();
    rs->Close();
    return empnums;
}

QString ScheduleUpdateData::RetrieveEmployeesText(const QString& reportGroup, const UserReach& reach)
{
    // When reportGroup is empty, '{1}' = '' is true and every group matches. Only status code '1'
    // is read. The user's reach condition is appended for alias A, ahead of the ordering by
    // employee number.
    return sql::Cmd(u"Select A.Empnum [Empnum] From tbcMaster A Where A.EmployeeStatusCode = '1' "
                    u"And ('{1}' = '' Or A.ReportGroupCode = '{1}')",
                    reportGroup) +
           reach.EmployeeCondition(QStringLiteral("A")) + QStringLiteral(" Order By A.Empnum");
}

QString ScheduleUpdateData::EmployeeListText(const QString& status, const QString& department, const QString& reportGroup,
                                             const QString& section, bool multipleCompany, const QString& company)
{
    // All four filters are always sent, quoted, in this order. The company becomes a fifth
    // argument only when several companies are set up.
    QString text = sql::Cmd(u"proc_TIMEKEEPING_BatchScheduleUpdate_EmployeeList  '{1}' , '{2}' , '{3}' , '{4}'", status,
                            department, reportGroup, section);
    if (multipleCompany) text += sql::Cmd(u" ,'{1}'", company);
    return text;
}

QString ScheduleUpdateData::UpdateText(const QString& empnum, const QDate& date, const QString& shiftCode,
                                       const QString& typeCode, const QString& userId, bool keepPosted)
{
    // The date goes as month, day and year (two, two and four digits), followed by the writer
    // values and a trailing blank.
    return sql::Cmd(u"proc_TIMEKEEPING_Save_BatchUpdateSchedule  '{1}', '{2}', '{3}', '{4}'", empnum,
                    date.toString(QStringLiteral("MM/dd/yyyy")), shiftCode, typeCode) +
           WriterValues(userId, keepPosted) + QStringLiteral(" ");
}

QString ScheduleUpdateData::RetrieveText(const QDate& month, const QString& reportGroup, const QString& userId,
                                         bool keepPosted, const QString& empnum)
{
    // "MM/01/yyyy" fixes the day at 01, so any day of the month sends that month's first day. The
    // employee number goes last, after the writer values.
    return sql::Cmd(u"proc_Timekeeping_RetrievePreviousMonthSchedule '{1}', '{2}'", month.toString(QStringLiteral("MM/01/yyyy")),
                    reportGroup) +
           WriterValues(userId, keepPosted) + sql::Cmd(u", '{1}'", empnum);
}

} // namespace tallora
