// Lock and unlock, the special-payroll and pass-slip uploads, switching the report group.
#include "TopLevelFixture.h"

#include "core/MainWindowHost.h"
#include "core/PeriodRun.h"
#include "core/clsUserSettings.h"
#include "mainwindow/StatusPanels.h"
#include "suite/ScriptedChooser.h"

namespace tallora::test {
namespace {

// Fixture shared by every test here: the report-group settings are stored before the main window
// is first built, so the window and its menu are created with them.
class ActionsTest : public TopLevelFixture {
protected:
    void SetUp() override
    {
        TopLevelFixture::SetUp();
        // These settings must be stored before the first Main() call. Main() loads the window only
        // when none exists yet, so a window built earlier would not see them.
        SetSettings({{"ClientType", "1"}, {"WithSelectionByReportGroup", "1"}, {"ViewScheduleEntryForLatePayroll", "1"}});
        Main();
        // Drains the texts sent while the window loaded, so that each test's SentStarting and
        // TakeSent checks see only what its own action sent.
        TakeSent();
    }

    // Reports whether the timekeeping menu can reach the key. The lock tests use it to tell which
    // of Lock and Unlock the rebuilt menu offers.
    bool Shown(const QString& key) { return Main().xpTimekeepingMenu->IsReachable(key); }
    // Counts RG1's lock rows with the given status. As the first test shows, locking leaves an 'A'
    // row and unlocking turns it into 'I'.
    int LockRows(const QString& status)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM tbtlocksettings WHERE ReportGroupCode = 'RG1' AND Status = ?"), {status});
    }
};

// Full round trip on the current period: lock, check the statement, the stored row, the payroll
// setup and the menu, then unlock and check each again.
TEST_F(ActionsTest, LockAndUnlockTheReportGroupAndRebuildTheMenu)
{
    // Precondition: the demo's RG1 starts unlocked, so only Lock may be reachable.
    ASSERT_TRUE(Shown(QStringLiteral("keyLockTimekeeping")));
    ASSERT_FALSE(Shown(QStringLiteral("keyUnLockTimekeeping")));
    // The expected statement is built from the payroll date the setup holds now, in the same text
    // form the lock statement sends.
    const QString payrollDate = Ctx().gPayrollSetup().PayrollDate();

    // Expectations are met in the order queued. The first is the question, answered Yes; the
    // second is the confirmation. Both check buttons, icon and title.
    msgs.Expect(QStringLiteral("Are you sure you want to lock Administrative Staff?"), vbYes, vbYesNo + vbQuestion,
                QStringLiteral("Tallora"));
    msgs.Expect(QStringLiteral("Timekeeping has been successfully locked."), vbOK, vbInformation + vbOKOnly,
                QStringLiteral("Tallora"));
    Main().xpTimekeepingMenu->ChooseKey(QStringLiteral("keyLockTimekeeping"));
    // The exact text sent: a leading space, each value quoted, then 'A', '1' for a lock.
    // TopLevelTexts below shows the unlock form, 'I', '2'.
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings")),
              QStringList{" proc_TIMEKEEPING_Save_LockSettings '" + payrollDate + "', 'RG1', 'ADMIN', 'ADMIN','A', '1'"});
    // Exactly one row for RG1, opened by the logged-in user.
    EXPECT_EQ(rows(QStringLiteral("SELECT Status, OpenedBy FROM tbtlocksettings WHERE ReportGroupCode = 'RG1'")),
              (std::vector<QStringList>{{"A", "ADMIN"}}));
    EXPECT_TRUE(Ctx().gPayrollSetup().IsLocked());
    EXPECT_FALSE(Shown(QStringLiteral("keyLockTimekeeping")));
    EXPECT_TRUE(Shown(QStringLiteral("keyUnLockTimekeeping")));
    // The lock must not leave a wait window open once it ends.
    EXPECT_FALSE(WaitWindowOpen());

