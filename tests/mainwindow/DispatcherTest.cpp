// The dispatcher: every key to its screen, report or action; errors; exit.
#include "MainWindowFixture.h"

#include "platform/db/DbError.h"
#include "platform/ui/DateText.h"
#include "reports/ReportRoutines.h"
#include "suite/clsCurrentUser.h"
#include "core/clsSetup.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace tallora::test {
namespace {

// The dispatcher's table, written out here on its own.
const std::map<QString, QString> kScreens = {
    {"keyFixedScheduleEntry", "frmBuildFixedSchedule"}, {"keyFixedScheduleEntryMultiple", "frmFixedScheduleMultiple"},
    {"keyScheduleEntry", "frmScheduleENtryTabular_New"}, {"keyMultipleScheduleEntry", "frmMultipleScheduleEntry"},
    {"keyFileScheduleLatePayroll", "frmLateScheduleEntry"}, {"keyOvertimeEntry", "frmOvertimeEntry"},
    {"keyLateFiledOvertimeEntry", "frmLateOvertimeEntry"}, {"keyPassSlip", "frmPassSlip"},
    {"keyOutbaseDTREntry", "frmOutbaseDTR"}, {"keyBatchUpdateSchedule", "frmBatchUpdateSchedule"},
    {"keyRegisterFingerprint", "frmRegisterFingerPrint"}, {"keyRetrieveSchedule", "frmRetrieveSchedule"},
    {"keySwitchCompany", "frmSelectCompany"}, {"keyShifts", "frmShiftSchedules"}, {"keyHoliday", "frmHolidays"},
    {"keyTimekeepingSettings", "frmPayrollPeriod"}, {"keyDepartmentCutoff", "frmDepartmentCutOff"},
    {"keyDTRInquiry", "frmDTR"}, {"keyImportDTR", "frmImportDTR"}, {"keyProcessDTR", "frmProcessDTR"},
    {"keyProcessLateFiledOT", "frmProcessLateOT"}, {"keyUploadToPayrollIndividual", "frmUploadToPayrollIndividual"},
    {"keyThirdPartyLogs", "frmReportDate"}, {"keyThirdPartyLogsTabular", "frmReportDate"},
    {"keyUserSettings", "frmUserSettings"}, {"keyDTRComputerName", "frmDTRComputerName"},
    {"keyExemptedToLog", "frmExemptedToLog"}, {"keyWithoutHolidayPrivilege", "frmWithoutHolidayPrivilege"},
    {"keyUndertimeExemption", "frmUndertimeExemption"}, {"keyMenuPasswordSetting", "frmMenuPasswordSetting"}};

// Each report's dates follow from the current period. With a period of 01/01/2021 to 01/15/2021
// and a payroll date of 01/20/2021, P gives 01/01/2021 to 01/15/2021, D gives 01/20/2021 at both
// ends, and W gives 12/31/2020 to 01/16/2021, one day wider on each side.
enum Dates { P, D, W };   // period, payroll date, wide period
// One expected report: the code the report option screen must receive and the date range it must
// open on.
struct ReportRow {
    int code;
    Dates dates;
    // When true, the test expects the report to be shown with FormName "frmMDIMain" and the option
    // screen's form name cleared. When false, the "frmProcessDTR" set before the command must pass
    // through and remain.
    bool f;
};
// The 42 report keys. Every one must bring up the report option screen exactly once with its code
// and range.
const std::map<QString, ReportRow> kReports = {
    {"keyEmployeeLogs", {11, P, false}}, {"keyEmployeeLogsTabular", {14, P, false}}, {"keyFailedLogs", {5, P, false}},
    {"keyRegisteredFingerPrint", {45, P, false}}, {"keyAlteredLogs", {7, P, false}}, {"keyIncompleteLogs", {31, P, false}},
    {"keyWithoutLogsForWholeDay", {32, P, false}}, {"keyTardiness", {3, P, false}}, {"keyLeavesAbsentReport", {42, P, false}},
    {"keyTardinessDetailed", {40, P, false}}, {"keyUndertimeDetailed", {41, P, false}}, {"keyTardinessWith2Hours", {17, P, false}},
    {"keyTardinessWith10Times", {34, P, false}}, {"keyUndertimeSummary", {13, P, false}}, {"keyAbsences", {2, P, false}},
    {"keyOvertime", {4, P, false}}, {"keyReportHoliday", {16, P, false}}, {"keyWithRestDay", {43, P, false}},
    {"keyWLogsWORD", {44, P, false}}, {"keyDTR", {12, P, true}}, {"keyDTRSummary", {47, P, true}},
    {"keyLeaveSummary", {46, P, true}}, {"keyLeaves", {18, P, false}}, {"keyLeavesIndividual", {21, P, false}},
    {"keyLeavesLateFiledIndividual", {25, D, false}}, {"keyLeavesLateFiled", {24, D, false}},
    {"keyLeavesFrequency", {9, P, false}}, {"keyFiledOvertime", {19, P, false}}, {"keyLateFiledOvertime", {20, D, false}},
    {"keyScheduleReportMultiple", {22, P, false}}, {"keyScheduleReportLatePayroll", {23, D, false}},
    {"keyQuestionableLogsReport", {26, W, false}}, {"keyPassSlipReport", {27, P, false}},
    {"keyTardinessUndertimeFrequency", {29, P, false}}, {"keyWithoutTardy", {30, P, false}},
    {"keyFailureToPunch", {33, P, false}}, {"keyTardinessWith2HoursWithOffenses", {35, P, false}},
    {"keyTardinessWith10TimesWithOffenses", {36, P, false}}, {"keyTardiness3TimesIn15Days", {37, P, false}},
    {"keyTardiness5TimesIn30Days", {38, P, false}}, {"keyTardiness45Minin15Days", {39, P, false}},
    {"keyScheduleReportbyCode", {15, P, false}}};

// A report printed without the option screen. The file is appended to the application directory,
// the status is the first prepared value ahead of the cut-off date, and the caption is the one
// shown.
struct DirectRow {
    const char* file;
    const char* status;
    const char* caption;
};
const std::map<QString, DirectRow> kDirect = {
    {"keyPostedSchedule", {"/REPORTS/POSTEDSCHEDULE.RPT", "1", "POSTED SCHEDULE"}},
    {"keyUnpostSchedule", {"/REPORTS/ScheduleNotPosted.RPT", "0", "SCHEDULES NOT YET POSTED"}}};

// keyExit is first so that mid(1) can drop it. Running it would ask to exit and close the window.
const QStringList kActions = {"keyExit", "keySwitchReportGroup", "keyUploadToPayroll", "keyUploadToPayrollLatePayroll",
                              "keyLockTimekeeping", "keyUnLockTimekeeping", "keyUploadPassSlipToPayroll"};

// The keys the table carries but no menu entry or toolbar button offers.
const QStringList kNotOffered = {
    "keyPassSlip", "keyRegisterFingerprint", "keyLateFiledOvertime", "keySwitchReportGroup", "keyUploadPassSlipToPayroll",
    "keyWithoutHolidayPrivilege", "keyUndertimeExemption", "keyFailureToPunch", "keyLeavesAbsentReport", "keyPassSlipReport",
    "keyTardiness3TimesIn15Days", "keyTardiness45Minin15Days", "keyTardiness5TimesIn30Days", "keyTardinessUndertimeFrequency",
    "keyTardinessWith10Times", "keyTardinessWith10TimesWithOffenses", "keyTardinessWith2Hours",
    "keyTardinessWith2HoursWithOffenses", "keyWLogsWORD", "keyWithRestDay", "keyWithoutTardy"};

// Installs itself as the report engine for its lifetime and puts the previous engine back on
// destruction. Each prepare or show call is logged as one line of text for comparison.
class RecordingReports : public ReportEngine {
public:
    RecordingReports() { m_previous = SetReportEngine(this); }
    ~RecordingReports() override { SetReportEngine(m_previous); }
    // Prepared values are joined with commas. For the posted schedule this gives "prepare
    // <dir>/REPORTS/POSTEDSCHEDULE.RPT 1,<cut-off>".
    void PrepareReport(const QString& file, const QStringList& values) override { log << "prepare " + file + " " + values.join(","); }
    void ShowReport(bool groupTree, const QString& caption) override
    {
        // The bool is formatted as a number, so a false group tree prints as "show 0 …", which is
        // what the direct-report check expects.
        log << QStringLiteral("show %1 %2").arg(groupTree).arg(caption);
    }
    QStringList log;

private:
    // The engine that was current before construction, restored by the destructor.
    ReportEngine* m_previous = nullptr;
};

// Screens that count their loads and log their closes.
struct ScreenLog {
    int loads = 0;
    QStringList closed;
};
// A global that outlives each test, so the fixture resets it in SetUp.
ScreenLog g_log;

// Registered under the dispatcher's real class name so that opening, reloading and closing can be
// observed.
class frmProcessDTR : public QWidget {
    Q_OBJECT
public:
    frmProcessDTR() { setObjectName("frmProcessDTR"); }
    void Form_Load() { ++g_log.loads; }
    // When set, the screen rejects its close. The exit tests use this to cancel an exit partway
    // through.
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Ignoring the event keeps the screen open and leaves it out of the close log.
        if (refuse)
            return e->ignore();
        // The event stays accepted, so the close goes ahead and is recorded by object name.
        g_log.closed << objectName();
    }
};

