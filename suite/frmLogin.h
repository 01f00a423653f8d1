#pragma once
#include "suite/LoginPrompt.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tallora::Norvik_User {

// The login dialog: database location, user id and password (masked), with the reason the
// previous attempt failed.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    void Fill(const LoginInput& shown, const QString& error, int attempt, int attempts);
    LoginInput Entered() const;

    QLineEdit* txtDatabase = nullptr;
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
};

// The desktop prompt: shows frmLogin modally.
class DialogLoginPrompt : public LoginPrompt {
public:
    std::optional<LoginInput> Ask(const LoginInput& shown, const QString& error, int attempt, int attempts) override;
};

} // namespace tallora::Norvik_User
