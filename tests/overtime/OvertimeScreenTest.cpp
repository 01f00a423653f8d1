// The overtime entry screen over a small organisation: choosing an employee, the AM/PM reading
// of typed times, the shift fill-in, the save in one transaction (late filings included), the
// upload lock, the Delete button's recorded removal, and Process DTR reading a filing made here.
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/EntryController.h"
#include "overtime/frmOvertimeEntry.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "processing/frmProcessDTR.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Printers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::entrygrid;

namespace {

const char* const kAmPm = "    Select 'Yes' if 'AM', 'No' if 'PM'      ";

// The period 01/01/2027 - 01/15/2027 paid 01/20/2027; shifts D8 (08:00-17:00), N1 (22:00-06:00),
// B8 (08:00-17:00, break 12:00-13:00) and Z0 (00:00-00:00); 000001 works D8 on the 5th and 6th
// and has a filing on the 6th after his shift and one on 12/31/2026, before the period.
class OvertimeScreen : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            UPDATE tbcCompanySetup SET PayrollDate = '2027-01-20 00:00:00';
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM) VALUES
              ('D8', 'Day 8-5', 8, 0, 0, 0, 0, 0, 17, 0), ('N1', 'Night 10-6', 22, 0, 0, 0, 0, 0, 6, 0),
              ('B8', 'Day with break', 8, 0, 12, 0, 13, 0, 17, 0), ('Z0', 'Open', 0, 0, 0, 0, 0, 0, 0, 0);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR'), ('4', 'NTS');
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
              ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1'),
              ('000001', '2027-01-06 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00', '1');
            INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type, Remarks) VALUES
              ('000001', '2026-12-31 00:00:00', '', '2026-12-31 18:00:00', '2026-12-31 20:00:00', '1', 'year end'),
              ('000001', '2027-01-06 00:00:00', '', '2027-01-06 17:00:00', '2027-01-06 20:00:00', '1', 'stock count');
        )"));
        for (const auto& [property, value] : {std::pair{"LockTimekeepingAfterUploadToPayroll", "1"}, {"ShowSchedType", "1"},
                                              {"NightPremiumStart", "0"}, {"ComputeNightPremiumOnOT", "1"}, {"ClientType", "2"}})
            Setting(QString::fromLatin1(property), QString::fromLatin1(value));
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gUserDepartments = QStringLiteral("D01");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.rec);
        Ctx().gPayrollSetup().PayrollSetup();
        Ctx().gCompanySetup().RefreshCompany();
    }
    void TearDown() override
    {
        if (screen) screen->MarkSaved();
        ScreenTest::TearDown();
    }
    frmOvertimeEntry* OpenEmployee(const QString& empnum)
    {
        auto* f = Open<frmOvertimeEntry>();
        screen = f;
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, 0) == empnum) {
                f->mshlist->setRow(r);
                f->mshlist_Click();
                return f;
            }
        ADD_FAILURE() << "employee not listed";
        return f;
    }
    // DATE, CODE, TIME IN, TIME OUT, TYPE, type code, REMARKS of every row.
    static std::vector<QStringList> GridRows(frmOvertimeEntry* f)
    {
        std::vector<QStringList> out;
        EntryGrid& g = f->Entry();
        for (int r = 1; r <= g.LastRow(); ++r)
            out.push_back({g.Cell(r, Role::Date), g.Cell(r, Role::Code), g.Cell(r, Role::TimeIn), g.Cell(r, Role::TimeOut),
                           g.Cell(r, Role::Type), g.Cell(r, Role::TypeCode), g.Cell(r, Role::Remarks)});
        return out;
    }
    static void ClickCell(frmOvertimeEntry* f, int row, Role role)
    {
        f->mshList1->setRow(row);
        f->mshList1->setCol(f->Entry().Col(role));
        f->mshList1_Click();
    }
    // A typed row: its cells written as the editors leave them.
    static void Row(frmOvertimeEntry* f, int row, const QString& date, const QString& in, const QString& out)
    {
        EntryGrid& g = f->Entry();
        if (f->mshList1->Rows() <= row) f->mshList1->setRows(row + 1);
        g.SetCell(row, Role::Date, date);
        g.SetCell(row, Role::Day, DayNameText(date));
        g.SetCell(row, Role::TimeIn, in);
        g.SetCell(row, Role::TimeOut, out);
        g.SetCell(row, Role::Type, QStringLiteral("REGULAR"));
        g.SetCell(row, Role::TypeCode, QStringLiteral("1"));
        f->MarkChanged();
    }
    std::vector<QStringList> Stored(const QString& empnum)
    {
        return Rows(QStringLiteral("SELECT strftime('%m/%d/%Y', OTDate), Code, strftime('%m/%d/%Y %H:%M', TimeFrom), "
                                   "strftime('%m/%d/%Y %H:%M', TimeTo), Type, Remarks FROM tbtOvertime "
                                   "WHERE Empnum = '%1' ORDER BY OTDate, TimeFrom").arg(empnum));
    }

    QPointer<frmOvertimeEntry> screen;
};

} // namespace

