// The late-filed overtime screen: its list of the current payroll date, New with the report-group
// rule, the checks of a filing (times in order, overlaps with the employee's other late filings),
// Edit sending the shown filing's old values, Delete of the shown filing only, and the special
// payroll's processing of a filing made here.
#include "tests/support/WhileAsked.h"
#include "core/UserContext.h"
#include "platform/db/Connection.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "overtime/frmLateOvertimeEntry.h"
#include "platform/ui/EditScreen.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "processing/frmProcessLateOT.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Printers.h"

#include <QComboBox>
#include <QTest>
#include <functional>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

// The current payroll date 01/20/2027 (period 01/01 - 01/15); 000001 has a late filing of the
// 12/29 evening paid then, 000002 one paid 02/05.
class LateOvertimeScreen : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            UPDATE tbcCompanySetup SET PayrollDate = '2027-01-20 00:00:00';
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR'), ('4', 'NTS');
            INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES
              ('000001', '2027-01-20 00:00:00', '2026-12-29 00:00:00', 'D8', '2026-12-29 18:00:00', '2026-12-29 21:00:00', '1', 'audit'),
              ('000002', '2027-02-05 00:00:00', '2026-12-30 00:00:00', 'D8', '2026-12-30 18:00:00', '2026-12-30 21:00:00', '1', '');
        )"));
        Setting(QStringLiteral("ShowSchedType"), QStringLiteral("1"));
        Setting(QStringLiteral("WithSelectionByReportGroup"), QStringLiteral("1"));
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.rec);
        Ctx().gPayrollSetup().PayrollSetup();
        Ctx().gCompanySetup().RefreshCompany();
    }
    frmLateOvertimeEntry* OpenScreen()
    {
        auto* f = Open<frmLateOvertimeEntry>();
        return f;
    }
    static void ShowRow(frmLateOvertimeEntry* f, int row)
    {
        f->mshlist->setRow(row);
        f->mshlist_Click();
    }
};

} // namespace

TEST_F(LateOvertimeScreen, TheListShowsTheCurrentPayrollDatesFilingsInThirteenColumns)
{
    auto* f = OpenScreen();
    ASSERT_EQ(f->mshlist->Cols(), 13);
    EXPECT_EQ(f->mshlist->TextMatrix(0, 3).trimmed(), "PayrollDate");
    EXPECT_EQ(f->mshlist->ColWidth(1), 2850);
    EXPECT_EQ(f->mshlist->ColWidth(2), 0);
    ASSERT_EQ(f->mshlist->Rows(), 2) << Ctx().gCompanySetup().GetCurrentPayrollDate().toStdString();
    EXPECT_EQ(f->mshlist->TextMatrix(1, 2), "000001");
    EXPECT_EQ(f->mshlist->TextMatrix(1, 6), "12/29/2026 18:00");
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    // Edit and Delete need a shown filing: the heading row shows none.
    ShowRow(f, 0);
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    ShowRow(f, 1);
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_EQ(f->txtEmpnum->text(), "000001");
    EXPECT_EQ(f->txtRemarks->toPlainText(), "audit");
    f->show();
    test::SaveScreenshot(f, QStringLiteral("frmLateOvertimeEntry.png"));
}

// A program left open while another user opens the next period (its payroll date stored as the
// company's current one): the screen opened afterwards proposes the new payroll date and the
// day before the new period, and lists that payroll date's filings.
TEST_F(LateOvertimeScreen, TheScreenProposesThePeriodStoredWhenItOpens)
{
    OpenScreen()->close();
    Screens().UnloadAll();
    TakeThePeriodAndOpenTheNext();
    Sql(QStringLiteral("UPDATE tbcCompanySetup SET PayrollDate = '2027-02-05 00:00:00'"));
    auto* f = OpenScreen();
    EXPECT_EQ(f->dtpPayrollDate->Value().date(), QDate(2027, 2, 5));
    EXPECT_EQ(f->dtpOTDate->Value().date(), QDate(2027, 1, 15));
    ASSERT_EQ(f->mshlist->Rows(), 2);
    EXPECT_EQ(f->mshlist->TextMatrix(1, 2), "000002");
}

