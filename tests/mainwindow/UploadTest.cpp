// The upload of the current period to payroll: the guard, the question, the log rows, the
// period's mark, the payroll rows, the menu password in front of it, and failures.
#include "TopLevelFixture.h"

#include "toplevel/FrmMenuPassword.h"

#include <QLineEdit>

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
    msgs.Expect(kQuestion, vbYes, vbYesNo + vbQuestion, QStringLiteral("Tallora"));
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
    msgs.Expect(kQuestion, vbYes).Expect(kDone);
    Run(QStringLiteral("keyUploadToPayroll"));
    EXPECT_EQ(UploadLogRows(), 2);
    EXPECT_EQ(PayrollRows(), 2);
    EXPECT_EQ(Uploaded(), "Y");
}

TEST_F(UploadTest, AnsweringNoSendsNothing)
{
    msgs.Expect(kQuestion, vbNo);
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
    msgs.Expect(kQuestion, vbYes).Expect(QStringLiteral("Data has been successfully uploaded to payroll.\r\n1 processed row(s) uploaded."));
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
        msgs.Expect(kQuestion, vbYes);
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
    msgs.Expect(kQuestion, vbYes);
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
    msgs.Expect(kQuestion, vbYes);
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
            boxes.Expect(kQuestion, vbNo);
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
    msgs.Expect(kQuestion, vbYes).Expect(kDone);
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
            if (prompt == kQuestion) other();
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
    msgs.Expect(kQuestion, vbYes).Expect(kWarning, vbOK, vbCritical + vbOKOnly, QStringLiteral("Message"));
    Run(QStringLiteral("keyUploadToPayroll"));
    EXPECT_EQ(PayrollRows(), 0);
    EXPECT_EQ(UploadLogRows(), 0);
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Upload")).isEmpty());
    EXPECT_FALSE(WaitWindowOpen());
}

} // namespace
} // namespace tallora::test
