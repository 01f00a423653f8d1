#pragma once
// The error boundary: an error that no handler caught is shown and the program goes on.
//
// The program's QApplication is an Application, whose notify() delivers every event through
// ErrorBoundary::Deliver: a tallora::DbError that escapes an event handler is shown with its
// description as the prompt and its source as the title (critical icon, OK), any other
// std::exception with its what() under the application title. The operation that raised it
// has ended; the event loop goes on with the next event.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace tallora {

// The description and the source of an error as the program reports them: DbError's own,
// what() and "" for other exceptions.
QString ErrorDescription(const std::exception& error);
QString ErrorSource(const std::exception& error);

class ErrorBoundary {
public:
    // Runs `deliver` and shows any error it throws; returns deliver's result, false after an
    // error. A box that a test script did not expect (UnexpectedMessageBox) is let through.
    static bool Deliver(const std::function<bool()>& deliver);
    // Shows the error that is being handled (call inside a catch block).
    static void ShowCurrentError();
    // The handler wrapped so that an error it throws is shown where Qt called it (a click, a
    // menu command) instead of unwinding through Qt's event delivery, which is not built to
    // be unwound and leaks what it holds. notify() stays the last resort.
    static std::function<void()> Guarded(std::function<void()> handler);
    // Runs the body of an event handler of ours the same way: its error is shown before it can
    // leave the handler.
    static void Run(const std::function<void()>& body);
};

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tallora
