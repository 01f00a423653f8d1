// The screens besides the entry screens that read the user's departments and sections, as the
// demo's two level-02 users meet them: the nursing timekeeper holds the nursing service whole and
// section LAB1 of the laboratory, the head of Security his department whole. An access row
// without a section reaches every section of its department.
#include "core/UserContext.h"
#include "core/clsSetup.h"
#include "mainwindow/frmMDIMain.h"
#include "periods/Registration.h"
#include "periods/frmDepartmentCutOff.h"
#include "platform/ui/DTPicker.h"
#include "reports/Registration.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/engine/frmReportViewer.h"
#include "reports/frmReportOption.h"
#include "reports/frmReportOptionForm.h"
#include "tests/mainwindow/RealStartUpFixture.h"
#include "tests/support/Screenshots.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

const QString kPassword = QStringLiteral("demo-walk-password");

class AccessRowsWalk : public test::RealStartUp {
protected:
    void SetUp() override { MakeDemo(60, kPassword); }
    void TearDown() override
    {
        for (frmReportViewer* v : Reports().Viewers()) v->close();
        frmReportOption::Instance().Reset();
        test::RealStartUp::TearDown();
    }

    // Logs the demo's level-02 user of `department` in with the report group of his own record:
    // the main window is up.
    frmMDIMain* LogInAsHeadOf(const QString& department)
    {
        const QString user = Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = ?1"),
                                    {department});
        if (user.isEmpty()) return nullptr;
        login.Enter(user, kPassword);
        lists.Pick(Scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = ?1"), {user}));
        if (!StartUp(options)) return nullptr;
        frmMDIMain* main = MainForm();
        if (main) main->resize(1280, 760);
        RegisterReports();
        RegisterPeriods();
        return main;
    }
    // The report parameter screen of the DTR report, from its menu key.
    frmReportOptionForm* OpenDtrReport(frmMDIMain* main)
    {
        main->RunCommand(QStringLiteral("keyDTR"));
        return Screens().Find<frmReportOptionForm>();
    }
    // Print/View: true when a viewer opened.
    static bool Printed(frmReportOptionForm* f)
    {
        const auto before = Reports().Viewers().size();
        f->cmdOK_Click();
        return Reports().Viewers().size() == before + 1;
    }
};

