// The user's reach on the roads that write for an employee, a department or a section, as the
// demo's nursing timekeeper meets them (level 02: the nursing service whole, of the laboratory its
// section LAB1 only): what he does not reach is neither listed nor written. Each road of the
// table below is refused with its message and leaves every stored table as it was; the tests
// before it hold the lists and the posting log that go with those roads.
#include "core/UserContext.h"
#include "core/clsUserSettings.h"
#include "mainwindow/frmMDIMain.h"
#include "overtime/Registration.h"
#include "overtime/frmLateOvertimeEntry.h"
#include "periods/Registration.h"
#include "periods/frmDepartmentCutOff.h"
#include "platform/ui/FlexGrid.h"
#include "punchlogs/Registration.h"
#include "punchlogs/frmPassSlip.h"
#include "reports/Registration.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/frmReportViewer.h"
#include "reports/frmReportOption.h"
#include "reports/frmReportOptionForm.h"
#include "scheduleentry/Registration.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "tests/mainwindow/RealStartUpFixture.h"
#include "tests/support/TableDump.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

const QString kReachPassword = QStringLiteral("demo-reach-password");
const QString kRefusedEmployee = QStringLiteral("You are not allowed to view this employee");
const QString kRefusedSection = QStringLiteral("You are not allowed to view this section");
const QString kEverySection = QStringLiteral("You are not allowed to view every section of this department. Please choose a section.");
const QString kUnpostLocked = QStringLiteral("Posted schedules are locked. You are not allowed to unpost them.");
const QSet<QString> kUserLog{QStringLiteral("tbtUserLogs")};

class ReachWriteRoads : public test::RealStartUp {
protected:
    void SetUp() override { MakeDemo(60, kReachPassword); }
    void TearDown() override
    {
        for (frmReportViewer* v : Reports().Viewers()) v->close();
        frmReportOption::Instance().Reset();
        test::RealStartUp::TearDown();
    }

    // The nursing timekeeper logs in with the report group of his own record.
    frmMDIMain* LogInAsNursingTimekeeper()
    {
        user = Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = 'NUR'"));
        group = Scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = ?1"), {user});
        if (user.isEmpty()) return nullptr;
        login.Enter(user, kReachPassword);
        lists.Pick(group);
        if (!StartUp(options)) return nullptr;
        RegisterOvertime();
        RegisterPeriods();
        RegisterPunchLogs();
        RegisterScheduleEntry();
        RegisterReports();
        return MainForm();
    }
    template <class Screen> Screen* Run(const char* key)
    {
        MainForm()->RunCommand(QString::fromLatin1(key));
        return Screens().Find<Screen>();
    }
    QStringList Column(const QString& sqlite, const QVariantList& values = {})
    {
        QStringList out;
        for (const QVariantList& r : srv->engine().query(sqlite, values).rows) out << r[0].toString();
        out.sort();
        return out;
    }
    // The employees among `empnums` (a query of numbers) that the user reaches.
    QStringList Reached(const QString& empnums)
    {
        return Column(QStringLiteral("SELECT m.Empnum FROM tbcMaster m WHERE m.Empnum IN (") + empnums +
                          QStringLiteral(") AND EXISTS (SELECT 1 FROM tbUserSettings u WHERE u.UserID = ?1 "
                                         "AND u.DepartmentCode = m.DepartmentCode "
                                         "AND (ifnull(u.SectionCode, '') = '' OR u.SectionCode = m.SectionCode))"),
                      {user});
    }
    QStringList Offered()
    {
        QStringList codes = lists.Codes(int(lists.Shown.size()) - 1);
        codes.sort();
        return codes;
    }
    // The first active employee of the timekeeper's report group (his own record's) that the
    // condition on tbcMaster m picks.
    QString EmployeeOfHisGroup(const QString& condition)
    {
        return Scalar(QStringLiteral("SELECT m.Empnum FROM tbcMaster m WHERE m.EmployeeStatusCode = '1' AND m.ReportGroupCode = "
                                     "(SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = (SELECT UserID FROM tbUserSettings "
                                     "WHERE UserLevel = '02' AND DepartmentCode = 'NUR')) AND ") +
                      condition + QStringLiteral(" ORDER BY m.Empnum LIMIT 1"));
    }
    // A late overtime filing of the current payroll date for the employee, as the demo's first.
    void FileLateOvertime(const QString& empnum)
    {
        srv->engine().execute(QStringLiteral(
            "INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type, Remarks, EncodedBy, "
            "EncodedDate) SELECT ?1, PayrollDate, OTDate, Code, TimeIn, TimeOut, Type, 'Inventory count', 'ADMIN', EncodedDate "
            "FROM tbtOvertime_LateFiled ORDER BY Empnum LIMIT 1"),
            {empnum});
    }
    // Late overtime filed for a nurse and for an employee of the laboratory's section LAB2, both
    // of the timekeeper's report group (the demo files late overtime for other departments only):
    // the nurse's number.
    QString FileLateOvertimeInHisGroup()
    {
        const QString nurse = EmployeeOfHisGroup(QStringLiteral("m.DepartmentCode = 'NUR'"));
        const QString lab2 = EmployeeOfHisGroup(QStringLiteral("m.SectionCode = 'LAB2'"));
        if (nurse.isEmpty() || lab2.isEmpty()) return QString();
        FileLateOvertime(nurse);
        FileLateOvertime(lab2);
        return nurse;
    }
    // Moves an employee to the laboratory's section LAB2, out of the timekeeper's reach (as the
    // personnel office would, while his screen is open).
    void MoveOutOfReach(const QString& empnum)
    {
        AsAnotherUser([&] {
            srv->engine().execute(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = 'LAB', SectionCode = 'LAB2' WHERE Empnum = ?1"),
                                  {empnum});
        });
    }
    // A change another user makes (the database holds the timekeeper's session to his reach).
    void AsAnotherUser(const std::function<void()>& change)
    {
        srv->holdReachOf(QString());
        change();
        srv->holdReachOf(Ctx().gUserId);
    }
    frmDepartmentCutOff* CutOffOn(const QString& department)
    {
        auto* f = Run<frmDepartmentCutOff>("keyDepartmentCutoff");
        if (!f) return nullptr;
        lists.Pick(department);
        f->cmdShowList_Click(2);
        return f;
    }

