#pragma once
// "Security Password": asks for the menu password before a guarded command runs. Enter checks
// the typed text (through the server, which keeps only a hash of the password); Escape closes.
// A correct password closes the prompt and, when FormCode is "UploadToPayroll", starts the
// upload of the current period.
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace tallora {

class FrmMenuPassword : public QWidget {
    Q_OBJECT
public:
    explicit FrmMenuPassword(QWidget* parent = nullptr);

    QString FormCode() const { return m_formCode; }
    void setFormCode(const QString& code) { m_formCode = code; }

    // The key handling of the password box (key codes: 13 Enter, 27 Escape).
    void txtPassword_KeyDown(int& keyCode, int shift);

    QLineEdit* txtPassword = nullptr;
    QLabel* Label2 = nullptr;

private:
    void Enter();
    QString m_formCode;
};

} // namespace tallora
