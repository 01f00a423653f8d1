#pragma once
// How the login component asks for the database, the user id and the password. The desktop
// prompt is the login dialog (frmLogin); tests install ScriptedLogin, which answers from a queue.
#include <QString>
#include <optional>

namespace tallora::Norvik_User {

struct LoginInput {
    QString database;   // the database location
    QString userId;
    QString password;
};

class LoginPrompt {
public:
    virtual ~LoginPrompt() = default;
    // Shows the login form filled with `shown` (its password is always empty) and `error`, the
    // reason the previous attempt failed ("" on the first); `attempt` counts from 1 to
    // `attempts`. Returns what the user entered, or no value when the user cancelled.
    virtual std::optional<LoginInput> Ask(const LoginInput& shown, const QString& error, int attempt,
                                          int attempts) = 0;
};

// The prompt in use (the login dialog unless another was installed).
LoginPrompt& Prompt();
// Installs a prompt (nullptr goes back to the dialog) and returns the previous one (nullptr
// when that was the dialog).
LoginPrompt* SetLoginPrompt(LoginPrompt* prompt);

} // namespace tallora::Norvik_User
