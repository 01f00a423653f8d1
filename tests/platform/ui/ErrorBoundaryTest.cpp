#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include <QTest>
#include "platform/ui/KeyedMenu.h"
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include "platform/ui/ScriptedMessages.h"
#include <QApplication>
#include <QPushButton>
#include <memory>
#include "tests/support/Printers.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tallora;

namespace {

// An object whose event handler fails the way a screen's command does. (A widget's event would
// unwind through Qt's own delivery, which leaks what it holds: our widgets catch in their
// handlers, see the test at the end; notify() is the last resort.)
class FailingObject : public QObject {
public:
    std::function<void()> onEvent;
    int events = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++events;
        if (onEvent)
            onEvent();
        return true;
    }
};

bool SendThroughTheBoundary(QObject* receiver, QEvent* event)
{
    return ErrorBoundary::Deliver([&] { return QApplication::instance()->notify(receiver, event); });
}

} // namespace

TEST(ErrorBoundary, ADbErrorFromAnEventHandlerIsShownAndTheProgramGoesOn)
{
    FailingObject receiver;
    receiver.onEvent = [] {
        throw DbError("Could not find stored procedure 'proc_TIMEKEEPING_Get_Settings'.", "Tallora Database");
    };

    ScriptedMessages msgs;
    msgs.Expect("Could not find stored procedure 'proc_TIMEKEEPING_Get_Settings'.", vbOK, vbCritical,
                QStringLiteral("Tallora Database"));
    QEvent event(QEvent::User);
    EXPECT_FALSE(SendThroughTheBoundary(&receiver, &event));

    // The next event is handled as usual.
    receiver.onEvent = nullptr;
    EXPECT_TRUE(SendThroughTheBoundary(&receiver, &event));
    EXPECT_EQ(receiver.events, 2);
    EXPECT_EQ(msgs.Shown.size(), 1);
}

TEST(ErrorBoundary, OtherErrorsShowTheirTextUnderTheApplicationTitle)
{
    ScriptedMessages msgs;
    msgs.Expect("Subscript out of range", vbOK, vbCritical, QStringLiteral("Tallora"))
        .Expect("Unknown error", vbOK, vbCritical, QStringLiteral("Tallora"));
    EXPECT_FALSE(ErrorBoundary::Deliver([]() -> bool { throw std::out_of_range("Subscript out of range"); }));
    EXPECT_FALSE(ErrorBoundary::Deliver([]() -> bool { throw 42; }));
    EXPECT_TRUE(ErrorBoundary::Deliver([] { return true; }));
}

TEST(ErrorBoundary, DescriptionAndSourceOfAnError)
{
    const DbError db("Timeout expired", "Microsoft OLE DB Provider");
    EXPECT_EQ(ErrorDescription(db), QStringLiteral("Timeout expired"));
    EXPECT_EQ(ErrorSource(db), QStringLiteral("Microsoft OLE DB Provider"));
    const std::runtime_error plain("disk full");
    EXPECT_EQ(ErrorDescription(plain), QStringLiteral("disk full"));
    EXPECT_EQ(ErrorSource(plain), QString());
}

TEST(ErrorBoundary, AnUnexpectedScriptedBoxIsNotSwallowed)
{
    ScriptedMessages::SetFailureReporter(nullptr);   // this test expects the failure itself
    {
        ScriptedMessages msgs;
        EXPECT_THROW(ErrorBoundary::Deliver([]() -> bool { throw DbError("boom"); }), UnexpectedMessageBox);
        EXPECT_EQ(msgs.Failures.size(), 1);
    }
    ScriptedMessages::SetFailureReporter([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
}

TEST(ErrorBoundary, AHandlersErrorIsShownWhereQtCalledItAndGoesNoFurther)
{
    // Without a catch at the handler the error would unwind through the button's click and Qt's
    // event delivery, which are not built to be unwound: click() would throw here.
    QWidget form;
    FormBuilder builder(&form);
    int clicks = 0;
    QPushButton* cmdSave = builder.Button("cmdSave", "&Save", {0, 0, 1200, 400}, [&] {
        ++clicks;
        throw DbError("Violation of PRIMARY KEY constraint.", "Tallora Database");
    });
    QMainWindow window;
    auto* menu = new KeyedMenu(window.menuBar(), &window);
    menu->Add(KeyedMenu::kTopLevel, "keyFile", 1, "&File", {}, 0, 0, 0, true, true);
    menu->Add("keyFile", "keyProcess", 1, "Process", {}, 0, 0, 0, true, true);
    QObject::connect(menu, &KeyedMenu::Click, &window, [](qint32) { throw std::runtime_error("Subscript out of range"); });

    ScriptedMessages msgs;
    msgs.Expect("Violation of PRIMARY KEY constraint.", vbOK, vbCritical, QStringLiteral("Tallora Database"))
        .Expect("Subscript out of range", vbOK, vbCritical, QStringLiteral("Tallora"));
    EXPECT_NO_THROW(cmdSave->click());
    EXPECT_EQ(clicks, 1);
    QAction* process = menu->ActionOf("keyProcess");
    ASSERT_NE(process, nullptr);
    EXPECT_NO_THROW(process->trigger());

    // A grid's key handler, reached from the grid's own key event.
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(3);
    QObject::connect(&grid, &FlexGrid::KeyDown, [](int&, int) { throw DbError("Timeout expired", "Tallora Database"); });
    msgs.Expect("Timeout expired", vbOK, vbCritical, QStringLiteral("Tallora Database"));
    EXPECT_NO_THROW(QTest::keyClick(&grid, Qt::Key_Down));
    EXPECT_EQ(msgs.Shown.size(), 3);
}
