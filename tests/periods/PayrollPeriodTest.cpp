#include "core/MainWindowHost.h"
#include "periods/frmPayrollPeriod.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/periods/PeriodsFixture.h"
#include "tests/support/WhileAsked.h"

#include <QTest>
#include <QPushButton>
#include <algorithm>

using namespace tallora;

namespace {

QDate D(const char* mdy) { return QDate::fromString(QString::fromLatin1(mdy), QStringLiteral("MM/dd/yyyy")); }

TEST(PeriodProposal, FollowsTheCalendarRule)
{
    const struct { const char *start, *end, *paid, *nextStart, *nextEnd, *nextPaid; } cases[] = {
        {"01/01/2021", "01/15/2021", "01/20/2021", "01/16/2021", "01/31/2021", "01/31/2021"},
        {"01/16/2021", "01/31/2021", "01/31/2021", "02/01/2021", "02/15/2021", "02/15/2021"},
        {"12/16/2021", "12/31/2021", "12/31/2021", "01/01/2022", "01/15/2022", "01/15/2022"},
        {"01/30/2024", "02/13/2024", "02/15/2024", "02/14/2024", "02/28/2024", "02/29/2024"},
        {"01/31/2021", "02/14/2021", "02/15/2021", "02/15/2021", "02/27/2021", "02/28/2021"},
        {"11/26/2020", "12/10/2020", "12/23/2020", "12/11/2020", "12/25/2020", "12/31/2020"},
        {"11/26/2020", "12/10/2020", "12/24/2020", "12/11/2020", "12/25/2020", "01/15/2021"},
        // a year divisible by 100 but not by 400 has no February 29
        {"01/16/2100", "01/31/2100", "02/05/2100", "02/01/2100", "02/15/2100", "02/28/2100"},
        {"01/16/2000", "01/31/2000", "02/05/2000", "02/01/2000", "02/15/2000", "02/29/2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid);
        const PayrollPeriod next = ProposeNextPeriod({D(c.paid), D(c.start), D(c.end)});
        EXPECT_EQ(next, (PayrollPeriod{D(c.nextPaid), D(c.nextStart), D(c.nextEnd)}));
    }
}

// The stored period 01/01/2027 - 01/15/2027, paid 01/20/2027 (the fixture's current one).
class PeriodCollisions : public test::PeriodsTest {};

TEST_F(PeriodCollisions, ASharedDayOrPayrollDateCollides)
{
    PayrollPeriodData data(Ctx().SQLConnection());
    const struct { const char *paid, *start, *end; bool collides; const char* why; } cases[] = {
        {"01/31/2027", "01/15/2027", "01/31/2027", true, "the new start is the stored end"},
        {"12/31/2026", "12/16/2026", "01/01/2027", true, "the new end is the stored start"},
        {"01/20/2027", "01/16/2027", "01/31/2027", true, "the same payroll date"},
        {"01/31/2027", "12/20/2026", "01/20/2027", true, "the stored period lies inside the new one"},
        {"01/31/2027", "01/05/2027", "01/10/2027", true, "the new period lies inside the stored one"},
        {"01/31/2027", "01/16/2027", "01/31/2027", false, "the next days"},
        {"12/31/2026", "12/16/2026", "12/31/2026", false, "the days before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(data.Collides({D(c.paid), D(c.start), D(c.end)}, std::nullopt), c.collides);
    }
    // Saved again, a period is compared with the others only.
    const StoredPeriodKey self{"01/20/2027", "01/01/2027", "01/15/2027"};
    EXPECT_FALSE(data.Collides({D("01/20/2027"), D("01/01/2027"), D("01/16/2027")}, self));
    Sql("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded) "
        "VALUES ('2027-01-31 00:00:00', '2027-01-16 00:00:00', '2027-01-31 00:00:00', 'N')");
    EXPECT_TRUE(data.Collides({D("01/20/2027"), D("01/01/2027"), D("01/16/2027")}, self));
}

class PeriodScreen : public test::PeriodsTest {
protected:
    void SetUp() override
    {
        PeriodsTest::SetUp();
        // the period before, already uploaded
        Sql("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
            "VALUES ('2027-01-05 00:00:00', '2026-12-16 00:00:00', '2026-12-31 00:00:00', 'Y', '0')");
    }
    void Upload() { Sql("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"); }
    static void SetNew(frmPayrollPeriod* f, const char* paid, const char* start, const char* end)
    {
        f->dtpNewPayrollDate->setValue(D(paid));
        f->dtpNewStartDate->setValue(D(start));
        f->dtpNewEndDate->setValue(D(end));
    }
    void ExpectSaved(frmPayrollPeriod* f)
    {
        msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, ApplicationTitle());
        Click(f, "cmdSave");
    }
    static void ClickRow(frmPayrollPeriod* f, int row)
    {
        f->mshlist->setRow(row);
        f->mshlist_Click();
    }
};

// The stored periods come back named, newest payroll date first, with their upload flag.
TEST_F(PeriodScreen, TheListComesBackAsNamedPeriods)
{
    Sql(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) VALUES "
                       "('2026-12-15 00:00:00', '2026-12-01 00:00:00', '2026-12-15 00:00:00', NULL, '0')"));
    const std::vector<StoredPeriod> list = PayrollPeriodData(Ctx().SQLConnection()).List();
    const struct {
        const char *payrollDate, *start, *end, *uploaded;
    } expected[] = {
        {"01/20/2027", "01/01/2027", "01/15/2027", "N"},
        {"01/05/2027", "12/16/2026", "12/31/2026", "Y"},   // the fixture's period before
        {"12/15/2026", "12/01/2026", "12/15/2026", "N"},   // no flag stored: not uploaded
    };
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(expected[i].payrollDate);
        EXPECT_EQ(list[i].key.payrollDate, expected[i].payrollDate);
        EXPECT_EQ(list[i].key.start, expected[i].start);
        EXPECT_EQ(list[i].key.end, expected[i].end);
        EXPECT_EQ(list[i].uploaded, expected[i].uploaded);
    }
}

