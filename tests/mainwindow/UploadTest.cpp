// The upload of the current period to payroll: the guard, the question, the log rows, the
// period's mark, the payroll rows, the menu password in front of it, and failures.
#include "TopLevelFixture.h"

#include "mainwindow/StatusPanels.h"
#include "platform/db/Clock.h"
#include "tests/support/WhileAsked.h"
#include "toplevel/FrmMenuPassword.h"

#include <QLineEdit>
#include <algorithm>
#include <map>
#include <optional>
#include <random>

namespace tallora::test {
namespace {

const QString kQuestion = QStringLiteral("Are you sure you want to upload processed DTR to payroll?");
// The success message of an upload that moved the fixture's two processed rows of the period.
const QString kDone = QStringLiteral("Data has been successfully uploaded to payroll.\r\n2 processed row(s) uploaded.");
const QString kWarning = QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\n"
                                        " If you want to upload the data again please contact payroll master.");

class UploadTest : public TopLevelFixture {
protected:
    void SetUp() override
    {
        TopLevelFixture::SetUp();
        SetSettings({{"WithProcessUploadLogs", "1"}, {"WithUserLogs", "1"}, {"AllowUploadWithoutRestriction", "0"},
                     {"IsMultipleCompany", "0"}});
        start = Scalar(QStringLiteral("SELECT PeriodStart FROM tbcPayrollPeriod WHERE IsCurrent = '1'"));
        end = Scalar(QStringLiteral("SELECT PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1'"));
        payrollDate = Scalar(QStringLiteral("SELECT PayrollDate FROM tbcPayrollPeriod WHERE IsCurrent = '1'"));
        // Two processed rows in the period (one employee of each company), one the day before it.
        const QString ins = QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, WorkMin, Kind) VALUES (?, ?, ?, 'W')");
        srv->engine().execute(ins, {"001001", start, 480});
        srv->engine().execute(ins, {"001012", end, 420});
        srv->engine().execute(ins, {"001002", QDate::fromString(start.left(10), Qt::ISODate).addDays(-1).toString(Qt::ISODate) +
                                                  QStringLiteral(" 00:00:00"), 300});
        Main();
        TakeSent();
    }

    QString Uploaded() { return Scalar(QStringLiteral("SELECT IsUploaded FROM tbcPayrollPeriod WHERE IsCurrent = '1'")); }
    int UploadLogRows()
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM tbcProcessUploadLogs WHERE UploadedBy IS NOT NULL AND PayrollDate = ?"),
                     {payrollDate});
    }
    int UserLogRows() { return Count(QStringLiteral("SELECT COUNT(*) FROM tbtUserLogs")); }
    int PayrollRows() { return Count(QStringLiteral("SELECT COUNT(*) FROM tbpPayrollDTR WHERE PayrollDate = ?"), {payrollDate}); }

    QString start, end, payrollDate;
};

TEST_F(UploadTest, UploadsThePeriodOnceThenWarnsUnlessUnrestricted)
{
    // (a report group of the demo is left unprocessed: the question names it, No its default)
    msgs.ExpectStartingWith(kQuestion, vbYes, vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Tallora"));
    msgs.Expect(kDone, vbOK, vbInformation + vbOKOnly, QStringLiteral("Tallora"));
    Run(QStringLiteral("keyUploadToPayroll"));

    const clsPayrollSetup& period = Ctx().gPayrollSetup();
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload")), QStringList{"proc_TIMEKEEPING_Upload_to_Payroll "});
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save_Settings")),
              QStringList{QStringLiteral("proc_TIMEKEEPING_Save_Settings '") + period.PayrollDate() + QStringLiteral("', '") +
                          period.StartDate() + QStringLiteral("', '") + period.EndDate() + QStringLiteral("','Y'  ")});
    EXPECT_EQ(UploadLogRows(), 1);
    EXPECT_EQ(UserLogRows(), 0);   // the menu's upload writes the upload log only
    EXPECT_EQ(Uploaded(), "Y");
    // The period's rows are in payroll, the row before the period is not.
    EXPECT_EQ(rows(QStringLiteral("SELECT Empnum, WorkMin, PayrollType FROM tbpPayrollDTR ORDER BY Empnum")),
              (std::vector<QStringList>{{"001001", "480", "R"}, {"001012", "420", "R"}}));
    EXPECT_FALSE(WaitWindowOpen());

    // Again: refused before anything is asked or sent.
    TakeSent();
    msgs.Expect(kWarning, vbOK, vbCritical + vbOKOnly, QStringLiteral("Message"));
    Run(QStringLiteral("keyUploadToPayroll"));
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload")).isEmpty());
    EXPECT_EQ(UploadLogRows(), 1);

    // Allowed without restriction: uploaded again, the payroll rows replaced, not doubled.
    SetSettings({{"AllowUploadWithoutRestriction", "1"}});
    msgs.ExpectStartingWith(kQuestion, vbYes).Expect(kDone);
    Run(QStringLiteral("keyUploadToPayroll"));
    EXPECT_EQ(UploadLogRows(), 2);
    EXPECT_EQ(PayrollRows(), 2);
    EXPECT_EQ(Uploaded(), "Y");
}