TEST(OvertimeAmPm, TheAnswerSetsTheHourAndNeverTheDate)
{
    const struct {
        const char *typed, *am, *pm;
    } cases[] = {
        {"01/05/2027 10:30", "01/05/2027 10:30", "01/05/2027 22:30"},
        {"01/05/2027 07:00", "01/05/2027 07:00", "01/05/2027 19:00"},   // "07" with the minutes completed
        {"01/05/2027 12:30", "01/05/2027 00:30", "01/05/2027 12:30"},
        {"01/05/2027 15:00", "01/05/2027 15:00", "01/05/2027 15:00"},
        {"01/31/2027 12:00", "01/31/2027 00:00", "01/31/2027 12:00"},
        {"01/05/2027 00:15", "01/05/2027 00:15", "01/05/2027 12:15"},
        {"no time", "no time", "no time"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmPmTime(QString::fromLatin1(c.typed), true), c.am) << c.typed;
        EXPECT_EQ(AmPmTime(QString::fromLatin1(c.typed), false), c.pm) << c.typed;
    }
}

TEST_F(OvertimeScreen, ChoosingAnEmployeeShowsFilingsKeepsSchedulesAsideAndDeletesNothing)
{
    Sql(QStringLiteral("INSERT INTO tbtOvertime (Empnum, OTDate, Type) VALUES ('000004', NULL, '')"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    EXPECT_EQ(f->UserMode(), "5");
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
    // the filings from the day before the period on; the schedules only as the checks' rows
    EXPECT_EQ(GridRows(f), (std::vector<QStringList>{
                               {"12/31/2026", "", "12/31/2026 18:00", "12/31/2026 20:00", "REGULAR", "1", "year end"},
                               {"01/06/2027", "", "01/06/2027 17:00", "01/06/2027 20:00", "REGULAR", "1", "stock count"}}));
    ASSERT_EQ(f->Control().Companion().size(), 2u);
    EXPECT_EQ(f->Control().Companion()[1].timeIn, "01/06/2027 08:00");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime"), 3);
    EXPECT_TRUE(SentStarting("DELETE").isEmpty());
    EXPECT_FALSE(f->cmdSave->isEnabled());
}

TEST_F(OvertimeScreen, ATypedTimeIsAskedAsAmOrPmAndCheckedAgainstTheSchedule)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->mshList1->setRow(2);
    f->cmdAdd_Click();   // the next day, 01/07, with no schedule
    ASSERT_EQ(f->Entry().LastRow(), 3);
    ClickCell(f, 3, Role::TimeIn);
    ASSERT_FALSE(f->dtpFileValue2->isHidden());
    f->dtpFileValue2->setFocus();
    QTest::keyClicks(f->dtpFileValue2, "0630");
    msgs.Expect(kAmPm, vbNo, vbYesNo, " Select time");
    f->Control().TimeEnter();
    EXPECT_EQ(f->Entry().Cell(3, Role::TimeIn), "01/07/2027 18:30");
    EXPECT_EQ(f->Entry().Cell(3, Role::TimeOut), "01/07/2027 18:30");
    EXPECT_TRUE(f->IsChanged());

    // On the 6th the start lies inside the day shift.
    Row(f, 3, "01/06/2027", "01/06/2027 16:00", "01/06/2027 16:30");
    ClickCell(f, 3, Role::TimeIn);
    f->dtpFileValue2->setFocus();
    QTest::keyClicks(f->dtpFileValue2, "04");
    msgs.Expect(kAmPm, vbNo, vbYesNo, " Select time");
    msgs.Expect("Time In conflict in schedule. Please check!", vbOK, vbExclamation, "Warning!");
    f->Control().TimeEnter();
    EXPECT_EQ(f->Entry().Cell(3, Role::TimeIn), "01/06/2027 16:00");
    // An end at 06:00 PM lies inside the 6th's filing from 17:00 (row 2).
    Row(f, 3, "01/06/2027", "01/06/2027 15:00", "01/06/2027 15:00");
    ClickCell(f, 3, Role::TimeOut);
    f->dtpFileValue2->setFocus();
    QTest::keyClicks(f->dtpFileValue2, "06");
    msgs.Expect(kAmPm, vbNo, vbYesNo, " Select time");
    msgs.Expect("Time Out Conflict on row 2. Please check!", vbOK, vbExclamation, "Warning!");
    f->Control().TimeEnter();
}

TEST_F(OvertimeScreen, AShiftCodeFillsNtsRowsAndACodeMissingFromTheShiftTableIsRefused)
{
    auto* f = OpenEmployee(QStringLiteral("000002"));
    ClickCell(f, 1, Role::Date);
    f->dtpFileValue->setDigits(QStringLiteral("01072027"));
    f->Control().DateEnter();
    ClickCell(f, 1, Role::Code);
    f->txtEntry->setText(QStringLiteral("B8"));
    f->Control().TextEnter();
    EXPECT_EQ(GridRows(f), (std::vector<QStringList>{{"01/07/2027", "B8", "01/07/2027 08:00", "01/07/2027 12:00", "NTS", "4", ""},
                                                     {"01/07/2027", "", "01/07/2027 13:00", "01/07/2027 17:00", "NTS", "4", ""}}));
    f->Entry().ClearRow(2);
    f->mshList1->setRows(2);
    ClickCell(f, 1, Role::Code);
    f->txtEntry->setText(QStringLiteral("Z0"));
    f->Control().TextEnter();
    EXPECT_EQ(f->Entry().Cell(1, Role::TimeIn), "01/07/2027 08:00");
    EXPECT_EQ(f->Entry().Cell(1, Role::TimeOut), "01/07/2027 16:00");

    // A code the shift table lacks fills nothing: the pick list opens, and closed without a pick
    // the row stays as it was.
    f->Entry().ClearRow(1);
    f->Entry().SetCell(1, Role::Date, QStringLiteral("01/07/2027"));
    Fenwood::ScriptedChooser lists;
    lists.Close();
    ClickCell(f, 1, Role::Code);
    f->txtEntry->setText(QStringLiteral("XQ9"));
    f->Control().TextEnter();
    ASSERT_EQ(lists.Shown.size(), 1);
    EXPECT_EQ(lists.Shown[0].list, "objShift");
    EXPECT_EQ(GridRows(f), (std::vector<QStringList>{{"01/07/2027", "", "", "", "", "", ""}}));
}

TEST_F(OvertimeScreen, SaveWritesTheAddedFilingsAndFilesEarlierOnesLate)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    Row(f, 3, "12/29/2026", "12/29/2026 18:00", "12/29/2026 21:00");
    Row(f, 4, "01/07/2027", "01/07/2027 18:00", "01/07/2027 20:00");
    TakeSent();
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_FALSE(f->IsChanged());
    QStringList writes;
    for (const QString& s : TakeSent())
        if (s.startsWith(QLatin1String("DELETE")) || s.startsWith(QLatin1String("sp_Save")) ||
            s.startsWith(QLatin1String("proc_TIMEKEEPING_Save")))
            writes << s;
    // the two rows added, with the user; the one before the period also filed late; the loaded
    // filings are not touched
    EXPECT_EQ(writes, (QStringList{
                          "sp_SaveOvertimeEntry '000001','12/29/2026','','12/29/2026 18:00','12/29/2026 21:00','1','','000010'",
                          "sp_SaveOvertimeEntry '000001','01/07/2027','','01/07/2027 18:00','01/07/2027 20:00','1','','000010'",
                          "proc_TIMEKEEPING_Save_OvertimeLateFiled '000001','12/29/2026','','12/29/2026 18:00','12/29/2026 21:00','1','','01/20/2027',"
                          "'000010'"}));
    EXPECT_EQ(Stored("000001"), (std::vector<QStringList>{
                                    {"12/29/2026", "", "12/29/2026 18:00", "12/29/2026 21:00", "1", ""},
                                    {"12/31/2026", "", "12/31/2026 18:00", "12/31/2026 20:00", "1", "year end"},
                                    {"01/06/2027", "", "01/06/2027 17:00", "01/06/2027 20:00", "1", "stock count"},
                                    {"01/07/2027", "", "01/07/2027 18:00", "01/07/2027 20:00", "1", ""}}));
    EXPECT_EQ(Rows("SELECT strftime('%m/%d/%Y', OTDate), strftime('%m/%d/%Y', PayrollDate), EncodedBy FROM tbtOvertime_LateFiled "
                   "ORDER BY OTDate"),
              (std::vector<QStringList>{{"12/29/2026", "01/20/2027", "000010"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime WHERE EncodedBy = '000010'"), 2);

    // Other clients file nothing late.
    Setting(QStringLiteral("ClientType"), QStringLiteral("1"));
    Ctx().gPayrollSetup().PayrollSetup();
    Row(f, f->Entry().LastRow() + 1, "12/28/2026", "12/28/2026 18:00", "12/28/2026 19:00");
    TakeSent();
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(SentStarting("sp_SaveOvertimeEntry").size(), 1);
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save_OvertimeLateFiled").isEmpty());
}

// A filing before the period of a day payroll has not received (its period not yet uploaded) is
// paid with that period: it is filed, not filed late.
TEST_F(OvertimeScreen, AnEarlierFilingOfAPeriodNotYetUploadedIsNotFiledLate)
{
    Sql(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                       "VALUES ('2027-01-05 00:00:00', '2026-12-16 00:00:00', '2026-12-31 00:00:00', 'N', '0')"));
    auto* f = OpenEmployee(QStringLiteral("000001"));
    Row(f, 3, "12/29/2026", "12/29/2026 18:00", "12/29/2026 21:00");
    Row(f, 4, "12/14/2026", "12/14/2026 18:00", "12/14/2026 20:00");   // before every period: received
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime WHERE Empnum = '000001' AND OTDate IN ('2026-12-29 00:00:00', "
                    "'2026-12-14 00:00:00')"),
              2);
    EXPECT_EQ(Rows("SELECT strftime('%m/%d/%Y', OTDate) FROM tbtOvertime_LateFiled ORDER BY OTDate"),
              (std::vector<QStringList>{{"12/14/2026"}}));
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// A filing of a period already paid is filed late once: a save with nothing changed files
// nothing, and a change replaces the filing's late filing instead of adding a second one.
TEST_F(OvertimeScreen, ALateFilingIsMadeOnceAndAChangeReplacesIt)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), 0);

    const auto lateFilings = [&] {
        return Rows("SELECT strftime('%m/%d/%Y %H:%M', TimeIn), strftime('%m/%d/%Y %H:%M', TimeOut) FROM tbtOvertime_LateFiled");
    };
    for (const char* end : {"12/31/2026 21:00", "12/31/2026 22:00"}) {
        ASSERT_EQ(f->Entry().Cell(1, Role::Date), "12/31/2026");
        f->Entry().SetCell(1, Role::TimeOut, QString::fromLatin1(end));
        f->MarkChanged();
        msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
        f->cmdSave_Click();
        EXPECT_EQ(lateFilings(), (std::vector<QStringList>{{"12/31/2026 18:00", end}}));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime WHERE Empnum = '000001'"), 2);
}

// A filing dated in a closed period that went to payroll is shown, greyed, and cannot be changed
// or deleted here.
TEST_F(OvertimeScreen, AFilingOfAnUploadedClosedPeriodIsShownButNotChanged)
{
    Sql(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                       "VALUES ('2027-01-05 00:00:00', '2026-12-16 00:00:00', '2026-12-31 00:00:00', 'Y', '0')"));
    const QString locked = QStringLiteral("This overtime belongs to a period already uploaded to payroll and can no longer be "
                                          "changed here. Please file the change as late filed overtime.");
    auto* f = OpenEmployee(QStringLiteral("000001"));
    ASSERT_EQ(f->Entry().Cell(1, Role::Date), "12/31/2026");
    EXPECT_TRUE(f->Entry().IsPosted(1));
    EXPECT_FALSE(f->Entry().IsPosted(2));
    ClickCell(f, 1, Role::Remarks);
    EXPECT_TRUE(f->txtEntry->isHidden());
    EXPECT_EQ(f->lblTip->text(), locked);
    f->mshList1->setRow(1);
    msgs.Expect(locked, vbOK, vbExclamation, "Warning!");
    f->cmdDelete_Click();
    EXPECT_EQ(f->Entry().Cell(1, Role::Date), "12/31/2026");
    // a change made otherwise is refused at save
    f->Entry().SetCell(1, Role::Remarks, QStringLiteral("CHANGED"));
    const auto before = Stored("000001");
    msgs.Expect(QStringLiteral("Record #1: ") + locked, vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001"), before);
}

// The grid shows the filings from the day before the period on. A filing added on a date of an
// uploaded period is refused as a change there is (it belongs to the late-filed overtime), and
// one added on an earlier date that is still open is checked against that date's stored
// filings, which the grid does not show.
TEST_F(OvertimeScreen, AnEarlierFilingIsRefusedInAnUploadedPeriodAndCheckedAgainstTheFilingsNotShown)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) VALUES
          ('2026-12-05 00:00:00', '2026-11-16 00:00:00', '2026-11-30 00:00:00', 'Y', '0'),
          ('2026-12-20 00:00:00', '2026-12-01 00:00:00', '2026-12-15 00:00:00', 'N', '0');
        INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type, Remarks) VALUES
          ('000001', '2026-11-26 00:00:00', '', '2026-11-26 17:00:00', '2026-11-26 19:00:00', '1', 'paid'),
          ('000001', '2026-12-10 00:00:00', '', '2026-12-10 17:00:00', '2026-12-10 19:00:00', '1', 'open');
    )"));
    const QString locked = QStringLiteral("This overtime belongs to a period already uploaded to payroll and can no longer be "
                                          "changed here. Please file the change as late filed overtime.");
    auto* f = OpenEmployee(QStringLiteral("000001"));
    ASSERT_EQ(f->Entry().LastRow(), 2);   // 12/31 and 01/06
    const auto stored = Stored("000001");

    // An overlap with the stored filing of 12/10 is found although the grid does not show it.
    Row(f, 3, "12/10/2026", "12/10/2026 18:00", "12/10/2026 20:00");
    msgs.Expect("Record #3: There is a schedule conflict. Time Conflict with the stored filing of 12/10/2026 (17:00 to 19:00), "
                "which the grid does not show. Please check!",
                vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001"), stored);
    // Starting when it ends, the filing goes.
    f->Entry().SetCell(3, Role::TimeIn, QStringLiteral("12/10/2026 19:00"));
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime WHERE Empnum = '000001' AND OTDate = '2026-12-10 00:00:00'"), 2);

    // A date of the uploaded period, typed into the DATE editor, is put back with the reason...
    const int row = f->Entry().LastRow() + 1;
    Row(f, row, "01/07/2027", "01/07/2027 18:00", "01/07/2027 19:00");
    ClickCell(f, row, Role::Date);
    f->dtpFileValue->setDigits(QStringLiteral("11262026"));
    msgs.Expect(locked, vbOK, vbExclamation, "Warning!");
    f->Control().DateEnter();
    EXPECT_EQ(f->Entry().Cell(row, Role::Date), "01/07/2027");
    // ...and a row on it saved otherwise is refused, with nothing written.
    Row(f, row, "11/26/2026", "11/26/2026 19:00", "11/26/2026 21:00");
    const auto before = Stored("000001");
    msgs.Expect(QStringLiteral("Record #%1: ").arg(row) + locked, vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001"), before);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled WHERE OTDate = '2026-11-26 00:00:00'"), 0);
}

