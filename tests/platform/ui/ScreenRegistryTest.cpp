/*
 * These tests check ScreenRegistry, which keeps at most one loaded instance of each screen type
 * and puts the shown screens into the QMdiArea as sub-windows. The first Show constructs the
 * screen, runs its Form_Load and shows it; a later Show only brings the existing window to the
 * front. Closing by the screen or by its sub-window removes it from the registry and destroys
 * both, unless the screen ignores the close event. The test screens share one Log, so loads and
 * closes can be counted across types. Modal dialogs and BusyGuard, which blocks closing and
 * disables commands while a screen is busy, are covered too.
 */
#include "platform/db/DbError.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/ScreenRegistry.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include "tests/support/Printers.h"
#include <gtest/gtest.h>
#include <memory>

using namespace tallora;

namespace {

// Counts loads and keeps a log shared by the test screens.
struct Log {
    // Counts Form_Load calls of every test screen, because frmSecond and frmThird inherit frmFirst
    // and share the log.
    int loads = 0;
    // Object names of the screens whose close event was accepted, in order.
    QStringList closed;
};

class frmFirst : public QWidget {
public:
    // The object name lets findChild and the LoadedWindows checks tell the screens apart.
    explicit frmFirst(Log& log) : m_log(log) { setObjectName(QStringLiteral("frmFirst")); }
    void Form_Load()
    {
        ++m_log.loads;
        setWindowTitle(QStringLiteral("First"));
    }
    bool refuseClose = false;

protected:
    // Ignoring the event keeps the window open; only accepted closes are logged.
    void closeEvent(QCloseEvent* e) override
    {
        if (refuseClose) {
            e->ignore();
            return;
        }
        m_log.closed << objectName();
    }

private:
    Log& m_log;
};

// A separate type, so the registry keeps its own instance, while the loading and closing behaviour
// comes from frmFirst.
class frmSecond : public frmFirst {
public:
    explicit frmSecond(Log& log) : frmFirst(log) { setObjectName(QStringLiteral("frmSecond")); }
};

class frmThird : public frmFirst {
public:
    explicit frmThird(Log& log) : frmFirst(log) { setObjectName(QStringLiteral("frmThird")); }
};

class frmBroken : public QWidget {
public:
    // Form_Load throws, so a failed load can be checked for what it leaves behind.
    void Form_Load() { throw DbError("Could not find stored procedure 'proc_X'."); }
};

// A dialog for ShowModal; the test sets picked while the dialog runs and reads it after exec
// returns.
class frmPick : public QDialog {
public:
    frmPick() { setObjectName(QStringLiteral("frmPick")); }
    QString picked;
};

// Delivers the pending deleteLater deletions so that QPointer checks see destroyed objects.
void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<QMainWindow>();
        area = new QMdiArea(main.get());
        area->setObjectName(QStringLiteral("mdiArea"));
        main->setCentralWidget(area);
        main->resize(900, 600);
        main->show();
        // The registry works on the shown area, so sub-windows can become visible and active.
        screens = std::make_unique<ScreenRegistry>(area);
    }
    void TearDown() override
    {
        // The registry is dropped before the window that owns its area, and then the pending
        // deletions are delivered.
        screens.reset();
        main.reset();
        DeleteClosed();
    }
    Log log;
    std::unique_ptr<QMainWindow> main;
    QMdiArea* area = nullptr;
    std::unique_ptr<ScreenRegistry> screens;
};

} // namespace

TEST_F(Registry, FirstShowLoadsNextShowBringsToFrontCloseDestroys)
{
    frmFirst* first = screens->Show<frmFirst>(log);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(log.loads, 1);
    EXPECT_TRUE(first->isVisible());
    QMdiSubWindow* sub = screens->SubWindowOf(first);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), area);
    EXPECT_EQ(area->findChild<frmFirst*>(QStringLiteral("frmFirst")), first);

    frmSecond* second = screens->Show<frmSecond>(log);
    // The screen shown last is the active sub-window.
    EXPECT_EQ(area->activeSubWindow(), screens->SubWindowOf(second));

    // Showing the first again: the same window, in front, not loaded again.
    first->setWindowTitle(QStringLiteral("changed by the user"));
    EXPECT_EQ(screens->Show<frmFirst>(log), first);
    EXPECT_EQ(log.loads, 2);
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("changed by the user"));

    // Closing by the child window's close box destroys screen and child window.
    QPointer<frmFirst> gone = first;
    QPointer<QMdiSubWindow> goneSub = sub;
    sub->close();
    // The registry forgets the screen at the close, before the deferred deletion runs.
    EXPECT_FALSE(screens->IsLoaded<frmFirst>());   // forgotten at once
    DeleteClosed();
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(goneSub.isNull());
    EXPECT_EQ(log.closed, QStringList{"frmFirst"});

    // The next Show loads it afresh.
    frmFirst* again = screens->Show<frmFirst>(log);
    EXPECT_EQ(log.loads, 3);
    // A fresh instance whose Form_Load set the title again.
    EXPECT_EQ(again->windowTitle(), QStringLiteral("First"));
}

TEST_F(Registry, AScreenThatClosesItselfIsGoneWithItsChildWindow)
{
    frmSecond* second = screens->Show<frmSecond>(log);
    QPointer<QMdiSubWindow> sub = screens->SubWindowOf(second);
    // Closing the screen itself returns true, and its sub-window is deleted with it.
    EXPECT_TRUE(second->close());
    DeleteClosed();
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(log.closed, QStringList{"frmSecond"});   // asked once
}

