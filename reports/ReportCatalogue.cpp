/*
 * Holds the fixed catalogue of timekeeping reports, each with a code, title, report file and
 * per-report flags. It turns a chosen report, its filters and the company context into the thirty
 * parameter values the report reads. ReportCatalogue builds the list once on first use, and
 * FindReport looks codes up in it. BuildReportValues fills the values. PreparationCommand and
 * PrepareReportData use the entry's flags to pick the stored procedure that fills the report's
 * working data before printing, passing the dates from values 14 and 15.
 */
#include "reports/ReportCatalogue.h"
#include "reports/ReportRoutines.h"

#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

namespace tallora {

namespace {

// Builds an entry with only its code, title and file set; BuildCatalogue fills the other fields
// from the code.
CatalogueEntry Row(int code, const char* title, const char* file)
{
    CatalogueEntry e;
    e.code = code;
    e.title = QString::fromUtf8(title);
    e.file = QString::fromUtf8(file);
    return e;
}

std::vector<CatalogueEntry> BuildCatalogue()
{
    // Codes are unique but not consecutive, with 1, 6, 8 and 10 absent. Some files serve two codes
    // that are told apart by leaveKind or value18: 17 and 34, 35 and 36, 18 and 24, 21 and 25.
    std::vector<CatalogueEntry> rows = {
        Row(2, "ABSENCES REPORT", "ABSENCES.RPT"),
        Row(3, "TARDINESS REPORT", "TARDINESS.RPT"),
        Row(4, "OVERTIME REPORT", "OVERTIMES.RPT"),
        Row(5, "FAILED LOGS REPORT", "FAILEDLOGS.RPT"),
        Row(7, "ALTERED LOGS REPORT", "ALTERED.RPT"),
        Row(9, "LEAVES FREQUENCY", "LEAVES_FREQUENCY.RPT"),
        Row(11, "EMPLOYEE LOGS", "EMPLOGS.RPT"),
        Row(12, "DAILY TIME RECORD REPORT", "DTR_NEW.RPT"),
        Row(13, "UNDERTIME REPORT", "UNDERTIME.RPT"),
        Row(14, "EMPLOYEE LOGS", "EMPLOGS_TABULAR.RPT"),
        Row(15, "SCHEDULE OF DUTY", "SCHEDULE_NEW.RPT"),
        Row(16, "HOLIDAYS REPORT", "HOLIDAYS.RPT"),
        Row(17, "EMPLOYEES WITH 2 HOURS TARDY IN A MONTH REPORT", "TardinessWith2Hours.rpt"),
        Row(18, "LEAVES", "LEAVES.RPT"),
        Row(19, "FILED OVERTIME", "FILED_OVERTIME.RPT"),
        Row(20, "REPORT ON LATE-FILED OVERTIME", "LATEFILED_OVERTIME.RPT"),
        Row(21, "LEAVES (INDIVIDUAL)", "LEAVES_INDIVIDUAL.RPT"),
        Row(22, "MULTIPLE SCHEDULE", "MULTIPLE_SCHEDULE.RPT"),
        Row(23, "SCHEDULE (LATE PAYROLL)", "SCHEDULE_LATEPAYROLL.RPT"),
        Row(24, "LATE FILED LEAVES", "LEAVES.RPT"),
        Row(25, "LATE FILED LEAVES (INDIVIDUAL)", "LEAVES_INDIVIDUAL.RPT"),
        Row(26, "QUESTIONABLE LOGS", "QUESTIONABLE_LOGS.RPT"),
        Row(27, "PASS SLIP REPORT", "PASSSLIP.RPT"),
        Row(28, "DAILY TIME RECORD (LATE FILED) REPORT", "DTR_NEW_LATEFILED.RPT"),
        Row(29, "TARDINESS/UNDERTIME FREQUENCY REPORT", "TARDINESSUNDERTIMEFREQUENCY.RPT"),
        Row(30, "WITHOUT TARDY REPORT", "WITHOUTTARDY.RPT"),
        Row(31, "INCOMPLETE LOGS REPORT", "INCOMPLETELOGS.RPT"),
        Row(32, "WITHOUT LOGS FOR WHOLE DAY", "WITHOUTLOGSFORWHOLEDAY.RPT"),
        Row(33, "FAILURE TO PUNCH", "FAILURETOPUNCH.RPT"),
        Row(34, "EMPLOYEES WITH 10 TIMES TARDY IN A MONTH REPORT", "TardinessWith2Hours.rpt"),
        Row(35, "EMPLOYEES WITH 2 HOURS TARDY IN A MONTH REPORT", "TardinessWith2HoursWithOffenses.rpt"),
        Row(36, "EMPLOYEES WITH 10 TIMES TARDY IN A MONTH REPORT", "TardinessWith2HoursWithOffenses.rpt"),
        Row(37, "EMPLOYEES WITH 3X OF MORE THAN 10 MINS TARDY IN A 15 DAYS REPORT", "3TenMinsTardiness.rpt"),
        Row(38, "EMPLOYEES WITH 5X TARDY IN A 30 DAYS REPORT", "5TardinessIn30Days.rpt"),
        Row(39, "EMPLOYEES WITH 45 MINS TARDY IN A 15 DAYS REPORT", "45MinsTotalTardiness.rpt"),
        Row(40, "DETAILED TARDINESS REPORT", "TardinessDetailed.rpt"),
        Row(41, "DETAILED UNDERTIME REPORT", "UndertimeDetailed.rpt"),
        Row(42, "LEAVES AND ABSENCES REPORT", "LeavesAbsences.rpt"),
        Row(43, "EMPLOYEES WITH COMPUTED REST DAYS REPORT", "RestDay.rpt"),
        Row(44, "EMPLOYEES WITH LOGS ON REST DAY(R) REPORT", "NoRestDaysWithoutLogs.rpt"),
        // The fingerprint report has a title of its own: it lists the employees with enrolled
        // prints, not logs on rest days.
        Row(45, "REGISTERED FINGERPRINTS REPORT", "RegisteredFingerPrint.rpt"),
        Row(46, "Leave Summary", "Leaves_Summary.RPT"),
        Row(47, "DTR SUMMARY", "DTR_Payroll_Summary.RPT"),
    };
    // Derives each entry's parameters from its code. For example, code 21 gets leaveKind
    // "LEAVESINDIVIDUAL", needs a schedule code and keeps the group tree. Code 38 lies in 37..39,
    // so its groupTree is false. Code 40 takes the DTR preparation.
    for (CatalogueEntry& e : rows) {
        switch (e.code) {
        case 18: e.leaveKind = QStringLiteral("LEAVES"); break;
        case 21: e.leaveKind = QStringLiteral("LEAVESINDIVIDUAL"); break;
        case 24: e.leaveKind = QStringLiteral("LEAVESLATEFILED"); break;
        case 25: e.leaveKind = QStringLiteral("LEAVESINDIVIDUALLATEFILED"); break;
        default: break;
        }
        if (e.code == 11 || e.code == 17 || e.code == 35) e.value18 = QStringLiteral("0");
        if (e.code == 34 || e.code == 36) e.value18 = QStringLiteral("1");
        for (int c : {12, 15, 40, 41, 42, 44, 46, 47})
            if (e.code == c) e.dtrPreparation = true;
        e.failedLogsPreparation = e.code == 5;
        e.punchDaysPreparation = e.code == 31 || e.code == 32 || e.code == 33;
        e.groupTree = e.code < 37 || e.code > 39;
        e.needsScheduleCode = e.code == 21 || e.code == 25;
    }
    return rows;
}

// Dates reach the report as MM/dd/yyyy, and an invalid or null date becomes empty. With both dates
// missing, the period line reads "FOR THE PERIOD OF  - ".
QString DateValue(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

} // namespace

// Built on the first call and kept for the whole run. A function-local static is initialised only
// once, so the pointers FindReport returns stay valid.
const std::vector<CatalogueEntry>& ReportCatalogue()
{
    static const std::vector<CatalogueEntry> rows = BuildCatalogue();
    return rows;
}

// Searches the catalogue by code. An unknown code gives nullptr, which BuildReportValues turns
// into an empty title, leave kind and value 18, and PreparationCommand turns into no command.
const CatalogueEntry* FindReport(int code)
{
    for (const CatalogueEntry& e : ReportCatalogue())
        if (e.code == code) return &e;
    return nullptr;
}

// Refreshes the company record, then copies what the reports print: name, address, payroll date,
// user, and ten signatories, with company slots 1..10 going to indices 0..9. The multiple-company
// flag is set only when the payroll setup returns "1".
ReportContextValues ReportContextValues::FromUser()
{
    UserContext& ctx = Ctx();
    clsCompanySetup& company = ctx.gCompanySetup();
    company.RefreshCompany();
    ReportContextValues v;
    v.companyName = company.CompanyName();
    v.companyAddress = company.GetCompanyAddress();
    v.payrollDate = company.GetCurrentPayrollDateByPass();
    v.userId = ctx.gUserId;
    v.userName = ctx.gUserName;
    for (int i = 0; i < 10; ++i) v.signatories[i] = company.ReportSignatory(i + 1);
    v.multipleCompany = ctx.gPayrollSetup().IsMultipleCompany() == QLatin1String("1");
    v.companyCode = ctx.gCompanyCode;
    return v;
}

// Always returns 30 values, with indices 6 and 19 left empty. Signatories 1..9 go to indices
// 20..28. Index 29 holds the company code in a multiple-company setup and the tenth signatory
// otherwise. Codes 20 and 24 use the payroll-period wording. The titles of codes 20, 24, 21 and 25
// are overwritten last; for example, code 21 with description "SICK LEAVE" gives "SICK LEAVE
// REPORT".
QStringList BuildReportValues(int code, const ReportFilters& f, const ReportContextValues& c)
{
    QStringList v;
    for (int i = 0; i < 30; ++i) v << QString();
    const CatalogueEntry* e = FindReport(code);
    const QString from = DateValue(f.dateFrom), to = DateValue(f.dateTo);
    const bool payrollPeriod = code == 20 || code == 24;
    v[0] = c.companyName;
    v[1] = c.companyAddress;
    v[2] = e ? e->title : QString();
    v[3] = (payrollPeriod ? QStringLiteral("FOR THE PAYROLL PERIOD ") : QStringLiteral("FOR THE PERIOD OF ")) + from +
           QStringLiteral(" - ") + to;
    v[4] = c.payrollDate;
    v[5] = c.userId;
    v[10] = f.empnum;
    v[11] = f.status;
    v[12] = f.department;
    v[13] = f.group;
    v[14] = from;
    v[15] = to;
    v[16] = f.section;
    v[17] = f.scheduleCode;
    for (int i = 0; i < 9; ++i) v[20 + i] = c.signatories[i];
    v[29] = c.multipleCompany ? c.companyCode : c.signatories[9];
    v[7] = c.userName;
    v[8] = e ? e->leaveKind : QString();
    v[9] = c.userId;
    if (e) v[18] = e->value18;
    if (code == 20) v[2] = QStringLiteral("REPORT ON LATE-FILED OVERTIME");
    if (code == 24) v[2] = QStringLiteral("REPORT ON LATE-FILED LEAVES");
    if (code == 21) v[2] = f.scheduleDescription + QStringLiteral(" REPORT");
    if (code == 25) v[2] = QStringLiteral("REPORT ON LATE-FILED ") + f.scheduleDescription;
    return v;
}

// Chooses at most one procedure, checked in this order: failed logs (code 5), punch-day counts
// (31–33), then DTR preparation. The DTR call sends employee, status, department, group, both
// dates and section (values 10–16). Every other code gives an empty command.
QString PreparationCommand(int code, const QStringList& v)
{
    const CatalogueEntry* e = FindReport(code);
    if (!e) return {};
    if (e->failedLogsPreparation)
        return sql::Cmd(u" proc_TIMEKEEPING_ReportFailedLogs_Initialized '{1}' , '{2}' ", v.value(14), v.value(15));
    if (e->punchDaysPreparation)
        return sql::Cmd(u" proc_TIMEKEEPING_ReportPunchDayCounts_Initialized '{1}' , '{2}' ", v.value(14), v.value(15));
    if (e->dtrPreparation)
        return sql::Cmd(u"proc_TIMEKEEPING_Report_DTR_New_Intialized '{1}','{2}','{3}','{4}','{5}','{6}','{7}'", v.value(10),
                        v.value(11), v.value(12), v.value(13), v.value(14), v.value(15), v.value(16));
    return {};
}

// Runs the preparation command, if any, on the shared connection, so reports without one never
// touch the database. Nothing here catches an error from Execute.
void PrepareReportData(int code, const QStringList& values)
{
    const QString command = PreparationCommand(code, values);
    if (!command.isEmpty()) Ctx().SQLConnection().Execute(command);
}

// The folder of the report files, as ReportFilePath gives it for the REPORTS subfolder.
QString ReportFolder() { return ReportFilePath(QStringLiteral("\\REPORTS\\")); }

} // namespace tallora
