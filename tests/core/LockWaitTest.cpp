// While another program holds the database's write lock: the please-wait window, and its Cancel.
#include "core/frmProgressWait.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ServiceSlot.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tallora;

TEST(LockWait, ThePleaseWaitWindowShowsAndItsCancelEndsTheWait)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.db");
    auto other = OpenEmbeddedConnection(path);   // another program, holding the write lock
    auto cn = OpenEmbeddedConnection(path);
    LockWaitWindow wait;
    const ScopedService<LockWait> installed(&SetLockWait, &wait);
    other->BeginTrans();
    other->Execute("Delete From tbcDepartment Where Code = 'none'");

    // The user looks at the window and presses Cancel.
    QString shown;
    bool modal = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        frmProgressWait* w = wait.Window();
        if (!w || !w->isVisible() || !w->cmdCancel) return;
        shown = w->lblDisplay->text();
        modal = w->isModal();
        if (!qEnvironmentVariableIsEmpty("TALLORA_SCREEN_PICTURES")) w->grab().save(qEnvironmentVariable("TALLORA_SCREEN_PICTURES") + "/lockwait.png");
        w->cmdCancel->click();
    });
    user.start(10);
    try {
        cn->Execute("Delete From tbcDepartment Where Code = 'none'");
        FAIL() << "the lock was had";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), "Another user is changing the database; the wait for it was cancelled. Try again later.");
    }
    user.stop();
    EXPECT_EQ(shown, LockWaitWindow::Text() + "...");
    EXPECT_TRUE(modal);
    QApplication::processEvents();
    EXPECT_EQ(wait.Window(), nullptr);   // closed when the wait ended

    // Once the other program is done the command goes through without a window.
    other->RollbackTrans();
    cn->Execute("Delete From tbcDepartment Where Code = 'none'");
    EXPECT_EQ(wait.Window(), nullptr);
}

// A click on another screen's button while the program waits (before the window is up, and
// after) starts no second command on the busy connection; once the wait is over it works.
TEST(LockWait, ClicksElsewhereDuringTheWaitStartNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.db");
    auto other = OpenEmbeddedConnection(path);
    auto cn = OpenEmbeddedConnection(path);
    LockWaitWindow wait;
    const ScopedService<LockWait> installed(&SetLockWait, &wait);
    QPushButton command("Save");
    command.show();
    QStringList started;   // the second command's runs, and how each ended
    QObject::connect(&command, &QPushButton::clicked, [&] {
        try {
            cn->Execute("Delete From tbcDepartment Where Code = 'other'");
            started << "run";
        } catch (const DbError& e) {
            started << e.Description();
        }
    });
    other->BeginTrans();
    other->Execute("Delete From tbcDepartment Where Code = 'none'");

    int ticks = 0;
    bool clickedUnderWindow = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (++ticks == 1) QTest::mouseClick(&command, Qt::LeftButton);   // before the window is up
        frmProgressWait* w = wait.Window();
        if (!w || !w->isVisible()) return;
        if (!clickedUnderWindow) {
            clickedUnderWindow = true;
            QTest::mouseClick(&command, Qt::LeftButton);
            QTest::keyClick(&command, Qt::Key_Space);
            return;
        }
        QTest::mouseClick(w->cmdCancel, Qt::LeftButton);   // the window's own button still works
    });
    user.start(10);
    EXPECT_THROW(cn->Execute("Delete From tbcDepartment Where Code = 'none'"), DbError);
    user.stop();
    EXPECT_TRUE(clickedUnderWindow);
    EXPECT_EQ(started, QStringList());
    QApplication::processEvents();

    other->RollbackTrans();
    QTest::mouseClick(&command, Qt::LeftButton);
    EXPECT_EQ(started, QStringList{"run"});
}