// Inherits counting and logging and changes only the object name, so its closes log separately
// while its loads add to the same counter.
class frmHolidays : public frmProcessDTR {
    Q_OBJECT
public:
    frmHolidays() { setObjectName("frmHolidays"); }
};

class frmSelectCompany : public frmProcessDTR {
    Q_OBJECT
public:
    frmSelectCompany() { setObjectName("frmSelectCompany"); }
};

// Its load always throws a database error, which exercises the error path for a screen that fails
// while loading.
class frmBroken : public QWidget {
public:
    void Form_Load() { throw DbError("Invalid object name 'tbcHolidayX'.", "Tallora Database"); }
};

class DispatcherTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Clears the loads and closes left over from an earlier test.
        g_log = {};
    }
    // Every screen class answers with a record of itself.
    void RegisterEveryScreen()
    {
        // keyThirdPartyLogs and keyThirdPartyLogsTabular both name frmReportDate, so that screen
        // is registered twice with the same recording behaviour.
        for (const auto& [key, screen] : kScreens) {
            // The lambda keeps its own copy of the name.
            const QString name = screen;
            RegisterScreen(name, [this, name] { opened << name; });
        }
    }
    // Rewrites only the row marked current. Each test can then set the dates that the report
    // ranges and the upload check read. Uploaded defaults to "N".
    void SetPeriod(const QString& start, const QString& end, const QString& payroll, const QString& uploaded = "N")
    {
        srv->engine().execute("UPDATE tbcPayrollPeriod SET PeriodStart = ?, PeriodEnd = ?, PayrollDate = ?, IsUploaded = ? "
                              "WHERE IsCurrent = '1'",
                              {start, end, payroll, uploaded});
    }
    // Names appended by registered screen and action callbacks, compared after each command.
    QStringList opened;
};

