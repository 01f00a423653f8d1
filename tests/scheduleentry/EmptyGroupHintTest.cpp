// A level "02" user in a report group that holds none of his departments' employees: every
// employee list filled by that group says why it is empty, and says nothing once it lists someone.
#include "platform/ui/ListHint.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmUploadToPayrollIndividual.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "tests/scheduleentry/ScheduleGridFixture.h"
#include "tests/support/Screenshots.h"

#include <functional>

using namespace tallora;

namespace {

class EmptyGroupHint : public test::ScheduleGridTest {
protected:
    void SetUp() override
    {
        ScheduleGridTest::SetUp();
        Setting("WithSelectionByReportGroup", "1");
        // Every employee in the first group: the second one holds nobody.
        Sql("UPDATE tbcMaster SET ReportGroupCode = 'RG1'");
        User("02", {"D01"}, "S01");
        Ctx().gPayrollSetup().PayrollSetup();
    }
};

TEST_F(EmptyGroupHint, EachEmployeeListSaysWhyItIsEmptyInAGroupWithoutTheUsersEmployees)
{
    struct Screen {
        const char* name;
        std::function<FlexGrid*()> open;   // the screen opened, its employee list
        const char* hint;                  // over the list in the empty group
    };
    const QString yours = QStringLiteral("No employee of your departments is in the report group Group Two.");
    const Screen screens[] = {
        {"department grid", [this] { return OpenWith("D01")->mshlist; },
         "No employee of department D01 is in the report group Group Two."},
        // his one department stands in the department box
        {"dated schedule", [this] { return Open<frmMultipleScheduleEntry>()->mshlist; },
         "No employee of department D01 is in the report group Group Two."},
        {"process DTR", [this] { return Open<frmProcessDTR>()->mshEmpList; }, nullptr},
        {"individual upload", [this] { return Open<frmUploadToPayrollIndividual>()->mshlist; }, nullptr},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        Ctx().gReportGroupCode = QStringLiteral("RG2");
        FlexGrid* list = s.open();
        ASSERT_NE(list, nullptr);
        const QString expected = s.hint ? QString::fromLatin1(s.hint) : yours;
        EXPECT_EQ(ListHint(list).toStdString(), expected.toStdString());
        list->window()->resize(1000, 700);
        list->window()->show();
        auto* hint = list->viewport()->findChild<QLabel*>(QStringLiteral("lblListHint"));
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(list->viewport()->rect().contains(hint->geometry())) << "the hint lies inside the list";
        test::SaveScreenshot(list->window(), QStringLiteral("empty-group-%1.png").arg(QString::fromLatin1(s.name).replace(' ', '-')));
        Screens().UnloadAll();

        // The group of his employees: the list fills and says nothing more.
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        list = s.open();
        EXPECT_GT(list->Rows(), 1);
        EXPECT_EQ(ListHint(list).toStdString(), "");
        Screens().UnloadAll();
    }
}

// Lists not kept to a report group have no such hint.
TEST_F(EmptyGroupHint, NoHintWhenTheListsAreNotKeptToAGroup)
{
    Setting("WithSelectionByReportGroup", "0");
    Ctx().gPayrollSetup().PayrollSetup();
    Ctx().gReportGroupCode = QStringLiteral("RG2");
    Sql("DELETE FROM tbcMaster");
    EXPECT_EQ(ListHint(Open<frmProcessDTR>()->mshEmpList).toStdString(), "");
}

// A list emptied by another of its filters (here the user's sections) says nothing about the
// group, which does hold his department's employees.
TEST_F(EmptyGroupHint, AListEmptiedByAnotherFilterGetsNoGroupHint)
{
    User("02", {"D01"}, "S99");
    Ctx().gReportGroupCode = QStringLiteral("RG1");
    auto* f = Open<frmMultipleScheduleEntry>();
    EXPECT_EQ(f->mshlist->TextMatrix(f->mshlist->Rows() - 1, 0), "");
    EXPECT_EQ(ListHint(f->mshlist).toStdString(), "");
}

} // namespace
