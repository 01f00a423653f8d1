// The school-year timetable under the wheel while a cell editor is open: the wheel over the
// editor scrolls the timetable (the editor goes), and a drag of the scroll bar is where the next
// wheel step starts.
#include "platform/ui/MaskEdBox.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "tests/shifts/ShiftsFixture.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

using namespace tallora;

namespace {

void WheelOver(QWidget* target, int delta)
{
    QWheelEvent ev(QPointF(4, 4), QPointF(4, 4), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &ev);
}

class SchoolYearWheel : public test::ShiftsTest {};

} // namespace

TEST_F(SchoolYearWheel, TheWheelOverAnOpenEditorScrollsFromWhereTheViewStands)
{
    for (int i = 0; i < 40; ++i)
        Sql(QStringLiteral("INSERT INTO tbtFixedSchedule_Multiple (Empnum, DayNum, Code, TimeIn, TimeOut, SchedType, "
                           "Remarks, SchoolYear, Semester) VALUES ('000002', 2, 'DS', '2026-01-02 08:00:00', "
                           "'2026-01-02 17:00:00', '1', '', '2026-2027', '1')"));
    auto* f = Open<frmFixedScheduleMultiple>();
    f->show();
    f->cboSchoolYear->setCurrentIndex(f->cboSchoolYear->findText(QStringLiteral("2026-2027")));
    emit f->cboSchoolYear->activated(f->cboSchoolYear->currentIndex());
    f->cboSemester->setCurrentIndex(0);
    emit f->cboSemester->activated(0);
    f->mshEmpList->setRow(RowOf(f->mshEmpList, kTlEmpnum, QStringLiteral("000002")));
    f->mshEmpList_Click();
    ASSERT_EQ(f->mshlist->Rows(), 41);
    Click(f, "cmdEdit");
    ASSERT_TRUE(f->txtEntry->isVisible());

    WheelOver(f->txtEntry, -120);
    EXPECT_EQ(f->mshlist->TopRow(), 2);
    EXPECT_FALSE(f->txtEntry->isVisible());

    // Dragged down, the view goes on from where the drag left it, also over the time editor.
    f->mshlist->verticalScrollBar()->setValue(20);
    f->mshlist->setRow(22);
    f->mshlist->setCol(kTtTimeIn);
    f->mshlist_Click();
    ASSERT_TRUE(f->dtpFileValue->isVisible());
    WheelOver(f->dtpFileValue, 120);
    EXPECT_EQ(f->mshlist->TopRow(), 19);
    WheelOver(f->mshlist->viewport(), -120);
    EXPECT_EQ(f->mshlist->TopRow(), 20);
    f->MarkSaved();
}
