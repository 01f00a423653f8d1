#pragma once
// A login prompt for tests: answers each login form from a queue and records what it was shown.
//
//   Norvik_User::ScriptedLogin login;               // installs itself, restores on destruction
//   login.Enter("ADMIN", "wrong").Enter("ADMIN", "secret");
//   user.ShowMain();
//   EXPECT_EQ(login.Errors[1], "Invalid user id or password.");
//
// A form with nothing left in the queue throws std::logic_error, so the code under test does not
// go on with a made-up answer.
#include "platform/ui/ServiceSlot.h"
#include "suite/LoginPrompt.h"
#include <QStringList>
#include <deque>

namespace tallora::Norvik_User {

class ScriptedLogin : public LoginPrompt {
public:
    ScriptedLogin();
    ~ScriptedLogin() override;
    ScriptedLogin(const ScriptedLogin&) = delete;
    ScriptedLogin& operator=(const ScriptedLogin&) = delete;

    // The next form is answered with these values (the database as shown when not given).
    ScriptedLogin& Enter(const QString& userId, const QString& password,
                         const std::optional<QString>& database = std::nullopt);
    // The next form is answered with a server, its login's password and the program's login.
    ScriptedLogin& EnterServer(const ServerAddress& server, const QString& serverPassword, const QString& userId,
                               const QString& password);
    // The next form is cancelled.
    ScriptedLogin& Cancel();
    // The next form, one that asks only for the server's password, is answered with it.
    ScriptedLogin& EnterServerPassword(const QString& serverPassword);

    int Pending() const { return int(m_script.size()); }
    QStringList Errors;        // the error text of every form shown, in order
    QStringList Databases;     // the database location every form showed
    QList<LoginInput> Shown;   // every form as it was shown
    QList<int> Attempts;       // the attempt number every login form showed

    std::optional<LoginInput> Ask(const LoginInput& shown, const QString& error, int attempt, int attempts) override;
    std::optional<QString> AskServerPassword(const ServerAddress& server, const QString& why) override;

private:
    struct Step {
        bool cancel = false;
        LoginInput input;
        bool keepDatabase = true;
    };
    std::deque<Step> m_script;
    ScopedService<LoginPrompt> m_installed{&SetLoginPrompt, this};
};

} // namespace tallora::Norvik_User
