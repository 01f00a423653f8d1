// Every list of employees, departments and sections the program shows, as the demo's two level-02
// users see them: the nursing timekeeper holds the nursing service whole and of the laboratory its
// section LAB1 only, the head of Security his department whole. Each list shows exactly what the
// user's access rows reach of what the list itself holds (its report group, its active employees,
// the employees with a fixed schedule ...): an employee of a department held whole, or of a section
// held; a department of an access row; a section of a department held whole, or held itself.
#include "core/UserContext.h"
#include "latepayroll/Registration.h"
#include "latepayroll/frmLateScheduleEntry.h"
#include "mainwindow/frmMDIMain.h"
#include "overtime/Registration.h"
#include "overtime/frmOvertimeEntry.h"
#include "periods/Registration.h"
#include "periods/frmDepartmentCutOff.h"
#include "platform/ui/FlexGrid.h"
#include "processing/Registration.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmUploadToPayrollIndividual.h"
#include "reports/Registration.h"
#include "reports/frmReportOption.h"
#include "reports/frmReportOptionForm.h"
#include "scheduleentry/Registration.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "shifts/Registration.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "tests/mainwindow/RealStartUpFixture.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

const QString kListsPassword = QStringLiteral("demo-lists-password");

// An employee `m` the user ?1 reaches.
const QString kReachedByRows = QStringLiteral(
    "EXISTS (SELECT 1 FROM tbUserSettings u WHERE u.UserID = ?1 AND u.DepartmentCode = m.DepartmentCode "
    "AND (ifnull(u.SectionCode, '') = '' OR u.SectionCode = m.SectionCode))");

class ListsReach : public test::RealStartUp {
protected:
    void SetUp() override { MakeDemo(60, kListsPassword); }
    void TearDown() override
    {
        frmReportOption::Instance().Reset();
        test::RealStartUp::TearDown();
    }

    // Logs in the demo's level-02 user of `department` with the report group of his own record.
    frmMDIMain* LogInAsHeadOf(const QString& department)
    {
        user = Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = ?1"), {department});
        group = Scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = ?1"), {user});
        if (user.isEmpty()) return nullptr;
        login.Enter(user, kListsPassword);
        lists.Pick(group);
        if (!StartUp(options)) return nullptr;
        RegisterOvertime();
        RegisterScheduleEntry();
        RegisterLatePayroll();
        RegisterProcessing();
        RegisterShifts();
        RegisterPeriods();
        RegisterReports();
        return MainForm();
    }
    QStringList Column(const QString& sqlite)
    {
        QStringList out;
        for (const QVariantList& r : srv->engine().query(sqlite, {user, group}).rows) out << r[0].toString();
        out.sort();
        out.removeDuplicates();
        return out;
    }
    // The employees of `of` (a condition on tbcMaster m, ?2 the report group) that the user reaches.
    QStringList ReachedEmployees(const QString& of)
    {
        return Column(QStringLiteral("SELECT m.Empnum FROM tbcMaster m WHERE ") + of + QStringLiteral(" AND ") + kReachedByRows);
    }
    QStringList ReachedDepartments()
    {
        return Column(QStringLiteral("SELECT d.Code FROM tbcDepartment d WHERE EXISTS (SELECT 1 FROM tbUserSettings u "
                                     "WHERE u.UserID = ?1 AND u.DepartmentCode = d.Code)"));
    }
    QStringList ReachedSections()
    {
        return Column(QStringLiteral("SELECT s.Code FROM tbcSectionCode s WHERE EXISTS (SELECT 1 FROM tbUserSettings u "
                                     "WHERE u.UserID = ?1 AND u.DepartmentCode = s.DepartmentCode "
                                     "AND (ifnull(u.SectionCode, '') = '' OR u.SectionCode = s.Code))"));
    }
    // The employee numbers a grid shows (in whichever column it keeps them).
    QStringList Shown(const FlexGrid* grid)
    {
        const QStringList every = Column(QStringLiteral("SELECT Empnum FROM tbcMaster"));
        QStringList out;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                if (every.contains(grid->TextMatrix(r, c))) out << grid->TextMatrix(r, c);
        out.sort();
        out.removeDuplicates();
        return out;
    }
    // The codes the last pick list offered.
    QStringList Offered()
    {
        QStringList codes = lists.Codes(int(lists.Shown.size()) - 1);
        codes.sort();
        return codes;
    }
    template <class Screen> Screen* Run(const char* key)
    {
        MainForm()->RunCommand(QString::fromLatin1(key));
        return Screens().Find<Screen>();
    }