TEST_F(LateOvertimeScreen, ANewFilingIsCheckedAndSavedForThePayrollDate)
{
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    lists.Pick("000004");   // RG2
    msgs.Expect("You are only allowed to add employee from " + Ctx().gListProvider->objRepGroup().GetItem("RG1") + ".",
                vbOK, vbExclamation, "Message");
    f->cmdNew_Click();
    EXPECT_FALSE(f->cmdSave->isEnabled());

    lists.Pick("000001");
    f->cmdNew_Click();
    ASSERT_TRUE(f->cmdSave->isEnabled());
    EXPECT_EQ(f->dtpOTDate->Value(), QDateTime(QDate(2026, 12, 31), QTime(0, 0)));   // the day before the period
    f->dtpOTDate->setValue(QDate(2026, 12, 29));
    f->dtpTimeIn->setValue(QDateTime(QDate(2026, 12, 29), QTime(20, 0)));
    f->dtpTimeOut->setValue(QDateTime(QDate(2026, 12, 29), QTime(20, 0)));
    msgs.Expect("Time in must be lesser than the time out.\r\nData has NOT been saved.", vbOK, vbExclamation);
    f->cmdSave_Click();
    f->dtpTimeOut->setValue(QDateTime(QDate(2026, 12, 29), QTime(22, 0)));   // overlaps 18:00-21:00
    msgs.Expect("Time of departure or actual arrival is conflict with the previous filed overtime. \r\nData has NOT been saved.",
                vbOK, vbExclamation);
    f->cmdSave_Click();
    f->dtpTimeIn->setValue(QDateTime(QDate(2026, 12, 29), QTime(21, 0)));   // starts when it ends
    f->txtCode->setText(QStringLiteral("D8"));
    // the question names the new filing
    msgs.Expect("Are you sure you want to save?\r\n000001 " + f->txtName->text().trimmed() + ": 12/29/2026 21:00 - 12/29/2026 22:00",
                vbYes, vbYesNo + vbQuestion);
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation);
    f->cmdSave_Click();
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_OvertimeLateFiled").value(0),
              "proc_TIMEKEEPING_Save_OvertimeLateFiled '000001','12/29/2026','D8','12/29/2026 21:00','12/29/2026 22:00','1','','01/20/2027',"
              "'000010'");
    EXPECT_EQ(f->mshlist->Rows(), 3);
    // The filing records who filed it.
    EXPECT_EQ(Rows("SELECT EncodedBy FROM tbtOvertime_LateFiled WHERE Empnum = '000001' AND TimeIn = '2026-12-29 21:00:00'"),
              (std::vector<QStringList>{{"000010"}}));
}

