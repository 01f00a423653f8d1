/*
 * Builds the main window's menu as a flat list of MenuTreeEntry values from the fixed kRows table,
 * using the user's rights and the payroll setup. Each row is first checked against its AddWhen
 * rule and dropped when that fails. A kept row becomes an entry whose enabled flag comes from a
 * clsUserSettings right and whose visible flag comes from its Show rule. Entries keep table order,
 * and each row names its parent by key. The rights and switches are QString values read through
 * member pointers and judged by On.
 */
#include "mainwindow/MenuTree.h"

#include "core/SharedRoutines.h"
#include "core/clsPayrollSetup.h"
#include "core/clsUserSettings.h"

namespace tallora {

namespace {

using Right = QString (clsUserSettings::*)() const;
using Switch = QString (clsPayrollSetup::*)() const;

// How a kept row's visibility is decided. Always shows it, BySwitch follows the setup switch in
// Row::view, and LockRule and UnlockRule depend on report-group selection and OpenedBy.
enum class Show { Always, BySwitch, LockRule, UnlockRule };
// Whether a row goes into the list at all. Unlike a hidden row, a row whose condition fails
// produces no entry. MultipleCompany, DepartmentCutoff and ClientType1 test IsMultipleCompany,
// ViewDepartmentCutoff and ClientType.
enum class AddWhen { Always, MultipleCompany, DepartmentCutoff, ClientType1 };

// One menu row as written in kRows. The ALWAYS and VIEW macros each fill both view and show, and
// RIGHT fills right.
struct Row {
    const char* parent;
    const char* key;
    // Copied unchanged into the entry; separator rows use S and the other rows use 0 or 1.
    int type;
    const char* caption;
    bool picture;
    Right right;       // nullptr: always enabled
    // Read only for Show::BySwitch, so every BySwitch row needs a non-null pointer here. The lock
    // and unlock rows leave it null.
    Switch view;       // with Show::BySwitch
    Show show;
    AddWhen addWhen;
};

// Separator rows carry type S with Sep as both key and caption, so several entries share one key.
constexpr int S = 3;   // separator
// Parent key of the five top-level menus: File, Settings, Activities and Reports, plus
// Maintenance.
constexpr const char* Top = "";
constexpr const char* Sep = "";

// Each macro stands for whole initializer fields, and all three are undefined right after the
// table.
#define ALWAYS nullptr, Show::Always
#define VIEW(name) &clsPayrollSetup::name, Show::BySwitch
#define RIGHT(name) &clsUserSettings::name

// Table order is menu order, and each parent key is defined on an earlier row. None of the rows
// whose AddWhen is not Always has child rows, so dropping one never leaves an entry without its
// parent. "Upload to Payroll (Individual)" uses the same right as "Upload to Payroll". "Upload to
// Payroll (Special Payroll)" is enabled by the ActivitiesProcessLateFiledOT right and shown by
// ViewScheduleEntryForLatePayroll.
const Row kRows[] = {
    {Top, "keyFile", 1, "&File", false, RIGHT(File), ALWAYS, AddWhen::Always},
    {"keyFile", "keyRetrieveSchedule", 1, "Retrieve Prev. Month Schedules", false, RIGHT(FileRetrieveSchedule), VIEW(ViewRetrieveSchedule), AddWhen::Always},
    {"keyFile", Sep, S, Sep, false, nullptr, VIEW(ViewRegisterFingerPrint), AddWhen::Always},
    {"keyFile", "keyDataEntry", 1, "Data Entry", false, RIGHT(FileDataEntry), ALWAYS, AddWhen::Always},
    {"keyDataEntry", "keyFixedScheduleEntry", 1, "Fixed Schedule", false, RIGHT(FileFixedSchedule), VIEW(ViewFixedScheduleEntry), AddWhen::Always},
    {"keyDataEntry", "keyFixedScheduleEntryMultiple", 1, "Fixed Schedule (Multiple)", false, RIGHT(FileFixedScheduleMultiple), VIEW(ViewFixedScheduleMultipleEntry), AddWhen::Always},
    {"keyDataEntry", Sep, S, Sep, false, nullptr, VIEW(ViewFixedScheduleEntry), AddWhen::Always},
    {"keyDataEntry", "keyScheduleEntry", 1, "Schedule", true, RIGHT(FileSchedule), VIEW(ViewTabularSchedEntry), AddWhen::Always},
    {"keyDataEntry", Sep, S, Sep, false, nullptr, VIEW(ViewTabularSchedEntry), AddWhen::Always},
    {"keyDataEntry", "keyMultipleScheduleEntry", 1, "Multiple Schedule ", true, RIGHT(FileMultipleSchedule), VIEW(ViewMultiSchedEntry), AddWhen::Always},
    {"keyDataEntry", Sep, S, Sep, false, nullptr, VIEW(ViewMultiSchedEntry), AddWhen::Always},
    {"keyDataEntry", "keyFileScheduleLatePayroll", 1, "Schedule (Late Payroll)", false, RIGHT(FileScheduleLatePayroll), VIEW(ViewScheduleEntryForLatePayroll), AddWhen::Always},
    {"keyDataEntry", Sep, S, Sep, false, nullptr, VIEW(ViewScheduleEntryForLatePayroll), AddWhen::Always},
    {"keyDataEntry", "keyOvertimeEntry", 1, "Overtime", false, RIGHT(FileOvertime), ALWAYS, AddWhen::Always},
    {"keyDataEntry", Sep, S, Sep, false, nullptr, ALWAYS, AddWhen::Always},
    {"keyDataEntry", "keyLateFiledOvertimeEntry", 1, "Late Filed Overtime", false, RIGHT(FileLateFiledOT), VIEW(ViewLateFiledOT), AddWhen::Always},
    {"keyDataEntry", Sep, S, Sep, false, nullptr, VIEW(ViewLateFiledOT), AddWhen::Always},
    {"keyDataEntry", "keyOutbaseDTREntry", 1, "Outbase DTR", true, RIGHT(FileOutbaseDTR), VIEW(ViewOutbaseDTR), AddWhen::Always},
    {"keyDataEntry", Sep, S, Sep, false, nullptr, VIEW(ViewOutbaseDTR), AddWhen::Always},
    {"keyDataEntry", "keyBatchUpdateSchedule", 1, "Batch Update Schedule", false, RIGHT(FileBatchUpdateSchedule), ALWAYS, AddWhen::Always},
    {"keyFile", Sep, S, Sep, false, nullptr, ALWAYS, AddWhen::Always},
    {"keyFile", Sep, S, Sep, false, nullptr, VIEW(ViewRegisterFingerPrint), AddWhen::Always},
    {"keyFile", "keyExit", 0, "Exit", false, nullptr, ALWAYS, AddWhen::Always},

    {Top, "keySetup", 0, "&Settings", false, RIGHT(Setup), ALWAYS, AddWhen::Always},
    {"keySetup", "keySwitchCompany", 0, "Switch Company", false, nullptr, ALWAYS, AddWhen::MultipleCompany},
    {"keySetup", "keyShifts", 0, "Shifts", true, RIGHT(SetupShifts), ALWAYS, AddWhen::Always},
    {"keySetup", Sep, S, Sep, false, nullptr, ALWAYS, AddWhen::Always},
    {"keySetup", "keyHoliday", 0, "Holidays", true, RIGHT(SetupHolidays), ALWAYS, AddWhen::Always},
    {"keySetup", Sep, S, Sep, false, nullptr, ALWAYS, AddWhen::Always},
    {"keySetup", "keyTimekeepingSettings", 0, "Timekeeping Settings", true, RIGHT(SetupTimekeepingSettings), ALWAYS, AddWhen::Always},
    {"keySetup", Sep, S, Sep, false, nullptr, VIEW(WithSelectionByReportGroup), AddWhen::Always},
    {"keySetup", "keyDepartmentCutoff", 0, "Department Cutoff", true, RIGHT(SetupDepartmentCutoff), ALWAYS, AddWhen::DepartmentCutoff},

    {Top, "keyActivities", 0, "&Activities", false, RIGHT(Activities), ALWAYS, AddWhen::Always},
    {"keyActivities", "keyDTRInquiry", 0, "DTR Inquiry", true, RIGHT(ActivitiesDTRInquiry), ALWAYS, AddWhen::Always},
    {"keyActivities", Sep, S, Sep, false, nullptr, ALWAYS, AddWhen::Always},
    {"keyActivities", "keyImportDTR", 0, "Import DTR", true, RIGHT(ActivitiesImportDTR), ALWAYS, AddWhen::Always},
    {"keyActivities", "keyProcessDTR", 0, "Process DTR", true, RIGHT(ActivitiesProcessDTR), ALWAYS, AddWhen::Always},
    {"keyActivities", "keyProcessLateFiledOT", 0, "Process DTR (Special Payroll) ", false, RIGHT(ActivitiesProcessLateFiledOT), VIEW(ViewProcessLateFiledOT), AddWhen::Always},
    {"keyActivities", Sep, S, Sep, false, nullptr, ALWAYS, AddWhen::Always},
    {"keyActivities", "keyUploadToPayroll", 0, "Upload to Payroll", true, RIGHT(ActivitiesUploadtoPayroll), ALWAYS, AddWhen::Always},
    {"keyActivities", "keyUploadToPayrollIndividual", 0, "Upload to Payroll (Individual)", false, RIGHT(ActivitiesUploadtoPayroll), ALWAYS, AddWhen::Always},
    {"keyActivities", "keyUploadToPayrollLatePayroll", 0, "Upload to Payroll (Special Payroll)", false, RIGHT(ActivitiesProcessLateFiledOT), VIEW(ViewScheduleEntryForLatePayroll), AddWhen::Always},
    {"keyActivities", Sep, S, Sep, false, nullptr, VIEW(WithSelectionByReportGroup), AddWhen::Always},
    {"keyActivities", "keyLockTimekeeping", 0, "Lock Timekeeping", false, RIGHT(ActivitiesLockTimekeeping), nullptr, Show::LockRule, AddWhen::ClientType1},
    {"keyActivities", "keyUnLockTimekeeping", 0, "Unlock Timekeeping", false, RIGHT(ActivitiesUnLockTimekeeping), nullptr, Show::UnlockRule, AddWhen::ClientType1},

    {Top, "keyReport", 0, "&Reports", false, RIGHT(Reports), ALWAYS, AddWhen::Always},
    {"keyReport", "keyRegisteredFingerPrint", 0, "RegisteredFingerPrint", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyReport", "keyLogsReport", 1, "Logs Report", false, RIGHT(ReportsLogsReport), ALWAYS, AddWhen::Always},
    {"keyLogsReport", "keyEmployeeLogs", 1, "Employee Logs", false, RIGHT(ReportsEmployeeLogs), ALWAYS, AddWhen::Always},
    {"keyLogsReport", "keyEmployeeLogsTabular", 1, "Employee Logs (Tabular)", false, RIGHT(ReportsEmployeeLogsTabular), ALWAYS, AddWhen::Always},
    {"keyLogsReport", "keyFailedLogs", 1, "Failed Logs ", false, RIGHT(ReportsFailedLogs), VIEW(ViewFailedLogsReport), AddWhen::Always},
    {"keyLogsReport", "keyAlteredLogs", 1, "Altered Logs", false, RIGHT(ReportsAlteredLogs), ALWAYS, AddWhen::Always},
    {"keyLogsReport", "keyThirdPartyLogs", 1, "Third Party Logs", false, RIGHT(ReportsThirdPartyLogs), VIEW(ViewThirdPartyLogsReport), AddWhen::Always},
    {"keyLogsReport", "keyThirdPartyLogsTabular", 1, "Third Party Logs (Tabular)", false, RIGHT(ReportsThirdPartyLogsTabular), VIEW(ViewThirdPartyLogsReport), AddWhen::Always},
    {"keyLogsReport", "keyIncompleteLogs", 1, "Incomplete Logs", false, RIGHT(ReportsIncompleteLogs), VIEW(ViewReportsIncompleteLogs), AddWhen::Always},
    {"keyLogsReport", "keyWithoutLogsForWholeDay", 1, "Without Logs For Whole Day", false, RIGHT(ReportsWithoutLogsForWholeDay), VIEW(ViewReportsWithoutLogsForWholeDay), AddWhen::Always},
    {"keyReport", "keyTardinessReport", 1, "Tardiness", false, RIGHT(ReportsTardiness), ALWAYS, AddWhen::Always},
    {"keyTardinessReport", "keyTardinessDetailed", 1, "Detailed", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyTardinessReport", "keyTardiness", 1, "Summary", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyReport", "keyUndertime", 1, "Undertime", false, RIGHT(ReportsUndertime), ALWAYS, AddWhen::Always},
    {"keyUndertime", "keyUndertimeDetailed", 1, "Detailed", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyUndertime", "keyUndertimeSummary", 1, "Summary", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyReport", "keyAbsences", 1, "Absences", false, RIGHT(ReportsAbsences), ALWAYS, AddWhen::Always},
    {"keyReport", "keyOvertimeReport", 1, "Overtime", false, RIGHT(ReportsOvertime), ALWAYS, AddWhen::Always},
    {"keyOvertimeReport", "keyOvertime", 1, "Overtime", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyOvertimeReport", "keyFiledOvertime", 1, "Filed Overtime", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyReport", "keyReportHoliday", 1, "Holiday", false, RIGHT(ReportsHoliday), ALWAYS, AddWhen::Always},
    {"keyReport", "keyLeavesReport", 1, "Leaves Report", false, RIGHT(ReportsLeaves), ALWAYS, AddWhen::Always},
    {"keyLeavesReport", "keyLeaves", 1, "Leaves", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyLeavesReport", "keyLeavesIndividual", 1, "Leaves (Individual)", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyLeavesReport", "keyLeavesLateFiled", 1, "Late Filed Leaves", false, nullptr, VIEW(ViewScheduleEntryForLatePayroll), AddWhen::Always},
    {"keyLeavesReport", "keyLeavesLateFiledIndividual", 1, "Late Filed Leaves (Individual)", false, nullptr, VIEW(ViewScheduleEntryForLatePayroll), AddWhen::Always},
    {"keyLeavesReport", "keyLeavesFrequency", 1, "Frequency", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyLeavesReport", "keyLeaveSummary", 1, "Leave Summary", false, RIGHT(LeaveSummary), ALWAYS, AddWhen::Always},
    {"keyReport", "keyScheduleReport", 1, "Schedule Report", false, RIGHT(ReportsSchedule), ALWAYS, AddWhen::Always},
    {"keyScheduleReport", "keyScheduleReportbyCode", 1, "Schedule", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyScheduleReport", "keyScheduleReportMultiple", 1, "Multiple Schedule", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyScheduleReport", "keyScheduleReportLatePayroll", 1, "Schedule (Late Payroll)", false, nullptr, VIEW(ViewScheduleEntryForLatePayroll), AddWhen::Always},
    {"keyReport", "keyPostedSchedule", 1, "Posted Schedule", false, RIGHT(ReportsPostedSchedule), VIEW(ViewPostedSchedReport), AddWhen::Always},
    {"keyReport", "keyUnpostSchedule", 1, "Not yet Posted Schedule", false, RIGHT(ReportsNotYetPostedSchedule), VIEW(ViewNotPostedSchedReport), AddWhen::Always},
    {"keyReport", "keyDTR", 1, "DTR", true, RIGHT(ReportsDTR), ALWAYS, AddWhen::Always},
    {"keyReport", "keyDTRSummary", 1, "Payroll DTR Summary", false, nullptr, ALWAYS, AddWhen::Always},
    {"keyReport", "keyQuestionableLogsReport", 1, "Questionable Logs Report", false, RIGHT(ReportsQuestionableLogs), ALWAYS, AddWhen::Always},

    {Top, "keyMaintenance", 0, "&Maintenance", false, RIGHT(Maintenance), ALWAYS, AddWhen::Always},
    // "User Settings" and "Exempted to Log" are enabled by their own rights, like every other
    // entry whose command changes data.
    {"keyMaintenance", "keyUserSettings", 0, "User Settings", true, RIGHT(MaintenanceUserSettings), ALWAYS, AddWhen::Always},
    {"keyMaintenance", Sep, S, Sep, false, nullptr, VIEW(ViewDTRComputerName), AddWhen::Always},
    {"keyMaintenance", "keyDTRComputerName", 0, "DTR Computer Name", false, RIGHT(MaintenanceComputerName), VIEW(ViewDTRComputerName), AddWhen::Always},
    {"keyMaintenance", "keyExemptedToLog", 0, "Exempted to Log", false, RIGHT(MaintenanceExemptedToLog), VIEW(ViewExemptedToLog), AddWhen::Always},
    {"keyMaintenance", "keyMenuPasswordSetting", 0, "Menu Settings", false, RIGHT(MaintenanceMenuSettings), ALWAYS, AddWhen::ClientType1},
};

#undef ALWAYS
#undef VIEW
#undef RIGHT

} // namespace

// Only reads rights and settings. The result holds every AddWhen::Always row, plus each
// conditional row whose setup switch is on.
std::vector<MenuTreeEntry> MenuTreeEntries(const clsUserSettings& rights, const clsPayrollSetup& settings)
{
    std::vector<MenuTreeEntry> out;
    for (const Row& row : kRows) {
        // The continue statements in this switch go on to the next row of the for loop, so the row
        // is never added.
        switch (row.addWhen) {
        case AddWhen::Always:
            break;
        case AddWhen::MultipleCompany:
            if (!On(settings.IsMultipleCompany()))
                continue;
            break;
        case AddWhen::DepartmentCutoff:
            if (!On(settings.ViewDepartmentCutoff()))
                continue;
            break;
        case AddWhen::ClientType1:
            // Gates Lock Timekeeping, Unlock Timekeeping and Menu Settings together.
            if (!On(settings.ClientType()))
                continue;
            break;
        }
        MenuTreeEntry e;
        e.parent = QString::fromLatin1(row.parent);
        e.key = QString::fromLatin1(row.key);
        e.type = row.type;
        e.caption = QString::fromLatin1(row.caption);
        e.picture = row.picture;
        // A row without a right is always enabled, for example Exit, Switch Company and the
        // separators. Otherwise the user's right decides, through On.
        e.enabled = row.right ? On((rights.*row.right)()) : true;
        // Used only by the LockRule and UnlockRule cases.
        const bool byGroup = On(settings.WithSelectionByReportGroup());
        switch (row.show) {
        case Show::Always:
            e.visible = true;
            break;
        case Show::BySwitch:
            // A separator reads the same switch as the entry beside it. For example, "Schedule
            // (Late Payroll)" and the separator below it both read
            // ViewScheduleEntryForLatePayroll, so they show or hide together.
            e.visible = On((settings.*row.view)());
            break;
        case Show::LockRule:
            // With report-group selection on, exactly one of the lock pair shows. Lock shows while
            // OpenedBy is blank after trimming, so "  " counts as blank, and Unlock shows once it
            // holds any non-blank text. With selection off neither shows, though both stay in the
            // list while ClientType is on.
            e.visible = byGroup && settings.OpenedBy().trimmed().isEmpty();
            break;
        case Show::UnlockRule:
            e.visible = byGroup && !settings.OpenedBy().trimmed().isEmpty();
            break;
        }
        // Hidden entries are still added with visible false; only the AddWhen check leaves a row
        // out.
        out.push_back(e);
    }
    return out;
}

} // namespace tallora
