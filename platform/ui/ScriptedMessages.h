#pragma once
// A message service for tests: records every box and answers from a script.
//
//   ScriptedMessages msgs;                        // installs itself, restores on destruction
//   msgs.Expect("Are you sure you want to exit?", vbYes);   // the next box must have this prompt
//   msgs.Answer(vbOK);                            // the box after that: any prompt, answered OK
//   ... drive the screen ...
//   EXPECT_EQ(msgs.Shown[0].title, "Message");
//
// A box with no scripted answer left, or whose prompt (title, style) differs from the one
// expected, is a failure: it is kept in Failures, handed to the failure reporter, and the
// box throws UnexpectedMessageBox so the code under test does not go on with a made-up answer.
// Answers still queued when the object is destroyed are reported as well (a box that was
// expected never came). The test program installs the reporter once (for GoogleTest:
// ScriptedMessages::SetFailureReporter([](const QString& m) { ADD_FAILURE() << m.toStdString(); })).
#include "platform/ui/Messages.h"
#include "platform/ui/ServiceSlot.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace tallora {

// Deliberately not a std::exception: no handler that reports errors (catch std::exception, or a
// catch-all of the error boundary) takes it for an error of the program and goes on.
class UnexpectedMessageBox {
public:
    explicit UnexpectedMessageBox(QString what) : m_what(std::move(what)) {}
    const QString& What() const { return m_what; }

private:
    QString m_what;
};

class ScriptedMessages : public MessageService {
public:
    struct Box {
        QString prompt;
        int style = 0;
        QString title;
        bool input = false;   // an input box
    };

    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // The next box, whatever it says, is answered with `answer`.
    ScriptedMessages& Answer(int answer);
    // The next box must have exactly this prompt (and, when given, this style and title).
    ScriptedMessages& Expect(const QString& prompt, int answer = vbOK,
                             std::optional<int> style = std::nullopt,
                             std::optional<QString> title = std::nullopt);
    // The next box's prompt must begin with this one (a test that does not look at the lines a
    // question adds, such as the record it names).
    ScriptedMessages& ExpectStartingWith(const QString& prompt, int answer = vbOK, std::optional<int> style = std::nullopt,
                                         std::optional<QString> title = std::nullopt);
    // The next input box is answered with this text (or cancelled).
    ScriptedMessages& AnswerInput(const QString& text);
    ScriptedMessages& CancelInput();

    // Every box shown so far, in order (also the unexpected ones).
    QList<Box> Shown;
    // Prompts of the boxes shown, in order (a shorthand for assertions).
    QStringList Prompts() const;
    // What went wrong so far.
    QStringList Failures;
    // How many scripted answers are still waiting.
    int Pending() const { return static_cast<int>(m_script.size()); }
    // Forgets the answers still waiting (a walk that failed before its boxes came, so that they
    // do not answer the next walk's), reporting them as a failure as the destructor does: what
    // was reported, "" when none waited.
    QString DropPending();

    int Show(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> Input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;

    using Reporter = std::function<void(const QString&)>;
    static void SetFailureReporter(Reporter reporter);

private:
    struct Step {
        bool input = false;
        std::optional<QString> prompt;
        std::optional<int> style;
        std::optional<QString> title;
        int answer = vbOK;
        bool prefix = false;   // the prompt need only begin with the one expected
        std::optional<QString> text;   // input answer; nullopt = cancel
    };
    [[noreturn]] void Fail(const QString& what);
    static QString Describe(const Box& box);

    std::deque<Step> m_script;
    ScopedService<MessageService> m_installed{&SetMessageService, this};
};

} // namespace tallora