TEST_F(UploadTest, AnsweringNoSendsNothing)
{
    msgs.ExpectStartingWith(kQuestion, vbNo);
    Run(QStringLiteral("keyUploadToPayroll"));
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload")).isEmpty());
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save_Settings")).isEmpty());
    EXPECT_EQ(Uploaded(), "N");
    EXPECT_FALSE(WaitWindowOpen());
}

TEST_F(UploadTest, SeveralCompaniesUploadTheChosenCompanyOnly)
{
    SetSettings({{"IsMultipleCompany", "1"}});
    Ctx().gCompanyCode = QStringLiteral("01");
    msgs.ExpectStartingWith(kQuestion, vbYes).Expect(QStringLiteral("Data has been successfully uploaded to payroll.\r\n1 processed row(s) uploaded."));
    Run(QStringLiteral("keyUploadToPayroll"));
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload")), QStringList{"proc_TIMEKEEPING_Upload_to_Payroll '01'"});
    EXPECT_EQ(rows(QStringLiteral("SELECT Empnum FROM tbpPayrollDTR")), (std::vector<QStringList>{{"001001"}}));
}

// With nothing processed in the period (of the chosen company), the upload says so and leaves
// everything as it was: an earlier upload's payroll rows stay, no log row, the period not marked,
// so that processing and a later upload go on.
TEST_F(UploadTest, NothingProcessedUploadsNothingAndKeepsAnEarlierUpload)
{
    const struct {
        const char* what;
        QString company;   // empty: one company
    } cases[] = {{"one company", QString()}, {"the chosen company", QStringLiteral("02")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        srv->engine().execute(QStringLiteral("DELETE FROM tbpPayrollDTR"));
        srv->engine().execute(QStringLiteral("INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, WorkMin, Kind) "
                                             "VALUES (?, 'R', '009999', ?, 60, 'W')"),
                              {payrollDate, start});
        if (c.company.isEmpty()) {
            srv->engine().execute(QStringLiteral("DELETE FROM tbtDataMonth"));
        } else {
            // processed rows of the other company only
            srv->engine().execute(QStringLiteral("DELETE FROM tbtDataMonth WHERE Empnum <> '001001'"));
            SetSettings({{"IsMultipleCompany", "1"}});
            Ctx().gCompanyCode = c.company;
            ASSERT_NE(Scalar(QStringLiteral("SELECT CompanyCode FROM tbcMaster WHERE Empnum = '001001'")), c.company);
        }
        const clsPayrollSetup& period = Ctx().gPayrollSetup();
        const auto holders = rows(QStringLiteral("SELECT LockName, UserId, TakenDate FROM tbsRunHolder ORDER BY LockName"));
        msgs.ExpectStartingWith(kQuestion, vbYes);
        msgs.Expect(QStringLiteral("Nothing to upload: there is no processed DTR from ") + period.StartDate() +
                        QStringLiteral(" to ") + period.EndDate() + QStringLiteral("."),
                    vbOK, vbInformation + vbOKOnly, QStringLiteral("Tallora"));
        Run(QStringLiteral("keyUploadToPayroll"));
        EXPECT_EQ(rows(QStringLiteral("SELECT Empnum FROM tbpPayrollDTR")), (std::vector<QStringList>{{"009999"}}));
        EXPECT_EQ(Uploaded(), "N");
        EXPECT_EQ(UploadLogRows(), 0);
        EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Save_Settings")).isEmpty());
        EXPECT_FALSE(WaitWindowOpen());
        // nor is who held the upload's lock noted
        EXPECT_EQ(rows(QStringLiteral("SELECT LockName, UserId, TakenDate FROM tbsRunHolder ORDER BY LockName")), holders);
    }
}

// A failure after the data went to payroll takes the data back: nothing is half uploaded, the
// period stays open, the error is shown instead of the success message, and the please-wait
// window is gone.
TEST_F(UploadTest, AFailingLogRowUndoesTheWholeUpload)
{
    srv->engine().exec(QStringLiteral("DROP TABLE tbcProcessUploadLogs"));
    msgs.ExpectStartingWith(kQuestion, vbYes);
    msgs.Answer(vbOK);   // the error
    Run(QStringLiteral("keyUploadToPayroll"));
    ASSERT_EQ(msgs.Shown.size(), 2);
    // (the table is named; a server may write its name in small letters)
    EXPECT_TRUE(msgs.Shown[1].prompt.contains(QLatin1String("tbcProcessUploadLogs"), Qt::CaseInsensitive))
        << msgs.Shown[1].prompt.toStdString();
    EXPECT_EQ(PayrollRows(), 0);
    EXPECT_EQ(Uploaded(), "N");
    EXPECT_FALSE(WaitWindowOpen());
}

// A user below the level that reaches everyone whose access rows are gone (or were never
// given) reaches nobody: the upload of everyone's rows is refused by the database, nothing lands
// and no success is said.
TEST_F(UploadTest, AUserWithoutAnAccessRowUploadsNothing)
{
    Ctx().gUserId = QStringLiteral("NOROWS");
    Ctx().gUserLevel.clear();
    srv->holdReachOf(Ctx().gUserId);
    msgs.ExpectStartingWith(kQuestion, vbYes);
    msgs.Answer(vbOK);   // the refusal
    Run(QStringLiteral("keyUploadToPayroll"));
    ASSERT_EQ(msgs.Shown.size(), 2);
    EXPECT_TRUE(msgs.Shown[1].prompt.startsWith(QLatin1String("You have no active access row that names a department"))) << msgs.Shown[1].prompt.toStdString();
    EXPECT_EQ(PayrollRows(), 0);
    EXPECT_EQ(UploadLogRows(), 0);
    EXPECT_EQ(Uploaded(), "N");
    EXPECT_FALSE(WaitWindowOpen());
    srv->holdReachOf(QString());
}

// The password switch, read as a number: 1 (blanks around it too) asks for the password, any
// other number uploads at once, a text that is no number ends the command with an error.
TEST_F(UploadTest, ThePasswordSwitchDecidesWhetherThePromptOpens)
{
    struct Case {
        const char* value;
        bool prompt;
        bool error;
    };
    for (const Case& c : {Case{" 1 ", true, false}, Case{"0", false, false}, Case{"2", false, false}, Case{"", false, true}}) {
        SCOPED_TRACE(c.value);
        SetSettings({{"EnableTimeKeepingPassword", c.value}});
        ScriptedMessages boxes;
        if (c.error)
            boxes.Answer(vbOK);
        else if (!c.prompt)
            boxes.ExpectStartingWith(kQuestion, vbNo);
        Run(QStringLiteral("keyUploadToPayroll"));
        auto* prompt = Screens().Find<FrmMenuPassword>();
        EXPECT_EQ(prompt != nullptr, c.prompt);
        if (prompt)
            EXPECT_EQ(prompt->FormCode(), "UploadToPayroll");
        if (c.error)
            EXPECT_EQ(boxes.Shown.value(0).prompt, "Type mismatch");
        Screens().Unload<FrmMenuPassword>();
    }
}

TEST_F(UploadTest, ThePromptRefusesBlankAndWrongPasswordsThenUploadsWithAUserLog)
{
    SetSettings({{"EnableTimeKeepingPassword", "1"}});
    StoreMenuPassword(QStringLiteral("Pa55word"));
    Run(QStringLiteral("keyUploadToPayroll"));
    auto* prompt = Screens().Find<FrmMenuPassword>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->txtPassword->echoMode(), QLineEdit::Password);
    TakeSent();

    msgs.Expect(QStringLiteral("Blank Password."), vbOK, vbCritical + vbOKOnly, QStringLiteral("ERROR"));
    QTest::keyClick(prompt->txtPassword, Qt::Key_Return);
    EXPECT_TRUE(rec->Sent.isEmpty());   // nothing asked of the server

    for (const char* wrong : {"pa55word", "Pa55word!"}) {
        msgs.Expect(QStringLiteral("Incorrect password."), vbOK, vbCritical + vbOKOnly, QStringLiteral("ERROR"));
        QTest::keyClicks(prompt->txtPassword, QString::fromLatin1(wrong));
        QTest::keyClick(prompt->txtPassword, Qt::Key_Return);
        EXPECT_EQ(prompt->txtPassword->text(), "");
        EXPECT_EQ(Screens().Find<FrmMenuPassword>(), prompt);
    }
    EXPECT_EQ(Uploaded(), "N");

    // The password with blanks around it: the blanks are typing slips.
    msgs.ExpectStartingWith(kQuestion, vbYes).Expect(kDone);
    QTest::keyClicks(prompt->txtPassword, QStringLiteral(" Pa55word "));
    QTest::keyClick(prompt->txtPassword, Qt::Key_Return);
    EXPECT_EQ(Screens().Find<FrmMenuPassword>(), nullptr);
    EXPECT_EQ(Uploaded(), "Y");
    EXPECT_EQ(PayrollRows(), 2);
    EXPECT_EQ(UploadLogRows(), 0);
    const clsPayrollSetup& period = Ctx().gPayrollSetup();
    EXPECT_EQ(rows(QStringLiteral("SELECT UserId, Empnum, Remarks FROM tbtUserLogs")),
              (std::vector<QStringList>{{"ADMIN", "", "Upload to Payroll for the cutoff " + period.StartDate() + " and " +
                                                          period.EndDate()}}));
    // The typed password never travels in the clear to a table, only to the check.
    for (const QString& s : rec->Sent)
        if (!s.startsWith(QLatin1String("proc_TIMEKEEPING_Verify_MenuPassword")))
            EXPECT_FALSE(s.contains(QLatin1String("Pa55word"))) << s.toStdString();
}

