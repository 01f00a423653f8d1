/*
 * Builds the active-employee checklist query from a scope and reads it into rows. It also sends
 * one employee to payroll through a stored procedure inside a transaction, counts an employee's
 * processed rows for a read-only check, and marks a period uploaded through the settings
 * procedure. Every call goes through the one connection held at construction.
 */
#include "processing/UploadIndividualData.h"
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/db/UserLog.h"
#include "core/UserContext.h"
#include "core/UserReach.h"

namespace tallora {

namespace {

// The blank first column and the blank Tag column fill the row's mark and tag, so column order
// must match ChecklistRow; only employees whose EmployeeStatusCode is '1' are listed.
const char16_t* const kSelect =
    u"Select '', Empnum , Lastname + ', ' + Firstname + ' ' + Isnull(Middlename,'') [Employee Name], '' Tag, "
    u"ReportGroupCode From tbcMaster Where EmployeeStatusCode = '1'";

} // namespace

UploadIndividualData::UploadIndividualData() : m_cn(Ctx().SQLConnection()) {}

QString UploadIndividualData::ChecklistStatement(const ChecklistScope& scope)
{
    QString select = QString::fromUtf16(kSelect);
    // a user below level 04 sees the employees his access rows reach only (none without any)
    if (scope.departments) {
        // A department list that is present but blank adds "1 = 0", so the query returns no rows;
        // otherwise the departments and the user's reach condition on tbcMaster both narrow it.
        select += scope.departments->trimmed().isEmpty()
                      ? QStringLiteral(" and 1 = 0")
                      : QStringLiteral(" and DepartmentCode In ('") + sql::InList(*scope.departments) + QStringLiteral("')") +
                            UserReach::EmployeeCondition(scope.userId, QStringLiteral("tbcMaster"));
    }
    // Report-group selection is checked first, so the company filter applies only when that switch
    // is not "1"; the "'{1}' = ''" term lets an empty report group match every group.
    if (scope.withSelectionByReportGroup == QLatin1String("1"))
        return select + sql::Cmd(u" and ( ReportGroupCode = '{1}'  OR '{1}' = '') Order By Lastname, Firstname", scope.reportGroup);
    if (scope.isMultipleCompany == QLatin1String("1"))
        return select + sql::Cmd(u" and ( ReportGroupCode = '{1}'  OR '{1}' = '' ) And (CompanyCode = '{2}') Order By Lastname, "
                                 u"Firstname",
                                 scope.reportGroup, scope.company);
    // With neither switch on, no group or company filter is added.
    return select + QStringLiteral(" Order By Lastname, Firstname");
}

std::vector<ChecklistRow> UploadIndividualData::Checklist(const ChecklistScope& scope) const
{
    std::vector<ChecklistRow> rows;
    auto rs = m_cn.OpenRecordset(ChecklistStatement(scope), adOpenStatic, adLockReadOnly);
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    for (; !rs->AtEnd(); rs->MoveNext())
        rows.push_back({QString(), text("Empnum"), text("Employee Name"), QString(), text("ReportGroupCode")});
    rs->Close();
    return rows;
}

std::optional<int> UploadIndividualData::Upload(const QString& empnum, const UploadPeriod& period,
                                               const std::function<bool()>& refusedNow) const
{
    std::optional<int> moved;
    InTransaction(m_cn, [&] {
        // The refusal is checked inside the transaction before any statement runs, so a refused
        // upload leaves `moved` empty and writes nothing.
        if (refusedNow && refusedNow()) return;
        auto rs = m_cn.OpenRecordset(sql::Cmd(u"proc_TIMEKEEPING_Upload_to_Payroll_Individual '{1}'", empnum), adOpenForwardOnly,
                                     adLockReadOnly);
        // A procedure that returns no row counts as 0 moved; `moved` is always set past this
        // point, so the dereference below is sound.
        moved = rs->EOF_() ? 0 : rs->Fields(QStringLiteral("Moved")).Int();
        rs->Close();
        // The user-log row is written only when rows moved, so an employee with nothing processed
        // leaves no trace.
        if (*moved > 0)
            WriteUserLog(m_cn, period.withUserLogs, period.userId, empnum, QStringLiteral("Upload to Payroll (Individual)"),
                         period.startDate, period.endDate);
    });
    return moved;
}

bool UploadIndividualData::HasProcessedRows(const QString& empnum, const UploadPeriod& period) const
{
    // The upper bound is the day after the end date, exclusive, so rows at any time of the end day
    // are counted.
    RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"Select Count(*) From tbtDataMonth Where Empnum = '{1}' And TransDate >= '{2}' "
                                                  u"And TransDate < DateAdd(day, 1, '{3}')",
                                                  empnum, period.startDate, period.endDate),
                                         adOpenForwardOnly, adLockReadOnly);
    // An empty result reads as no rows.
    const bool any = !rs->AtEnd() && rs->Fields(0).Int() > 0;
    rs->Close();
    return any;
}

void UploadIndividualData::MarkUploaded(const UploadPeriod& period) const
{
    m_cn.Execute(sql::Cmd(u"proc_TIMEKEEPING_Save_Settings '{1}', '{2}', '{3}','Y'  ", period.payrollDate, period.startDate,
                          period.endDate));
}

} // namespace tallora