TEST_F(DispatcherTest, EveryKeyIsServedAsTheTableSays)
{
    // Set before Load so the window starts with these settings.
    SetSettings({{"IsMultipleCompany", "1"}, {"ViewDepartmentCutoff", "1"}, {"ClientType", "1"}});
    Load();
    // 30 screens, 42 reports, 2 direct reports and 7 actions give 81 rows. Every table row must
    // fall into one of these four groups.
    ASSERT_EQ(CommandTable::Rows().size(), kScreens.size() + kReports.size() + kDirect.size() + size_t(kActions.size()));

    // The keys no menu entry or toolbar button carries are exactly the 21 unreachable ones.
    for (const CommandInfo& c : CommandTable::Rows()) {
        // offered must be true exactly for keys outside the 21 listed as not offered.
        EXPECT_EQ(c.offered, !kNotOffered.contains(c.key)) << c.key.toStdString();
        // The menu must contain an entry for exactly the offered keys.
        EXPECT_EQ(window->xpTimekeepingMenu->Find(c.key) != nullptr, c.offered) << c.key.toStdString();
    }

    RegisterEveryScreen();
    for (const auto& [key, screen] : kScreens) {
        opened.clear();
        // Each key must open its own screen once and nothing else.
        window->RunCommand(key);
        EXPECT_EQ(opened, QStringList{screen}) << key.toStdString();
        // Only the company list and the menu password screen are marked apart. The company-list
        // test below shows apart means outside the MDI area.
        EXPECT_EQ(CommandTable::Find(key)->apart, screen == "frmSelectCompany" || screen == "frmMenuPasswordSetting");
    }

    // Fixes the dates that the expected ranges below are worked from.
    SetPeriod("2021-01-01 00:00:00", "2021-01-15 00:00:00", "2021-01-20 00:00:00");
    auto& report = frmReportOption::Instance();
    for (const auto& [key, row] : kReports) {
        // Preset before every run so the test can see whether the command clears the form name or
        // leaves it.
        report.setFormName("frmProcessDTR");   // left by a processing screen
        const int before = report.ShowCount();
        window->RunCommand(key);
        // ASSERT rather than EXPECT, because otherwise LastShown would hold the previous report
        // and mislead the checks below.
        ASSERT_EQ(report.ShowCount(), before + 1) << key.toStdString();
        const auto shown = report.LastShown();
        EXPECT_EQ(shown.ReportCode, row.code) << key.toStdString();
        const QString from = row.dates == W ? "12/31/2020" : row.dates == D ? "01/20/2021" : "01/01/2021";
        const QString to = row.dates == W ? "01/16/2021" : row.dates == D ? "01/20/2021" : "01/15/2021";
        EXPECT_EQ(shown.DateFrom, from) << key.toStdString();
        EXPECT_EQ(shown.DateTo, to) << key.toStdString();
        EXPECT_EQ(shown.FormName, row.f ? "frmMDIMain" : "frmProcessDTR") << key.toStdString();
        EXPECT_EQ(report.FormName(), row.f ? "" : "frmProcessDTR") << key.toStdString();
    }

    // From here until the end of the test, direct reports reach this recorder instead of a real
    // engine.
    RecordingReports engine;
    // The cut-off date is the second prepared value, in the same mm/dd/yyyy form the dispatcher
    // passes.
    const QString cutOff = FormatDate(Ctx().gSetup().getCutOffDate(), "mm/dd/yyyy");
    for (const auto& [key, row] : kDirect) {
        engine.log.clear();
        window->RunCommand(key);
        ASSERT_EQ(engine.log.size(), 2) << key.toStdString();
        EXPECT_EQ(engine.log[0], "prepare " + QCoreApplication::applicationDirPath() + row.file + " " + row.status + "," + cutOff);
        EXPECT_EQ(engine.log[1], QString("show 0 ") + row.caption);
    }

    QStringList ran;
    for (const QString& key : kActions)
        EXPECT_EQ(RegisterAction(key, [&ran, key] { ran << key; }), key != "keyExit") << key.toStdString();
    // A screen key cannot be taken over by an action.
    EXPECT_FALSE(RegisterAction("keyProcessDTR", [] {}));
    // Runs every action but exit, in table order. The callbacks must then have run once each in
    // that same order.
    for (const QString& key : kActions.mid(1))
        window->RunCommand(key);
    EXPECT_EQ(ran, kActions.mid(1));
    // No command in the table may raise a message box.
    EXPECT_TRUE(msgs.Shown.isEmpty());
}

