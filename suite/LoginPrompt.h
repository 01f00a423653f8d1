#pragma once
// How the login component asks for the database, the user id and the password. The desktop
// prompt is the login dialog (frmLogin); tests install ScriptedLogin, which answers from a queue.
#include "platform/db/Connection.h"
#include <QString>
#include <optional>

namespace tallora::Norvik_User {

// The database a login goes to: a database file, or a database server.
enum class LoginSource { File, Server };

struct LoginInput {
    QString database;   // the database location (a file)
    QString userId;     // the program's user id
    QString password;   // the program's password of that user
    LoginSource source = LoginSource::File;
    ServerAddress server;     // the server, when the source is a server
    QString serverPassword;   // the server login's password; "" = PGPASSWORD, then ~/.pgpass
};

class LoginPrompt {
public:
    virtual ~LoginPrompt() = default;
    // Shows the login form filled with `shown` (its server password is always empty, and its
    // password too unless the previous attempt's database was refused) and `error`, the
    // reason the previous attempt failed ("" on the first); `attempt` counts from 1 to
    // `attempts`. Returns what the user entered, or no value when the user cancelled.
    virtual std::optional<LoginInput> Ask(const LoginInput& shown, const QString& error, int attempt,
                                          int attempts) = 0;
    // Asks only for the server login's password, to connect again to `server` (the server the
    // user is logged into, shown and not to be changed), with `why` it is asked. Returns the
    // password typed, or no value when the user cancelled.
    virtual std::optional<QString> AskServerPassword(const ServerAddress& server, const QString& why) = 0;
};

// The prompt in use (the login dialog unless another was installed).
LoginPrompt& Prompt();
// Installs a prompt (nullptr goes back to the dialog) and returns the previous one (nullptr
// when that was the dialog).
LoginPrompt* SetLoginPrompt(LoginPrompt* prompt);

} // namespace tallora::Norvik_User
