/*
 * These tests cover KeyedMenu and KeyedToolBar. KeyedMenu builds a menu-bar tree from parent and
 * child string keys, gives every entry, separators included, its own numeric identifier, and emits
 * Click with that identifier when an entry is chosen by key. The fixture builds one tree that each
 * KeyedMenu test then inspects, clears, chooses from or rebuilds. KeyedToolBar numbers its items
 * from 1, separators included, and emits ButtonClick with the item's position and key.
 */
#include "platform/ui/KeyedMenu.h"
#include "platform/ui/KeyedToolBar.h"
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include "tests/support/Printers.h"
#include <gtest/gtest.h>
#include <memory>

using namespace tallora;

namespace {

class KeyedMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        // The menu is a child of the window, so it is destroyed with the window that the
        // unique_ptr owns.
        menu = new KeyedMenu(window->menuBar(), window.get());
        // File > (Data Entry > Schedule, separator, Overtime), separator, Exit; Setup (disabled) > Shifts
        menu->Add(KeyedMenu::kTopLevel, "keyFile", 1, "&File", {}, 0, 0, 0, true, true);
        menu->Add("keyFile", "keyDataEntry", 1, "Data Entry", {}, 0, 0, 0, true, true);
        menu->Add("keyDataEntry", "keyScheduleEntry", 1, "Schedule", {}, 0, 0, 0, true, true);
        menu->Add("keyDataEntry", "", KeyedMenu::kSeparator, "", {}, 0, 0, 0, true, false);
        // The ninth argument is false, so Overtime is disabled; the choosing test expects it to be
        // refused.
        menu->Add("keyDataEntry", "keyOvertimeEntry", 1, "Overtime", {}, 0, 0, 0, false, true);
        menu->Add("keyFile", "", KeyedMenu::kSeparator, "", {}, 0, 0, 0, true, true);
        menu->Add("keyFile", "keyExit", 0, "Exit", {}, 0, 0, 0, true, true);
        menu->Add(KeyedMenu::kTopLevel, "keySetup", 0, "&Settings", {}, 0, 0, 0, false, true);
        menu->Add("keySetup", "keyShifts", 0, "Shifts", {}, 0, 0, 0, true, true);
    }

    // Turns a menu's actions into text, with separators as "----" and hidden actions marked, so
    // one comparison checks order, separators and visibility together.
    QStringList Captions(QMenu* m) const
    {
        QStringList out;
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("----") : a->text()) + (a->isVisible() ? "" : " (hidden)");
        return out;
    }

    std::unique_ptr<QMainWindow> window;
    KeyedMenu* menu = nullptr;
};