TEST_F(UploadTest, EscapeClosesThePromptWithoutUploading)
{
    SetSettings({{"EnableTimeKeepingPassword", "1"}});
    StoreMenuPassword(QStringLiteral("Pa55word"));
    Run(QStringLiteral("keyUploadToPayroll"));
    auto* prompt = Screens().Find<FrmMenuPassword>();
    ASSERT_NE(prompt, nullptr);
    QTest::keyClicks(prompt->txtPassword, QStringLiteral("Pa55word"));
    QTest::keyClick(prompt->txtPassword, Qt::Key_Escape);
    EXPECT_EQ(Screens().Find<FrmMenuPassword>(), nullptr);
    EXPECT_EQ(Uploaded(), "N");
}

// With the period already uploaded the password is asked first; the warning follows it.
TEST_F(UploadTest, AnUploadedPeriodIsRefusedAfterTheCorrectPassword)
{
    srv->engine().execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y' WHERE IsCurrent = '1'"));
    SetSettings({{"EnableTimeKeepingPassword", "1"}});
    StoreMenuPassword(QStringLiteral("Pa55word"));
    Run(QStringLiteral("keyUploadToPayroll"));
    auto* prompt = Screens().Find<FrmMenuPassword>();
    ASSERT_NE(prompt, nullptr);
    msgs.Expect(kWarning, vbOK, vbCritical + vbOKOnly, QStringLiteral("Message"));
    QTest::keyClicks(prompt->txtPassword, QStringLiteral("Pa55word"));
    QTest::keyClick(prompt->txtPassword, Qt::Key_Return);
    EXPECT_EQ(PayrollRows(), 0);
}

