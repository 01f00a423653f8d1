#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScreenRegistry.h"
#include "processing/frmAbsentForCheck.h"
#include "processing/UploadIndividualData.h"
#include "processing/frmUploadToPayrollIndividual.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WhileAsked.h"

#include <QCheckBox>
#include <QLabel>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

// The period 01/01/2027 - 01/15/2027 (payroll 01/20/2027) is processed for the four active
// employees; Garcia (000004) is a casual. The list reads Garcia, O'Brien, Reyes, Santos.
class UploadIndividualScreen : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            UPDATE tbcMaster SET ReportGroupCode = 'C' WHERE Empnum = '000004';
            INSERT INTO tbtDataMonth (Empnum, TransDate, Kind, WorkMin) VALUES
              ('000001', '2027-01-05 00:00:00', 'W', 480), ('000001', '2027-01-16 00:00:00', 'W', 480),
              ('000002', '2027-01-05 00:00:00', 'W', 470), ('000003', '2027-01-05 00:00:00', 'W', 460),
              ('000004', '2027-01-05 00:00:00', 'W', 450);
        )"));
        Ctx().gUserId = QStringLiteral("ADMIN");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gPayrollSetup().PayrollSetup();
        Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
    }

    frmUploadToPayrollIndividual* Open() { return ScreenTest::Open<frmUploadToPayrollIndividual>(); }
    void ClickRow(frmUploadToPayrollIndividual* f, int row)
    {
        f->mshlist->setRow(row);
        f->mshlist_Click();
    }
    void Upload(frmUploadToPayrollIndividual* f, const QString& done, int style = vbInformation)
    {
        msgs.ExpectStartingWith("Are you sure you want to upload the data of the selected employee to payroll?", vbYes,
                    vbYesNo + vbQuestion + vbDefaultButton2, "Message");
        msgs.Expect(done, vbOK, style, "Message");
        f->cmdUpload_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<QStringList> Uploaded()
    {
        return Rows("SELECT Empnum, date(TransDate) FROM tbpPayrollDTR WHERE PayrollType = 'R' ORDER BY Empnum, TransDate");
    }
};

} // namespace

TEST_F(UploadIndividualScreen, ThreeTicksSendThreeEmployeesInListOrderThenMarkThePeriod)
{
    auto f = Open();
    ASSERT_EQ(f->mshlist->Rows(), 5);
    EXPECT_EQ(f->mshlist->TextMatrix(1, 2), "000004");
    EXPECT_EQ(f->mshlist->TextMatrix(2, 3), "O'Brien, Mark ");
    EXPECT_EQ(f->mshlist->ColWidth(4), 0);
    for (int row : {2, 3, 4, 1}) ClickRow(f, row);
    ClickRow(f, 1);   // clicked again: not ticked
    TakeSent();
    // the period is marked before the message says the upload is done
    QString markedWhileSaid;
    test::WhileAsked during(msgs, "3 record(s)", [&] { markedWhileSaid = Scalar("SELECT IsUploaded FROM tbcPayrollPeriod"); });
    Upload(f, "3 record(s) has been successfully uploaded.");
    EXPECT_EQ(markedWhileSaid, "Y");

    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Upload_to_Payroll_Individual"),
              (QStringList{"proc_TIMEKEEPING_Upload_to_Payroll_Individual '000003'",
                           "proc_TIMEKEEPING_Upload_to_Payroll_Individual '000001'",
                           "proc_TIMEKEEPING_Upload_to_Payroll_Individual '000002'"}));
    EXPECT_EQ(Sent().last(), "proc_TIMEKEEPING_Save_Settings '01/20/2027', '01/01/2027', '01/15/2027','Y'  ");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtUserLogs WHERE Remarks = 'Upload to Payroll (Individual) for the cutoff "
                    "01/01/2027 and 01/15/2027'"),
              3);
    // only the period's rows of the three employees reached payroll
    EXPECT_EQ(Uploaded(), (std::vector<QStringList>{{"000001", "2027-01-05"}, {"000002", "2027-01-05"}, {"000003", "2027-01-05"}}));
    EXPECT_EQ(Scalar("SELECT IsUploaded FROM tbcPayrollPeriod"), "Y");
    EXPECT_EQ(Screens().Find<frmUploadToPayrollIndividual>(), nullptr);   // the screen closed
}

