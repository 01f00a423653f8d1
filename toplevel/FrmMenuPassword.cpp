/*
 * A password prompt shown as a fixed-size dialog that deletes itself when closed. Escape closes it
 * and Return runs Enter. Enter rejects an empty entry, checks the trimmed text through
 * TopLevelData and, once it is verified, closes the prompt. When m_formCode is "UploadToPayroll",
 * Enter then runs the upload and shows any exception in a message box.
 */
#include "toplevel/FrmMenuPassword.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/FormBuilder.h"
#include "toplevel/TopLevelActions.h"
#include "toplevel/TopLevelData.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tallora {

FrmMenuPassword::FrmMenuPassword(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmMenuPassword"));
    setWindowTitle(QStringLiteral("Security Password"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(TwipsToPixels(180), TwipsToPixels(180), TwipsToPixels(180), TwipsToPixels(120));
    layout->setSpacing(TwipsToPixels(90));

    // The layout places the controls: they are made by the builder without a rectangle.
    const FormBuilder form(this);
    txtPassword = form.Password(QStringLiteral("txtPassword"), {}, TextLimit::Characters(128));
    txtPassword->setMinimumWidth(TwipsToPixels(3600));
    QFont big = txtPassword->font();
    big.setPointSize(big.pointSize() + 2);
    txtPassword->setFont(big);
    layout->addWidget(txtPassword);

    Label2 = form.Label(QStringLiteral("Label2"), QStringLiteral("Press ESC to Exit"), {});
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::WindowText, QColor(90, 90, 90));
    Label2->setPalette(pal);
    layout->addWidget(Label2);
    setFixedSize(sizeHint());

    // keyCode is passed by reference, so setting it to 0 in the handler swallows the key before
    // the line edit acts on it.
    connect(KeyEvents::Watch(txtPassword), &KeyEvents::KeyDown, this,
            [this](int& keyCode, int shift) { txtPassword_KeyDown(keyCode, shift); });
}

void FrmMenuPassword::txtPassword_KeyDown(int& keyCode, int)
{
    if (keyCode == vbKeyEscape) {
        keyCode = 0;
        close();
    } else if (keyCode == vbKeyReturn) {
        keyCode = 0;
        Enter();
    }
}

void FrmMenuPassword::Enter()
{
    // The check is on the untrimmed text, so an entry of blanks alone passes here and is checked
    // as an empty password.
    if (txtPassword->text().isEmpty()) {
        ShowMessage(QStringLiteral("Blank Password."), vbCritical + vbOKOnly, QStringLiteral("ERROR"));
        return;
    }
    // What is typed is trimmed: blanks around the password are typing slips.
    const MenuPasswordCheck check = TopLevelData().CheckMenuPassword(txtPassword->text().trimmed());
    // When no password is stored, Enter returns without a message and the prompt stays open.
    if (!check.stored)
        return;
    if (!check.verified) {
        ShowMessage(QStringLiteral("Incorrect password."), vbCritical + vbOKOnly, QStringLiteral("ERROR"));
        txtPassword->clear();
        txtPassword->setFocus();
        return;
    }
    // The code is copied first, so nothing read after close() depends on a widget that is already
    // being deleted.
    const QString formCode = m_formCode;
    close();   // the prompt is gone (destroyed later) while the command runs
    // For any other form code, a correct password only closes the prompt.
    if (formCode != QLatin1String("UploadToPayroll"))
        return;
    try {
        // The exception is caught here so an upload failure shows a message box rather than
        // escaping the key handler.
        UploadProcessedDTR(UploadEntry::PasswordPrompt);
    } catch (const std::exception& e) {
        MsgBox(ErrorDescription(e), vbCritical + vbOKOnly, ApplicationTitle());
    }
}

} // namespace tallora