TEST_F(AccessRowsWalk, TheReportScreenStartsTheNursingTimekeeperOnEverySectionOfHisNursingService)
{
    frmMDIMain* main = LogInAsHeadOf(QStringLiteral("NUR"));
    ASSERT_TRUE(main);
    ASSERT_EQ(Ctx().gUserSections, "LAB1");
    frmReportOptionForm* f = OpenDtrReport(main);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtReport[2]->text(), "NUR");
    EXPECT_FALSE(f->OptDepartment[1]->isEnabled());
    EXPECT_TRUE(f->optSection[1]->isChecked());
    EXPECT_TRUE(f->optSection[1]->isEnabled());
    EXPECT_EQ(f->txtReport[5]->text(), "");
    EXPECT_TRUE(f->fraSection->isEnabled());
    f->SSTab1->setCurrentIndex(1);   // the section's tab
    test::SaveScreenshot(main, QStringLiteral("frmReportOption-timekeeper.png"));
    EXPECT_TRUE(Printed(f));

    // The laboratory he holds by its section LAB1 only: picked, it opens on LAB1, the one section
    // he may print there, and prints.
    lists.Pick(QStringLiteral("LAB"));
    f->cmdShowList_Click(2);
    ASSERT_EQ(f->txtReport[2]->text(), "LAB");
    EXPECT_EQ(f->txtReport[5]->text(), "LAB1");
    EXPECT_FALSE(f->optSection[1]->isEnabled());
    EXPECT_FALSE(f->fraSection->isEnabled());
    EXPECT_TRUE(Printed(f));
    // Every section of it but his is refused when typed.
    f->txtReport[5]->setText(QStringLiteral("LAB2"));
    msgs.Expect(QStringLiteral("You are not allowed to view this section"), vbOK, vbCritical, QStringLiteral("Warning!"));
    EXPECT_FALSE(Printed(f));
    // Back on the nursing service, held whole: every section of it again.
    lists.Pick(QStringLiteral("NUR"));
    f->cmdShowList_Click(2);
    EXPECT_TRUE(f->optSection[1]->isChecked());
    EXPECT_TRUE(f->optSection[1]->isEnabled());
    EXPECT_EQ(f->txtReport[5]->text(), "");
    EXPECT_TRUE(Printed(f));
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST_F(AccessRowsWalk, TheReportScreenKeepsTheSectionAScreenHandsOverWithinADepartmentHeldWhole)
{
    frmMDIMain* main = LogInAsHeadOf(QStringLiteral("NUR"));
    ASSERT_TRUE(main);
    struct Case {
        const char* department;
        const char* section;
        const char* shownDepartment;
        const char* shownSection;
        bool anySection;   // "Any Section" chosen
        bool anyOffered;   // "Any Section" may be chosen
        bool frame;        // the section frame open to another choice
    };
    for (const Case& c : {Case{"NUR", "NUR2", "NUR", "NUR2", false, true, true}, Case{"LAB", "", "LAB", "LAB1", false, false, false},
                          Case{"LAB", "LAB2", "LAB", "LAB1", false, false, false},
                          Case{"SEC", "SEC1", "NUR", "", true, true, true}}) {
        SCOPED_TRACE(std::string(c.department) + "/" + c.section);
        frmReportOption& r = frmReportOption::Instance();
        r.setDepartmentCode(QString::fromLatin1(c.department));
        r.setSectionCode(QString::fromLatin1(c.section));
        r.setReportCode(15);
        r.Show();
        auto* f = Screens().Find<frmReportOptionForm>();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->txtReport[2]->text(), c.shownDepartment);
        EXPECT_EQ(f->txtReport[5]->text(), c.shownSection);
        EXPECT_EQ(f->optSection[1]->isChecked(), c.anySection);
        EXPECT_EQ(f->optSection[1]->isEnabled(), c.anyOffered);
        EXPECT_EQ(f->fraSection->isEnabled(), c.frame);
        Screens().Unload<frmReportOptionForm>();
    }
}

TEST_F(AccessRowsWalk, TheHeadOfSecurityReportsOnHisWholeDepartment)
{
    frmMDIMain* main = LogInAsHeadOf(QStringLiteral("SEC"));
    ASSERT_TRUE(main);
    frmReportOptionForm* f = OpenDtrReport(main);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtReport[2]->text(), "SEC");
    EXPECT_TRUE(f->optSection[1]->isChecked());
    EXPECT_TRUE(Printed(f));
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST_F(AccessRowsWalk, TheCutOffScreenOpensTheSectionsOfADepartmentHeldWhole)
{
    frmMDIMain* main = LogInAsHeadOf(QStringLiteral("NUR"));
    ASSERT_TRUE(main);
    srv->engine().execute(QStringLiteral("INSERT INTO tbcDepartmentCutOff (DepartmentCode, SectionCode, StartDate, EndDate) "
                                         "VALUES ('NUR', 'NUR2', '2027-03-02 00:00:00', '2027-03-12 00:00:00')"));
    main->RunCommand(QStringLiteral("keyDepartmentCutoff"));
    auto* f = Screens().Find<frmDepartmentCutOff>();
    ASSERT_NE(f, nullptr);
    lists.Pick(QStringLiteral("NUR"));
    f->cmdShowList_Click(2);
    lists.Pick(QStringLiteral("NUR2"));
    f->cmdShowList_Click(0);
    EXPECT_EQ(f->txtFileValue[0]->text(), "NUR2");
    EXPECT_EQ(f->Dates().start, QDate(2027, 3, 2));
    EXPECT_EQ(f->Dates().end, QDate(2027, 3, 12));
    f->dtpEndDate->setValue(QDate(2027, 3, 11));   // (a cut-off saved as shown is not sent)
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save the new cutoff?"), vbNo);
    f->cmdButton_Click(0);   // the check before saving lets the section through as well
    test::SaveScreenshot(main, QStringLiteral("frmDepartmentCutOff-timekeeper.png"));

    // Of the laboratory only his section LAB1: the list offers no other of it.
    lists.Pick(QStringLiteral("LAB"));
    f->cmdShowList_Click(2);
    lists.Close();
    f->cmdShowList_Click(0);
    EXPECT_TRUE(lists.Codes(int(lists.Shown.size()) - 1).contains(QStringLiteral("LAB1")));
    EXPECT_FALSE(lists.Codes(int(lists.Shown.size()) - 1).contains(QStringLiteral("LAB2")));
    EXPECT_EQ(msgs.Pending(), 0);
}