TEST_F(DispatcherTest, UnbuiltCommandsSaySoWhileHeadingsAndUnknownKeysDoNothing)
{
    Load();
    // Headings and unknown keys: nothing at all.
    for (const QString& key : {"keyFile", "keyReport", "keyNothing", ""})
        window->RunCommand(key);
    // Index 0 and a heading's id are clicks that carry no command.
    window->xpTimekeepingMenu_Click(0);
    window->xpTimekeepingMenu_Click(window->xpTimekeepingMenu->IdOf("keyDataEntry"));
    EXPECT_TRUE(msgs.Shown.isEmpty());

    // A screen, an action, a report and a direct report that nothing serves yet: the user is told.
    // (no report engine either, whatever a test before this one in the program installed)
    frmReportOption::SetPresenter({});
    // SetReportEngine returns the engine it replaces. That engine is kept and put back at the end
    // so later tests are unaffected.
    ReportEngine* const engineBefore = SetReportEngine(nullptr);
    for (const QString& key : {"keyProcessDTR", "keyLockTimekeeping", "keyTardiness", "keyPostedSchedule"}) {
        // One expectation is queued per key before it runs, so each of the four unserved kinds
        // must produce exactly one message.
        msgs.Expect(NotAvailableYetText(), vbOK, vbInformation, ApplicationTitle());
        window->RunCommand(key);
    }
    // None of the unserved commands may leave a window, a report or an unconsumed message behind.
    EXPECT_TRUE(Screens().LoadedWindows().isEmpty());
    EXPECT_EQ(frmReportOption::Instance().ShowCount(), 0);
    EXPECT_EQ(msgs.Pending(), 0);
    SetReportEngine(engineBefore);
}

