/*
 * Catches errors that escape event handlers and shows them in a critical message box.
 * Application::notify wraps every event delivery in Deliver, and Run and Guarded wrap single
 * handlers the same way. ShowCurrentError rethrows the active exception to sort it by type.
 */
#include "platform/ui/ErrorBoundary.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScriptedMessages.h"

namespace tallora {

QString ErrorDescription(const std::exception& error)
{
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        return db->Description();
    return QString::fromLocal8Bit(error.what());
}

QString ErrorSource(const std::exception& error)
{
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        return db->Source();
    return QString();
}

void ErrorBoundary::ShowCurrentError()
{
    try {
        // A rethrow without an operand re-raises the exception being handled, so this must run
        // inside a catch block; outside one the program terminates.
        throw;
    } catch (const UnexpectedMessageBox&) {
        // UnexpectedMessageBox passes through, a DbError shows its own description and source,
        // other std::exceptions show what(), and anything else shows a fixed text.
        throw;
    } catch (const std::exception& e) {
        const QString source = ErrorSource(e);
        ShowMessage(ErrorDescription(e), vbCritical, source.isEmpty() ? ApplicationTitle() : source);
    } catch (...) {
        ShowMessage(QStringLiteral("Unknown error"), vbCritical, ApplicationTitle());
    }
}

bool ErrorBoundary::Deliver(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const UnexpectedMessageBox&) {
        // Caught ahead of the catch-all so that a box a test script did not expect is passed on
        // instead of being shown as an error.
        throw;
    } catch (...) {
        ShowCurrentError();
        return false;
    }
}

void ErrorBoundary::Run(const std::function<void()>& body)
{
    Deliver([&] {
        body();
        return true;
    });
}

std::function<void()> ErrorBoundary::Guarded(std::function<void()> handler)
{
    // The handler is moved into the closure, so the returned function owns it and can be copied
    // into a Qt connection.
    return [h = std::move(handler)] { Run(h); };
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(ApplicationTitle());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return ErrorBoundary::Deliver([&] { return QApplication::notify(receiver, event); });
}

} // namespace tallora