// What the screen shows is what is stored: a remark or a time typed into the open editor and
// saved with F2 is committed as Enter commits it.
TEST_F(OvertimeScreen, AValueTypedIntoTheOpenEditorIsWhatTheSaveStores)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    ClickCell(f, 2, Role::Remarks);
    ASSERT_FALSE(f->txtEntry->isHidden());
    f->txtEntry->setFocus();
    f->txtEntry->selectAll();
    QTest::keyClicks(f->txtEntry, "typed not entered");
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    QTest::keyClick(f->txtEntry, Qt::Key_F2);
    EXPECT_EQ(Stored("000001")[1], (QStringList{"01/06/2027", "", "01/06/2027 17:00", "01/06/2027 20:00", "1", "TYPED NOT ENTERED"}));

    ClickCell(f, 2, Role::TimeOut);
    ASSERT_FALSE(f->dtpFileValue2->isHidden());
    f->dtpFileValue2->setFocus();
    QTest::keyClicks(f->dtpFileValue2, "21");
    msgs.Expect(kAmPm, vbNo, vbYesNo, " Select time");
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001")[1][3], "01/06/2027 21:00");

    // a time that is none is refused, and nothing is stored
    ClickCell(f, 2, Role::TimeOut);
    f->dtpFileValue2->setFocus();
    QTest::keyClicks(f->dtpFileValue2, "29");
    const auto before = Stored("000001");
    msgs.Answer(vbNo);
    msgs.Expect("Invalid Date on record #2.", vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001"), before);
}