// A day of a period payroll has not received yet is no late overtime: the Overtime screen files
// it. Refused before the question, and again in the save (the period reopened meanwhile).
TEST_F(LateOvertimeScreen, ADayOfAPeriodNotYetUploadedIsRefused)
{
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    lists.Pick("000001");
    f->cmdNew_Click();
    ASSERT_TRUE(f->cmdSave->isEnabled());
    const auto file = [&](QDate day) {
        f->dtpOTDate->setValue(day);
        f->dtpTimeIn->setValue(QDateTime(day, QTime(18, 0)));
        f->dtpTimeOut->setValue(QDateTime(day, QTime(20, 0)));
        f->txtCode->setText(QStringLiteral("D8"));
        f->cmdSave_Click();
    };
    const int filed = Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled");
    msgs.Expect("The overtime date 01/05/2027 is in the payroll period of payroll date 01/20/2027 (01/01/2027 - 01/15/2027), not yet "
                "uploaded to payroll: that period pays it, so its overtime is not late. "
                "File it on the Overtime screen.\r\nData has NOT been saved.",
                vbOK, vbExclamation);
    file(QDate(2027, 1, 5));
    msgs.Expect("The overtime date 01/20/2027 is in no payroll period yet: the period that comes to hold it pays it, so its overtime "
                "is not late. "
                "File it on the Overtime screen.\r\nData has NOT been saved.",
                vbOK, vbExclamation);
    file(QDate(2027, 1, 20));   // after every period
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed);

    // uploaded: filed late; reopened while the question is open: refused in the save
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    {
        test::WhileAsked during(msgs, "Are you sure you want to save?",
                                [&] { Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'N'")); });
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect("The overtime date 01/05/2027 is in the payroll period of payroll date 01/20/2027 (01/01/2027 - 01/15/2027), not yet "
                "uploaded to payroll: that period pays it, so its overtime is not late. "
                    "File it on the Overtime screen.\r\nData has NOT been saved.",
                    vbOK, vbExclamation);
        file(QDate(2027, 1, 5));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed);
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation);
    file(QDate(2027, 1, 5));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed + 1);
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// A late overtime's times belong to its date: the time in on it, or on the next day (a night
// shift's overtime), which payroll must have received too. A date payroll received with times of
// a day it has not is refused before the question.
TEST_F(LateOvertimeScreen, TheTimesOfALateOvertimeBelongToItsDate)
{
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    lists.Pick("000001");
    f->cmdNew_Click();
    ASSERT_TRUE(f->cmdSave->isEnabled());
    const auto file = [&](QDate day, QDateTime in) {
        f->dtpOTDate->setValue(day);
        f->dtpTimeIn->setValue(in);
        f->dtpTimeOut->setValue(in.addSecs(2 * 3600));
        f->txtCode->setText(QStringLiteral("D8"));
        f->cmdSave_Click();
    };
    const int filed = Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled");
    msgs.Expect("Overtime date and time in date do not match.\r\nData has NOT been saved.", vbOK, vbExclamation);
    file(QDate(2027, 1, 5), QDateTime(QDate(2027, 1, 25), QTime(18, 0)));
    msgs.Expect("The overtime date 01/16/2027 is in no payroll period yet: the period that comes to hold it pays it, so its overtime "
                "is not late. File it on the Overtime screen.\r\nData has NOT been saved.",
                vbOK, vbExclamation);
    file(QDate(2027, 1, 15), QDateTime(QDate(2027, 1, 16), QTime(0, 30)));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed);
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation);
    file(QDate(2027, 1, 5), QDateTime(QDate(2027, 1, 6), QTime(0, 30)));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed + 1);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

TEST_F(LateOvertimeScreen, EditSendsTheShownFilingsOldValuesAndMayKeepItsOwnTimes)
{
    auto* f = OpenScreen();
    ShowRow(f, 1);
    f->cmdEdit_Click();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    f->cmdSave_Click();
    // The filing overlaps only itself: the edit goes through.
    f->dtpTimeOut->setValue(QDateTime(QDate(2026, 12, 29), QTime(22, 0)));
    f->txtRemarks->setPlainText(QStringLiteral("audit, extended"));
    // the question names the filing shown and what it becomes
    msgs.Expect("Are you sure you want to save?\r\n000001 " + f->txtName->text().trimmed() +
                    ": 12/29/2026 18:00 - 12/29/2026 21:00, now 12/29/2026 18:00 - 12/29/2026 22:00",
                vbYes, vbYesNo + vbQuestion);
    msgs.Expect("Data has been successfully updated.", vbOK, vbInformation);
    f->cmdSave_Click();
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Update_OvertimeLateFiled").value(0),
              "proc_TIMEKEEPING_Update_OvertimeLateFiled '000001','12/29/2026','D8','12/29/2026 18:00', '12/29/2026 22:00','1',"
              "'audit, extended','01/20/2027','12/29/2026','12/29/2026 18:00', '12/29/2026 21:00','000010'");
    EXPECT_EQ(Rows("SELECT strftime('%H:%M', TimeOut), Remarks, EncodedBy FROM tbtOvertime_LateFiled WHERE Empnum = '000001'"),
              (std::vector<QStringList>{{"22:00", "audit, extended", "000010"}}));
}