TEST_F(DispatcherTest, ASecondCommandBringsTheScreenToTheFrontWithoutReloading)
{
    RegisterScreen<frmProcessDTR>();
    RegisterScreen<frmHolidays>();
    RegisterScreen<frmSelectCompany>();
    Load();
    window->show();
    // The first load comes from the menu, the second from keyHoliday.
    ASSERT_TRUE(window->xpTimekeepingMenu->ChooseKey("keyProcessDTR"));
    window->RunCommand("keyHoliday");
    // A second command for an open screen must not call Form_Load again, so the count stays at
    // two.
    window->RunCommand("keyProcessDTR");
    EXPECT_EQ(g_log.loads, 2);
    auto* processing = Screens().Find<frmProcessDTR>();
    ASSERT_TRUE(processing);
    // The screen already open is brought to the front as the active subwindow.
    EXPECT_EQ(window->mdiArea->activeSubWindow(), Screens().SubWindowOf(processing));

    // The company list is a window of its own.
    window->RunCommand("keySwitchCompany");
    ASSERT_TRUE(Screens().Find<frmSelectCompany>());
    // Opened apart, the company list has no MDI subwindow.
    EXPECT_EQ(Screens().SubWindowOf(Screens().Find<frmSelectCompany>()), nullptr);
}

TEST_F(DispatcherTest, AnErrorWhileAScreenLoadsIsShownAndTheWindowGoesOn)
{
    // Replaces the holiday screen with one whose load throws.
    RegisterScreen("frmHolidays", [] { Screens().Show<frmBroken>(); });
    RegisterScreen<frmProcessDTR>();
    Load();
    // The message carries the error's text under the title "Tallora", not the error's own source
    // name.
    msgs.Expect("Invalid object name 'tbcHolidayX'.", vbOK, vbOKOnly, "Tallora");
    window->xpTimekeepingMenu->ChooseKey("keyHoliday");
    // The failed screen must not stay registered as loaded.
    EXPECT_FALSE(Screens().IsLoaded<frmBroken>());
    // The window keeps serving commands after the error.
    window->Toolbar_ButtonClick("keyProcessDTR");
    EXPECT_TRUE(Screens().IsLoaded<frmProcessDTR>());
}

