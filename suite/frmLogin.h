#pragma once
#include "suite/LoginPrompt.h"
#include <QDialog>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class QComboBox;

namespace tallora::Norvik_User {

// The login dialog: the database (a file's location, or a server's host, port, database, login
// name and that login's password), then the program's user id and password (both passwords
// masked), with the reason the previous attempt failed.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    void Fill(const LoginInput& shown, const QString& error, int attempt, int attempts);
    // Only the server login's password, to connect again to `server`: the server is shown and
    // cannot be changed, the database file and the program's login are hidden.
    void FillServerPassword(const ServerAddress& server, const QString& why);
    LoginInput Entered() const;

    QRadioButton* optDatabaseFile = nullptr;
    QRadioButton* optServer = nullptr;
    QLineEdit* txtDatabase = nullptr;
    QLineEdit* txtHost = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtServerDatabase = nullptr;
    QLineEdit* txtServerUser = nullptr;
    QLineEdit* txtServerPassword = nullptr;
    QComboBox* cboSslMode = nullptr;   // libpq's sslmode; the first item its default
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* lblAttempt = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void browse();
    void updateOk();
    // Shows the rows of the chosen source and fits the dialog to them.
    void showSource();
    LoginSource source() const;

    QFormLayout* m_form = nullptr;
    bool m_passwordOnly = false;
    QWidget* m_serverRule = nullptr;
};

// The desktop prompt: shows frmLogin modally.
class DialogLoginPrompt : public LoginPrompt {
public:
    std::optional<LoginInput> Ask(const LoginInput& shown, const QString& error, int attempt, int attempts) override;
    std::optional<QString> AskServerPassword(const ServerAddress& server, const QString& why) override;
};

} // namespace tallora::Norvik_User