TEST_F(LateOvertimeScreen, DeleteRemovesTheShownFilingOnly)
{
    Sql(QStringLiteral("INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, TimeIn, TimeOut, Type) VALUES "
                       "('000001', '2027-01-20 00:00:00', '2026-12-29 00:00:00', '2026-12-29 06:00:00', '2026-12-29 07:00:00', '1')"));
    auto* f = OpenScreen();
    ASSERT_EQ(f->mshlist->Rows(), 3);
    int evening = f->mshlist->TextMatrix(1, 6).endsWith("18:00") ? 1 : 2;
    ShowRow(f, evening);
    // the question names the filing shown
    msgs.Expect("Are you sure you want to delete the selected record?\r\n000001 " + f->txtName->text().trimmed() +
                    ": 12/29/2026 18:00 - 12/29/2026 21:00",
                vbYes, vbYesNo + vbQuestion);
    msgs.Expect("Record has been successfully deleted.", vbOK, vbInformation);
    f->cmdDelete_Click();
    EXPECT_EQ(Rows("SELECT strftime('%H:%M', TimeIn) FROM tbtOvertime_LateFiled WHERE Empnum = '000001'"),
              (std::vector<QStringList>{{"06:00"}}));
    EXPECT_FALSE(f->cmdDelete->isEnabled());
}

// A late filing made here is what the special payroll's processing computes.
TEST_F(LateOvertimeScreen, TheSpecialPayrollProcessesAFilingMadeHere)
{
    // his late schedule of that day, worked from 08:00 until after the overtime
    Sql(QStringLiteral("INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) VALUES "
                       "('000002', '2026-12-28 00:00:00', '2027-01-20 00:00:00', 'D8', '2026-12-28 08:00:00', "
                       "'2026-12-28 17:00:00', '1');"
                       "INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES "
                       "('000002', '2026-12-28 08:00:00', 'I'), ('000002', '2026-12-28 20:05:00', 'O')"));
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    lists.Pick("000002");
    f->cmdNew_Click();
    f->dtpOTDate->setValue(QDate(2026, 12, 28));
    f->dtpTimeIn->setValue(QDateTime(QDate(2026, 12, 28), QTime(18, 0)));
    f->dtpTimeOut->setValue(QDateTime(QDate(2026, 12, 28), QTime(20, 0)));
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes, vbYesNo + vbQuestion);
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation);
    f->cmdSave_Click();

    auto* p = Open<frmProcessLateOT>();
    ASSERT_EQ(p->PayrollDate(), "01/20/2027");
    msgs.Answer(vbYes).Answer(vbOK);
    p->cmdProcessAll_Click();
    EXPECT_EQ(Rows("SELECT strftime('%m/%d/%Y', TransDate), WorkMin FROM tbtDataMonth_LatePayroll WHERE Empnum = '000002' "
                   "AND Kind = 'O'"),
              (std::vector<QStringList>{{"12/28/2026", "120"}}));
}

// Edit and Delete act only on a filing shown from the list; New starts a new filing, whatever
// Edit left behind.
TEST_F(LateOvertimeScreen, NewClearsTheEditAndNothingIsEditedUnshown)
{
    auto* f = OpenScreen();
    f->cmdEdit_Click();   // nothing shown: no edit
    EXPECT_TRUE(f->IsNewFiling());
    EXPECT_FALSE(f->cmdSave->isEnabled());
    ShowRow(f, 1);
    f->cmdEdit_Click();
    EXPECT_FALSE(f->IsNewFiling());
    Fenwood::ScriptedChooser lists;
    lists.Pick("000002");
    f->cmdNew_Click();
    EXPECT_TRUE(f->IsNewFiling());
    EXPECT_FALSE(f->Shown().has_value());
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    TakeSent();
    f->cmdDelete_Click();   // no question, nothing sent
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Delete").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), 2);
}

