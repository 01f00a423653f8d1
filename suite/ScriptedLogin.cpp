/*
 * Answers both the login form and the server password form from one queue of steps built by Enter,
 * EnterServer, Cancel and EnterServerPassword, so a test must script them in the order the forms
 * appear. Each form records its error text, its database location and its shown input before the
 * queue is read; only the login form also records its attempt number.
 */
#include "suite/ScriptedLogin.h"
#include <stdexcept>

namespace tallora::Norvik_User {

ScriptedLogin::ScriptedLogin() = default;
ScriptedLogin::~ScriptedLogin() = default;

ScriptedLogin& ScriptedLogin::Enter(const QString& userId, const QString& password, const std::optional<QString>& database)
{
    Step step;
    step.input.userId = userId;
    step.input.password = password;
    // Only a given database replaces the one the form shows; without it, Ask copies the shown
    // location into the answer.
    if (database) {
        step.input.database = *database;
        step.keepDatabase = false;
    }
    m_script.push_back(step);
    return *this;
}

ScriptedLogin& ScriptedLogin::EnterServer(const ServerAddress& server, const QString& serverPassword,
                                          const QString& userId, const QString& password)
{
    Step step;
    step.input.source = LoginSource::Server;
    step.input.server = server;
    step.input.serverPassword = serverPassword;
    step.input.userId = userId;
    step.input.password = password;
    m_script.push_back(step);
    return *this;
}

ScriptedLogin& ScriptedLogin::Cancel()
{
    Step step;
    step.cancel = true;
    m_script.push_back(step);
    return *this;
}

ScriptedLogin& ScriptedLogin::EnterServerPassword(const QString& serverPassword)
{
    Step step;
    step.input.source = LoginSource::Server;
    step.input.serverPassword = serverPassword;
    m_script.push_back(step);
    return *this;
}

std::optional<QString> ScriptedLogin::AskServerPassword(const ServerAddress& server, const QString& why)
{
    LoginInput shown;
    shown.source = LoginSource::Server;
    shown.server = server;
    Errors << why;
    // The server password form shows no database location, so an empty entry keeps Databases in
    // step with Errors and Shown.
    Databases << QString();
    Shown << shown;
    if (m_script.empty()) throw std::logic_error("A server password form was shown that the test did not script.");
    const Step step = m_script.front();
    m_script.pop_front();
    if (step.cancel) return std::nullopt;
    // Only the step's server password is used here; the rest of its input is ignored.
    return step.input.serverPassword;
}

std::optional<LoginInput> ScriptedLogin::Ask(const LoginInput& shown, const QString& error, int attempt, int)
{
    Attempts << attempt;
    Errors << error;
    Databases << shown.database;
    Shown << shown;
    if (m_script.empty()) throw std::logic_error("A login form was shown that the test did not script.");
    Step step = m_script.front();
    m_script.pop_front();
    if (step.cancel) return std::nullopt;
    if (step.keepDatabase) step.input.database = shown.database;
    return step.input;
}

} // namespace tallora::Norvik_User