    msgs.Expect(QStringLiteral("Are you sure you want to unlock Administrative Staff?"), vbYes);
    msgs.Expect(QStringLiteral("Timekeeping has been successfully unlocked."));
    Main().xpTimekeepingMenu->ChooseKey(QStringLiteral("keyUnLockTimekeeping"));
    // Unlock does not add a second row. RG1 still has one row, and its status is now 'I'.
    EXPECT_EQ(LockRows(QStringLiteral("A")), 0);
    EXPECT_EQ(LockRows(QStringLiteral("I")), 1);
    EXPECT_FALSE(Ctx().gPayrollSetup().IsLocked());
    EXPECT_TRUE(Shown(QStringLiteral("keyLockTimekeeping")));
    EXPECT_FALSE(Shown(QStringLiteral("keyUnLockTimekeeping")));
}

// The next period saved after login (by this user or another): Lock and Unlock act on the payroll
// date current now, as another program reads it, not on the one read at login.
TEST_F(ActionsTest, LockAndUnlockActOnThePeriodCurrentNow)
{
    // Kept only to prove below that the new period's date really differs from the date read at
    // login.
    const QString atLogin = Ctx().gPayrollSetup().PayrollDate();
    // Clears every current flag, then inserts a new current period. This stands in for another
    // program saving the next period after this login.
    srv->engine().execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsCurrent = '0'"));
    srv->engine().execute(QStringLiteral(
        "INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
        "VALUES ('2031-12-31 00:00:00', '2031-12-16 00:00:00', '2031-12-31 00:00:00', 'N', '1')"));
    // Guard: if the dates matched, the checks below could not tell the two periods apart.
    ASSERT_NE(atLogin, QStringLiteral("12/31/2031"));
    msgs.Expect(QStringLiteral("Are you sure you want to lock Administrative Staff?"), vbYes);
    msgs.Expect(QStringLiteral("Timekeeping has been successfully locked."));
    Main().xpTimekeepingMenu->ChooseKey(QStringLiteral("keyLockTimekeeping"));
    // The lock row carries the newly current date, not atLogin. So Lock reads the period at the
    // time it runs.
    EXPECT_EQ(rows(QStringLiteral("SELECT Payrolldate, Status FROM tbtlocksettings WHERE ReportGroupCode = 'RG1'")),
              (std::vector<QStringList>{{"2031-12-31 00:00:00", "A"}}));
    EXPECT_TRUE(Ctx().gPayrollSetup().IsLocked());

    msgs.Expect(QStringLiteral("Are you sure you want to unlock Administrative Staff?"), vbYes);
    msgs.Expect(QStringLiteral("Timekeeping has been successfully unlocked."));
    Main().xpTimekeepingMenu->ChooseKey(QStringLiteral("keyUnLockTimekeeping"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Payrolldate, Status FROM tbtlocksettings WHERE ReportGroupCode = 'RG1'")),
              (std::vector<QStringList>{{"2031-12-31 00:00:00", "I"}}));
    // Failures collects any message that did not match its expectation, and is printed on failure.
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// Unlock with nothing locked in this session: the period current now is read by Unlock itself.
// The group's payroll date at login is locked; another user saves the next period and locks it;
// Unlock unlocks the next period's lock and leaves the other.
TEST_F(ActionsTest, UnlockActsOnThePeriodCurrentNowWithoutALockBeforeIt)
{
    const QString atLogin = Ctx().gPayrollSetup().PayrollDate();
    // Another user (U2) locks the group for the date read at login.
    srv->run(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings '") + atLogin + QStringLiteral("', 'RG1', 'U2', 'U2', 'A', '1'"));
    // Reloading the lock settings and rebuilding the menu make this session see that lock. Without
    // it, Unlock would not be offered.
    Ctx().gPayrollSetup().Load_LockSettings(atLogin, QStringLiteral("RG1"));
    MainWindow().RebuildMenu();
    ASSERT_TRUE(Shown(QStringLiteral("keyUnLockTimekeeping")));
    srv->engine().execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsCurrent = '0'"));
    srv->engine().execute(QStringLiteral(
        "INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
        "VALUES ('2031-12-31 00:00:00', '2031-12-16 00:00:00', '2031-12-31 00:00:00', 'N', '1')"));
    // U2 also locks the next period, so RG1 now has two 'A' rows, one per payroll date.
    srv->run(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings '12/31/2031', 'RG1', 'U2', 'U2', 'A', '1'"));
    ASSERT_NE(atLogin, QStringLiteral("12/31/2031"));

    msgs.Expect(QStringLiteral("Are you sure you want to unlock Administrative Staff?"), vbYes);
    msgs.Expect(QStringLiteral("Timekeeping has been successfully unlocked."));
    Main().xpTimekeepingMenu->ChooseKey(QStringLiteral("keyUnLockTimekeeping"));
    // The CASE turns each date into a label, so ORDER BY 1 fixes the row order: "at login" sorts
    // before "next".
    EXPECT_EQ(rows(QStringLiteral("SELECT CASE WHEN Payrolldate = '2031-12-31 00:00:00' THEN 'next' ELSE 'at login' END, Status "
                                  "FROM tbtlocksettings WHERE ReportGroupCode = 'RG1' ORDER BY 1")),
              (std::vector<QStringList>{{"at login", "A"}, {"next", "I"}}));
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A stale menu: another user locked or unlocked the group since this menu was built. Nothing is
// written, the message says it was done already, and the menu follows what is stored.
TEST_F(ActionsTest, LockingOrUnlockingWhatIsSoAlreadyWritesNothingAndSaysSo)
{
    // Both the stale Lock and the stale Unlock below act on this same date.
    const QString payrollDate = Ctx().gPayrollSetup().PayrollDate();
    ASSERT_TRUE(Shown(QStringLiteral("keyLockTimekeeping")));
    // another user locks RG1
    srv->run(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings '") + payrollDate + QStringLiteral("', 'RG1', 'U2', 'U2', 'A', '1'"));
    // The question is still asked, and the check against what is stored comes only after Yes.
    msgs.Expect(QStringLiteral("Are you sure you want to lock Administrative Staff?"), vbYes);
    msgs.Expect(QStringLiteral("Nothing was locked: timekeeping of Administrative Staff is already locked."), vbOK,
                vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
    Main().xpTimekeepingMenu->ChooseKey(QStringLiteral("keyLockTimekeeping"));
    // Nothing is sent for the refused lock, and U2's row stays as it was.
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Status, OpenedBy FROM tbtlocksettings WHERE ReportGroupCode = 'RG1'")),
              (std::vector<QStringList>{{"A", "U2"}}));
    // The menu is rebuilt from what is stored, so it now offers Unlock even though this session
    // never locked.
    EXPECT_TRUE(Shown(QStringLiteral("keyUnLockTimekeeping")));

    // another user unlocks it while this menu still offers Unlock
    srv->run(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings '") + payrollDate + QStringLiteral("', 'RG1', 'U2', 'U2', 'I', '2'"));
    // Read after U2's unlock, so the check below can prove that the refused unlock leaves LockedBy
    // and LockedDate as they are.
    const QString lockedDate = Scalar(QStringLiteral("SELECT LockedDate FROM tbtlocksettings WHERE ReportGroupCode = 'RG1'"));
    msgs.Expect(QStringLiteral("Are you sure you want to unlock Administrative Staff?"), vbYes);
    msgs.Expect(QStringLiteral("Nothing was unlocked: timekeeping of Administrative Staff is already unlocked."), vbOK,
                vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
    Main().xpTimekeepingMenu->ChooseKey(QStringLiteral("keyUnLockTimekeeping"));
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Status, LockedBy, LockedDate FROM tbtlocksettings WHERE ReportGroupCode = 'RG1'")),
              (std::vector<QStringList>{{"I", "U2", lockedDate}}));
    EXPECT_TRUE(Shown(QStringLiteral("keyLockTimekeeping")));
    EXPECT_FALSE(Shown(QStringLiteral("keyUnLockTimekeeping")));
}

// While the processing of all employees runs, no command changes the period under it.
TEST_F(ActionsTest, CommandsThatChangeThePeriodAreRefusedWhileProcessingAllRuns)
{
    {
        const PeriodRun run(QStringLiteral("Processing of all employees"));
        const QString refusal = QStringLiteral("Processing of all employees is going on. Wait until it ends, or cancel it, "
                                               "before changing the payroll period.");
        // Each of the six keys gets exactly one refusal, with the exclamation icon and no question
        // asked first.
        for (const char* key : {"keyUploadToPayroll", "keyUploadToPayrollLatePayroll", "keyLockTimekeeping",
                                "keyUnLockTimekeeping", "keyUploadPassSlipToPayroll", "keySwitchReportGroup"}) {
            msgs.Expect(refusal, vbOK, vbExclamation, QStringLiteral("Tallora"));
            Run(QString::fromLatin1(key));
        }
        // the menu password's prompt reaches the upload without the dispatcher
        msgs.Expect(refusal);
        // Entered from the password prompt, this call reaches the upload without passing through
        // Run, yet it meets the same refusal.
        UploadProcessedDTR(UploadEntry::PasswordPrompt);
        // Every queued message was shown; none is left waiting.
        EXPECT_EQ(msgs.Pending(), 0);
        // No refused command sent any text or wrote a lock.
        EXPECT_TRUE(TakeSent().isEmpty());
        EXPECT_EQ(LockRows(QStringLiteral("A")), 0);
    }
    // once it has ended they run again
    msgs.Expect(QStringLiteral("Are you sure you want to lock Administrative Staff?"), vbNo);
    // Answered No, so nothing is changed. The question alone proves that the command ran again.
    Run(QStringLiteral("keyLockTimekeeping"));
}

TEST_F(ActionsTest, LockAnsweredNoSendsNothing)
{
    // Answering No to the question must stop the command before any statement is built.
    msgs.Expect(QStringLiteral("Are you sure you want to lock Administrative Staff?"), vbNo);
    Run(QStringLiteral("keyLockTimekeeping"));
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings")).isEmpty());
    EXPECT_EQ(LockRows(QStringLiteral("A")), 0);
}

// The command behind the menu item checks the item's right too.
TEST_F(ActionsTest, LockWithoutTheRightDoesNothing)
{
    // The user keeps Unlock's right but not Lock's.
    GrantOnly({QStringLiteral("keyActivities"), QStringLiteral("keyUnLockTimekeeping")});
    // The menu is rebuilt under the reduced rights.
    Main().BuildTimekeepingMenu();
    // Run goes through the dispatcher directly, past any menu filtering, so this tests the
    // command's own right check.
    Run(QStringLiteral("keyLockTimekeeping"));
    // Not even the question is shown when the right is missing.
    EXPECT_TRUE(msgs.Shown.isEmpty());
    EXPECT_EQ(LockRows(QStringLiteral("A")), 0);
}

TEST_F(ActionsTest, SpecialPayrollDateIsReadAndSentInOneForm)
{
    // An empty sent value means the typed text is rejected.
    struct Case {
        const char* typed;
        const char* sent;
    };
    // Single digits are padded ("1/5/2021" gives "01/05/2021"). A year-first form with spaces
    // around it is accepted. An impossible day (Feb 30), a month name and an empty text all give
    // "".
    for (const Case& c : {Case{"1/5/2021", "01/05/2021"}, Case{"01/05/2021", "01/05/2021"}, Case{" 2021-01-05 ", "01/05/2021"},
                          Case{"02/30/2021", ""}, Case{"5 Jan 2021", ""}, Case{"", ""}})
        EXPECT_EQ(SpecialPayrollDate(QString::fromLatin1(c.typed)), QString::fromLatin1(c.sent)) << c.typed;
}

TEST_F(ActionsTest, SpecialPayrollUploadMovesThatPayrollDatesRows)
{
    // Processed special-payroll rows, one for each of two payroll dates. Only the rows for the
    // date typed should move.
    const QString ins = QStringLiteral(
        "INSERT INTO tbtDataMonth_LatePayroll (PayrollDate, Empnum, TransDate, WorkMin, Kind) VALUES (?, ?, ?, ?, 'W')");
    srv->engine().execute(ins, {"2021-01-05 00:00:00", "001001", "2020-12-28 00:00:00", 480});
    srv->engine().execute(ins, {"2021-01-20 00:00:00", "001002", "2021-01-02 00:00:00", 450});
    // (the rows of the filings that made them)
    const QString filing = QStringLiteral("INSERT INTO tbtMultiSched_LatePayroll (PayrollDate, Empnum, sDate, Code) VALUES (?, ?, ?, 'D8')");
    // The matching filing rows, one for each processed row.
    srv->engine().execute(filing, {"2021-01-05 00:00:00", "001001", "2020-12-28 00:00:00"});
    srv->engine().execute(filing, {"2021-01-20 00:00:00", "001002", "2021-01-02 00:00:00"});
    const QString question = QStringLiteral("Are you sure you want to upload processed DTR (Special Payroll) to payroll?");

    msgs.Expect(question, vbYes, vbYesNo + vbQuestion, QStringLiteral("Tallora"));
    // The text typed into the input box that follows Yes. SpecialPayrollDate turns it into
    // 01/05/2021.
    msgs.AnswerInput(QStringLiteral("1/5/2021"));
    msgs.Expect(QStringLiteral("Data has been successfully uploaded to payroll.\r\n1 processed row(s) uploaded."), vbOK,
                vbInformation + vbOKOnly);
    Run(QStringLiteral("keyUploadToPayrollLatePayroll"));
    // Shown[0] is the question; Shown[1] is the date input box.
    ASSERT_GE(msgs.Shown.size(), 2);
    EXPECT_EQ(msgs.Shown[1].prompt, "Please enter payroll date to upload\r\n\r\nFormat: MM/dd/yyyy");
    EXPECT_EQ(msgs.Shown[1].title, "Special Payroll");
    // The date is sent in the MM/dd/yyyy form, followed by a trailing space.
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll")),
              QStringList{" proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '01/05/2021' "});
    // Only 001001's row for 2021-01-05 reaches payroll, marked 'S'. The 2021-01-20 row stays
    // behind.
    EXPECT_EQ(rows(QStringLiteral("SELECT PayrollDate, Empnum, PayrollType FROM tbpPayrollDTR")),
              (std::vector<QStringList>{{"2021-01-05 00:00:00", "001001", "S"}}));
    // No guard, no mark: the regular period is untouched.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsUploaded FROM tbcPayrollPeriod WHERE IsCurrent = '1'")), "N");

    // a payroll date without processed rows moves nothing and keeps what payroll has
    msgs.Expect(question, vbYes);
    // No processed row carries this date.
    msgs.AnswerInput(QStringLiteral("02/05/2021"));
    msgs.Expect(QStringLiteral("Nothing to upload: there is no processed DTR for the special payroll date 02/05/2021."),
                vbOK, vbInformation + vbOKOnly, QStringLiteral("Tallora"));
    Run(QStringLiteral("keyUploadToPayrollLatePayroll"));
    // Still the one row from before: an empty upload removes nothing payroll already has.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbpPayrollDTR")), 1);

    // A cancelled input box and an invalid date end the same way, with the same message and
    // nothing sent.
    for (bool cancel : {false, true}) {
        // Drains earlier texts so that each pass checks only its own run.
        TakeSent();
        msgs.Expect(question, vbYes);
        if (cancel)
            msgs.CancelInput();
        else
            msgs.AnswerInput(QStringLiteral("13/45/2021"));
        msgs.Expect(QStringLiteral("Please enter a valid date."), vbOK, vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
        Run(QStringLiteral("keyUploadToPayrollLatePayroll"));
        EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll")).isEmpty());
    }
}

TEST_F(ActionsTest, PassSlipUploadSendsThePeriodInOneDateFormAndReportsTheCount)
{
    // Fixes the current period's dates so that the question's text can be spelled out.
    srv->engine().execute(QStringLiteral("UPDATE tbcPayrollPeriod SET PayrollDate = '2021-01-20 00:00:00', "
                                         "PeriodStart = '2021-01-01 00:00:00', PeriodEnd = '2021-01-15 00:00:00' WHERE IsCurrent = '1'"));
    const QString question =
        QStringLiteral("Are you sure you want to upload personal pass slip(s) from 01/01/2021 to 01/15/2021 to payroll?");
    // no pass slip filed: nothing goes, nothing is recorded
    msgs.Expect(question, vbYes, vbYesNo + vbQuestion, QStringLiteral("Message"));
    // The statement is still sent (see below). It is its result that decides on this "nothing to
    // upload" message.
    msgs.Expect(QStringLiteral("Nothing to upload: there is no pass slip from 01/01/2021 to 01/15/2021."), vbOK,
                vbInformation + vbOKOnly, QStringLiteral("Message"));
    Run(QStringLiteral("keyUploadPassSlipToPayroll"));
    // Sent as payroll date, then period start and end, all MM/dd/yyyy. There is no space after the
    // second comma.
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload_PassSlip_to_Payroll")),
              QStringList{"proc_TIMEKEEPING_Upload_PassSlip_to_Payroll '01/20/2021', '01/01/2021','01/15/2021'"});
    // An upload that moved nothing leaves no upload record.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbpPassSlipUpload")), 0);

    // two of the three personal pass slips lie in the period
    srv->engine().exec(QStringLiteral(
        "INSERT INTO tbtPassSlip (Empnum, PassDate, Departure, ExpectedArrival, ActualArrival, PassType) VALUES "
        "('001001', '2021-01-01 00:00:00', '2021-01-01 09:00:00', '2021-01-01 10:00:00', '2021-01-01 10:00:00', '1'), "
        "('001002', '2021-01-15 00:00:00', '2021-01-15 09:00:00', '2021-01-15 10:00:00', '2021-01-15 10:00:00', '1'), "
        "('001003', '2021-01-16 00:00:00', '2021-01-16 09:00:00', '2021-01-16 10:00:00', '2021-01-16 10:00:00', '1');"));
    // Both period ends count: the slips on 01/01 and 01/15 move and the one on 01/16 does not,
    // giving "2 pass slip(s)".
    msgs.Expect(question, vbYes);
    msgs.Expect(QStringLiteral("Pass slip has been successfully uploaded to payroll\r\n2 pass slip(s) moved."), vbOK,
                vbInformation + vbOKOnly, QStringLiteral("Message"));
    Run(QStringLiteral("keyUploadPassSlipToPayroll"));
    // One upload record holding the period's payroll date, start and end.
    EXPECT_EQ(rows(QStringLiteral("SELECT PayrollDate, PeriodStart, PeriodEnd FROM tbpPassSlipUpload")),
              (std::vector<QStringList>{{"2021-01-20 00:00:00", "2021-01-01 00:00:00", "2021-01-15 00:00:00"}}));
}

TEST_F(ActionsTest, SwitchReportGroupShowsTheGroupPickedOrKeepsTheOld)
{
    // Scripted answers for the chooser lists, used in order: the first switch picks RG2 and the
    // next one closes the list.
    Fenwood::ScriptedChooser lists;
    lists.Pick(QStringLiteral("RG2")).Close();
    StatusPanels& bar = *Main().stbMenu;
    const QString key = QStringLiteral("keyReportGroup");

    // Picking RG2 sets the global code and rewrites the status panel's text with the group's name.
    Run(QStringLiteral("keySwitchReportGroup"));
    EXPECT_EQ(Ctx().gReportGroupCode, "RG2");
    EXPECT_EQ(bar.Text(key), "Selected Report Group : Medical Staff ( RG2 ) ");

    // Hidden so the check below can show that a switch closed without a pick makes the panel
    // visible again.
    bar.SetVisible(key, false);
    Run(QStringLiteral("keySwitchReportGroup"));   // closed without a pick
    EXPECT_EQ(Ctx().gReportGroupCode, "RG2");
    EXPECT_TRUE(bar.Visible(key));
    EXPECT_EQ(bar.Text(key), "Selected Report Group : Medical Staff ( RG2 ) ");
}

// A report group whose timekeeping is locked for the payroll date (the demo's support services)
// is worked in only by a user who may unlock it, as at start-up: for any other the switch says so
// and the group worked in stays.
TEST_F(ActionsTest, SwitchingToAReportGroupLockedForThePayrollDateNeedsTheRightToUnlock)
{
    // Precondition from the demo data: RG3 is locked ('A') for the payroll date.
    ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtlocksettings WHERE ReportGroupCode = 'RG3' AND Status = 'A'")), 1);
    Fenwood::ScriptedChooser lists;
    // Three picks are used in turn: RG2 for the first switch, RG3 for the refused switch, RG3
    // again once the right is back.
    lists.Pick(QStringLiteral("RG2")).Pick(QStringLiteral("RG3")).Pick(QStringLiteral("RG3"));
    Run(QStringLiteral("keySwitchReportGroup"));
    ASSERT_EQ(Ctx().gReportGroupCode, "RG2");
    // Takes away the unlock right. The refresh below is needed before the switch can see the
    // change.
    srv->engine().execute(QStringLiteral("UPDATE tbTimekeepingUserRights SET Status = '0' WHERE UserID = ?1 "
                                         "AND Code = 'keyUnLockTimekeeping'"),
                          {Ctx().gUserId});
    Ctx().gUserSettings().Refresh_UserSettings();
    // A critical message, shown instead of switching.
    msgs.Expect(QStringLiteral("Timekeeping for Support Services has already locked.\r\n If you want to modify something please "
                               "contact EDP/MIS."),
                vbOK, vbCritical, QStringLiteral("Message"));
    Run(QStringLiteral("keySwitchReportGroup"));
    // Both the global code and the status text stay on RG2.
    EXPECT_EQ(Ctx().gReportGroupCode, "RG2");
    EXPECT_EQ(Main().stbMenu->Text(QStringLiteral("keyReportGroup")), "Selected Report Group : Medical Staff ( RG2 ) ");
    // with the right back, he may
    srv->engine().execute(QStringLiteral("UPDATE tbTimekeepingUserRights SET Status = '1' WHERE UserID = ?1 "
                                         "AND Code = 'keyUnLockTimekeeping'"),
                          {Ctx().gUserId});
    Ctx().gUserSettings().Refresh_UserSettings();
    // With the right back, the switch to the locked group goes ahead and shows no message.
    Run(QStringLiteral("keySwitchReportGroup"));
    EXPECT_EQ(Ctx().gReportGroupCode, "RG3");
    EXPECT_EQ(msgs.Pending(), 0);
}

// Each builder quotes its text values by doubling any single quote, as in 'C''1' and 'O''Neil'.
TEST(TopLevelTexts, EachTextAsTheServerReadsItWithItsValuesQuoted)
{
    // Shows that UploadStatement(false, …) leaves its value out. LockStatement passes the date
    // through unchecked ("no date"), repeats the user twice, and chooses 'A', '1' or 'I', '2' by
    // its flag.
    const struct {
        QString text, expected;
    } cases[] = {
        {UploadStatement(false, "C'1"), "proc_TIMEKEEPING_Upload_to_Payroll "},
        {UploadStatement(true, "C'1"), "proc_TIMEKEEPING_Upload_to_Payroll 'C''1'"},
        {UploadLogStatement("01/20/2027", "01/01/2027", "01/15/2027", "O'Neil"),
         "Insert Into tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, UploadedDate, UploadedBy) Values "
         "('01/20/2027', '01/01/2027', '01/15/2027', GetDate(), 'O''Neil')"},
        {MarkUploadedStatement("01/20/2027", "01/01/2027", "01/15/2027"),
         "proc_TIMEKEEPING_Save_Settings '01/20/2027', '01/01/2027', '01/15/2027','Y'  "},
        {LockStatement("01/20/2027", "R'G", "U", true), " proc_TIMEKEEPING_Save_LockSettings '01/20/2027', 'R''G', 'U', 'U','A', '1'"},
        {LockStatement("no date", "RG1", "U'1", false), " proc_TIMEKEEPING_Save_LockSettings 'no date', 'RG1', 'U''1', 'U''1','I', '2'"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

} // namespace
} // namespace tallora::test
