/*
 * Builds once the table of every command key the suite can open (screens, reports through the
 * report parameter screen, reports shown directly, and actions) and keeps a process-wide registry
 * of what can open them. Rows is built on first use by BuildRows and is only read afterwards;
 * Find, KeysOfScreen and KeysNoMenuOffers scan it in table order. Screen openers, actions and two
 * report flags go into one static Registrations, and HasOpener puts table and registry together to
 * tell whether a command can run now. ClearCommandRegistrations empties the openers and actions
 * but leaves both report flags as they are.
 */
#include "core/CommandTable.h"
#include "core/clsUserSettings.h"

#include <QHash>

namespace tallora {

namespace {

// A screen row is offered unless told otherwise. Its apart flag comes from IsApart, so only rows
// for frmSelectCompany and frmMenuPasswordSetting get it.
CommandInfo Screen(const char* key, const char* screen, bool offered = true)
{
    CommandInfo c;
    c.key = QString::fromLatin1(key);
    c.kind = CommandKind::Screen;
    c.screen = QString::fromLatin1(screen);
    c.offered = offered;
    c.apart = CommandTable::IsApart(c.screen);
    return c;
}

// A report row carries its catalogue code and which dates it takes; returnToMain defaults to false
// and offered to true.
CommandInfo Report(const char* key, int code, ReportDates dates, bool returnToMain = false, bool offered = true)
{
    CommandInfo c;
    c.key = QString::fromLatin1(key);
    c.kind = CommandKind::Report;
    c.reportCode = code;
    c.dates = dates;
    c.returnToMain = returnToMain;
    c.offered = offered;
    return c;
}

// A direct report row takes the report file path, a status text and a caption; everything else,
// offered included, stays at CommandInfo's defaults.
CommandInfo Direct(const char* key, const char* file, const char* status, const char* caption)
{
    CommandInfo c;
    c.key = QString::fromLatin1(key);
    c.kind = CommandKind::DirectReport;
    c.fileText = QString::fromLatin1(file);
    c.status = QString::fromLatin1(status);
    c.caption = QString::fromLatin1(caption);
    return c;
}

// An action row records only whether it runs long, and whether a menu entry offers it.
CommandInfo Action(const char* key, bool longRunning, bool offered = true)
{
    CommandInfo c;
    c.key = QString::fromLatin1(key);
    c.kind = CommandKind::Action;
    c.longRunning = longRunning;
    c.offered = offered;
    return c;
}

std::vector<CommandInfo> BuildRows()
{
    using D = ReportDates;
    // kNoItem fills the offered position with false. These rows are the ones KeysNoMenuOffers
    // lists, and each of them is expected to get its reach and rights from kNoItemRights below.
    constexpr bool kNoItem = false;
    std::vector<CommandInfo> rows = {
        // Screens
        Screen("keyFixedScheduleEntry", "frmBuildFixedSchedule"),
        Screen("keyFixedScheduleEntryMultiple", "frmFixedScheduleMultiple"),
        Screen("keyScheduleEntry", "frmScheduleENtryTabular_New"),
        Screen("keyMultipleScheduleEntry", "frmMultipleScheduleEntry"),
        Screen("keyFileScheduleLatePayroll", "frmLateScheduleEntry"),
        Screen("keyOvertimeEntry", "frmOvertimeEntry"),
        Screen("keyLateFiledOvertimeEntry", "frmLateOvertimeEntry"),
        Screen("keyPassSlip", "frmPassSlip", kNoItem),
        Screen("keyOutbaseDTREntry", "frmOutbaseDTR"),
        Screen("keyBatchUpdateSchedule", "frmBatchUpdateSchedule"),
        Screen("keyRegisterFingerprint", "frmRegisterFingerPrint", kNoItem),
        Screen("keyRetrieveSchedule", "frmRetrieveSchedule"),
        Screen("keySwitchCompany", "frmSelectCompany"),
        Screen("keyShifts", "frmShiftSchedules"),
        Screen("keyHoliday", "frmHolidays"),
        Screen("keyTimekeepingSettings", "frmPayrollPeriod"),
        Screen("keyDepartmentCutoff", "frmDepartmentCutOff"),
        Screen("keyDTRInquiry", "frmDTR"),
        Screen("keyImportDTR", "frmImportDTR"),
        Screen("keyProcessDTR", "frmProcessDTR"),
        Screen("keyProcessLateFiledOT", "frmProcessLateOT"),
        Screen("keyUploadToPayrollIndividual", "frmUploadToPayrollIndividual"),
        Screen("keyThirdPartyLogs", "frmReportDate"),
        Screen("keyThirdPartyLogsTabular", "frmReportDate"),
        Screen("keyUserSettings", "frmUserSettings"),
        Screen("keyDTRComputerName", "frmDTRComputerName"),
        Screen("keyExemptedToLog", "frmExemptedToLog"),
        Screen("keyWithoutHolidayPrivilege", "frmWithoutHolidayPrivilege", kNoItem),
        Screen("keyUndertimeExemption", "frmUndertimeExemption", kNoItem),
        Screen("keyMenuPasswordSetting", "frmMenuPasswordSetting"),

        // Reports through the report parameter screen
        Report("keyEmployeeLogs", 11, D::Period),
        Report("keyEmployeeLogsTabular", 14, D::Period),
        Report("keyFailedLogs", 5, D::Period),
        Report("keyRegisteredFingerPrint", 45, D::Period),
        Report("keyAlteredLogs", 7, D::Period),
        Report("keyIncompleteLogs", 31, D::Period),
        Report("keyWithoutLogsForWholeDay", 32, D::Period),
        Report("keyTardiness", 3, D::Period),
        Report("keyLeavesAbsentReport", 42, D::Period, false, kNoItem),
        Report("keyTardinessDetailed", 40, D::Period),
        Report("keyUndertimeDetailed", 41, D::Period),
        Report("keyTardinessWith2Hours", 17, D::Period, false, kNoItem),
        Report("keyTardinessWith10Times", 34, D::Period, false, kNoItem),
        Report("keyUndertimeSummary", 13, D::Period),
        Report("keyAbsences", 2, D::Period),
        Report("keyOvertime", 4, D::Period),
        Report("keyReportHoliday", 16, D::Period),
        Report("keyWithRestDay", 43, D::Period, false, kNoItem),
        Report("keyWLogsWORD", 44, D::Period, false, kNoItem),
        Report("keyDTR", 12, D::Period, true),
        Report("keyDTRSummary", 47, D::Period, true),
        Report("keyLeaveSummary", 46, D::Period, true),
        Report("keyLeaves", 18, D::Period),
        Report("keyLeavesIndividual", 21, D::Period),
        Report("keyLeavesLateFiledIndividual", 25, D::PayrollDate),
        Report("keyLeavesLateFiled", 24, D::PayrollDate),
        Report("keyLeavesFrequency", 9, D::Period),
        Report("keyFiledOvertime", 19, D::Period),
        Report("keyLateFiledOvertime", 20, D::PayrollDate, false, kNoItem),
        Report("keyScheduleReportMultiple", 22, D::Period),
        Report("keyScheduleReportLatePayroll", 23, D::PayrollDate),
        Report("keyQuestionableLogsReport", 26, D::WidePeriod),
        Report("keyPassSlipReport", 27, D::Period, false, kNoItem),
        Report("keyTardinessUndertimeFrequency", 29, D::Period, false, kNoItem),
        Report("keyWithoutTardy", 30, D::Period, false, kNoItem),
        Report("keyFailureToPunch", 33, D::Period, false, kNoItem),
        Report("keyTardinessWith2HoursWithOffenses", 35, D::Period, false, kNoItem),
        Report("keyTardinessWith10TimesWithOffenses", 36, D::Period, false, kNoItem),
        Report("keyTardiness3TimesIn15Days", 37, D::Period, false, kNoItem),
        Report("keyTardiness5TimesIn30Days", 38, D::Period, false, kNoItem),
        Report("keyTardiness45Minin15Days", 39, D::Period, false, kNoItem),
        Report("keyScheduleReportbyCode", 15, D::Period),

        // Reports shown directly
        Direct("keyPostedSchedule", "\\REPORTS\\POSTEDSCHEDULE.RPT", "1", "POSTED SCHEDULE"),
        Direct("keyUnpostSchedule", "\\REPORTS\\ScheduleNotPosted.RPT", "0", "SCHEDULES NOT YET POSTED"),

        // Actions
        Action("keyExit", false),
        Action("keySwitchReportGroup", false, kNoItem),
        Action("keyUploadToPayroll", true),
        Action("keyUploadToPayrollLatePayroll", true),
        Action("keyLockTimekeeping", true),
        Action("keyUnLockTimekeeping", true),
        Action("keyUploadPassSlipToPayroll", true, kNoItem),
    };
    // Who may issue the keys no menu entry offers.
    using R = clsUserSettings;
    using Reach = CommandReach;
    // The reach and the rights a key that no menu offers is given; CommandRefusal requires every
    // listed clsUserSettings right to be on.
    struct NoItemRight {
        const char* key;
        Reach reach;
        std::vector<int> rights;
    };
    // keySwitchReportGroup lists no rights, so only the site's report-group setting decides for
    // it.
    static const NoItemRight kNoItemRights[] = {
        {"keyPassSlip", Reach::Employees, {R::kFile, R::kFilePassSlip}},
        {"keyRegisterFingerprint", Reach::Employees, {R::kFile, R::kFileRegisterFingerPrint}},
        {"keyWithoutHolidayPrivilege", Reach::Employees, {R::kMaintenance, R::kMaintenanceWithoutHolidayPrivilege}},
        {"keyUndertimeExemption", Reach::Organisation, {R::kMaintenance, R::kMaintenanceUndertimeExemption}},
        {"keyUploadPassSlipToPayroll", Reach::Organisation, {R::kActivities, R::kActivitiesUploadPassSliptoPayroll}},
        {"keySwitchReportGroup", Reach::ReportGroups, {}},
        {"keyLeavesAbsentReport", Reach::Rights, {R::kReports, R::kReportsLeaves}},
        {"keyTardinessWith2Hours", Reach::Rights, {R::kReports, R::kReportsTardiness}},
        {"keyTardinessWith10Times", Reach::Rights, {R::kReports, R::kReportsTardiness}},
        {"keyWithRestDay", Reach::Rights, {R::kReports, R::kReportsLogsReport}},
        {"keyWLogsWORD", Reach::Rights, {R::kReports, R::kReportsLogsReport}},
        {"keyLateFiledOvertime", Reach::Rights, {R::kReports, R::kReportsOvertime}},
        {"keyPassSlipReport", Reach::Rights, {R::kReports, R::kReportsPassSlip}},
        {"keyTardinessUndertimeFrequency", Reach::Rights, {R::kReports, R::kReportsTardinessUndertimeFrequency}},
        {"keyWithoutTardy", Reach::Rights, {R::kReports, R::kReportsWithoutTardy}},
        {"keyFailureToPunch", Reach::Rights, {R::kReports, R::kReportsLogsReport}},
        {"keyTardinessWith2HoursWithOffenses", Reach::Rights, {R::kReports, R::kReportsTardiness}},
        {"keyTardinessWith10TimesWithOffenses", Reach::Rights, {R::kReports, R::kReportsTardiness}},
        {"keyTardiness3TimesIn15Days", Reach::Rights, {R::kReports, R::kReportsTardiness}},
        {"keyTardiness5TimesIn30Days", Reach::Rights, {R::kReports, R::kReportsTardiness}},
        {"keyTardiness45Minin15Days", Reach::Rights, {R::kReports, R::kReportsTardiness}},
    };
    // A second pass sets flags by key. changesPeriod is assigned on every row, so it is true only
    // for the ten keys listed; the other flags are set only on their matching key and otherwise
    // stay at their defaults.
    for (CommandInfo& c : rows) {
        if (c.key == QLatin1String("keyTimekeepingSettings"))
            c.reloadPeriod = true;
        if (c.key == QLatin1String("keyUploadToPayrollIndividual"))
            c.reloadPeriod = c.uploadGuard = true;
        if (c.key == QLatin1String("keyUserSettings"))
            c.needsUserSettingsRight = true;
        if (c.key == QLatin1String("keyScheduleReportbyCode"))
            c.rebuildMenu = true;
        // Static, so the list is built on the first row and reused for the rest.
        static const QStringList kChangesPeriod = {
            QStringLiteral("keyUploadToPayroll"),   QStringLiteral("keyUploadToPayrollLatePayroll"),
            QStringLiteral("keyLockTimekeeping"),   QStringLiteral("keyUnLockTimekeeping"),
            QStringLiteral("keyUploadPassSlipToPayroll"), QStringLiteral("keySwitchReportGroup"),
            QStringLiteral("keySwitchCompany"),     QStringLiteral("keyTimekeepingSettings"),
            QStringLiteral("keyDepartmentCutoff"),  QStringLiteral("keyUploadToPayrollIndividual"),
        };
        c.changesPeriod = kChangesPeriod.contains(c.key);
        // The loop does not stop at a match, so if a key were listed twice the last entry would
        // decide; each key appears once here.
        for (const NoItemRight& r : kNoItemRights)
            if (c.key == QLatin1String(r.key)) {
                c.reach = r.reach;
                c.rights = r.rights;
            }
    }
    return rows;
}

// Screen openers are keyed by screen class and actions by command key. The two flags say whether
// reports through the parameter screen and reports shown directly can be opened.
struct Registrations {
    QHash<QString, ScreenOpener> screens;
    QHash<QString, CommandAction> actions;
    bool reportPresenter = false;
    bool reportEngine = false;
};

// A function-local static, created on the first call and shared by every registration and lookup
// in the process.
Registrations& Registered()
{
    static Registrations r;
    return r;
}

} // namespace

const std::vector<CommandInfo>& CommandTable::Rows()
{
    // Built on the first call only; every later call returns the same vector, so the pointers Find
    // hands out stay valid for the whole run.
    static const std::vector<CommandInfo> rows = BuildRows();
    return rows;
}

// An empty key returns nullptr without a scan; otherwise the first row whose key matches exactly
// is returned.
const CommandInfo* CommandTable::Find(const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    for (const CommandInfo& c : Rows())
        if (c.key == key)
            return &c;
    return nullptr;
}

// One screen class can have several keys: frmReportDate yields keyThirdPartyLogs and then
// keyThirdPartyLogsTabular.
QStringList CommandTable::KeysOfScreen(const QString& screenClass)
{
    QStringList keys;
    for (const CommandInfo& c : Rows())
        if (c.kind == CommandKind::Screen && c.screen == screenClass)
            keys << c.key;
    return keys;
}

bool CommandTable::IsApart(const QString& screenClass)
{
    return screenClass == QLatin1String("frmSelectCompany") || screenClass == QLatin1String("frmMenuPasswordSetting");
}

// The keys come back in table order, and UnknownCommandText shows them that way.
QStringList CommandTable::KeysNoMenuOffers()
{
    QStringList keys;
    for (const CommandInfo& c : Rows())
        if (!c.offered) keys << c.key;
    return keys;
}

void RegisterScreen(const QString& screenClass, ScreenOpener opener)
{
    // insert replaces any opener already registered for the same class.
    Registered().screens.insert(screenClass, std::move(opener));
}

ScreenOpener ScreenOpenerOf(const QString& screenClass)
{
    // An unregistered class gets a default-constructed ScreenOpener, which HasOpener then reads as
    // false.
    return Registered().screens.value(screenClass);
}

QStringList RegisteredScreens()
{
    // Sorted, so the list does not depend on the hash's order.
    QStringList out = Registered().screens.keys();
    out.sort();
    return out;
}

// Stores the action only for a key the table has as an Action, and never for keyExit. It returns
// false without storing anything otherwise, and a later call for the same key replaces the earlier
// action.
bool RegisterAction(const QString& key, CommandAction action)
{
    const CommandInfo* c = CommandTable::Find(key);
    if (!c || c->kind != CommandKind::Action || key == QLatin1String("keyExit"))
        return false;
    Registered().actions.insert(key, std::move(action));
    return true;
}

CommandAction ActionOf(const QString& key)
{
    return Registered().actions.value(key);
}

// A screen needs an opener for its class. A report needs the presenter flag, and a direct report
// needs the engine flag. keyExit always counts as openable; any other action needs a registered
// action.
bool HasOpener(const CommandInfo& command)
{
    switch (command.kind) {
    case CommandKind::Screen: return static_cast<bool>(ScreenOpenerOf(command.screen));
    case CommandKind::Report: return Registered().reportPresenter;
    case CommandKind::DirectReport: return Registered().reportEngine;
    case CommandKind::Action: return command.key == QLatin1String("keyExit") || static_cast<bool>(ActionOf(command.key));
    }
    // Reached only for a kind value outside the four cases above.
    return false;
}

// Passing false turns reports through the parameter screen off again, so HasOpener refuses them.
void RegisterReportPresenter(bool present) { Registered().reportPresenter = present; }

// Passing false turns reports shown directly off again.
void RegisterReportEngine(bool installed) { Registered().reportEngine = installed; }

QString NotAvailableYetText() { return QStringLiteral("This command is not available yet."); }

// The two report flags are not touched here, so they keep their last registered values.
void ClearCommandRegistrations()
{
    Registered().screens.clear();
    Registered().actions.clear();
}

} // namespace tallora
