/*
 * Maps the program's style numbers onto Qt dialogs and sends every message and input box through
 * the service held in g_messages. The free functions only settle the title and pass the call to
 * Messages(). DesktopMessages builds a QMessageBox from a style, with its buttons, icon and
 * default button, and maps the clicked button back to a MsgAnswer. Its Input wraps QInputDialog
 * and reports a cancel as no value.
 */
#include "platform/ui/Messages.h"
#include "platform/ui/ServiceSlot.h"
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace tallora {

namespace {

ServiceSlot<MessageService, DesktopMessages> g_messages;

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int answer;
};

// The low four bits pick the button set, in the order that the default-button bits index. For
// vbYesNo + vbQuestion (36), 36 & 0x0F is 4, which gives Yes then No. vbOKOnly and any unknown
// value give OK alone.
std::vector<ButtonChoice> ButtonsOf(int style)
{
    switch (style & 0x0F) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}

// Bits 0x70 pick the icon: 36 & 0x70 is 32, the question icon.
QMessageBox::Icon IconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

QString ApplicationTitle() { return QStringLiteral("Tallora"); }

MessageService& Messages() { return g_messages.Get(); }
MessageService* SetMessageService(MessageService* service) { return g_messages.Install(service); }

int ShowMessage(const QString& prompt, int style, const QString& title)
{
    return Messages().Show(prompt, style, title);
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    // Only a null title is replaced, so an empty but non-null QString keeps an empty title.
    return Messages().Show(prompt, style, title.isNull() ? ApplicationTitle() : title);
}

void ShowNothingToSave()
{
    ShowMessage(QStringLiteral("There is nothing to save."), vbInformation, QStringLiteral("Information"));
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    // A cancel comes back as a null QString through value_or.
    return Messages().Input(prompt, title.isNull() ? ApplicationTitle() : title, defaultText).value_or(QString());
}

int DesktopMessages::Show(const QString& prompt, int style, const QString& title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(title);
    // Plain text, so a prompt holding markup-like characters is shown as written and not read as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    box.setIcon(IconOf(style));
    const auto buttons = ButtonsOf(style);
    QMessageBox::StandardButtons all;
    for (const auto& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    // Button3 is tested first, so 768 (both bits) picks the third button. The index points into
    // the ButtonsOf list, and an index past its end (vbDefaultButton3 with vbYesNo) leaves the
    // default to Qt.
    const int defaultIndex = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (defaultIndex < static_cast<int>(buttons.size()))
        box.setDefaultButton(buttons[defaultIndex].button);
    // A box with a Cancel button (or OK alone) closes with Esc as that button; Yes/No as No.
    box.exec();
    // The clicked button is mapped back to the program's answer through the same list that built
    // the box.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& b : buttons)
        if (b.button == clicked)
            return b.answer;
    // Closed without a button (Esc where no escape button applies): the last button's answer.
    return buttons.back().answer;
}

std::optional<QString> DesktopMessages::Input(const QString& prompt, const QString& title,
                                              const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    // ok is false when the user cancels, and the typed text is then dropped.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace tallora
