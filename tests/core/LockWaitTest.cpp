// While another program holds the database's write lock: the please-wait window, and its Cancel.
#include "core/frmProgressWait.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ServiceSlot.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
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