TEST_F(PeriodScreen, OpeningShowsTheCurrentPeriodTheProposalAndTheList)
{
    auto* f = Open<frmPayrollPeriod>();
    EXPECT_EQ(f->dtpPrevPayrollDate->DisplayText(), "01/20/2027");
    EXPECT_EQ(f->dtpPrevStartDate->DisplayText(), "01/01/2027");
    EXPECT_EQ(f->dtpPrevEndDate->DisplayText(), "01/15/2027");
    EXPECT_EQ(f->NewPeriod(), (PayrollPeriod{D("01/31/2027"), D("01/16/2027"), D("01/31/2027")}));
    ASSERT_EQ(f->mshlist->Rows(), 3);
    EXPECT_EQ(f->mshlist->TextMatrix(0, 1), "Payroll Date");
    EXPECT_EQ(f->mshlist->TextMatrix(1, 1), "01/20/2027");
    EXPECT_EQ(f->mshlist->TextMatrix(1, 4), "N");
    EXPECT_EQ(f->mshlist->TextMatrix(2, 4), "Y");
    EXPECT_EQ(f->mshlist->ColWidth(0), 300);
    EXPECT_EQ(f->mshlist->ColWidth(4), 1500);
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->IsChanged());
}

TEST_F(PeriodScreen, SavingMakesTheNewPeriodCurrentForEveryone)
{
    Upload();
    auto* f = Open<frmPayrollPeriod>();
    TakeSent();
    ExpectSaved(f);

    // (before them the list and the collision are read, again inside the save's transaction;
    // after them the current period and the list as stored)
    const QStringList sent = Sent();
    const qsizetype t = sent.indexOf("Truncate Table tmpPayrollPeriod ");
    ASSERT_GE(t, 0);
    ASSERT_GE(sent.size(), t + 1 + 16 + 2 + 1);   // truncate, 16 days, save twice, cut-offs
    EXPECT_EQ(sent[t + 1], "Insert into tmpPayrollPeriod (TransDate) Values ('01/16/2027') ");
    EXPECT_EQ(sent[t + 16], "Insert into tmpPayrollPeriod (TransDate) Values ('01/31/2027') ");
    EXPECT_EQ(sent[t + 17], "proc_TIMEKEEPING_Save_Settings '01/31/2027', '01/16/2027', '01/31/2027','N'  ");
    EXPECT_EQ(sent[t + 18], sent[t + 17]);
    EXPECT_EQ(sent[t + 19], "proc_TIMEKEEPING_Save_AllDepartmentCutoff '01/16/2027', '01/31/2027'");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tmpPayrollPeriod"), 16);

    EXPECT_EQ(Rows("SELECT PayrollDate, PeriodStart, PeriodEnd, IsUploaded FROM tbcPayrollPeriod WHERE IsCurrent = '1'"),
              (std::vector<QStringList>{{"2027-01-31 00:00:00", "2027-01-16 00:00:00", "2027-01-31 00:00:00", "N"}}));
    EXPECT_EQ(Rows("SELECT DISTINCT StartDate, EndDate FROM tbcDepartmentCutOff"),
              (std::vector<QStringList>{{"2027-01-16 00:00:00", "2027-01-31 00:00:00"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcDepartmentCutOff"), Count("SELECT COUNT(*) FROM tbcDepartment"));
    EXPECT_EQ(f->mshlist->TextMatrix(1, 1), "01/31/2027");
    EXPECT_EQ(f->mshlist->TextMatrix(1, 4), "N");

    // Process DTR works on the new period
    auto* process = Open<frmProcessDTR>();
    (void)process;
    EXPECT_EQ(Ctx().gPayrollSetup().PayrollDate(), "01/31/2027");
    EXPECT_EQ(Ctx().gPayrollSetup().StartDate(), "01/16/2027");
}

TEST_F(PeriodScreen, APeriodThatMayNotBeSavedIsRefusedAndNothingIsWritten)
{
    const struct { const char *paid, *start, *end; bool uploaded; const char* clientType; const char *message, *title; } cases[] = {
        {"01/31/2027", "01/20/2027", "01/20/2027", true, "1", "End date should be greater than start date.\nData has NOT been saved.", " Message "},
        {"01/31/2027", "01/15/2027", "01/31/2027", true, "1", "New setting conflicts on previous settings.\nData has NOT been saved.", " Message "},
        {"01/20/2027", "01/16/2027", "01/31/2027", true, "1", "New setting conflicts on previous settings.\nData has NOT been saved.", " Message "},
        {"01/31/2027", "01/16/2027", "01/31/2027", false, "1",
         "Current settings should be uploaded first before entering a new one.\nData has NOT been saved.", " Message"},
        // overlapping periods allowed, the upload test still applies
        {"01/31/2027", "01/15/2027", "01/31/2027", false, "7",
         "Current settings should be uploaded first before entering a new one.\nData has NOT been saved.", " Message"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = '%1' WHERE IsCurrent = '1'").arg(c.uploaded ? "Y" : "N"));
        Setting("ClientType", c.clientType);
        Ctx().gPayrollSetup().PayrollSetup();
        auto* f = Open<frmPayrollPeriod>();
        SetNew(f, c.paid, c.start, c.end);
        TakeSent();
        msgs.Expect(c.message, vbOK, vbInformation, c.title);
        Click(f, "cmdSave");
        EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save").isEmpty());
        EXPECT_TRUE(SentStarting("Truncate").isEmpty());
        f->MarkSaved();
        Screens().UnloadAll();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcPayrollPeriod"), 2);
}

TEST_F(PeriodScreen, OverlappingPeriodsAreSavedWhereTheSiteAllowsThem)
{
    Upload();
    Setting("ClientType", "7");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmPayrollPeriod>();
    SetNew(f, "01/31/2027", "01/10/2027", "01/31/2027");
    ExpectSaved(f);
    EXPECT_EQ(Scalar("SELECT PeriodStart FROM tbcPayrollPeriod WHERE IsCurrent = '1'"), "2027-01-10 00:00:00");
}

TEST_F(PeriodScreen, APeriodNotYetUploadedIsReopenedAndSavedWithOtherDates)
{
    auto* f = Open<frmPayrollPeriod>();
    ClickRow(f, 1);   // 01/20/2027, not yet uploaded
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->dtpNewEndDate->isEnabled());
    EXPECT_EQ(f->NewPeriod(), (PayrollPeriod{D("01/20/2027"), D("01/01/2027"), D("01/15/2027")}));

    Click(f, "cmdEdit");
    EXPECT_TRUE(f->EditMode());
    EXPECT_TRUE(f->dtpNewEndDate->isEnabled());
    f->dtpNewEndDate->setValue(D("01/14/2027"));
    TakeSent();
    ExpectSaved(f);
    EXPECT_EQ(SentStarting("Delete tbcPayrollPeriod"),
              QStringList{"Delete tbcPayrollPeriod Where PayrollDate = '01/20/2027' and PeriodStart = '01/01/2027' and "
                          "PeriodEnd = '01/15/2027' "});
    EXPECT_EQ(Rows("SELECT PeriodEnd, IsCurrent FROM tbcPayrollPeriod WHERE PayrollDate = '2027-01-20 00:00:00'"),
              (std::vector<QStringList>{{"2027-01-14 00:00:00", "1"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcPayrollPeriod"), 2);

    // the reopened period is saved: shown as the current one, the next one proposed; the next
    // save is a new period again, refused while it is not uploaded
    EXPECT_FALSE(f->EditMode());
    EXPECT_EQ(f->dtpPrevEndDate->DisplayText(), "01/14/2027");
    EXPECT_EQ(f->NewPeriod(), (PayrollPeriod{D("01/31/2027"), D("01/15/2027"), D("01/31/2027")}));
    SetNew(f, "01/31/2027", "01/15/2027", "01/30/2027");
    msgs.Expect("Current settings should be uploaded first before entering a new one.\nData has NOT been saved.");
    Click(f, "cmdSave");

    // a click on an uploaded period goes back to the proposal, once the typed dates are let go
    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
    ClickRow(f, 2);
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_EQ(f->NewPeriod(), (PayrollPeriod{D("01/31/2027"), D("01/15/2027"), D("01/31/2027")}));
}

TEST_F(PeriodScreen, FixedSchedulesAreCopiedOnlyWhenTheUserAsks)
{
    Upload();
    Setting("AutoCopyFixedSchedule", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmPayrollPeriod>();
    msgs.Expect("Do you want to update employees with fixed schedule? ", vbNo, vbYesNo, ApplicationTitle());
    ExpectSaved(f);
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_AutoCopy_FixedSchedule").isEmpty());
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Save_Settings").size(), 2);

    Upload();
    Screens().UnloadAll();   // the upload test reads the list as it was loaded
    f = Open<frmPayrollPeriod>();
    EXPECT_EQ(f->NewPeriod(), (PayrollPeriod{D("02/15/2027"), D("02/01/2027"), D("02/15/2027")}));
    TakeSent();
    // 000001 works the first shift of the table every Monday (day 2). His Monday 02/08/2027 is
    // already posted, by the head of department, and posted days are closed to this user.
    Sql("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) "
        "SELECT '000001', 2, Code, '1' FROM tbcShifts ORDER BY Code LIMIT 1");
    Sql("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Posted, EncodedBy, EncodedDate) VALUES "
        "('000001', '2027-02-08 00:00:00', 'VL', '2027-02-08 08:00:00', '2027-02-08 17:00:00', '1', '1', 'HEAD', "
        "'2027-01-30 10:00:00')");
    Setting("LockPostedSchedule", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    const QString posted = QStringLiteral("SELECT Code, Posted, EncodedBy, EncodedDate FROM tbtMultiSched "
                                          "WHERE Empnum = '000001' AND sDate = '2027-02-08 00:00:00'");
    const auto postedBefore = Rows(posted);
    msgs.Expect("Do you want to update employees with fixed schedule? ", vbYes)
        .Expect("Data has been successfully saved.\r\n2 day(s) were written from the fixed schedules; 0 day(s) filed by users "
                "were kept as they are.\r\n1 posted day(s) were kept as they are.",
                vbOK, vbInformation, ApplicationTitle());
    Click(f, "cmdSave");
    // The copy lands in the new period: its Mondays 02/01 and 02/15/2027 written by the user, the
    // posted 02/08 kept as it was, nothing else.
    EXPECT_EQ(Rows("SELECT DISTINCT substr(sDate, 1, 10), EncodedBy FROM tbtMultiSched WHERE Empnum = '000001' "
                   "AND sDate >= '2027-02-01' AND Posted = '0' ORDER BY 1"),
              (std::vector<QStringList>{{"2027-02-01", "000010"}, {"2027-02-15", "000010"}}));
    EXPECT_EQ(Rows(posted), postedBefore);
    const QStringList sent = Sent();
    const auto copy = std::find_if(sent.begin(), sent.end(), [](const QString& c) {
        return c.startsWith(" proc_TIMEKEEPING_AutoCopy_FixedSchedule ");
    });
    ASSERT_NE(copy, sent.end());
    ASSERT_NE(copy, sent.begin());
    EXPECT_TRUE(copy[-1].startsWith("proc_TIMEKEEPING_Save_Settings '02/15/2027'"));
    EXPECT_TRUE(copy[1].startsWith("proc_TIMEKEEPING_Save_Settings '02/15/2027'"));
}

// The automatic copy into a new period that overlaps an uploaded one (a site that allows it)
// keeps the uploaded days as they are and says how many, as every other copy does.
TEST_F(PeriodScreen, TheAutomaticCopySaysHowManyDaysOfAnUploadedPeriodItKept)
{
    Upload();
    Setting("ClientType", "7");
    Setting("AutoCopyFixedSchedule", "1");
    Setting("LockTimekeepingAfterUploadToPayroll", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    // 000001 works the first shift of the table every Monday: 01/11/2027 lies in the uploaded period
    Sql("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) "
        "SELECT '000001', 2, Code, '1' FROM tbcShifts ORDER BY Code LIMIT 1");
    const QString uploadedMonday = QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' "
                                                  "AND sDate = '2027-01-11 00:00:00'");
    const int before = Count(uploadedMonday);
    auto* f = Open<frmPayrollPeriod>();
    SetNew(f, "01/31/2027", "01/10/2027", "01/31/2027");
    msgs.Expect("Do you want to update employees with fixed schedule? ", vbYes)
        .Expect("Data has been successfully saved.\r\n2 day(s) were written from the fixed schedules; 0 day(s) filed by users "
                "were kept as they are.\r\n1 day(s) of a period already uploaded to payroll were kept as they are.",
                vbOK, vbInformation, ApplicationTitle());
    Click(f, "cmdSave");
    EXPECT_EQ(Count(uploadedMonday), before);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT sDate) FROM tbtMultiSched WHERE Empnum = '000001' AND sDate IN "
                    "('2027-01-18 00:00:00', '2027-01-25 00:00:00')"),
              2);
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// The automatic copy writes the fixed weeks only over days nobody filed: a day with a row a user
// filed (leave, half a day of leave, a shift of the schedule screen) is kept as it is and
// counted; a day that holds only what an earlier copy of the week wrote takes the week as it is
// now. The same holds when the period is saved again after Edit, when the question is asked too.
TEST_F(PeriodScreen, TheAutomaticCopyKeepsEveryDayUsersFiled)
{
    Upload();
    Setting("AutoCopyFixedSchedule", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    // 000001 and 000002 work D8 Monday to Friday.
    for (const char* empnum : {"000001", "000002"})
        for (int day = 2; day <= 6; ++day)
            Sql(QStringLiteral("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('%1', %2, 'D8', '1')")
                    .arg(QLatin1String(empnum))
                    .arg(day));
    // Filed ahead for the new period 01/16 - 01/31/2027: 000001's vacation leave on Monday 01/18,
    // his sick-leave morning on 01/19, 000002's shift moved on 01/20; and on 01/21 what an
    // earlier copy of 000002's week wrote when it still began at 09:00.
    Sql(R"(INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, Posted, EncodedBy, EncodedDate,
                                      FixedCopy) VALUES
        ('000001', '2027-01-18 00:00:00', 'VL', '2027-01-18 08:00:00', '2027-01-18 17:00:00', '4', 'Vacation', '0', 'HEAD',
         '2027-01-12 09:00:00', NULL),
        ('000001', '2027-01-19 00:00:00', 'SL', '2027-01-19 08:00:00', '2027-01-19 12:00:00', '4', '', '0', 'HEAD',
         '2027-01-12 09:05:00', NULL),
        ('000001', '2027-01-19 00:00:00', 'D8', '2027-01-19 13:00:00', '2027-01-19 17:00:00', '1', '', '0', 'HEAD',
         '2027-01-12 09:05:00', NULL),
        ('000002', '2027-01-20 00:00:00', 'D8', '2027-01-20 10:00:00', '2027-01-20 19:00:00', '1', 'Moved', '0', 'HEAD',
         '2027-01-12 09:10:00', NULL),
        ('000002', '2027-01-21 00:00:00', 'D8', '2027-01-21 09:00:00', '2027-01-21 18:00:00', '1', 'Fixed schedule', '0',
         'ADMIN', '2027-01-10 09:00:00', '1'))");
    const QString filed = QStringLiteral(
        "SELECT SchedId, Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, Posted, EncodedBy, EncodedDate FROM tbtMultiSched "
        "WHERE FixedCopy IS NULL ORDER BY SchedId");
    const auto filedBefore = Rows(filed);
    ASSERT_EQ(filedBefore.size(), 6u);   // the two of 01/05 and the four above
    const QString copied = QStringLiteral(
        "SELECT Empnum, substr(sDate, 1, 10), TimeIn, TimeOut, EncodedBy FROM tbtMultiSched WHERE FixedCopy = '1' "
        "ORDER BY Empnum, TimeIn");
    // ten weekdays each: 17 written (01/21 of 000002 again), 3 kept
    const QString said = QStringLiteral(
        "Data has been successfully saved.\r\n17 day(s) were written from the fixed schedules; 3 day(s) filed by users were "
        "kept as they are.");

    auto* f = Open<frmPayrollPeriod>();
    ASSERT_EQ(f->NewPeriod(), (PayrollPeriod{D("01/31/2027"), D("01/16/2027"), D("01/31/2027")}));
    msgs.Expect("Do you want to update employees with fixed schedule? ", vbYes).Expect(said, vbOK, vbInformation, ApplicationTitle());
    Click(f, "cmdSave");
    EXPECT_EQ(Rows(filed), filedBefore);
    const auto afterCopy = Rows(copied);
    EXPECT_EQ(afterCopy.size(), 34u);   // 17 days of two rows
    EXPECT_EQ(Rows("SELECT TimeIn, TimeOut, EncodedBy FROM tbtMultiSched WHERE Empnum = '000002' AND sDate = '2027-01-21 00:00:00' "
                   "ORDER BY TimeIn"),
              (std::vector<QStringList>{{"2027-01-21 08:00:00", "2027-01-21 12:00:00", "000010"},
                                        {"2027-01-21 13:00:00", "2027-01-21 17:00:00", "000010"}}));
    for (const char* day : {"2027-01-18", "2027-01-19"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001' AND substr(sDate, 1, 10) = '%1' "
                                       "AND FixedCopy = '1'").arg(QLatin1String(day))),
                  0) << day;

    // The current period saved again after Edit (a day shorter): the same days kept, the copies
    // written again.
    ClickRow(f, 1);
    Click(f, "cmdEdit");
    f->dtpNewEndDate->setValue(D("01/30/2027"));
    msgs.Expect("Do you want to update employees with fixed schedule? ", vbYes).Expect(said, vbOK, vbInformation, ApplicationTitle());
    Click(f, "cmdSave");
    EXPECT_EQ(Rows(filed), filedBefore);
    EXPECT_EQ(Rows(copied).size(), afterCopy.size());
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// The stored period is compared whole with the one the list loaded inside the save's
// transaction, after the copy's question: the period uploaded by another user while the
// question is open refuses the save, and the uploaded period stays as it was.
TEST_F(PeriodScreen, AReopenedPeriodChangedByAnotherUserWhileTheQuestionIsOpenIsNotSaved)
{
    Setting("AutoCopyFixedSchedule", "1");
    Ctx().gPayrollSetup().PayrollSetup();
    auto* f = Open<frmPayrollPeriod>();
    ClickRow(f, 1);   // 01/20/2027, not yet uploaded
    Click(f, "cmdEdit");
    f->dtpNewEndDate->setValue(D("01/14/2027"));
    const QString theirs =
        QStringLiteral("SELECT PeriodStart, PeriodEnd, IsUploaded FROM tbcPayrollPeriod WHERE PayrollDate = '2027-01-20 00:00:00'");
    std::vector<QStringList> after;
    {
        test::WhileAsked during(msgs, "Do you want to update employees with fixed schedule?", [&] {
            Sql("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y' WHERE PayrollDate = '2027-01-20 00:00:00'");
            after = Rows(theirs);
        });
        msgs.Expect("Do you want to update employees with fixed schedule? ", vbNo);
        msgs.Expect("Another user has saved a payroll period since the list was shown.\nData has NOT been saved. The periods are "
                    "shown as they are stored now.",
                    vbOK, vbInformation, " Message ");
        Click(f, "cmdSave");
    }
    EXPECT_EQ(Rows(theirs), after);
    EXPECT_EQ(Rows(theirs), (std::vector<QStringList>{{"2027-01-01 00:00:00", "2027-01-15 00:00:00", "Y"}}));
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

TEST_F(PeriodScreen, ASaveThatFailsHalfwayLeavesTheStoredPeriodsAsTheyWere)
{
    Upload();
    Sql("DROP TABLE tbcDepartmentCutOff");   // the last command of the save fails
    auto* f = Open<frmPayrollPeriod>();
    EXPECT_ANY_THROW(f->cmdSave_Click());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcPayrollPeriod"), 2);
    EXPECT_EQ(Scalar("SELECT PayrollDate FROM tbcPayrollPeriod WHERE IsCurrent = '1'"), "2027-01-20 00:00:00");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tmpPayrollPeriod"), 0);
}

// An arrow key shows the period it lights, as a click does; a No to dropping typed dates keeps
// them and the light.
TEST_F(PeriodScreen, AnArrowKeyShowsThePeriodItLights)
{
    auto* f = Open<frmPayrollPeriod>();
    ClickRow(f, 1);   // 01/20/2027, not yet uploaded
    QTest::keyClick(f->mshlist, Qt::Key_Down);   // the uploaded period: the proposal again
    EXPECT_EQ(f->mshlist->Row(), 2);
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_EQ(f->NewPeriod(), (PayrollPeriod{D("01/31/2027"), D("01/16/2027"), D("01/31/2027")}));
    QTest::keyClick(f->mshlist, Qt::Key_Up);
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_EQ(f->NewPeriod(), (PayrollPeriod{D("01/20/2027"), D("01/01/2027"), D("01/15/2027")}));

    Click(f, "cmdEdit");
    f->dtpNewEndDate->setValue(D("01/14/2027"));
    f->MarkChanged();
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    QTest::keyClick(f->mshlist, Qt::Key_Down);
    EXPECT_EQ(f->mshlist->Row(), 1);
    EXPECT_TRUE(f->EditMode());
    EXPECT_EQ(f->NewPeriod(), (PayrollPeriod{D("01/20/2027"), D("01/01/2027"), D("01/14/2027")}));
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    ClickRow(f, 2);   // a click answered No: the light goes back to the period reopened
    EXPECT_EQ(f->mshlist->Row(), 1);
    f->MarkSaved();
}

} // namespace