// The reports shown directly, from the menu without the parameter screen, carry the user's reach
// like every report of it: the posted and the not yet posted schedules list the rows of the
// employees of the departments and sections he reaches, and only those.
class DirectReportsReach : public AccessRowsWalk {
protected:
    void ExpectOnlyReachedEmployees(const QString& department)
    {
        frmMDIMain* main = LogInAsHeadOf(department);
        ASSERT_TRUE(main);
        const QString reached = QStringLiteral(
            "EXISTS (SELECT 1 FROM tbUserSettings u WHERE u.UserID = ?1 AND u.DepartmentCode = m.DepartmentCode "
            "AND (ifnull(u.SectionCode, '') = '' OR u.SectionCode = m.SectionCode))");
        const QString cutOff = Ctx().gSetup().getCutOffDate().date().toString(Qt::ISODate);
        qsizetype rows = 0;
        for (const char* key : {"keyPostedSchedule", "keyUnpostSchedule"}) {
            SCOPED_TRACE(key);
            const auto before = Reports().Viewers().size();
            main->RunCommand(QString::fromLatin1(key));
            ASSERT_EQ(Reports().Viewers().size(), before + 1);
            const auto report = Reports().Viewers().back()->Report();
            const qsizetype empnum = report->Columns().indexOf(QStringLiteral("Empnum"));
            ASSERT_GE(empnum, 0);
            QStringList outside;
            for (const QVariantList& row : report->Rows())
                if (Scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster m WHERE m.Empnum = ?2 AND ") + reached,
                           {Ctx().gUserId, row[empnum]}) != QLatin1String("1"))
                    outside << row[empnum].toString();
            outside.removeDuplicates();
            EXPECT_EQ(outside, QStringList());
            const QString posted = QString::fromLatin1(key) == QLatin1String("keyPostedSchedule") ? QStringLiteral("1") : QStringLiteral("0");
            const int expected = Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtMultiSched s JOIN tbcMaster m ON m.Empnum = s.Empnum "
                                                       "WHERE ifnull(s.Posted, '0') = ?2 AND s.sDate < datetime(?3, '+1 day') AND ") +
                                            reached,
                                        {Ctx().gUserId, posted, cutOff})
                                     .toInt();
            EXPECT_EQ(int(report->Rows().size()), expected);
            rows += report->Rows().size();
        }
        EXPECT_GT(rows, 0);
    }
};

TEST_F(DirectReportsReach, TheNursingTimekeeperSeesTheScheduleRowsOfTheNursingServiceAndOfLAB1)
{
    ExpectOnlyReachedEmployees(QStringLiteral("NUR"));
}

TEST_F(DirectReportsReach, TheHeadOfSecuritySeesTheScheduleRowsOfSecurity)
{
    ExpectOnlyReachedEmployees(QStringLiteral("SEC"));
}

} // namespace
