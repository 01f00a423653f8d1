// The employee lists of the entry screens as the demo's two level-02 users meet them: the nursing
// timekeeper (the nursing service whole, section LAB1 of the laboratory) files overtime, the head
// of Security (his department whole) keeps dated schedules. Each logs in, picks his report group,
// opens the screen from its menu key, finds his staff in the list, and loads an employee by the
// search box and Enter.
#include "core/UserContext.h"
#include "mainwindow/frmMDIMain.h"
#include "overtime/Registration.h"
#include "overtime/frmOvertimeEntry.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "scheduleentry/Registration.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "tests/mainwindow/RealStartUpFixture.h"
#include "tests/support/Screenshots.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

const QString kPassword = QStringLiteral("demo-walk-password");

class EntryListsWalk : public test::RealStartUp {
protected:
    void SetUp() override { MakeDemo(60, kPassword); }

    // Logs the user in with his report group: the main window is up.
    frmMDIMain* LogIn(const QString& user, const QString& group)
    {
        login.Enter(user, kPassword);
        lists.Pick(group);
        if (!StartUp(options)) return nullptr;
        frmMDIMain* main = MainForm();
        if (main) main->resize(1280, 760);
        return main;
    }
    // The employee numbers a query gives, sorted.
    QStringList Employees(const QString& sqlite, const QVariantList& values)
    {
        QStringList out;
        for (const QVariantList& r : srv->engine().query(sqlite, values).rows) out << r[0].toString();
        out.sort();
        return out;
    }
    static QStringList Listed(const FlexGrid* list)
    {
        QStringList out;
        for (int r = 1; r < list->Rows(); ++r)
            if (!list->TextMatrix(r, 0).isEmpty()) out << list->TextMatrix(r, 0);
        out.sort();
        return out;
    }
    // The search box finds the employee of list row `row` by his name, and Enter loads him.
    template <class Screen> void SearchAndEnter(Screen* f, int row)
    {
        const QString name = f->mshlist->TextMatrix(row, 1).toUpper();
        f->txtSearch->setText(name);
        int key = ' ';
        f->txtSearch_KeyPress(key);
        key = vbKeyReturn;
        emit KeyEvents::Watch(f->txtSearch)->KeyDown(key, 0);
    }
    static QString Highlighted(const FlexGrid* list) { return list->TextMatrix(list->Row(), 0); }
};

TEST_F(EntryListsWalk, TheNursingTimekeeperFilesOvertimeForHisNursesAndHisLaboratorySection)
{
    const QString timekeeper = Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = 'NUR'"));
    ASSERT_FALSE(timekeeper.isEmpty());
    frmMDIMain* main = LogIn(timekeeper, QStringLiteral("RG2"));
    ASSERT_TRUE(main);
    EXPECT_EQ(Ctx().gUserLevel, "02");
    RegisterOvertime();
    main->RunCommand(QStringLiteral("keyOvertimeEntry"));
    auto* f = Screens().Find<frmOvertimeEntry>();
    ASSERT_NE(f, nullptr);

    // Every active nurse of the group, and of the laboratory only its section LAB1.
    const QStringList expected = Employees(
        QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' AND ReportGroupCode = 'RG2' "
                       "AND (DepartmentCode = 'NUR' OR (DepartmentCode = 'LAB' AND SectionCode = 'LAB1'))"),
        {});
    const int nurses = Scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE EmployeeStatusCode = '1' "
                                             "AND ReportGroupCode = 'RG2' AND DepartmentCode = 'NUR'"))
                           .toInt();
    ASSERT_GT(nurses, 0);
    EXPECT_EQ(Listed(f->mshlist), expected);
    test::SaveScreenshot(main, QStringLiteral("frmOvertimeEntry-timekeeper.png"));

    // The search box and Enter load the employee found; with unsaved work, No keeps the one shown.
    SearchAndEnter(f, 2);
    const QString first = Highlighted(f->mshlist);
    EXPECT_EQ(f->txtFileValue[0]->text(), first);
    f->MarkChanged();
    msgs.Expect(QStringLiteral("Data has NOT been saved. Disregard changes?"), vbNo);
    SearchAndEnter(f, f->mshlist->Rows() - 1);
    EXPECT_EQ(Highlighted(f->mshlist), first);
    EXPECT_EQ(f->txtFileValue[0]->text(), first);
    // F9 on the list goes back to the search box.
    int key = vbKeyF9;
    emit f->mshlist->KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(f->txtSearch->selectedText(), f->txtSearch->text());
    f->MarkSaved();
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST_F(EntryListsWalk, TheHeadOfSecurityKeepsTheSchedulesOfHisWholeDepartment)
{
    const QString head = Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = 'SEC'"));
    ASSERT_FALSE(head.isEmpty());
    const QString group = Scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = ?1"), {head});
    frmMDIMain* main = LogIn(head, group);
    ASSERT_TRUE(main);
    RegisterScheduleEntry();
    main->RunCommand(QStringLiteral("keyMultipleScheduleEntry"));
    auto* f = Screens().Find<frmMultipleScheduleEntry>();
    ASSERT_NE(f, nullptr);

    const QStringList expected = Employees(
        QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' AND ReportGroupCode = ?1 "
                       "AND DepartmentCode = 'SEC'"),
        {group});
    ASSERT_GT(expected.size(), 1);
    EXPECT_EQ(Listed(f->mshlist), expected);
    // "..." and his department again: the same list.
    lists.Pick(QStringLiteral("SEC"));
    f->cmdShowList_Click();
    EXPECT_EQ(f->txtFileValue[2]->text(), "SEC");
    EXPECT_EQ(Listed(f->mshlist), expected);

    SearchAndEnter(f, 1);
    const QString first = Highlighted(f->mshlist);
    EXPECT_EQ(f->txtFileValue[0]->text(), first);
    SearchAndEnter(f, f->mshlist->Rows() - 1);
    const QString second = Highlighted(f->mshlist);
    EXPECT_NE(second, first);
    EXPECT_EQ(f->txtFileValue[0]->text(), second);
    test::SaveScreenshot(main, QStringLiteral("frmMultipleScheduleEntry-head.png"));
    EXPECT_EQ(msgs.Pending(), 0);
}

} // namespace