// Payroll has paid 000002's regular overtime of 12/29 17:00-19:00 (payroll 12/31): a late filing
// of those hours, or of any of their minutes, pays them twice and is refused, naming what payroll
// received; an hour touching them is filed. Refused before the question, again in the save (paid
// meanwhile), and by the server for a filing sent by another road.
TEST_F(LateOvertimeScreen, ALateFilingOfOvertimePayrollReceivedIsRefusedNamingIt)
{
    Sql(QStringLiteral("INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, TimeIn, TimeOut, SchedMin, WorkMin, "
                       "Kind) VALUES ('2026-12-31 00:00:00', 'R', '000002', '2026-12-29 00:00:00', '2026-12-29 17:00:00', "
                       "'2026-12-29 19:00:00', 0, 120, 'O')"));
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    lists.Pick("000002");
    f->cmdNew_Click();
    ASSERT_TRUE(f->cmdSave->isEnabled());
    const auto file = [&](QTime in, QTime out) {
        f->dtpOTDate->setValue(QDate(2026, 12, 29));
        f->dtpTimeIn->setValue(QDateTime(QDate(2026, 12, 29), in));
        f->dtpTimeOut->setValue(QDateTime(QDate(2026, 12, 29), out));
        f->txtCode->setText(QStringLiteral("D8"));
        f->cmdSave_Click();
    };
    const auto refusal = [](const char* in, const char* out) {
        return QStringLiteral("Payroll has already received 120 minutes of overtime of employee 000002 from 12/29/2026 17:00 "
                              "to 12/29/2026 19:00 (payroll date 12/31/2026), which the late filing from 12/29/2026 %1 to "
                              "12/29/2026 %2 would pay again.\r\nData has NOT been saved.")
            .arg(QLatin1String(in), QLatin1String(out));
    };
    const int filed = Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled");
    for (const auto& [in, out] : {std::pair{"17:00", "19:00"}, {"18:59", "21:00"}, {"16:00", "17:01"}}) {
        SCOPED_TRACE(in);
        msgs.Expect(refusal(in, out), vbOK, vbExclamation);
        file(QTime::fromString(QLatin1String(in), "HH:mm"), QTime::fromString(QLatin1String(out), "HH:mm"));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed);

    // paid while the question is open: refused in the save
    Sql(QStringLiteral("UPDATE tbpPayrollDTR SET TimeIn = '2026-12-29 19:00:00', TimeOut = '2026-12-29 20:00:00', WorkMin = 60"));
    {
        test::WhileAsked during(msgs, "Are you sure you want to save?", [&] {
            Sql(QStringLiteral("UPDATE tbpPayrollDTR SET TimeIn = '2026-12-29 17:00:00', TimeOut = '2026-12-29 19:00:00', "
                               "WorkMin = 120"));
        });
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect(refusal("17:00", "19:00"), vbOK, vbExclamation);
        file(QTime(17, 0), QTime(19, 0));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed);

    // the hour before them is paid once: filed
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation);
    file(QTime(16, 0), QTime(17, 0));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed + 1);
    EXPECT_TRUE(msgs.Failures.isEmpty());

    // the server refuses it whatever road sends it
    EXPECT_THROW(db.rec->Execute(QStringLiteral("proc_TIMEKEEPING_Save_OvertimeLateFiled'000002','12/29/2026','D8','12/29/2026 18:00', "
                      "'12/29/2026 19:30','1','','01/20/2027'")),
                 DbError);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed + 1);
}

// A late overtime over the employee's late-payroll schedule of the same special payroll would pay
// its minutes twice: the screen refuses it naming the schedule, before its question and again in
// the save (the schedule saved while the question is open); touching it is filed.
TEST_F(LateOvertimeScreen, ALateOvertimeOverALateScheduleOfTheSamePayrollIsRefused)
{
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    lists.Pick("000002");
    f->cmdNew_Click();
    ASSERT_TRUE(f->cmdSave->isEnabled());
    const QString payroll = f->dtpPayrollDate->Value().date().toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    const QString schedule = QStringLiteral(
        "INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, Type) VALUES "
        "('000002', '2026-12-29 00:00:00', '%1', 'D8', '2026-12-29 13:00:00', '2026-12-29 17:00:00', '1')").arg(payroll);
    const auto file = [&](QTime in, QTime out) {
        f->dtpOTDate->setValue(QDate(2026, 12, 29));
        f->dtpTimeIn->setValue(QDateTime(QDate(2026, 12, 29), in));
        f->dtpTimeOut->setValue(QDateTime(QDate(2026, 12, 29), out));
        f->txtCode->setText(QStringLiteral("D8"));
        f->cmdSave_Click();
    };
    const QString refusal =
        QStringLiteral("Overtime is in conflict with the late-payroll schedule of employee 000002 from 12/29/2026 13:00 to "
                       "12/29/2026 17:00 (special payroll date %1): both would pay the same minutes.\r\nData has NOT been saved.")
            .arg(f->dtpPayrollDate->Value().date().toString(QStringLiteral("MM/dd/yyyy")));
    const int filed = Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled");
    {
        test::WhileAsked during(msgs, "Are you sure you want to save?", [&] { Sql(schedule); });
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect(refusal, vbOK, vbExclamation);
        file(QTime(16, 0), QTime(18, 0));
    }
    msgs.Expect(refusal, vbOK, vbExclamation);
    file(QTime(16, 0), QTime(18, 0));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed);
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation);
    file(QTime(17, 0), QTime(18, 0));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed + 1);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A late overtime of the last night before the period into the period's first shift, a day payroll