TEST_F(Registry, AScreenMayRefuseToClose)
{
    frmFirst* first = screens->Show<frmFirst>(log);
    first->refuseClose = true;
    // The ignored close event makes Unload return false and the sub-window's close does nothing;
    // the screen stays registered and visible.
    EXPECT_FALSE(screens->Unload<frmFirst>());
    screens->SubWindowOf(first)->close();
    DeleteClosed();
    EXPECT_EQ(screens->Find<frmFirst>(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(Registry, UnloadAllClosesFromTheLastLoadedBackAndStopsAtARefusal)
{
    screens->Show<frmFirst>(log);
    screens->Load<frmThird>(log);   // loaded, never shown
    screens->Show<frmSecond>(log);
    // LoadedWindows keeps load order, First, Third, Second, whether or not a screen was shown.
    ASSERT_EQ(screens->LoadedWindows().size(), 3);
    EXPECT_EQ(screens->LoadedWindows()[1]->objectName(), QStringLiteral("frmThird"));

    screens->Find<frmFirst>()->refuseClose = true;
    // UnloadAll closes from the last loaded backward: Second and Third close, First refuses, and
    // the call returns false with First still loaded.
    EXPECT_FALSE(screens->UnloadAll());
    EXPECT_EQ(log.closed, (QStringList{"frmSecond", "frmThird"}));
    EXPECT_EQ(screens->LoadedWindows().size(), 1);

    screens->Find<frmFirst>()->refuseClose = false;
    EXPECT_TRUE(screens->UnloadAll());
    EXPECT_TRUE(screens->LoadedWindows().isEmpty());
}

TEST_F(Registry, ALoadThatFailsLeavesNothingLoaded)
{
    // The exception from Form_Load reaches the caller, and the registry keeps neither the screen
    // nor a sub-window.
    EXPECT_THROW(screens->Show<frmBroken>(), DbError);
    EXPECT_FALSE(screens->IsLoaded<frmBroken>());
    EXPECT_TRUE(screens->LoadedWindows().isEmpty());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(Registry, ModalDialogsRunWithExecAndStayLoadedUntilUnloaded)
{
    // The timer fires inside the dialog's exec loop, where the registry already knows the dialog.
    QTimer::singleShot(0, [&] {
        auto* dlg = screens->Find<frmPick>();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->isModal());
        dlg->picked = QStringLiteral("002");
        dlg->accept();
    });
    EXPECT_EQ(screens->ShowModal<frmPick>(), QDialog::Accepted);
    ASSERT_TRUE(screens->IsLoaded<frmPick>());
    EXPECT_EQ(screens->Find<frmPick>()->picked, QStringLiteral("002"));
    // accept only ends exec, so the dialog stays loaded until Unload.
    EXPECT_TRUE(screens->Unload<frmPick>());
    EXPECT_FALSE(screens->IsLoaded<frmPick>());

    // Closing the dialog gives Rejected and also unloads it.
    QTimer::singleShot(0, [&] { screens->Find<frmPick>()->close(); });
    EXPECT_EQ(screens->ShowModal<frmPick>(), QDialog::Rejected);
    EXPECT_FALSE(screens->IsLoaded<frmPick>());   // closed, not just hidden
}

TEST_F(Registry, ABusyScreenKeepsItsCommandsOffAndCannotClose)
{
    frmFirst* first = screens->Show<frmFirst>(log);
    auto* cmdProcess = new QPushButton(first);
    auto* cmdSave = new QPushButton(first);
    auto* cmdExit = new QPushButton(first);
    cmdExit->setEnabled(false);
    int runs = 0;
    bool nestedAcquired = true;
    {
        // The guard marks the screen busy and disables only the listed buttons; cmdSave is not
        // listed and stays enabled.
        BusyGuard busy(first, {cmdProcess, cmdExit});
        ASSERT_TRUE(busy.Acquired());
        ++runs;
        EXPECT_TRUE(BusyGuard::IsBusy(first));
        EXPECT_FALSE(cmdProcess->isEnabled());
        EXPECT_TRUE(cmdSave->isEnabled());
        // A second start while the first yields does nothing.
        {
            // The screen is already busy, so this guard is not acquired and the work it guards is
            // skipped.
            BusyGuard again(first, {cmdProcess});
            nestedAcquired = again.Acquired();
            if (again.Acquired())
                ++runs;
        }
        EXPECT_FALSE(cmdProcess->isEnabled());   // the refused guard restored nothing
        // A busy screen refuses Unload and ignores its sub-window's close, even after DoEvents
        // lets pending events run.
        EXPECT_FALSE(screens->Unload<frmFirst>());
        screens->SubWindowOf(first)->close();
        DoEvents();
        EXPECT_TRUE(screens->IsLoaded<frmFirst>());
    }
    EXPECT_FALSE(nestedAcquired);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(BusyGuard::IsBusy(first));
    EXPECT_TRUE(cmdProcess->isEnabled());
    // When the guard ends, each listed button goes back to the state it had before; cmdExit was
    // already disabled.
    EXPECT_FALSE(cmdExit->isEnabled());   // back as it was before
    EXPECT_TRUE(screens->Unload<frmFirst>());
}