// A number typed in the employee box without Enter loads nobody: the save writes the filings of
// the employee the grid holds, and the box names him again before the save says so.
TEST_F(OvertimeScreen, TheEmployeeBoxNamesTheEmployeeTheGridHolds)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    Row(f, 3, "01/07/2027", "01/07/2027 18:00", "01/07/2027 20:00");
    f->txtFileValue[0]->setText(QStringLiteral("000002"));
    msgs.Expect("Data has been successfully updated!");
    f->cmdSave_Click();
    EXPECT_EQ(msgs.Shown.size(), 1);
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime WHERE Empnum = '000001' AND OTDate = '2027-01-07 00:00:00'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime WHERE Empnum = '000002'"), 0);
}

// Enter in the department code box: the department pick list, opened on the typed code; the
// employee list changes only for a department picked there, and without a pick the boxes name the
// department the list holds again (none yet).
TEST_F(OvertimeScreen, EnterInTheDepartmentBoxOpensTheDepartmentPickList)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->search[1]->click();
    const int listed = f->mshlist->Rows();
    Fenwood::ScriptedChooser lists;
    lists.Close();
    f->txtFileValue[2]->setText(QStringLiteral("D02"));
    int key = vbKeyReturn;
    emit KeyEvents::Watch(f->txtFileValue[2])->KeyDown(key, 0);
    ASSERT_EQ(lists.Shown.size(), 1);
    EXPECT_EQ(lists.Shown[0].list, "objDepartment");
    EXPECT_EQ(lists.Shown[0].position, "D02");
    EXPECT_EQ(f->txtFileValue[2]->text(), "");
    EXPECT_EQ(f->txtFileValue[3]->text(), "");
    EXPECT_EQ(f->mshlist->Rows(), listed);
    EXPECT_EQ(f->txtFileValue[0]->text(), "000001");
}