    QString user, group;
};

TEST_F(ReachWriteRoads, LateFiledOvertimeListsOnlyTheEmployeesTheUserReaches)
{
    const QString nurse = FileLateOvertimeInHisGroup();
    ASSERT_FALSE(nurse.isEmpty());
    ASSERT_TRUE(LogInAsNursingTimekeeper());
    const QString ofGroup = QStringLiteral("SELECT o.Empnum FROM tbtOvertime_LateFiled o JOIN tbcMaster g ON g.Empnum = o.Empnum "
                                           "WHERE g.ReportGroupCode = '%1'").arg(group);
    // the group's filings hold an employee he does not reach: the list has someone to leave out
    ASSERT_GT(Column(ofGroup).size(), Reached(ofGroup).size());
    auto* f = Run<frmLateOvertimeEntry>("keyLateFiledOvertimeEntry");
    ASSERT_TRUE(f);
    EXPECT_EQ(Shown(f->mshlist), Reached(ofGroup));
    EXPECT_EQ(Shown(f->mshlist), QStringList{nurse});
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST_F(ReachWriteRoads, TheCutOffScreenOpensADepartmentHeldBySectionsOnTheSectionHeld)
{
    ASSERT_TRUE(LogInAsNursingTimekeeper());
    frmDepartmentCutOff* f = CutOffOn(QStringLiteral("LAB"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtFileValue[2]->text(), "LAB");
    EXPECT_EQ(f->txtFileValue[0]->text(), "LAB1");
    EXPECT_FALSE(f->lblDescription[0]->text().isEmpty());
    // The section pick offers the laboratory's sections he reaches, and nothing of the nursing service.
    lists.Close();
    f->cmdShowList_Click(0);
    EXPECT_EQ(Offered(), QStringList{QStringLiteral("LAB1")});
    // Of the nursing service, held whole, every section: the box stays empty, the pick offers them all.
    lists.Pick(QStringLiteral("NUR"));
    f->cmdShowList_Click(2);
    EXPECT_EQ(f->txtFileValue[0]->text(), "");
    lists.Close();
    f->cmdShowList_Click(0);
    EXPECT_EQ(Offered(), Column(QStringLiteral("SELECT Code FROM tbcSectionCode WHERE DepartmentCode = 'NUR'")));
    EXPECT_EQ(msgs.Pending(), 0);
}

// A department typed into its box, rather than picked, opens as a picked one when the box is left:
// the section box opens, on the section he holds of a department he holds by sections only; a
// department he does not reach keeps it shut.
TEST_F(ReachWriteRoads, TheCutOffScreenOpensATypedDepartmentAsAPickedOne)
{
    ASSERT_TRUE(LogInAsNursingTimekeeper());
    auto* f = Run<frmDepartmentCutOff>("keyDepartmentCutoff");
    ASSERT_TRUE(f);
    const auto typeAndLeave = [&](const QString& department) {
        f->txtFileValue[2]->setText(department);
        QFocusEvent left(QEvent::FocusOut);
        QApplication::sendEvent(f->txtFileValue[2], &left);
    };
    struct Case {
        const char* typed;
        bool open;
        const char* section;
    };
    for (const Case& c : {Case{"LAB", true, "LAB1"}, Case{"SEC", false, ""}, Case{"NUR", true, ""}}) {
        SCOPED_TRACE(c.typed);
        typeAndLeave(QString::fromLatin1(c.typed));
        EXPECT_EQ(f->txtFileValue[0]->isEnabled(), c.open);
        EXPECT_EQ(f->cmdShowList[0]->isEnabled(), c.open);
        EXPECT_EQ(f->txtFileValue[0]->text(), c.section);
    }
    // the post it asks for can be made: of the nursing service, typed
    const QString nursing = f->lblDescription[2]->text();
    msgs.Expect(QStringLiteral("Are you sure you want to POST the schedules of the department ") + nursing +
                    QStringLiteral("\n from ") + f->Dates().start.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" to ") +
                    f->Dates().end.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("?"),
                vbNo);
    f->cmdButton_Click(5);
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST_F(ReachWriteRoads, UnpostingUnderTheLockAsksForTheScheduleLockRightAndEveryPostingIsLogged)
{
    ASSERT_EQ(Scalar(QStringLiteral("SELECT Value FROM tbcPayrollSetup WHERE Property = 'LockPostedSchedule'")), "1");
    ASSERT_TRUE(LogInAsNursingTimekeeper());
    frmDepartmentCutOff* f = CutOffOn(QStringLiteral("NUR"));
    ASSERT_TRUE(f);
    const QString nursing = f->lblDescription[2]->text();
    const QString range = QStringLiteral("\n from ") + f->Dates().start.toString(QStringLiteral("MM/dd/yyyy")) +
                          QStringLiteral(" to ") + f->Dates().end.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("?");
    const QString posted = QStringLiteral(
        "SELECT COUNT(*) FROM tbtMultiSched s JOIN tbcMaster m ON m.Empnum = s.Empnum WHERE m.DepartmentCode = 'NUR' "
        "AND s.Posted = '1'");
    const QString logs = QStringLiteral("SELECT UserID || '|' || DepartmentCode || '|' || SectionCode || '|' || Posted "
                                        "FROM tbtPostSchedLogs ORDER BY LogId");

    // Without the right to lock and unlock the schedule entry, Unpost is refused and changes nothing.
    auto before = test::DumpTables(srv->engine());
    msgs.Expect(kUnpostLocked, vbOK, vbCritical, QStringLiteral("Warning!"));
    f->cmdButton_Click(6);
    test::ExpectSameTables(before, test::DumpTables(srv->engine()), kUserLog);

    // Post is his to do, and is logged.
    msgs.Expect(QStringLiteral("Are you sure you want to POST the schedules of the department ") + nursing + range, vbYes);
    msgs.Expect(QStringLiteral("Schedules have been successfully POSTED."));
    f->cmdButton_Click(5);
    EXPECT_EQ(Column(logs), QStringList{user + QStringLiteral("|NUR||1")});
    const int postedRows = Scalar(posted).toInt();
    ASSERT_GT(postedRows, 0);

    // With the right, Unpost opens the posted days, and is logged too.
    srv->engine().execute(QStringLiteral("UPDATE tbTimekeepingUserRights SET Status = '1' WHERE UserID = ?1 "
                                         "AND Code = 'keyLockUnlockScheduleEntry'"),
                          {user});
    Ctx().gUserSettings().Refresh_UserSettings();
    msgs.Expect(QStringLiteral("Are you sure you want to UNPOST the schedules of the department ") + nursing + range, vbYes);
    msgs.Expect(QStringLiteral("Schedules have been successfully UNPOSTED."));
    f->cmdButton_Click(6);
    EXPECT_LT(Scalar(posted).toInt(), postedRows);
    QStringList both{user + QStringLiteral("|NUR||0"), user + QStringLiteral("|NUR||1")};
    EXPECT_EQ(Column(logs), both);
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST_F(ReachWriteRoads, TheReportScreenNamesNoEmployeeOutOfReachAndPassSlipsListOnlyReachedOnes)
{
    // Pass slips of the period for a nurse and for an employee of LAB2 of his group, as the demo's first.
    for (const QString& empnum : {EmployeeOfHisGroup(QStringLiteral("m.DepartmentCode = 'NUR'")),
                                  EmployeeOfHisGroup(QStringLiteral("m.SectionCode = 'LAB2'"))})
        srv->engine().execute(QStringLiteral(
            "INSERT INTO tbtPassSlip (Empnum, PassDate, Destination, Purpose, Departure, ExpectedArrival, ActualArrival, PassType, "
            "FiledDate) SELECT ?1, PassDate, Destination, Purpose, Departure, ExpectedArrival, ActualArrival, PassType, FiledDate "
            "FROM tbtPassSlip ORDER BY PassSlipId LIMIT 1"),
            {empnum});
    ASSERT_TRUE(LogInAsNursingTimekeeper());
    // An employee of the laboratory's other section, typed into the report screen's box: no name,
    // and printing is refused.
    const QString lab2 = Scalar(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE SectionCode = 'LAB2' ORDER BY Empnum LIMIT 1"));
    ASSERT_FALSE(lab2.isEmpty());
    MainForm()->RunCommand(QStringLiteral("keyDTR"));
    auto* report = Screens().Find<frmReportOptionForm>();
    ASSERT_TRUE(report);
    lists.Close();
    report->cmdShowList_Click(0);   // the employee option, its list closed without a pick
    report->txtReport[0]->setText(lab2);
    emit report->txtReport[0]->editingFinished();
    EXPECT_EQ(report->lblDescription[0]->text(), "");
    msgs.Expect(kRefusedEmployee, vbOK, vbCritical, QStringLiteral("Warning!"));
    const auto viewers = Reports().Viewers().size();
    report->cmdOK_Click();
    EXPECT_EQ(Reports().Viewers().size(), viewers);
    // One he reaches is named.
    const QString nurse = Scalar(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE DepartmentCode = 'NUR' ORDER BY Empnum LIMIT 1"));
    report->txtReport[0]->setText(nurse);
    emit report->txtReport[0]->editingFinished();
    EXPECT_TRUE(report->lblDescription[0]->text().startsWith(
        Scalar(QStringLiteral("SELECT Lastname FROM tbcMaster WHERE Empnum = ?1"), {nurse}) + QStringLiteral(", ")));

    // The pass slips of the period: of his group, those of the employees he reaches.
    const QString slips = QStringLiteral("SELECT p.Empnum FROM tbtPassSlip p JOIN tbcMaster g ON g.Empnum = p.Empnum "
                                         "WHERE g.ReportGroupCode = '%1'").arg(group);
    ASSERT_GT(Column(slips).size(), Reached(slips).size());
    auto* passSlips = Run<frmPassSlip>("keyPassSlip");
    ASSERT_TRUE(passSlips);
    ASSERT_FALSE(Shown(passSlips->mshlist).isEmpty());
    EXPECT_EQ(Shown(passSlips->mshlist), Reached(slips));
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST_F(ReachWriteRoads, TheDepartmentGridPutsTheLoadedCodesBackAfterARefusedSection)
{
    ASSERT_TRUE(LogInAsNursingTimekeeper());
    auto* grid = Run<frmScheduleENtryTabular_New>("keyScheduleEntry");
    ASSERT_TRUE(grid);
    lists.Pick(QStringLiteral("LAB"));
    grid->cmdShowList_Click(2);
    const QStringList rows = Shown(grid->mshlist);
    ASSERT_FALSE(rows.isEmpty());
    grid->txtFileValue[0]->setText(QStringLiteral("LAB2"));
    msgs.Expect(kRefusedSection, vbOK, vbCritical, QStringLiteral("Warning!"));
    grid->cmdSearch_Click();
    EXPECT_EQ(grid->txtFileValue[2]->text(), "LAB");
    EXPECT_EQ(grid->txtFileValue[0]->text(), "");
    EXPECT_EQ(grid->lblDescription[0]->text(), "");
    EXPECT_EQ(Shown(grid->mshlist), rows);
    EXPECT_EQ(msgs.Pending(), 0);
}

// Every road that writes for an employee, a department or a section, driven at what the user does
// not reach: refused with its message, nothing stored.
TEST_F(ReachWriteRoads, EveryWriteRoadRefusesWhatTheUserDoesNotReachAndStoresNothing)
{
    const QString nurse = FileLateOvertimeInHisGroup();
    ASSERT_FALSE(nurse.isEmpty());
    ASSERT_TRUE(LogInAsNursingTimekeeper());
    const QString warning = QStringLiteral("Warning!");

    // The late filing of a nurse moved to LAB2 since the list was read.
    const auto lateFiling = [&]() -> frmLateOvertimeEntry* {
        Screens().Unload<frmLateOvertimeEntry>();
        AsAnotherUser([&] {
            srv->engine().execute(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = 'NUR', SectionCode = (SELECT MIN(Code) "
                                                 "FROM tbcSectionCode WHERE DepartmentCode = 'NUR') WHERE Empnum = ?1"),
                                  {nurse});
        });
        auto* f = Run<frmLateOvertimeEntry>("keyLateFiledOvertimeEntry");
        for (int r = 1; f && r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, 2) == nurse) {
                f->mshlist->setRow(r);
                f->mshlist_Click();
            }
        MoveOutOfReach(nurse);
        return f;
    };
    // The cut-off screen on the laboratory with its section box emptied, or holding `section`.
    const auto labCutOff = [&](const QString& section) {
        Screens().Unload<frmDepartmentCutOff>();
        frmDepartmentCutOff* f = CutOffOn(QStringLiteral("LAB"));
        f->txtFileValue[0]->setText(section);
        f->lblDescription[0]->clear();
        return f;
    };
    // The department grid on the laboratory with LAB2 typed into its section box.
    const auto labGrid = [&] {
        Screens().Unload<frmScheduleENtryTabular_New>();
        auto* grid = Run<frmScheduleENtryTabular_New>("keyScheduleEntry");
        lists.Pick(QStringLiteral("LAB"));
        grid->cmdShowList_Click(2);
        grid->txtFileValue[0]->setText(QStringLiteral("LAB2"));
        return grid;
    };
    struct Road {
        const char* name;
        std::function<void()> setUp;   // brings the screen to the step
        QString refusal;
        std::function<void()> act;
    };
    frmLateOvertimeEntry* late = nullptr;
    frmDepartmentCutOff* cutOff = nullptr;
    frmScheduleENtryTabular_New* grid = nullptr;
    const std::vector<Road> roads = {
        {"late-filed overtime: delete", [&] { late = lateFiling(); }, kRefusedEmployee, [&] { late->cmdDelete_Click(); }},
        {"late-filed overtime: edit", [&] { late = lateFiling(); }, kRefusedEmployee, [&] { late->cmdEdit_Click(); }},
        {"late-filed overtime: save of an edit", [&] {
             late = lateFiling();
             AsAnotherUser([&] { srv->engine().execute(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = 'NUR' WHERE Empnum = ?1"), {nurse}); });
             late->cmdEdit_Click();
             MoveOutOfReach(nurse);
             late->txtCode->setText(QStringLiteral("D9"));
         },
         kRefusedEmployee, [&] { late->cmdSave_Click(); }},
        {"cut-off: save of every laboratory section", [&] { cutOff = labCutOff(QString()); }, kEverySection,
         [&] { cutOff->cmdButton_Click(0); }},
        {"cut-off: post of every laboratory section", [&] { cutOff = labCutOff(QString()); }, kEverySection,
         [&] { cutOff->cmdButton_Click(5); }},
        {"cut-off: unpost under the lock", [&] { cutOff = labCutOff(QStringLiteral("LAB1")); }, kUnpostLocked,
         [&] { cutOff->cmdButton_Click(6); }},
        {"cut-off: post of a typed section he does not hold", [&] { cutOff = labCutOff(QStringLiteral("LAB2")); }, kRefusedSection,
         [&] { cutOff->cmdButton_Click(5); }},
        {"cut-off: save of a typed section he does not hold", [&] { cutOff = labCutOff(QStringLiteral("LAB2")); }, kRefusedSection,
         [&] { cutOff->cmdButton_Click(0); }},
        {"department grid: save with a typed section he does not hold", [&] { grid = labGrid(); }, kRefusedSection,
         [&] { grid->cmdButton_Click(0); }},
        {"department grid: post with a typed section he does not hold", [&] { grid = labGrid(); }, kRefusedSection,
         [&] { grid->cmdButton_Click(5); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.setUp();
        const auto before = test::DumpTables(srv->engine());
        msgs.Expect(road.refusal, vbOK, vbCritical, warning);
        road.act();
        test::ExpectSameTables(before, test::DumpTables(srv->engine()), kUserLog);
        EXPECT_EQ(msgs.Pending(), 0);
    }
}

} // namespace
