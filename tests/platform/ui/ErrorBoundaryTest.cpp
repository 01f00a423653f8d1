#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyedMenu.h"
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include "platform/ui/ScriptedMessages.h"
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>
#include "Printers.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tallora;

namespace {

// A button whose click handler fails the way a screen's command does.
class FailingButton : public QPushButton {
public:
    std::function<void()> onClick;
    int clicks = 0;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        ++clicks;
        if (onClick)
            onClick();
        QPushButton::mouseReleaseEvent(e);
    }
};

bool SendThroughTheBoundary(QObject* receiver, QEvent* event)
{
    return ErrorBoundary::Deliver([&] { return QApplication::instance()->notify(receiver, event); });
}

std::unique_ptr<QMouseEvent> Release(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    return std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                                         Qt::NoButton, Qt::NoModifier);
}

} // namespace

TEST(ErrorBoundary, ADbErrorFromAnEventHandlerIsShownAndTheProgramGoesOn)
{
    FailingButton button;
    button.setObjectName(QStringLiteral("cmdProcess"));
    button.resize(80, 24);
    button.show();
    button.onClick = [] {
        throw DbError("Could not find stored procedure 'proc_TIMEKEEPING_Get_Settings'.", "Tallora Database");
    };

    ScriptedMessages msgs;
    msgs.Expect("Could not find stored procedure 'proc_TIMEKEEPING_Get_Settings'.", vbOK, vbCritical,
                QStringLiteral("Tallora Database"));
    EXPECT_FALSE(SendThroughTheBoundary(&button, Release(&button).get()));

    // The next event is handled as usual.
    button.onClick = nullptr;
    SendThroughTheBoundary(&button, Release(&button).get());
    EXPECT_EQ(button.clicks, 2);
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
    EXPECT_EQ(msgs.Shown.size(), 2);
}
