#pragma once
// Message boxes and the input box, with the program's style numbers and answers.
//
//   int answer = ShowMessage("Are you sure you want to exit?", vbYesNo + vbQuestion, "Message");
//   if (answer == vbYes) ...
//
// Every box goes through one replaceable service: the desktop one shows a QMessageBox, tests
// install ScriptedMessages (platform/ui/ScriptedMessages.h).
#include <QString>
#include <optional>

namespace tallora {

// Buttons (the low digit), icons and default button; a style is a sum of these.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button that closed a box.
enum MsgAnswer : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The title of a box whose caller gives none.
QString ApplicationTitle();   // "Tallora"

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a box and returns the answer (MsgAnswer). The title is used exactly as given.
    virtual int Show(const QString& prompt, int style, const QString& title) = 0;
    // Asks for a line of text; no value when the user cancels.
    virtual std::optional<QString> Input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
};

// The service in use (the desktop one unless another was installed).
MessageService& Messages();
// Installs a service (nullptr goes back to the desktop one) and returns the previous one
// (nullptr when that was the desktop one).
MessageService* SetMessageService(MessageService* service);

// The program's shared message routine: prompt, style and title unchanged; returns the answer.
int ShowMessage(const QString& prompt, int style, const QString& title);
// The same with the defaults of the platform's message box: OK only, the application title.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// What every save with nothing edited tells the user, having written nothing: "There is nothing
// to save." (information).
void ShowNothingToSave();
// The input box: the text typed, or "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// The desktop service: QMessageBox and QInputDialog, modal over the active window.
class DesktopMessages : public MessageService {
public:
    int Show(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> Input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
};

} // namespace tallora
