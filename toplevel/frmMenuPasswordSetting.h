#pragma once
// "Password and Settings Menu": switches the menu password of the upload to payroll on and off
// and changes the password. The password is checked and stored by the server, which keeps only
// a salted hash of it; the three boxes are masked. The switch and the store each write only
// when their row is still stored as this window read it: another user's change meanwhile is
// kept, and the window says so.
#include "platform/db/LoadedRows.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tallora {

class frmMenuPasswordSetting : public QWidget {
    Q_OBJECT
public:
    explicit frmMenuPasswordSetting(QWidget* parent = nullptr);

    // Places the window over the main window and shows the switch.
    void Form_Load();
    // Reads the switch back into the caption of cmdTagStatus ("ON" or "OFF").
    void ShowMenuPasswordStatus();
    // Turns the switch to its other state and says which state it is in now.
    void cmdTagStatus_Click();
    // Stores a new password after the checks of MenuPasswordChangeRefusal, made again inside
    // the store's transaction.
    void cmdSave_Click();
    void cmdClose_Click();
    // The first check of a change that fails, as its message ("" when all pass), in this
    // order: the old password (asked of the server), the new one, its confirmation.
    QString MenuPasswordChangeRefusal();
    void ClearPasswordBoxes();

    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdTagStatus = nullptr;
    QLineEdit* TxtOldPass = nullptr;
    QLineEdit* txtNewPass[2] = {nullptr, nullptr};
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    // The switch's row read again and shown.
    void ReadSwitch();

    LoadedRow m_loadedSwitch, m_loadedPassword;   // the rows as this window read them
};

} // namespace tallora