TEST_F(UploadIndividualScreen, NothingTickedIsSaidBeforeTheQuestionAndSendsNothing)
{
    auto f = Open();
    ClickRow(f, 2);
    ClickRow(f, 2);   // ticked and unticked again
    TakeSent();
    // the only box: no question, no count
    msgs.Expect("Please tick the employee(s) to upload to payroll.", vbOK, vbExclamation, "Message");
    f->cmdUpload_Click();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(Scalar("SELECT IsUploaded FROM tbcPayrollPeriod"), "N");
    EXPECT_EQ(Screens().Find<frmUploadToPayrollIndividual>(), f);   // the screen stays open
    EXPECT_TRUE(f->mshlist->isEnabled());

    // No to the question leaves the ticks and the screen
    ClickRow(f, 3);
    msgs.ExpectStartingWith("Are you sure you want to upload the data of the selected employee to payroll?", vbNo);
    f->cmdUpload_Click();
    EXPECT_TRUE(f->IsTicked(3));
    EXPECT_TRUE(Uploaded().empty());
}

TEST_F(UploadIndividualScreen, TheCasualFilterTicksAndShowsCasualsOnlyAndClearingShowsAllAgain)
{
    auto f = Open();
    ClickRow(f, 3);   // Reyes, by hand
    f->chkFileValue->click();
    EXPECT_TRUE(f->IsTicked(1));    // Garcia, the casual
    EXPECT_FALSE(f->IsHidden(1));
    EXPECT_TRUE(f->IsHidden(2));    // O'Brien
    EXPECT_TRUE(f->IsHidden(4));    // Santos
    EXPECT_TRUE(f->IsTicked(3));
    EXPECT_FALSE(f->IsHidden(3));

    f->chkFileValue->click();
    for (int r = 1; r <= 4; ++r) EXPECT_FALSE(f->IsHidden(r)) << r;
    EXPECT_FALSE(f->IsTicked(1));
    EXPECT_FALSE(f->IsTicked(2));
    EXPECT_TRUE(f->IsTicked(3));
}