TEST_F(KeyedMenuTest, BuildsTheTreeOnTheMenuBarWithKeysAndIdentifiers)
{
    QStringList bar;
    for (QAction* a : window->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Settings"}));
    EXPECT_EQ(Captions(menu->MenuOf("keyFile")), QStringList({"Data Entry", "----", "Exit"}));
    EXPECT_EQ(Captions(menu->MenuOf("keyDataEntry")), QStringList({"Schedule", "---- (hidden)", "Overtime"}));
    EXPECT_FALSE(window->menuBar()->actions()[1]->isEnabled());

    // Identifiers are distinct, also for the separators, and translate both ways.
    QSet<qint32> ids;
    for (const auto& e : menu->Entries())
        ids.insert(e.id);
    // The set is only as large as the entry list when no two entries share an identifier; the list
    // also holds the two separators.
    EXPECT_EQ(ids.size(), int(menu->Entries().size()));
    EXPECT_EQ(menu->KeyOf(menu->IdOf("keyOvertimeEntry")), "keyOvertimeEntry");
    // An unknown key gives 0 and 0 gives back the empty key, so 0 means "no entry" in both
    // directions.
    EXPECT_EQ(menu->IdOf("keyNothing"), 0);
    EXPECT_EQ(menu->KeyOf(0), "");
    // Schedule is two steps below a top-level heading (File > Data Entry > Schedule) and reports
    // level 2.
    EXPECT_EQ(menu->Find("keyScheduleEntry")->level, 2);
}

TEST_F(KeyedMenuTest, RefusesAnUnknownParentAndAKeyUsedTwice)
{
    // The parent must already exist, and a key may appear only once; the separators' empty key is
    // the exception.
    EXPECT_THROW(menu->Add("keyMissing", "keyX", 0, "X", {}, 0, 0, 0, true, true), MenuError);
    EXPECT_THROW(menu->Add("keyFile", "keyExit", 0, "Exit", {}, 0, 0, 0, true, true), MenuError);
    // Separators share the empty key.
    EXPECT_NO_THROW(menu->Add("keyFile", "", KeyedMenu::kSeparator, "", {}, 0, 0, 0, true, true));
}

TEST_F(KeyedMenuTest, RemoveAllForgetsEveryEntryAndTheOldIdentifiers)
{
    // The old identifier is kept to show that identifiers are not handed out again after
    // RemoveAll.
    const qint32 oldExit = menu->IdOf("keyExit");
    menu->RemoveAll();
    EXPECT_TRUE(menu->Entries().empty());
    EXPECT_TRUE(window->menuBar()->actions().isEmpty());
    menu->Add(KeyedMenu::kTopLevel, "keyFile", 1, "&File", {}, 0, 0, 0, true, true);
    menu->Add("keyFile", "keyExit", 0, "Exit", {}, 0, 0, 0, true, true);
    EXPECT_NE(menu->IdOf("keyExit"), oldExit);
    EXPECT_EQ(menu->KeyOf(oldExit), "");
}

TEST_F(KeyedMenuTest, ChoosingReachesOnlyShownEnabledEntriesUnderEnabledMenus)
{
    // The spy records each Click emission, with the identifier as its first argument.
    QSignalSpy clicks(menu, &KeyedMenu::Click);
    struct Case {
        const char* key;
        bool chosen;
    } cases[] = {
        {"keyScheduleEntry", true},
        {"keyExit", true},
        {"keyOvertimeEntry", false},   // disabled
        {"keyShifts", false},          // under a disabled menu
        {"keyDataEntry", false},       // a submenu heading
        {"keyMissing", false},
    };
    for (const Case& c : cases) {
        clicks.clear();
        // The return value and the signal must agree: true only when exactly one Click was
        // emitted.
        EXPECT_EQ(menu->ChooseKey(c.key), c.chosen) << c.key;
        // ASSERT stops the loop before clicks[0] is read from an empty spy.
        ASSERT_EQ(clicks.size(), c.chosen ? 1 : 0) << c.key;
        if (c.chosen)
            EXPECT_EQ(clicks[0][0].toInt(), menu->IdOf(c.key));
    }
    // An enabled entry that is hidden cannot be chosen either.
    menu->SetVisible("keyExit", false);
    EXPECT_FALSE(menu->ChooseKey("keyExit"));
    EXPECT_FALSE(menu->ActionOf("keyExit")->isVisible());
}

TEST_F(KeyedMenuTest, AClickMayRebuildTheMenuThatRaisedIt)
{
    int clicks = 0;
    // The handler runs inside ChooseKey and removes the very action that raised the click, then
    // builds a new tree.
    QObject::connect(menu, &KeyedMenu::Click, window.get(), [&](qint32) {
        ++clicks;
        menu->RemoveAll();
        menu->Add(KeyedMenu::kTopLevel, "keyFile", 1, "&File", {}, 0, 0, 0, true, true);
        menu->Add("keyFile", "keyExit", 0, "Exit", {}, 0, 0, 0, true, true);
    });
    ASSERT_TRUE(menu->ChooseKey("keyExit"));
    // Pending deferred deletions are delivered so that objects scheduled with deleteLater are
    // really gone before the rebuilt menu is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Captions(menu->MenuOf("keyFile")), QStringList({"Exit"}));
    // The new Exit can be chosen, and the handler runs a second time.
    EXPECT_TRUE(menu->ChooseKey("keyExit"));
    EXPECT_EQ(clicks, 2);
}

TEST(KeyedToolBarTest, ClicksComeOnlyFromShownEnabledButtonsWithTheirKey)
{
    QMainWindow window;
    auto* bar = new KeyedToolBar(&window);
    window.addToolBar(bar);
    bar->AddButton("keyShifts", {}, "Shifts");
    bar->AddSeparator();
    bar->AddButton("keyHoliday", {}, "Holiday");
    bar->AddButton("keyDTR", {}, "DTR Report");
    window.show();

    // Positions count from 1 and include the separator: Shifts 1, separator 2, Holiday 3, DTR
    // Report 4.
    EXPECT_EQ(bar->Count(), 4);
    EXPECT_TRUE(bar->IsSeparator(2));
    EXPECT_EQ(bar->ButtonKey(3), "keyHoliday");
    EXPECT_EQ(bar->ButtonToolTip(4), "DTR Report");
    EXPECT_EQ(bar->PositionOf("keyDTR"), 4);

    QSignalSpy clicks(bar, &KeyedToolBar::ButtonClick);
    bar->SetButtonEnabled(3, false);
    bar->SetButtonVisible(4, false);
    // ClickButton refuses a separator, a disabled button and a hidden button.
    EXPECT_FALSE(bar->ClickButton(2));
    EXPECT_FALSE(bar->ClickButton(3));
    EXPECT_FALSE(bar->ClickButton(4));
    QTest::mouseClick(bar->ButtonAt(3), Qt::LeftButton);   // a disabled button on screen
    EXPECT_EQ(clicks.size(), 0);

    QTest::mouseClick(bar->ButtonAt(1), Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1);
    // ButtonClick carries the position first and the key second.
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_EQ(clicks[0][1].toString(), "keyShifts");
    EXPECT_FALSE(bar->ButtonVisible(4));
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->ButtonAt(4)->isVisible());
}

} // namespace