// has not received: the period pays the shift, so the filing is refused naming it, before the
// question; up to the shift's start it is filed.
TEST_F(LateOvertimeScreen, ALateOvertimeIntoAShiftOfTheCurrentPeriodIsRefusedNamingIt)
{
    Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES "
                       "('000001', '2027-01-01 00:00:00', 'G0', '2027-01-01 00:00:00', '2027-01-01 08:00:00', '1')"));
    auto* f = OpenScreen();
    Fenwood::ScriptedChooser lists;
    lists.Pick("000001");
    f->cmdNew_Click();
    ASSERT_TRUE(f->cmdSave->isEnabled());
    const auto file = [&](QDateTime out) {
        f->dtpOTDate->setValue(QDate(2026, 12, 31));
        f->dtpTimeIn->setValue(QDateTime(QDate(2026, 12, 31), QTime(22, 0)));
        f->dtpTimeOut->setValue(out);
        f->txtCode->setText(QStringLiteral("OT"));
        f->cmdSave_Click();
    };
    const int filed = Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled");
    msgs.Expect("Overtime is in conflict with Schedule! The overtime of employee 000001 from 12/31/2026 22:00 to 01/01/2027 02:00 "
                "lies over the schedule on 01/01/2027 (01/01/2027 00:00 to 01/01/2027 08:00): a minute under both would be paid "
                "twice. Please check Schedule Entry first. Nothing was saved.",
                vbOK, vbExclamation);
    file(QDateTime(QDate(2027, 1, 1), QTime(2, 0)));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed);
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation);
    file(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), filed + 1);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// Typed details of a filing being edited are not dropped unasked: another filing's click, New and
// Close each ask first; No keeps the typing, the light and the buttons, Yes goes on.
TEST_F(LateOvertimeScreen, EveryRoadThatDropsTypedDetailsAsksFirst)
{
    Sql(QStringLiteral("INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES "
                       "('000002', '2027-01-20 00:00:00', '2026-12-31 00:00:00', 'D8', '2026-12-31 18:00:00', "
                       "'2026-12-31 20:00:00', '1', 'second')"));
    const auto rowOf = [](frmLateOvertimeEntry* f, const char* empnum) {
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, 2) == QLatin1String(empnum)) return r;
        return 0;
    };
    Fenwood::ScriptedChooser lists;
    const struct {
        const char* road;
        std::function<void(frmLateOvertimeEntry*)> go;
        std::function<bool(frmLateOvertimeEntry*)> wentOn;
    } roads[] = {
        {"another filing clicked", [&](frmLateOvertimeEntry* f) { ShowRow(f, rowOf(f, "000002")); },
         [](frmLateOvertimeEntry* f) { return f->txtEmpnum->text() == "000002"; }},
        {"New", [&](frmLateOvertimeEntry* f) { lists.Pick("000002"); f->cmdNew_Click(); },
         [](frmLateOvertimeEntry* f) { return f->IsNewFiling() && f->txtRemarks->toPlainText().isEmpty(); }},
        {"Close", [](frmLateOvertimeEntry* f) { f->cmdExit_Click(); },
         [](frmLateOvertimeEntry*) { return Screens().Find<frmLateOvertimeEntry>() == nullptr; }},
        // an arrow key shows the filing it lights, as a click does
        {"another filing lit by an arrow key",
         [&](frmLateOvertimeEntry* f) { QTest::keyClick(f->mshlist, rowOf(f, "000001") == 1 ? Qt::Key_Down : Qt::Key_Up); },
         [&](frmLateOvertimeEntry* f) {
             return f->txtEmpnum->text() == "000002" && f->mshlist->Row() == rowOf(f, "000002") && f->cmdDelete->isEnabled() &&
                    !f->cmdSave->isEnabled();
         }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        auto* f = OpenScreen();
        const int first = rowOf(f, "000001");
        ShowRow(f, first);
        ASSERT_EQ(f->txtEmpnum->text(), "000001");
        f->cmdEdit_Click();
        f->txtRemarks->setPlainText(QStringLiteral("audit, typed"));
        msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
        r.go(f);
        ASSERT_EQ(Screens().Find<frmLateOvertimeEntry>(), f);
        EXPECT_EQ(f->txtRemarks->toPlainText(), "audit, typed");
        EXPECT_EQ(f->txtEmpnum->text(), "000001");
        EXPECT_EQ(f->mshlist->Row(), first);
        EXPECT_TRUE(f->cmdSave->isEnabled());
        EXPECT_FALSE(f->IsNewFiling());
        msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
        r.go(f);
        EXPECT_TRUE(r.wentOn(f));
        EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
        Screens().UnloadAll();
    }
    EXPECT_EQ(Rows("SELECT Remarks FROM tbtOvertime_LateFiled ORDER BY Empnum, OTDate"),
              (std::vector<QStringList>{{"audit"}, {""}, {"second"}}));
}

