#include "platform/ui/DTPicker.h"
#include "platform/ui/EditScreen.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScriptedMessages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tallora;

namespace {

class frmEditSample : public EditScreen {
public:
    frmEditSample()
    {
        FormBuilder form(this);
        form.Size(4000, 2000);
        txtCode = form.Text("txtCode", {120, 120, 1500, 315}, TextLimit::Unsaved());
        chkFixed = form.Check("chkFixed", "Fixed", {120, 500, 1500, 315});
        dtpDate = form.Date("dtpDate", {120, 900, 1500, 315});
        mebTime = form.Mask("mebTime", {120, 1300, 1500, 315});
        mebTime->setMask(QStringLiteral("##:##"));
        WatchEdits({txtCode, chkFixed, dtpDate, mebTime});
    }
    // Shows a record as the screen does after a pick: nothing of it is a change.
    void ShowRecord(const QString& code)
    {
        auto filling = Filling();
        txtCode->setText(code);
        chkFixed->setChecked(true);
        dtpDate->setValue(QDate(2027, 1, 5));
    }
    QLineEdit* txtCode;
    QCheckBox* chkFixed;
    DTPicker* dtpDate;
    MaskEdBox* mebTime;
};

const QString kQuestion = QStringLiteral("Data has NOT been saved. Disregard changes?");

} // namespace

TEST(EditScreen, UserEditsMarkTheScreenAndFillingDoesNot)
{
    ScriptedMessages msgs;
    frmEditSample f;
    f.ShowRecord("XMS");
    EXPECT_FALSE(f.IsChanged());

    QTest::keyClicks(f.txtCode, "A");
    EXPECT_TRUE(f.IsChanged());
    f.MarkSaved();

    f.chkFixed->click();
    EXPECT_TRUE(f.IsChanged());
    f.MarkSaved();

    f.dtpDate->setValue(QDate(2027, 2, 1));   // a change of the picker outside a filling scope
    EXPECT_TRUE(f.IsChanged());
    f.MarkSaved();

    f.mebTime->setDigits(QStringLiteral("0800"));   // written by the screen: no change
    EXPECT_FALSE(f.IsChanged());
    QTest::keyClicks(f.mebTime, "1");   // typed into the mask
    EXPECT_TRUE(f.IsChanged());
    f.MarkSaved();

    // Changes made in code without a filling scope, but through no user signal, do not mark.
    f.txtCode->setText("OTHER");
    f.chkFixed->setChecked(false);
    EXPECT_FALSE(f.IsChanged());
    EXPECT_TRUE(msgs.Shown.isEmpty());
}

TEST(EditScreen, DroppingUnsavedWorkAsksFirst)
{
    ScriptedMessages msgs;
    frmEditSample f;
    EXPECT_TRUE(f.DisregardChanges());   // nothing unsaved: no question
    f.MarkChanged();
    msgs.Expect(kQuestion, vbNo, vbYesNo + vbExclamation, QStringLiteral("Warning!"));
    EXPECT_FALSE(f.DisregardChanges());
    EXPECT_TRUE(f.IsChanged());
    msgs.Expect(kQuestion, vbYes);
    EXPECT_TRUE(f.DisregardChanges());
    EXPECT_FALSE(f.IsChanged());
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST(EditScreen, ClosingAndProgramExitAskAndNoKeepsTheScreen)
{
    ScriptedMessages msgs;
    ScreenRegistry registry;
    auto* f = registry.Load<frmEditSample>();
    f->show();
    f->MarkChanged();

    msgs.Expect(kQuestion, vbNo);
    EXPECT_FALSE(registry.UnloadAll());   // the program's exit stops at the screen
    EXPECT_TRUE(registry.IsLoaded<frmEditSample>());

    // Activating the window leaves the mark alone.
    QApplication::setActiveWindow(f);
    EXPECT_TRUE(f->IsChanged());

    msgs.Expect(kQuestion, vbYes);
    EXPECT_TRUE(registry.Unload<frmEditSample>());
    EXPECT_FALSE(registry.IsLoaded<frmEditSample>());
    EXPECT_EQ(msgs.Pending(), 0);
}

TEST(FormBuilder, NamesPlacesAndConnectsEachControl)
{
    QWidget form;
    FormBuilder b(&form);
    auto* frame = b.Frame("fraAll", "All Employees", {5100, 420, 2100, 1380});
    int clicks = 0;
    auto* button = b.In(frame).Button("cmdProcessAll", "Process", {180, 300, 1740, 420}, [&] { ++clicks; });
    EXPECT_EQ(button->parentWidget(), frame);
    EXPECT_EQ(form.findChild<QPushButton*>("cmdProcessAll"), button);
    EXPECT_EQ(button->geometry(), QRect(12, 20, 116, 28));   // 15 twips to the pixel
    button->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Indexed("txtEntry", 3), "txtEntry(3)");
}
