// The calendar screens reached as the user reaches them: a menu key through the main window's
// dispatcher over the demo organisation, and their pictures.
#include "../mainwindow/MainWindowFixture.h"
#include "core/MainWindowHost.h"
#include "periods/Registration.h"
#include "periods/frmDepartmentCutOff.h"
#include "periods/frmExemptedToLog.h"
#include "periods/frmHolidays.h"
#include "suite/ScriptedChooser.h"
#include "periods/frmPayrollPeriod.h"
#include "periods/frmUndertimeExemption.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

using namespace tallora;

namespace {

class PeriodsWalk : public test::ShownMainWindow {
protected:
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        RegisterPeriods();
        ShowMain();
    }
};

TEST_F(PeriodsWalk, TheHolidayKeyOpensTheCalendarWithTheDemoHolidays)
{
    // The key goes through the main window's dispatcher, so the screen is reached the way the menu
    // reaches it, and Find then returns the instance that the dispatcher opened.
    main->RunCommand(QStringLiteral("keyHoliday"));
    auto* f = Screens().Find<frmHolidays>();
    ASSERT_NE(f, nullptr);
    EXPECT_GE(f->mshFileValue->Rows(), 10);
    // Row 2 is selected and the enter-cell handler is called directly, as a click would. That
    // should copy the selected holiday into the text boxes, so txtFileValue[1] must then be
    // filled.
    f->mshFileValue->setRow(2);
    f->mshFileValue_EnterCell();
    EXPECT_FALSE(f->txtFileValue[1]->text().isEmpty());
    Picture(main, QStringLiteral("frmHolidays.png"));
}

TEST_F(PeriodsWalk, ANewPeriodSavedFromTheSettingsKeyShowsInTheStatusBar)
{
    // Every stored period is marked uploaded before the settings screen opens, so the screen
    // starts from a state where all existing periods are uploaded.
    srv->engine().exec(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    main->RunCommand(QStringLiteral("keyTimekeepingSettings"));
    auto* f = Screens().Find<frmPayrollPeriod>();
    ASSERT_NE(f, nullptr);
    Picture(main, QStringLiteral("frmPayrollPeriod.png"));
    // The cut-off panel text is read before the save, so the test can tell whether the save
    // changed it.
    const QString before = main->stbMenu->Text(QStringLiteral("keyCutOff"));
    // NewPeriod gives the period the form will save, and its start and end build the expected
    // panel text.
    const PayrollPeriod next = f->NewPeriod();
    // The save shows this confirmation, and the scripted messages answer it without a real dialog.
    ScriptedMessages msgs;
    msgs.Expect(QStringLiteral("Data has been successfully saved."));
    f->cmdSave_Click();
    const QString after = main->stbMenu->Text(QStringLiteral("keyCutOff"));
    EXPECT_NE(after, before);
    // The panel must end with both dates in MM/dd/yyyy joined by " - ", so only the tail is
    // compared and any label before it is ignored.
    EXPECT_TRUE(after.endsWith(FormatDate(next.start, "MM/dd/yyyy") + " - " + FormatDate(next.end, "MM/dd/yyyy")))
        << after.toStdString();
}

TEST_F(PeriodsWalk, TheCutOffKeyOpensTheDepartmentsCutOff)
{
    main->RunCommand(QStringLiteral("keyDepartmentCutoff"));
    auto* f = Screens().Find<frmDepartmentCutOff>();
    ASSERT_NE(f, nullptr);
    Fenwood::ScriptedChooser lists;
    // The lowest department code in the demo data is the one the scripted chooser will answer
    // with.
    const QString department = srv->engine().scalar(QStringLiteral("SELECT MIN(Code) FROM tbcDepartment")).toString();
    lists.Pick(department);
    // List button 2 opens a chooser, and the scripted pick above answers it with that department.
    f->cmdShowList_Click(2);
    // After choosing, the screen's start date must equal the payroll setup's start date, which is
    // stored as MM/dd/yyyy text.
    EXPECT_EQ(f->Dates().start, QDate::fromString(Ctx().gPayrollSetup().StartDate(), QStringLiteral("MM/dd/yyyy")));
    Picture(main, QStringLiteral("frmDepartmentCutOff.png"));
}

TEST_F(PeriodsWalk, TheExemptionKeyOpensTheListOfEmployeesWhoDoNotPunch)
{
    main->RunCommand(QStringLiteral("keyExemptedToLog"));
    auto* f = Screens().Find<frmExemptedToLog>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->mshlist->Rows(), 2);   // the demo's one employee
    // Column 2 of the first data row must carry text, so the employee's row was actually filled.
    EXPECT_FALSE(f->mshlist->TextMatrix(1, 2).isEmpty());
    Picture(main, QStringLiteral("frmExemptedToLog.png"));
}

TEST_F(PeriodsWalk, TheUndertimeExemptionKeyOpensThePeriods)
{
    main->RunCommand(QStringLiteral("keyUndertimeExemption"));
    auto* f = Screens().Find<frmUndertimeExemption>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->mshlist->Rows(), 2);   // the demo's sports fest
    // Row 1 is selected and the click handler is called directly, then column 2 must hold the
    // exemption's description.
    f->mshlist->setRow(1);
    f->mshlist_Click();
    EXPECT_EQ(f->mshlist->TextMatrix(1, 2), "Company sports fest");
    Picture(main, QStringLiteral("frmUndertimeExemption.png"));
}

} // namespace