TEST_F(UploadIndividualScreen, AFailedEmployeeIsNamedStaysTickedAndTheOthersAreSent)
{
    test::RefuseWrites(Engine(), QStringLiteral("tbpPayrollDTR"), QStringLiteral("NEW.Empnum = '000002'"), QStringLiteral("payroll refused the row"));
    auto f = Open();
    ClickRow(f, 3);
    ClickRow(f, 4);
    msgs.Answer(vbYes).Answer(vbOK);
    f->cmdUpload_Click();
    ASSERT_EQ(msgs.Shown.size(), 2);
    EXPECT_TRUE(msgs.Shown[1].prompt.startsWith("1 record(s) has been successfully uploaded.\r\n"
                                                "These employees have not been uploaded:\r\n000002 ("));
    EXPECT_EQ(msgs.Shown[1].style, vbExclamation);
    EXPECT_EQ(Uploaded(), (std::vector<QStringList>{{"000001", "2027-01-05"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtUserLogs WHERE Empnum = '000002'"), 0);   // no log of a failed one
    EXPECT_EQ(Scalar("SELECT IsUploaded FROM tbcPayrollPeriod"), "Y");
    // the period is marked: the screen closes, as after any upload that sent someone
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Screens().Find<frmUploadToPayrollIndividual>(), nullptr);
}

// A period marked uploaded after the screen opened (by another timekeeper, or by this screen
// opened twice) is refused at Upload as the command refuses it, unless uploads are unrestricted.
TEST_F(UploadIndividualScreen, APeriodMarkedUploadedMeanwhileRefusesTheUpload)
{
    auto f = Open();
    ClickRow(f, 3);
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    TakeSent();
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to upload the data again please "
                "contact payroll master.",
                vbOK, vbCritical + vbOKOnly, "Message");
    f->cmdUpload_Click();
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Upload_to_Payroll_Individual").isEmpty());
    EXPECT_TRUE(Uploaded().empty());
    ASSERT_EQ(Screens().Find<frmUploadToPayrollIndividual>(), f);
    EXPECT_TRUE(f->IsTicked(3));

    Setting(QStringLiteral("AllowUploadWithoutRestriction"), QStringLiteral("1"));
    Ctx().gPayrollSetup().PayrollSetup();
    Upload(f, "1 record(s) has been successfully uploaded.");
    EXPECT_EQ(Uploaded(), (std::vector<QStringList>{{"000001", "2027-01-05"}}));
}

// The question names the employees ticked, not the row lit, and says before the first upload
// that it marks the period uploaded; when uploads are restricted, that nobody else of the period
// can be sent afterwards, which a second opening then shows.
TEST_F(UploadIndividualScreen, TheQuestionNamesTheTickedEmployeesAndThePeriodTheUploadCloses)
{
    const QString head = QStringLiteral("Are you sure you want to upload the data of the selected employee to payroll?\r\n\r\n");
    const QString marks = QStringLiteral("\r\n\r\nThe upload marks the period 01/01/2027 - 01/15/2027 (payroll date 01/20/2027) "
                                         "uploaded to payroll");
    for (const char* unrestricted : {"1", "0"}) {
        SCOPED_TRACE(unrestricted);
        Setting(QStringLiteral("AllowUploadWithoutRestriction"), QString::fromLatin1(unrestricted));
        Ctx().gPayrollSetup().PayrollSetup();
        auto f = Open();
        ClickRow(f, 2);
        ClickRow(f, 4);
        f->mshlist->setRow(3);   // lit, not ticked
        const auto named = [&](int row) {
            return QStringLiteral("    ") + f->mshlist->TextMatrix(row, 2) + QLatin1Char(' ') + f->mshlist->TextMatrix(row, 3).trimmed();
        };
        ASSERT_EQ(named(2), QStringLiteral("    000003 O'Brien, Mark"));
        const QString question = head + QStringLiteral("2 employee(s) ticked:\r\n") + named(2) + QStringLiteral("\r\n") + named(4) +
                                 marks +
                                 (QLatin1String(unrestricted) == QLatin1String("1")
                                      ? QStringLiteral(".")
                                      : QStringLiteral(": afterwards neither Upload to Payroll nor another individual upload can "
                                                       "send anyone else of it."));
        msgs.Expect(question, vbNo, vbYesNo + vbQuestion + vbDefaultButton2, "Message");
        f->cmdUpload_Click();
        EXPECT_TRUE(Uploaded().empty());
        Screens().UnloadAll();
    }

    // restricted: the first upload closes the period for everyone else, as the question said
    auto f = Open();
    ClickRow(f, 2);
    Upload(f, "1 record(s) has been successfully uploaded.");
    f = Open();
    ClickRow(f, 4);
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to upload the data again please "
                "contact payroll master.",
                vbOK, vbCritical + vbOKOnly, "Message");
    f->cmdUpload_Click();
    EXPECT_EQ(Uploaded(), (std::vector<QStringList>{{"000003", "2027-01-05"}}));
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// Another user opens the next period while the question is up: the server would send the new
// period's rows under the old one's question; nothing is sent, nothing marked, and it is said.
TEST_F(UploadIndividualScreen, APeriodOpenedWhileAskedIsNotUploadedUnderTheOldName)
{
    auto f = Open();
    ClickRow(f, 3);
    Sql(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, Kind, WorkMin) VALUES ('000001', '2027-01-20 00:00:00', 'W', 480)"));
    {
        test::WhileAsked during(msgs, "Are you sure you want to upload the data of the selected employee", [&] {
            Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsCurrent = '0'; "
                               "INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                               "VALUES ('2027-02-05 00:00:00', '2027-01-16 00:00:00', '2027-01-31 00:00:00', 'N', '1');"));
        });
        msgs.ExpectStartingWith("Are you sure you want to upload the data of the selected employee to payroll?", vbYes);
        msgs.Expect("Nothing has been uploaded: the current payroll period is now 01/16/2027 - 01/31/2027 (payroll date "
                    "02/05/2027), no longer the period 01/01/2027 - 01/15/2027 (payroll date 01/20/2027) the question named "
                    "(another user opened it meanwhile). Please check it and upload again.",
                    vbOK, vbExclamation, "Message");
        f->cmdUpload_Click();
    }
    EXPECT_TRUE(Uploaded().empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcPayrollPeriod WHERE IsUploaded = 'Y'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtUserLogs"), 0);
    EXPECT_TRUE(f->IsTicked(3));
}

// A timekeeper below level 04 lists (and so uploads) only the employees of his own departments,
// each an exact element of his list; level 04 lists every department.
TEST_F(UploadIndividualScreen, TheListHoldsOnlyTheUsersDepartmentsBelowLevel04)
{
    const struct {
        const char* level;
        const char* departments;
        QStringList empnums;
    } cases[] = {
        {"02", "D02", {"000004"}},
        {"02", " d01 , D9", {"000003", "000001", "000002"}},
        {"02", "D0", {}},   // no substring match
        {"02", "", {}},
        {"04", "D02", {"000004", "000003", "000001", "000002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " [" + c.departments + "]");
        Ctx().gUserLevel = QString::fromLatin1(c.level);
        UserHolds(QString::fromLatin1(c.departments));
        auto f = Open();
        QStringList listed;
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (!f->mshlist->TextMatrix(r, 2).isEmpty()) listed << f->mshlist->TextMatrix(r, 2);
        EXPECT_EQ(listed, c.empnums);
        if (QString::fromLatin1(c.departments) == QLatin1String("D02")) test::SaveScreenshot(f, QStringLiteral("upload-individual-%1.png").arg(c.level));
        Screens().UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Only employees whose call moved rows count as uploaded; those without processed rows are
// named, keep what payroll holds of them, and alone do not mark the period: an upload that sent
// nothing says so, not that it succeeded, and writes nothing at all.
TEST_F(UploadIndividualScreen, EmployeesWithoutProcessedRowsAreNamedAndDoNotMarkThePeriod)
{
    Sql(QStringLiteral("DELETE FROM tbtDataMonth WHERE Empnum IN ('000002', '000003'); "
                       "INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, Kind, WorkMin) "
                       "VALUES ('2027-01-20 00:00:00', 'R', '000002', '2027-01-04 00:00:00', 'W', 400)"));
    const struct {
        const char* name;
        std::vector<int> rows;   // 1 Garcia (000004), 2 O'Brien (000003), 3 Reyes (000001), 4 Santos (000002)
        const char* message;
        const char* mark;
    } cases[] = {
        {"none processed", {2, 4},
         "Nothing has been uploaded to payroll.\r\nThese employees have no processed DTR in the period and have not "
         "been uploaded:\r\n000003\r\n000002",
         "N"},
        {"one processed", {3, 4},
         "1 record(s) has been successfully uploaded.\r\nThese employees have no processed DTR in the period and have not "
         "been uploaded:\r\n000002",
         "Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Open();
        for (int r : c.rows) ClickRow(f, r);
        TakeSent();
        Sql(QStringLiteral("DELETE FROM tbsRunHolder"));
        Upload(f, c.message, vbExclamation);
        EXPECT_EQ(Scalar("SELECT IsUploaded FROM tbcPayrollPeriod"), c.mark);
        // who held the upload's lock is noted only by an upload that sent something
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbsRunHolder") > 0, QString(c.mark) == "Y");
        EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_Settings").size(), QString(c.mark) == "Y" ? 1 : 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbpPayrollDTR WHERE Empnum = '000002'"), 1);   // kept
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtUserLogs WHERE Empnum IN ('000002', '000003')"), 0);
        if (QString(c.mark) == "N") {
            ASSERT_EQ(Screens().Find<frmUploadToPayrollIndividual>(), f);   // stays, the empty ones ticked
            EXPECT_TRUE(f->IsTicked(4));
        } else {
            EXPECT_EQ(Screens().Find<frmUploadToPayrollIndividual>(), nullptr);   // marked: closed
        }
        Screens().UnloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The checklist comes back as named rows, in the list's order: the screen sends the number and
// filters casuals from the row, whatever the grid's columns.
TEST_F(UploadIndividualScreen, TheChecklistComesBackAsNamedRowsOfItsScope)
{
    const std::vector<QStringList> all{{"000004", "Garcia, Liza Tan", "C"},
                                       {"000003", "O'Brien, Mark ", "RG1"},
                                       {"000001", "Reyes, Ana Luna", "RG1"},
                                       {"000002", "Santos, Jose Cruz", "RG1"}};
    const struct {
        const char* name;
        ChecklistScope scope;
        std::vector<QStringList> rows;
    } cases[] = {
        {"every group", {"0", "0", "C", "01"}, all},
        {"the report group", {"1", "0", "C", "01"}, {all[0]}},
        {"no group chosen", {"1", "0", "", "01"}, all},
        {"another company", {"0", "1", "", "02"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QStringList> got;
        for (const ChecklistRow& r : UploadIndividualData().Checklist(c.scope)) {
            EXPECT_TRUE(r.mark.isEmpty() && r.tag.isEmpty());
            got.push_back({r.empnum, r.name, r.reportGroup});
        }
        EXPECT_EQ(got, c.rows);
    }
}

TEST_F(UploadIndividualScreen, TheAbsencesListShadesEverySecondRowAndNumbersThem)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcShifts (Code, Description, RestDay) VALUES ('D8', 'Day', 0);
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut) VALUES
          ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00'),
          ('000001', '2027-01-06 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00'),
          ('000002', '2027-01-06 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00'),
          ('000003', '2027-01-06 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00'),
          ('000003', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00');
    )"));
    auto* f = ScreenTest::Open<frmAbsentForCheck>();
    EXPECT_TRUE(Sent().contains("proc_TIMEKEEPING_Get_AbsentForCheck'01/20/2027'"));
    // O'Brien, Reyes and Santos each miss the 6th; Reyes has 2 days scheduled
    ASSERT_EQ(f->mshList1->Rows(), 4);
    EXPECT_EQ(f->mshList1->TextMatrix(2, 1), "000001");
    const QStringList reyes{f->mshList1->TextMatrix(2, 3), f->mshList1->TextMatrix(2, 4), f->mshList1->TextMatrix(2, 5),
                            f->mshList1->TextMatrix(2, 6), f->mshList1->TextMatrix(2, 7)};
    EXPECT_EQ(reyes, (QStringList{"2", "1", "9", "0", "01/20/2027"}));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(f->mshList1->TextMatrix(r, 0), QString::number(r));
        for (int c : {0, 4, 7})
            EXPECT_EQ(f->mshList1->CellBackColorAt(r, c) == 14737632, r == 2) << r << "," << c;
    }

    // no absences, and no payroll date held: the settings' date is asked for
    Screens().UnloadAll();
    Sql(QStringLiteral("DELETE FROM tbtMultiSched"));
    Ctx().gPayrollSetup().setPayrollDate(QString());
    TakeSent();
    f = ScreenTest::Open<frmAbsentForCheck>();
    EXPECT_TRUE(Sent().contains("proc_TIMEKEEPING_Get_AbsentForCheck'01/20/2027'"));
    ASSERT_EQ(f->mshList1->Rows(), 2);
    EXPECT_EQ(f->mshList1->TextMatrix(1, 0), "1");
    EXPECT_NE(f->mshList1->CellBackColorAt(1, 1), 14737632);
}