TEST_F(DispatcherTest, ActionErrorsAreShownAndAnotherRunMayStart)
{
    int runs = 0;
    // Fails on every run, so both runs must end in a message.
    RegisterAction("keyUploadToPayroll", [&] {
        ++runs;
        throw DbError("Could not find stored procedure 'proc_X'.", "Tallora Database");
    });
    Load();
    msgs.Expect("Could not find stored procedure 'proc_X'.", vbOK, vbOKOnly, "Tallora");
    msgs.Expect("Could not find stored procedure 'proc_X'.", vbOK, vbOKOnly, "Tallora");
    window->RunCommand("keyUploadToPayroll");
    // The running flag is cleared even when the action throws. Otherwise the second run below
    // would be refused and runs would stay at 1.
    EXPECT_FALSE(window->IsActionRunning());
    window->RunCommand("keyUploadToPayroll");
    EXPECT_EQ(runs, 2);
}

TEST_F(DispatcherTest, UploadLockAndUnlockDoNotStartWhileOneRuns)
{
    QStringList ran;
    // Runs inside the lock, so lock, unlock and upload are refused as long as it is running.
    RegisterAction("keyLockTimekeeping", [&] {
        ran << "lock";
        // Clicks that arrive while the lock yields to the event loop.
        window->RunCommand("keyLockTimekeeping");
        window->RunCommand("keyUnLockTimekeeping");
        window->RunCommand("keyUploadToPayroll");
        // Switching the report group is not part of the lock, upload and unlock exclusion, so it
        // runs during the lock.
        window->RunCommand("keySwitchReportGroup");
    });
    RegisterAction("keyUnLockTimekeeping", [&] { ran << "unlock"; });
    RegisterAction("keyUploadToPayroll", [&] { ran << "upload"; });
    RegisterAction("keySwitchReportGroup", [&] { ran << "switch"; });
    Load();
    window->RunCommand("keyLockTimekeeping");
    EXPECT_EQ(ran, QStringList({"lock", "switch"}));
    window->RunCommand("keyUnLockTimekeeping");
    // Once the lock has finished, unlock is accepted again.
    EXPECT_EQ(ran.last(), "unlock");
}

TEST_F(DispatcherTest, UserSettingsNeedTheirRight)
{
    RegisterScreen("frmUserSettings", [this] { opened << "frmUserSettings"; });
    QStringList allButOne;
    // Grants every right except the user settings one.
    for (const auto& row : srv->engine().query("SELECT Code FROM tbcTimekeepingRights WHERE Code <> 'keyUserSettings'").rows)
        allButOne << row[0].toString();
    GrantOnly(allButOne);
    Load();
    EXPECT_FALSE(window->xpTimekeepingMenu->Find("keyUserSettings")->enabled);
    // Without the right, neither the dispatcher nor the toolbar opens the screen.
    window->RunCommand("keyUserSettings");
    window->Toolbar_ButtonClick("keyUserSettings");
    EXPECT_TRUE(opened.isEmpty());

    GrantOnly({"keyUserSettings"});
    // The menu is rebuilt after the grant so the window picks up the new rights before the toolbar
    // click.
    window->BuildTimekeepingMenu();
    window->Toolbar_ButtonClick("keyUserSettings");
    EXPECT_EQ(opened, QStringList{"frmUserSettings"});
}