// Another timekeeper uploads the period while this one answers the question: the upload finds
// the other's mark inside its own transaction, warns, and writes nothing.
TEST_F(UploadTest, AnUploadByAnotherTimekeeperMeanwhileRefusesThisOne)
{
    struct OtherUploadsMeanwhile : MessageService {
        MessageService& next;
        std::function<void()> other;
        OtherUploadsMeanwhile(MessageService& n, std::function<void()> o) : next(n), other(std::move(o)) {}
        int Show(const QString& prompt, int style, const QString& title) override
        {
            if (prompt.startsWith(kQuestion)) other();
            return next.Show(prompt, style, title);
        }
        std::optional<QString> Input(const QString& prompt, const QString& title, const QString& defaultText) override
        {
            return next.Input(prompt, title, defaultText);
        }
    } meanwhile(msgs, [&] {
        srv->engine().execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y' WHERE IsCurrent = '1'"));
    });
    ScopedService<MessageService> installed{&SetMessageService, &meanwhile};
    msgs.ExpectStartingWith(kQuestion, vbYes).Expect(kWarning, vbOK, vbCritical + vbOKOnly, QStringLiteral("Message"));
    Run(QStringLiteral("keyUploadToPayroll"));
    EXPECT_EQ(PayrollRows(), 0);
    EXPECT_EQ(UploadLogRows(), 0);
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload")).isEmpty());
    EXPECT_FALSE(WaitWindowOpen());
}

