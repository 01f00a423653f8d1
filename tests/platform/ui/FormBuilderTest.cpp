// The form builder's screen call with its placement, as the registry applies it in the MDI area,
// and the builder's menus: a keyed menu bar (shown, or hidden and serving its shortcuts) and a
// named pop-up menu.
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyedMenu.h"
#include "platform/ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace tallora;

namespace {

template <Placement P> class PlacedScreen : public QWidget {
public:
    PlacedScreen()
    {
        FormBuilder form(this);
        form.Screen(QStringLiteral("frmPlaced%1").arg(int(P)), QStringLiteral("Placed"), P);
        form.Size(3000, 2000);
    }
};

TEST(FormBuilder, AScreenOpensInTheAreaWhereItsPlacementSaysAndOnlyWhenFirstShown)
{
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    ScreenRegistry registry(&area);
    // Two cascaded screens first: the area puts the second one off the corner.
    registry.Show<PlacedScreen<Placement::Cascaded>>();
    // A class of its own, so the registry opens a second cascaded window instead of showing the
    // first one again.
    struct Other : PlacedScreen<Placement::Cascaded> {};
    auto* cascaded = registry.Show<Other>();
    const QPoint cascadedAt = registry.SubWindowOf(cascaded)->pos();
    EXPECT_NE(cascadedAt, QPoint(0, 0));

    auto* top = registry.Show<PlacedScreen<Placement::TopLeft>>();
    QMdiSubWindow* topSub = registry.SubWindowOf(top);
    EXPECT_EQ(topSub->pos(), QPoint(0, 0));

    auto* high = registry.Show<PlacedScreen<Placement::CentredHigh>>();
    QMdiSubWindow* highSub = registry.SubWindowOf(high);
    // The room left around the sub-window: it is centred across and put a sixth of the way down.
    // For an 800x600 area and a 200x100 window that gives (300, 83), as in the table below.
    const QSize free = area.viewport()->size() - highSub->size();
    EXPECT_EQ(highSub->pos(), QPoint(free.width() / 2, free.height() / 6));
    EXPECT_GT(highSub->pos().x(), 0);

    // Shown again, a screen stays where the user moved it.
    topSub->move(50, 40);
    // The registry shows the existing window again, so its position is not worked out a second
    // time.
    registry.Show<PlacedScreen<Placement::TopLeft>>();
    EXPECT_EQ(topSub->pos(), QPoint(50, 40));
    registry.UnloadAll();
}

TEST(FormBuilder, PlacementInAnAreaTooSmallForTheWindowStaysAtTheCorner)
{
    const struct {
        Placement placement;
        QSize area, window;
        // An empty result means PlacedAt leaves the position to the area's own cascading.
        std::optional<QPoint> at;
    } cases[] = {
        {Placement::Cascaded, {800, 600}, {200, 100}, std::nullopt},
        {Placement::TopLeft, {800, 600}, {200, 100}, QPoint(0, 0)},
        {Placement::CentredHigh, {800, 600}, {200, 100}, QPoint(300, 83)},
        {Placement::CentredHigh, {100, 50}, {200, 100}, QPoint(0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacedAt(c.placement, c.area, c.window), c.at) << int(c.placement) << " " << c.area.width();
}

TEST(FormBuilder, AHiddenMenuBarServesItsShortcutsOnTheFormAndNamesTheChosenKey)
{
    QWidget form;
    auto* box = new QPushButton(&form);   // a text box would take Ctrl+A for itself
    QStringList chosen;
    // The handler gets the key of the chosen item; the final false asks for a hidden bar.
    KeyedMenu* menu = FormBuilder(&form).MenuBar(QStringLiteral("Menu"), [&](const QString& key) { chosen << key; }, false);
    EXPECT_EQ(menu->objectName(), "Menu");
    EXPECT_EQ(menu->Bar()->objectName(), "MenuBar");
    menu->Add(KeyedMenu::kTopLevel, QStringLiteral("keyPopUp"), 0, QStringLiteral("&PopUp"), {}, 0, 0, 0, true, true);
    menu->Add(QStringLiteral("keyPopUp"), QStringLiteral("keyAdd"), 0, QStringLiteral("&Add New"), {}, vbCtrlMask, 'A', 0, true, true);
    menu->Add(QStringLiteral("keyPopUp"), QStringLiteral("keyDelete"), 0, QStringLiteral("&Delete"), {}, vbCtrlMask, 'D', 0, false, true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(menu->Bar()->isVisible());
    // The window is made active and the test waits for it, because the shortcuts are expected to
    // work only while this window is active.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box->setFocus();

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_D, Qt::ControlModifier);   // disabled: nothing
    EXPECT_EQ(chosen, QStringList{"keyAdd"});
    // Rebuilt entries are served again, once each.
    menu->RemoveAll();
    menu->Add(KeyedMenu::kTopLevel, QStringLiteral("keyPopUp"), 0, QStringLiteral("&PopUp"), {}, 0, 0, 0, true, true);
    menu->Add(QStringLiteral("keyPopUp"), QStringLiteral("keyAdd"), 0, QStringLiteral("&Add New"), {}, vbCtrlMask, 'A', 0, true, true);
    // Flushes deferred deletions, so entries removed with deleteLater are really gone before the
    // key is pressed. The exact list then shows one Ctrl+A runs the rebuilt entry once: neither
    // twice nor not at all.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(chosen, (QStringList{"keyAdd", "keyAdd"}));

    QWidget other;
    KeyedMenu* shown = FormBuilder(&other).MenuBar(QStringLiteral("Menu"), {});
    // isHidden checks only the bar's own flag; isVisible would be false because the form is never
    // shown.
    EXPECT_FALSE(shown->Bar()->isHidden());
}

TEST(FormBuilder, APopUpMenuHasItsNamedItemsInOrderEachRunningItsHandler)
{
    QWidget form;
    QStringList ran;
    // Each item gives its object name, text and handler, and they become the menu's actions in
    // that order.
    QMenu* popUp = FormBuilder(&form).PopUp(QStringLiteral("keyPopUp"), QStringLiteral("PopUp"),
                                            {{QStringLiteral("keyAdd"), QStringLiteral("&Add New"), [&] { ran << "add"; }},
                                             {QStringLiteral("keyEdit"), QStringLiteral("&ViewEdit"), [&] { ran << "edit"; }}});
    EXPECT_EQ(popUp->objectName(), "keyPopUp");
    EXPECT_EQ(popUp->title(), "PopUp");
    EXPECT_EQ(popUp->parentWidget(), &form);
    QStringList items;
    for (QAction* a : popUp->actions()) items << a->objectName() + "=" + a->text();
    EXPECT_EQ(items, (QStringList{"keyAdd=&Add New", "keyEdit=&ViewEdit"}));
    // The actions are triggered in reverse order, so the result shows each action runs its own
    // handler.
    popUp->actions().at(1)->trigger();
    popUp->actions().at(0)->trigger();
    EXPECT_EQ(ran, (QStringList{"edit", "add"}));
}

} // namespace