TEST_F(DispatcherTest, TheIndividualUploadIsRefusedForAnUploadedPeriod)
{
    RegisterScreen("frmUploadToPayrollIndividual", [this] { opened << "upload"; });
    // Records the uploaded flag as the period screen sees it when it opens.
    RegisterScreen("frmPayrollPeriod", [this] { opened << "period " + Ctx().gPayrollSetup().IsUploadedToPayroll(); });
    Load();
    SetPeriod("2021-01-01 00:00:00", "2021-01-15 00:00:00", "2021-01-20 00:00:00", "Y");
    SetSettings({{"AllowUploadWithoutRestriction", "0"}});
    // Refused only when the period is uploaded and unrestricted upload is off. Both other
    // combinations below open the screen.
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to upload the data again please contact payroll master.",
                vbOK, vbCritical, "Message");
    window->RunCommand("keyUploadToPayrollIndividual");
    EXPECT_TRUE(opened.isEmpty());

    SetSettings({{"AllowUploadWithoutRestriction", "1"}});
    window->RunCommand("keyUploadToPayrollIndividual");
    SetPeriod("2021-01-01 00:00:00", "2021-01-15 00:00:00", "2021-01-20 00:00:00", "N");
    SetSettings({{"AllowUploadWithoutRestriction", "0"}});
    window->RunCommand("keyUploadToPayrollIndividual");
    // The period screen opens on a freshly read period.
    SetPeriod("2021-01-01 00:00:00", "2021-01-15 00:00:00", "2021-01-20 00:00:00", "Y");
    window->RunCommand("keyTimekeepingSettings");
    EXPECT_EQ(opened, QStringList({"upload", "upload", "period Y"}));
}

TEST_F(DispatcherTest, ReportsWithoutACurrentPeriod)
{
    Load();
    // With no current period, the period dates come back empty.
    srv->engine().execute("UPDATE tbcPayrollPeriod SET IsCurrent = '0'");
    window->RunCommand("keyEmployeeLogs");
    EXPECT_EQ(frmReportOption::Instance().LastShown().DateFrom, "");
    EXPECT_EQ(frmReportOption::Instance().LastShown().DateTo, "");
    // An empty date cannot be moved by a day: the command ends with the error.
    msgs.Expect("Type mismatch", vbOK, vbOKOnly, "Tallora");
    window->RunCommand("keyQuestionableLogsReport");
    EXPECT_EQ(frmReportOption::Instance().ShowCount(), 1);
}

TEST_F(DispatcherTest, TheScheduleReportRereadsTheSettingsAndRebuildsTheMenu)
{
    Load();
    ASSERT_TRUE(window->xpTimekeepingMenu->Find("keyOutbaseDTREntry")->visible);
    // Turns the outbase entry off in the database only, with no reread.
    srv->engine().execute("UPDATE tbcPayrollSetup SET Value = '0' WHERE Property = 'ViewOutbaseDTR'");
    window->RunCommand("keyEmployeeLogs");
    // An ordinary report leaves the menu as it was.
    EXPECT_TRUE(window->xpTimekeepingMenu->Find("keyOutbaseDTREntry")->visible);
    window->xpTimekeepingMenu->ChooseKey("keyScheduleReportbyCode");
    EXPECT_EQ(frmReportOption::Instance().LastShown().ReportCode, 15);
    // The schedule report by code rereads the settings and rebuilds the menu, which hides both the
    // entry and its toolbar button.
    EXPECT_FALSE(window->xpTimekeepingMenu->Find("keyOutbaseDTREntry")->visible);
    EXPECT_FALSE(window->Toolbar->ButtonVisible(3));
}

TEST_F(DispatcherTest, TheHiddenButtonsOpenTheChangeRequestScreens)
{
    RegisterScreen("frmChangeSchedule", [this] { opened << "request"; });
    RegisterScreen("frmPendingChangeSchedule", [this] { opened << "pending"; });
    Load();
    // Command1 opens the request screen and Command2 the pending list, in that order.
    window->Command1->click();
    window->Command2->click();
    EXPECT_EQ(opened, QStringList({"request", "pending"}));
}

// ---- Exit ----

class frmFirst : public frmProcessDTR {
public:
    frmFirst() { setObjectName("frmFirst"); }
};
class frmSecond : public frmProcessDTR {
public:
    frmSecond() { setObjectName("frmSecond"); }
};
class frmOutside : public frmProcessDTR {
public:
    frmOutside() { setObjectName("frmOutside"); }
};