// The clock moved to a moment for the time of a test, and back to the system's clock after it.
struct ClockAt {
    explicit ClockAt(const QDateTime& moment) { SetClockForTest(moment); }
    ~ClockAt() { SetClockForTest(QDateTime()); }
};

QString Mdy(const QString& stored) { return QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toString(QStringLiteral("MM/dd/yyyy")); }
QDate Day(const QString& stored) { return QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss")).date(); }

// Before its question the upload names what it closes: the period it marks, the report groups
// none of whose active employees has a processed row in it (their employees reach payroll with
// nothing), and the days of the period not come yet. Yes still uploads what was processed.
TEST_F(UploadTest, TheQuestionNamesTheReportGroupsNeverProcessedAndTheDaysNotCome)
{
    // A small organisation: every other employee made inactive.
    const QDate first = Day(start), last = Day(end);
    const QString dayBefore = first.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    const QString afterEnd = last.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    srv->engine().execute(QStringLiteral("UPDATE tbcMaster SET EmployeeStatusCode = '2'"));
    srv->engine().execute(QStringLiteral("DELETE FROM tbtDataMonth"));
    const struct {
        const char* empnum;
        const char* group;
        const char* company;
        const char* status;
        QString hired;
        QString processedOn;   // a processed row's day; empty: none
    } staff[] = {
        {"001001", "RG1", "01", "1", dayBefore, start},           // RG1 processed...
        {"001002", "RG1", "01", "1", dayBefore, QString()},       // ...though not each of its employees
        {"001003", "RG2", "01", "1", dayBefore, QString()},       // RG2: two active employees, none processed
        {"001004", "RG2", "01", "1", QString(), QString()},
        {"001005", "RG2", "01", "2", dayBefore, end},             // (an inactive one's row is no processing of the group)
        {"001006", "RG3", "01", "1", afterEnd, QString()},        // RG3: hired after the period only
        {"001007", "RG4", "02", "1", dayBefore, QString()},       // RG4: of the second company
        {"001008", "RG5", "01", "1", dayBefore, dayBefore},       // RG5: processed the day before the period only
    };
    for (const auto& e : staff) {
        srv->engine().execute(QStringLiteral("UPDATE tbcMaster SET ReportGroupCode = ?, CompanyCode = ?, EmployeeStatusCode = ?, "
                                             "DateHired = ? WHERE Empnum = ?"),
                              {e.group, e.company, e.status, e.hired.isEmpty() ? QVariant() : QVariant(e.hired), e.empnum});
        if (!e.processedOn.isEmpty())
            srv->engine().execute(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, WorkMin, Kind) VALUES (?, ?, 480, 'W')"),
                                  {e.empnum, e.processedOn});
    }
    SetSettings({{"AllowUploadWithoutRestriction", "0"}});
    const QString head = kQuestion + QStringLiteral("\r\n\r\nPeriod: ") + Mdy(start) + QStringLiteral(" - ") + Mdy(end) +
                         QStringLiteral(" (payroll date ") + Mdy(payrollDate) +
                         QStringLiteral("). The upload marks it uploaded to payroll: afterwards no upload can send anything more of "
                                        "it.");
    const QString groupsHead = QStringLiteral("\r\n\r\nThese report groups have no processed DTR in the period: their ");
    const QString groupsTail = QStringLiteral(" active employee(s) reach payroll with nothing. Process every report group first.");
    const QString rg2 = QStringLiteral("\r\n    Medical Staff (RG2): 2 active employee(s)");
    const QString rg4 = QStringLiteral("\r\n    Diagnostics Staff (RG4): 1 active employee(s)");
    const QString rg5 = QStringLiteral("\r\n    Security Services (RG5): 1 active employee(s)");
    const QString daysHead =
        QStringLiteral("\r\n\r\nThese days of the period have not come yet, and what is worked on them is not in the upload: ");
    const qint64 length = first.daysTo(last) + 1;
    ASSERT_GE(length, 3);
    const struct {
        const char* what;
        QDate today;
        QString company;   // empty: one company
        QString named;     // after the head
    } cases[] = {
        {"on the period's second day", first.addDays(1), QString(),
         groupsHead + QStringLiteral("4") + groupsTail + rg2 + rg4 + rg5 + daysHead + first.addDays(2).toString(QStringLiteral("MM/dd/yyyy")) +
             QStringLiteral(" - ") + Mdy(end) + QStringLiteral(" (") + QString::number(length - 2) + QStringLiteral(" days).")},
        {"the day before the period, the first company", first.addDays(-1), QStringLiteral("01"),
         groupsHead + QStringLiteral("3") + groupsTail + rg2 + rg5 + daysHead + Mdy(start) + QStringLiteral(" - ") + Mdy(end) +
             QStringLiteral(" (") + QString::number(length) + QStringLiteral(" days).")},
        {"on the day before the last", last.addDays(-1), QStringLiteral("02"),
         groupsHead + QStringLiteral("1") + groupsTail + rg4 + daysHead + Mdy(end) + QStringLiteral(" (1 day).")},
        {"on the last day", last, QString(), groupsHead + QStringLiteral("4") + groupsTail + rg2 + rg4 + rg5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ClockAt clock(QDateTime(c.today, QTime(10, 0)));
        SetSettings({{"IsMultipleCompany", c.company.isEmpty() ? "0" : "1"}});
        Ctx().gCompanyCode = c.company;
        TakeSent();
        msgs.Expect(head + c.named, vbNo, vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Tallora"));
        Run(QStringLiteral("keyUploadToPayroll"));
        EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload")).isEmpty());
        EXPECT_EQ(Uploaded(), "N");
    }

    // Every group processed after the period: nothing named but the period, Yes the default answer
    // no more; Yes uploads what was processed and marks the period.
    srv->engine().execute(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, WorkMin, Kind) VALUES ('001003', ?, 480, 'W'), "
                                         "('001007', ?, 480, 'W'), ('001008', ?, 480, 'W')"),
                          {end, start, end});
    const ClockAt clock(QDateTime(last.addDays(1), QTime(8, 0)));
    SetSettings({{"IsMultipleCompany", "0"}});
    Ctx().gCompanyCode.clear();
    msgs.Expect(head, vbYes, vbYesNo + vbQuestion, QStringLiteral("Tallora"));
    msgs.Expect(QStringLiteral("Data has been successfully uploaded to payroll.\r\n5 processed row(s) uploaded."));
    Run(QStringLiteral("keyUploadToPayroll"));
    EXPECT_EQ(Uploaded(), "Y");
    EXPECT_EQ(PayrollRows(), 5);   // the inactive employee's row goes too: the upload itself is as it was
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A program left open while another user opens the next period: the upload's question names the
// period it uploads (the one current now), and the status bar follows it. A period opened while
// the question is up is not uploaded under the name of the one asked: nothing is written.
TEST_F(UploadTest, AProgramLeftOpenAcrossANewPeriodNamesTheNewOneAndTheStatusBarFollows)
{
    const auto panel = [&] { return Main().stbMenu->Text(QStringLiteral("keyCutOff")); };
    ASSERT_TRUE(panel().contains(Mdy(start))) << panel().toStdString();
    const auto openPeriod = [&](const char* payroll, const char* from, const char* to) {
        srv->engine().execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsCurrent = '0'"));
        srv->engine().execute(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                                             "VALUES (?, ?, ?, 'N', '1')"),
                              {payroll, from, to});
    };
    openPeriod("2031-01-05 00:00:00", "2030-12-16 00:00:00", "2030-12-31 00:00:00");
    srv->engine().execute(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, WorkMin, Kind) VALUES ('001001', "
                                         "'2030-12-20 00:00:00', 480, 'W')"));
    QString shownWhileAsked;
    {
        test::WhileAsked during(msgs, kQuestion, [&] { shownWhileAsked = panel(); });
        msgs.ExpectStartingWith(kQuestion + QStringLiteral("\r\n\r\nPeriod: 12/16/2030 - 12/31/2030 (payroll date 01/05/2031)."),
                                vbNo);
        Run(QStringLiteral("keyUploadToPayroll"));
    }
    EXPECT_TRUE(shownWhileAsked.contains(QLatin1String("12/16/2030 - 12/31/2030"))) << shownWhileAsked.toStdString();
    EXPECT_TRUE(panel().contains(QLatin1String("12/16/2030 - 12/31/2030"))) << panel().toStdString();

    // another user opens the period after it while this one answers
    TakeSent();
    const int uploadedBefore = Count(QStringLiteral("SELECT COUNT(*) FROM tbcPayrollPeriod WHERE IsUploaded = 'Y'"));
    const int logsBefore = Count(QStringLiteral("SELECT COUNT(*) FROM tbcProcessUploadLogs WHERE UploadedBy IS NOT NULL"));
    {
        test::WhileAsked during(msgs, kQuestion, [&] { openPeriod("2031-01-20 00:00:00", "2031-01-01 00:00:00", "2031-01-15 00:00:00"); });
        msgs.ExpectStartingWith(kQuestion + QStringLiteral("\r\n\r\nPeriod: 12/16/2030 - 12/31/2030"), vbYes);
        msgs.Expect(QStringLiteral("Nothing has been uploaded: the current payroll period is now 01/01/2031 - 01/15/2031 (payroll "
                                   "date 01/20/2031), no longer the period 12/16/2030 - 12/31/2030 (payroll date 01/05/2031) the "
                                   "question named (another user opened it meanwhile). Please check it and upload again."),
                    vbOK, vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
        Run(QStringLiteral("keyUploadToPayroll"));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbpPayrollDTR")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbcPayrollPeriod WHERE IsUploaded = 'Y'")), uploadedBefore);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbcProcessUploadLogs WHERE UploadedBy IS NOT NULL")), logsBefore);
    EXPECT_TRUE(panel().contains(QLatin1String("01/01/2031 - 01/15/2031"))) << panel().toStdString();
    EXPECT_FALSE(WaitWindowOpen());
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

} // namespace
} // namespace tallora::test