    // Every list, with what it holds before the user's reach is applied.
    void EveryListShowsWhatTheAccessRowsReach()
    {
        const QString active = QStringLiteral("m.EmployeeStatusCode = '1' AND m.ReportGroupCode = ?2");
        struct EmployeeList {
            const char* list;
            std::function<QStringList()> shown;
            QString holds;
        };
        const std::vector<EmployeeList> employeeLists = {
            {"overtime entry", [&] { return Shown(Run<frmOvertimeEntry>("keyOvertimeEntry")->mshlist); }, active},
            {"dated schedule entry", [&] { return Shown(Run<frmMultipleScheduleEntry>("keyMultipleScheduleEntry")->mshlist); }, active},
            {"late-payroll schedule entry", [&] { return Shown(Run<frmLateScheduleEntry>("keyFileScheduleLatePayroll")->mshlist); },
             active},
            {"process DTR", [&] { return Shown(Run<frmProcessDTR>("keyProcessDTR")->mshEmpList); }, active},
            {"individual upload",
             [&] { return Shown(Run<frmUploadToPayrollIndividual>("keyUploadToPayrollIndividual")->mshlist); }, active},
            {"weekly fixed schedule", [&] { return Shown(Run<frmBuildFixedSchedule>("keyFixedScheduleEntry")->mshlist); },
             QStringLiteral("m.ReportGroupCode = ?2 AND m.Empnum IN (SELECT Empnum FROM tbtFixedSchedule)")},
            {"school-year timetable",
             [&] { return Shown(Run<frmFixedScheduleMultiple>("keyFixedScheduleEntryMultiple")->mshEmpList); },
             QStringLiteral("m.ReportGroupCode = ?2 AND m.Empnum IN (SELECT Empnum FROM tbtFixedSchedule_Multiple)")},
            {"report employee pick", [&] {
                 auto* f = Run<frmReportOptionForm>("keyDTR");
                 lists.Close();
                 f->cmdShowList_Click(0);
                 return Offered();
             },
             QStringLiteral("1 = 1")},
        };
        for (const EmployeeList& l : employeeLists) {
            SCOPED_TRACE(l.list);
            EXPECT_EQ(l.shown(), ReachedEmployees(l.holds));
        }

        // The department grid: every department he may open, as opened, picked and searched again.
        auto* grid = Run<frmScheduleENtryTabular_New>("keyScheduleEntry");
        ASSERT_TRUE(grid);
        for (const QString& department : ReachedDepartments()) {
            SCOPED_TRACE(department.toStdString());
            lists.Pick(department);
            grid->cmdShowList_Click(2);
            EXPECT_EQ(Offered(), ReachedDepartments());
            const QStringList expected = ReachedEmployees(active + QStringLiteral(" AND m.DepartmentCode = '") + department + "'");
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(Shown(grid->mshlist), expected);
            grid->cmdSearch_Click();
            EXPECT_EQ(Shown(grid->mshlist), expected);
        }
        lists.Close();
        grid->cmdShowList_Click(0);
        EXPECT_EQ(Offered(), ReachedSections());

        // The department and section picks of the report screen and of the cut-off screen.
        auto* report = Run<frmReportOptionForm>("keyDTR");
        auto* cutOff = Run<frmDepartmentCutOff>("keyDepartmentCutoff");
        struct Pick {
            const char* list;
            std::function<void()> open;
            QStringList expected;
        };
        for (const Pick& p : {Pick{"report departments", [&] { report->cmdShowList_Click(2); }, ReachedDepartments()},
                              Pick{"report sections", [&] { report->cmdShowList_Click(5); }, ReachedSections()},
                              Pick{"cut-off departments", [&] { cutOff->cmdShowList_Click(2); }, ReachedDepartments()}}) {
            SCOPED_TRACE(p.list);
            lists.Close();
            p.open();
            EXPECT_EQ(Offered(), p.expected);
        }
        EXPECT_EQ(lists.Pending(), 0);
        EXPECT_EQ(msgs.Pending(), 0);
    }

    QString user, group;
};

TEST_F(ListsReach, TheNursingTimekeeperSeesTheNursingServiceAndTheLaboratorySectionHeHolds)
{
    ASSERT_TRUE(LogInAsHeadOf(QStringLiteral("NUR")));
    ASSERT_EQ(ReachedSections().filter(QStringLiteral("LAB")), QStringList{QStringLiteral("LAB1")});
    // the laboratory's other section has employees of his group: the lists have someone to leave out
    ASSERT_GT(Column(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE SectionCode = 'LAB2' AND ReportGroupCode = ?2 "
                                    "AND EmployeeStatusCode = '1'"))
                  .size(),
              0);
    EveryListShowsWhatTheAccessRowsReach();
}

TEST_F(ListsReach, TheHeadOfSecuritySeesHisWholeDepartment)
{
    ASSERT_TRUE(LogInAsHeadOf(QStringLiteral("SEC")));
    EXPECT_EQ(ReachedDepartments(), QStringList{QStringLiteral("SEC")});
    EveryListShowsWhatTheAccessRowsReach();
}

} // namespace