class ExitTest : public DispatcherTest {
protected:
    void OpenScreens()
    {
        // Installs a current user so SharedObjectsKept can tell when exit releases it.
        Ctx().gCurrentUser = std::make_unique<Norvik_User::clsCurrentUser>();
        Load();
        window->show();
        Screens().Show<frmFirst>();
        Screens().Show<frmSecond>();
        // The one screen opened outside the MDI area. The close-box test shows it is treated
        // differently.
        Screens().ShowApart<frmOutside>();
        Screens().Show<frmProcessDTR>();
    }
    // True while both the list provider and the current user are still held.
    bool SharedObjectsKept() const { return Ctx().gListProvider && Ctx().gCurrentUser; }
};

TEST_F(ExitTest, NoKeepsEverything)
{
    OpenScreens();
    msgs.Expect("Are you sure you want to exit?", vbNo, vbYesNo, "Tallora");
    window->xpTimekeepingMenu->ChooseKey("keyExit");
    // Answering No leaves all four screens loaded.
    EXPECT_EQ(Screens().LoadedWindows().size(), 4);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(SharedObjectsKept());
}

TEST_F(ExitTest, YesClosesEveryWindowMostRecentFirstThenReleases)
{
    OpenScreens();
    QStringList releasedWhenClosed;
    // Owns the connection, so the handler is disconnected when the test ends.
    QObject scope;
    QObject::connect(&Screens(), &ScreenRegistry::ScreenUnloaded, &scope, [&](QWidget*) {
        releasedWhenClosed << (SharedObjectsKept() ? "kept" : "released");
    });
    msgs.Expect("Are you sure you want to exit?", vbYes, vbYesNo, "Tallora");
    window->RunCommand("keyExit");
    // Screens close in the reverse order of opening, including the one opened apart.
    EXPECT_EQ(g_log.closed, QStringList({"frmProcessDTR", "frmOutside", "frmSecond", "frmFirst"}));
    // Shared objects are still held at every close and are released only after the last screen has
    // closed.
    EXPECT_EQ(releasedWhenClosed, QStringList({"kept", "kept", "kept", "kept"}));
    EXPECT_TRUE(Screens().LoadedWindows().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(Ctx().gListProvider);
    EXPECT_FALSE(Ctx().gCurrentUser);
    EXPECT_EQ(msgs.Shown.size(), 1);
}

TEST_F(ExitTest, AScreenThatRefusesToCloseCancelsTheExit)
{
    OpenScreens();
    // The second screen opened refuses, so only the screens opened after it close before the exit
    // stops.
    Screens().Find<frmSecond>()->refuse = true;
    msgs.Expect("Are you sure you want to exit?", vbYes);
    window->RunCommand("keyExit");
    EXPECT_EQ(g_log.closed, QStringList({"frmProcessDTR", "frmOutside"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(SharedObjectsKept());
    // Allows the screen to close again so that teardown can close it.
    Screens().Find<frmSecond>()->refuse = false;
}

TEST_F(ExitTest, TheCloseBoxClosesTheInnerScreensBeforeAsking)
{
    OpenScreens();
    msgs.Expect("Are you sure you want to exit?", vbNo, vbYesNo, "Tallora");
    window->close();
    // The close box closes the MDI screens, most recent first, before asking. The screen opened
    // apart stays open.
    EXPECT_EQ(g_log.closed, QStringList({"frmProcessDTR", "frmSecond", "frmFirst"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Screens().IsLoaded<frmOutside>());
    EXPECT_TRUE(SharedObjectsKept());

    msgs.Expect("Are you sure you want to exit?", vbYes, vbYesNo, "Tallora");
    // Answering Yes on the second close shuts the remaining screen and releases the shared
    // objects.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(Screens().IsLoaded<frmOutside>());
    EXPECT_FALSE(Ctx().gListProvider);
}

} // namespace
} // namespace tallora::test

#include "DispatcherTest.moc"