TEST_F(OvertimeScreen, AFailingRowLeavesTheOldFilings)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    Row(f, 3, "01/07/2027", "01/07/2027 18:00", "01/07/2027 20:00");
    test::RefuseWrites(Engine(), QStringLiteral("tbtOvertime"), QStringLiteral("NEW.OTDate = '2027-01-07 00:00:00'"), QStringLiteral("disk full"));
    const auto before = Stored("000001");
    msgs.Answer(vbOK);
    f->cmdSave_Click();
    EXPECT_EQ(msgs.Shown.back().style, vbCritical);
    EXPECT_EQ(Stored("000001"), before);
    EXPECT_EQ(f->Entry().LastRow(), 3);
    EXPECT_TRUE(f->IsChanged());
}

// Overtime of the 5th into the shift of the 6th: the screen compares a filing with the schedules of
// its own day; the server, which compares it with every day's, refuses the save naming the shift,
// and the screen shows its refusal and keeps the row typed.
TEST_F(OvertimeScreen, OvertimeIntoTheNextDaysShiftIsRefusedNamingTheShift)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    Row(f, 3, "01/05/2027", "01/05/2027 23:00", "01/06/2027 09:00");
    const auto before = Stored("000001");
    msgs.Expect("Overtime is in conflict with Schedule! The overtime of employee 000001 from 01/05/2027 23:00 to 01/06/2027 09:00 "
                "lies over the schedule on 01/06/2027 (01/06/2027 08:00 to 01/06/2027 17:00): a minute under both would be paid "
                "twice. Please check Schedule Entry first. Nothing was saved.",
                vbOK, vbCritical, "Error");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001"), before);
    EXPECT_TRUE(f->IsChanged());
    Row(f, 3, "01/05/2027", "01/05/2027 23:00", "01/06/2027 08:00");   // ends when the shift starts
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001").size(), before.size() + 1);
}