namespace tallora::test {
namespace {

// Generated organisations: employees of random report groups (one without a group, one whose
// group has no row), statuses, companies and hiring days, with processed rows on random days
// around the period. The groups the upload names are checked against a count made here from the
// employees themselves: a group is named when it has an active employee hired by the period's
// end (of the chosen company) and none of its active employees has a row in the period.
TEST_F(UploadTest, GeneratedOrganisationsNameExactlyTheGroupsNeverProcessed)
{
    bool ok = false;
    int seeds = qEnvironmentVariableIntValue("TALLORA_UPLOAD_GROUP_SEEDS", &ok);
    if (!ok) seeds = 40;
    const QDate first = QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss")).date();
    const QDate last = QDateTime::fromString(end, QStringLiteral("yyyy-MM-dd HH:mm:ss")).date();
    const clsPayrollSetup& period = Ctx().gPayrollSetup();
    std::vector<QString> staff;
    for (const QStringList& r : rows(QStringLiteral("SELECT Empnum FROM tbcMaster ORDER BY Empnum LIMIT 12"))) staff.push_back(r[0]);
    ASSERT_EQ(staff.size(), 12u);
    const std::map<QString, QString> names{{"RG1", "Administrative Staff"}, {"RG2", "Medical Staff"}, {"RG3", "Support Services"},
                                           {"RG4", "Diagnostics Staff"},    {"RG5", "Security Services"}, {"RGX", ""}, {"", ""}};
    const QString day = QStringLiteral("yyyy-MM-dd 00:00:00");
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        srv->engine().execute(QStringLiteral("UPDATE tbcMaster SET EmployeeStatusCode = '2'"));
        srv->engine().execute(QStringLiteral("DELETE FROM tbtDataMonth"));
        struct Employee {
            QString group, company;
            bool active;
            std::optional<QDate> hired;
            std::vector<QDate> rows;
        };
        std::vector<Employee> made;
        const char* groups[] = {"RG1", "RG2", "RG3", "RG4", "RG5", "RGX", ""};
        for (const QString& empnum : staff) {
            Employee e{QString::fromLatin1(groups[pick(7)]), pick(3) ? QStringLiteral("01") : QStringLiteral("02"), pick(4) != 0,
                       std::nullopt, {}};
            if (const int h = pick(4); h > 0) e.hired = h == 1 ? first.addDays(-30) : h == 2 ? last : last.addDays(1);
            for (int n = pick(3); n > 0; --n) e.rows.push_back(first.addDays(pick(int(first.daysTo(last)) + 5) - 2));
            srv->engine().execute(QStringLiteral("UPDATE tbcMaster SET ReportGroupCode = ?, CompanyCode = ?, EmployeeStatusCode = ?, "
                                                 "DateHired = ? WHERE Empnum = ?"),
                                  {e.group.isEmpty() ? QVariant() : QVariant(e.group), e.company, e.active ? "1" : "2",
                                   e.hired ? QVariant(e.hired->toString(day)) : QVariant(), empnum});
            for (const QDate& d : e.rows)
                srv->engine().execute(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, WorkMin, Kind) VALUES (?, ?, 60, 'W')"),
                                      {empnum, d.toString(day)});
            made.push_back(e);
        }
        for (const QString company : {QString(), QStringLiteral("01")}) {
            std::map<QString, int> expected;   // group -> its active employees
            for (const Employee& e : made) {
                if (!e.active || (e.hired && *e.hired > last) || (!company.isEmpty() && e.company != company)) continue;
                const bool processed = std::any_of(made.begin(), made.end(), [&](const Employee& o) {
                    return o.active && o.group == e.group &&
                           std::any_of(o.rows.begin(), o.rows.end(), [&](const QDate& d) { return d >= first && d <= last; });
                });
                if (!processed) ++expected[e.group];
            }
            std::vector<QStringList> want, got;
            for (const auto& [group, count] : expected) want.push_back({group, names.at(group), QString::number(count)});
            for (const UnprocessedGroup& g :
                 TopLevelData().GroupsWithoutProcessedRows(period.StartDate(), period.EndDate(), !company.isEmpty(), company))
                got.push_back({g.code, g.name, QString::number(g.employees)});
            EXPECT_EQ(got, want) << (company.isEmpty() ? "every company" : "company 01");
        }
    }
}

} // namespace
} // namespace tallora::test