// Edit and Delete act on the filing shown, and the list lights it: after a save the filing saved
// (Edit on again), after New and a click on a listed filing that filing (Save off until Edit). An
// employee of another report group picked by New is refused before anything changes: the filing
// being edited keeps its typed details, its employee and its Save.
TEST_F(LateOvertimeScreen, TheListLightsTheFilingShownAndARefusedNewChangesNothing)
{
    Sql(QStringLiteral("INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES "
                       "('000002', '2027-01-20 00:00:00', '2026-12-31 00:00:00', 'D8', '2026-12-31 18:00:00', "
                       "'2026-12-31 20:00:00', '1', 'second')"));
    auto* f = OpenScreen();
    const auto rowOf = [&](const char* empnum) {
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, 2) == QLatin1String(empnum)) return r;
        return 0;
    };
    ShowRow(f, rowOf("000002"));
    f->cmdEdit_Click();
    f->txtRemarks->setPlainText(QStringLiteral("second, typed"));
    Fenwood::ScriptedChooser lists;
    lists.Pick("000004");   // RG2
    msgs.Expect("You are only allowed to add employee from " + Ctx().gListProvider->objRepGroup().GetItem("RG1") + ".",
                vbOK, vbExclamation, "Message");
    f->cmdNew_Click();
    EXPECT_EQ(f->txtEmpnum->text(), "000002");
    EXPECT_EQ(f->txtRemarks->toPlainText(), "second, typed");
    EXPECT_TRUE(f->IsChanged());
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->IsNewFiling());

    // saved: the list (read again) lights the filing saved, Edit and Delete act on it
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully updated.", vbOK, vbInformation);
    f->cmdSave_Click();
    ASSERT_GT(rowOf("000002"), 0);
    EXPECT_EQ(f->mshlist->Row(), rowOf("000002"));
    EXPECT_EQ(f->mshlist->TextMatrix(f->mshlist->Row(), 12), "second, typed");
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_TRUE(f->cmdDelete->isEnabled());
    EXPECT_FALSE(f->cmdSave->isEnabled());

    // New, then a listed filing clicked: that filing is shown, and Save waits for Edit
    lists.Pick("000001");
    f->cmdNew_Click();
    ASSERT_TRUE(f->cmdSave->isEnabled());
    ShowRow(f, rowOf("000001"));
    EXPECT_EQ(f->txtEmpnum->text(), "000001");
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_TRUE(f->cmdDelete->isEnabled());

    // moved to another payroll date: the list (of the current one) no longer holds it, and Edit
    // and Delete have no filing left to act on
    f->cmdEdit_Click();
    f->dtpPayrollDate->setValue(QDate(2027, 2, 5));
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Data has been successfully updated.", vbOK, vbInformation);
    f->cmdSave_Click();
    EXPECT_EQ(rowOf("000001"), 0);
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
    EXPECT_EQ(msgs.Pending(), 0);
}