TEST_F(OvertimeScreen, TheUploadLockWarnsOnTwoLinesAndSendsNothing)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    Row(f, 3, "01/07/2027", "01/07/2027 18:00", "01/07/2027 20:00");
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    TakeSent();
    msgs.Expect("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the overtime, "
                "please contact payroll master.",
                vbOK, vbCritical, "Message");
    f->cmdSave_Click();
    EXPECT_TRUE(SentStarting("DELETE").isEmpty());
    EXPECT_TRUE(SentStarting("sp_Save").isEmpty());
    EXPECT_EQ(f->Entry().LastRow(), 3);
    EXPECT_TRUE(f->IsChanged());
}

TEST_F(OvertimeScreen, ConflictingRowsAreRefusedAndTouchingOnesSaved)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    Row(f, 3, "01/06/2027", "01/06/2027 19:00", "01/06/2027 21:00");
    msgs.Expect("Record #2: There is a schedule conflict. Time Conflict on row 3.", vbOK, vbExclamation, "Warning!");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001").size(), 2u);
    Row(f, 3, "01/06/2027", "01/06/2027 20:00", "01/06/2027 22:00");   // starts when the first ends
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("000001").size(), 3u);
}

TEST_F(OvertimeScreen, ADeletedFilingBeforeThePeriodTakesItsLateFilingWithIt)
{
    Sql(QStringLiteral("INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, TimeIn, TimeOut, Type) VALUES "
                       "('000001', '2027-01-20 00:00:00', '2026-12-31 00:00:00', '2026-12-31 18:00:00', '2026-12-31 20:00:00', '1'),"
                       "('000001', '2027-01-20 00:00:00', '2026-12-31 00:00:00', '2026-12-31 06:00:00', '2026-12-31 07:00:00', '1')"));
    // The filing of 12/31 is loaded when the cut-off is the 1st (the day before is shown).
    auto* f = OpenEmployee(QStringLiteral("000001"));
    ASSERT_EQ(f->Entry().Cell(1, Role::Date), "12/31/2026");
    f->mshList1->setRow(1);
    msgs.Expect("Are you sure you want to delete this schedule?", vbYes, vbYesNo, "Information");
    f->cmdDelete_Click();
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Delete").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled"), 2);
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    // only that filing's late filing went, with the filing itself
    EXPECT_EQ(Rows("SELECT strftime('%H:%M', TimeIn) FROM tbtOvertime_LateFiled"), (std::vector<QStringList>{{"06:00"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime WHERE Empnum = '000001' AND OTDate = '2026-12-31 00:00:00'"), 0);
}

TEST_F(OvertimeScreen, AFilingMadeHereIsTheOvertimeProcessDtrComputes)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    Row(f, 3, "01/05/2027", "01/05/2027 17:00", "01/05/2027 19:00");
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    Sql(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES "
                       "('000001', '2027-01-05 07:55:00', 'I'), ('000001', '2027-01-05 19:05:00', 'O')"));
    Ctx().gReportGroupCode = QStringLiteral("RG1");
    auto* p = Open<frmProcessDTR>();
    for (int r = 1; r < p->mshEmpList->Rows(); ++r)
        if (p->mshEmpList->TextMatrix(r, 1) == "000001") p->mshEmpList->setRow(r);
    p->mshEmpList_DblClick();
    msgs.Answer(vbYes).Answer(vbOK);
    p->cmdCompute_Click();
    const auto ot = Rows("SELECT WorkMin FROM tbtDataMonth WHERE Empnum = '000001' AND Kind = 'O' "
                         "AND TransDate = '2027-01-05 00:00:00'");
    ASSERT_EQ(ot.size(), 1u);
    EXPECT_EQ(ot[0][0], "120");
}

TEST_F(OvertimeScreen, PictureOfAFilledGridWithAnOpenTimeEditor)
{
    auto* f = OpenEmployee(QStringLiteral("000001"));
    f->show();
    Row(f, 3, "01/07/2027", "01/07/2027 18:00", "01/07/2027 21:00");
    f->Entry().SetCell(3, Role::Remarks, QStringLiteral("inventory"));
    Row(f, 4, "01/07/2027", "01/07/2027 21:30", "01/07/2027 23:00");
    Row(f, 5, "01/08/2027", "01/08/2027 17:00", "01/08/2027 19:30");
    f->Entry().Shade();
    ClickCell(f, 5, Role::TimeOut);
    EXPECT_FALSE(f->dtpFileValue2->isHidden());
    test::SaveScreenshot(f, QStringLiteral("frmOvertimeEntry.png"));
}

namespace {

class OvertimeScreenDemo : public test::ScreenTest {
protected:
    OvertimeScreenDemo() : ScreenTest(test::Organisation::Demo) {}
};

} // namespace

// The demo's filings of the current period are there to look at, and pass the screen's checks.
TEST_F(OvertimeScreenDemo, TheDemosFilingsShowAndPassTheChecks)
{
    Ctx().gUserLevel = QStringLiteral("04");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmOvertimeEntry>();
    int shown = 0;
    for (int r = 1; r < f->mshlist->Rows() && shown == 0; ++r) {
        f->mshlist->setRow(r);
        f->mshlist_Click();
        if (f->Entry().Cell(1, Role::Date).isEmpty()) continue;
        shown = f->Entry().LastRow();
        for (int row = 1; row <= shown; ++row) EXPECT_TRUE(f->Control().CheckRow(row).accepted()) << row;
        EXPECT_EQ(f->Entry().Cell(1, Role::Remarks), "Workload");
    }
    EXPECT_GT(shown, 0);
}

// Overtime after a night shift: the demo files it on the shift's day, from the next morning. Such
// a filing passes the screen's checks, a new one of that shape is saved beside it, and Process DTR
// computes each from the night's punches: the minutes from the filing's start to the morning's
// out punch (or its end), none when he left before it.
TEST_F(OvertimeScreenDemo, OvertimeAfterANightShiftSavesAndIsProcessed)
{
    Ctx().gUserLevel = QStringLiteral("04");
    Ctx().gPayrollSetup().PayrollSetup();
    const auto night = Rows(QStringLiteral(
        "SELECT o.Empnum, m.ReportGroupCode, m.CompanyCode FROM tbtOvertime o JOIN tbcMaster m ON m.Empnum = o.Empnum "
        "WHERE date(o.TimeFrom) > date(o.OTDate) ORDER BY o.Empnum LIMIT 1"));
    ASSERT_EQ(night.size(), 1u) << "the demo files overtime after a night shift";
    const QString empnum = night[0][0];
    // a night of his without a filing, for the new one
    const auto free = Rows(QStringLiteral(
        "SELECT strftime('%m/%d/%Y', s.sDate), strftime('%m/%d/%Y', s.TimeOut) FROM tbtMultiSched s "
        "WHERE s.Empnum = '%1' AND date(s.TimeOut) > date(s.TimeIn) AND NOT EXISTS (SELECT 1 FROM tbtOvertime o "
        "WHERE o.Empnum = s.Empnum AND date(o.OTDate) = date(s.sDate)) ORDER BY s.sDate LIMIT 1").arg(empnum));
    ASSERT_EQ(free.size(), 1u);

    auto* f = Open<frmOvertimeEntry>();
    f->show();
    bool chosen = false;
    for (int r = 1; r < f->mshlist->Rows() && !chosen; ++r)
        if (f->mshlist->TextMatrix(r, 0) == empnum) {
            f->mshlist->setRow(r);
            f->mshlist_Click();
            chosen = true;
        }
    ASSERT_TRUE(chosen) << empnum.toStdString();
    EntryGrid& g = f->Entry();
    const int loaded = g.LastRow();
    for (int row = 1; row <= loaded; ++row) EXPECT_TRUE(f->Control().CheckRow(row).accepted()) << row;
    const int added = loaded + 1;
    f->mshList1->setRows(added + 1);
    g.SetCell(added, Role::Date, free[0][0]);
    g.SetCell(added, Role::Day, DayNameText(free[0][0]));
    g.SetCell(added, Role::TimeIn, free[0][1] + QStringLiteral(" 06:00"));
    g.SetCell(added, Role::TimeOut, free[0][1] + QStringLiteral(" 08:00"));
    g.SetCell(added, Role::Type, QStringLiteral("REGULAR"));
    g.SetCell(added, Role::TypeCode, QStringLiteral("1"));
    g.SetCell(added, Role::Remarks, QStringLiteral("after the night"));
    f->MarkChanged();
    msgs.Expect("Data has been successfully updated!", vbOK, vbOKOnly, "Information");
    f->cmdSave_Click();
    EXPECT_EQ(Rows(QStringLiteral("SELECT strftime('%m/%d/%Y %H:%M', TimeFrom), strftime('%m/%d/%Y %H:%M', TimeTo) "
                                  "FROM tbtOvertime WHERE Empnum = '%1' AND Remarks = 'after the night'").arg(empnum)),
              (std::vector<QStringList>{{free[0][1] + QStringLiteral(" 06:00"), free[0][1] + QStringLiteral(" 08:00")}}));
    test::SaveScreenshot(f, QStringLiteral("frmOvertimeEntry-after-a-night-shift.png"));
    f->MarkSaved();

    Ctx().gReportGroupCode = night[0][1];
    Ctx().gCompanyCode = night[0][2];
    auto* p = Open<frmProcessDTR>();
    for (int r = 1; r < p->mshEmpList->Rows(); ++r)
        if (p->mshEmpList->TextMatrix(r, 1) == empnum) p->mshEmpList->setRow(r);
    ASSERT_EQ(p->CurrentEmployee(), empnum);
    msgs.ExpectStartingWith("Are you sure you want to process the selected employee?", vbYes);
    msgs.Expect("Processing done!");
    p->cmdCompute_Click();
    // Each filing after a night: its processed row on the shift's day, worked from its start to
    // the morning's out punch (at most to its end; none without one).
    const auto processed = Rows(QStringLiteral(
        "SELECT strftime('%m/%d/%Y', o.OTDate), d.SchedMin, d.WorkMin, "
        "  CAST(round((julianday(o.TimeTo) - julianday(o.TimeFrom)) * 1440) AS INTEGER), "
        "  max(0, CAST(round((julianday(min(o.TimeTo, ifnull((SELECT MIN(l.LogDate) FROM tbtLogSheet l "
        "    WHERE l.Empnum = o.Empnum AND l.Direction = 'O' AND l.LogDate > s.TimeIn "
        "    AND l.LogDate < datetime(s.TimeOut, '+12 hours')), o.TimeFrom))) "
        "    - julianday(o.TimeFrom)) * 1440) AS INTEGER)) "
        "FROM tbtOvertime o JOIN tbtMultiSched s ON s.Empnum = o.Empnum AND date(s.sDate) = date(o.OTDate) "
        "LEFT JOIN tbtDataMonth d ON d.Empnum = o.Empnum AND d.Kind = 'O' AND date(d.TransDate) = date(o.OTDate) "
        "WHERE o.Empnum = '%1' AND date(o.TimeFrom) > date(o.OTDate) ORDER BY o.OTDate").arg(empnum));
    ASSERT_GE(processed.size(), 2u);
    for (const QStringList& r : processed) {
        EXPECT_EQ(r[1], r[3]) << "filed minutes of " << r[0].toStdString();
        EXPECT_EQ(r[2], r[4]) << "worked minutes of " << r[0].toStdString();
    }
}
