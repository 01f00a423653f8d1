/*
 * Shows the window that turns the menu password of the upload to payroll on and off, and changes
 * that password; each action goes through a fresh TopLevelData on the program's connection.
 * Form_Load reads the switch's row and the password's row and keeps them. The switch and the store
 * hand these rows back, so a write happens only while the stored row still equals them. After each
 * attempt the row is read again, so the next attempt compares with what is stored then. The checks
 * of a password change run as a callback inside the store's transaction.
 */
#include "toplevel/frmMenuPasswordSetting.h"

#include "core/UserContext.h"
#include "core/MainWindowHost.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Messages.h"
#include "platform/ui/FormBuilder.h"
#include "toplevel/TopLevelData.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace tallora {

frmMenuPasswordSetting::frmMenuPasswordSetting(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMenuPasswordSetting"));
    setWindowTitle(QStringLiteral("Password and Settings Menu"));
    // Closing the window, as cmdClose_Click does, destroys it along with the rows it kept.
    setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder form(this);
    form.Size(5052, 3552);

    Frame1 = form.Frame(QStringLiteral("Frame1"), QString(), {120, 60, 4812, 2730});
    const FormBuilder frame = form.In(Frame1);
    frame.Label(QStringLiteral("lblTagStatus"), QStringLiteral("Password on Upload DTR"), {240, 300, 2400, 315});
    cmdTagStatus = frame.Button(QStringLiteral("cmdTagStatus"), QStringLiteral("OFF"), {2760, 255, 1800, 405},
                                [this] { cmdTagStatus_Click(); });
    QFont bold = cmdTagStatus->font();
    bold.setBold(true);
    cmdTagStatus->setFont(bold);

    auto* line = frame.Add<QFrame>(QStringLiteral("Line1"), {240, 860, 4320, 30});
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    frame.Label(QStringLiteral("lblOldPass"), QStringLiteral("Old Password :"), {240, 1080, 2400, 315});
    TxtOldPass = frame.Password(QStringLiteral("TxtOldPass"), {2760, 1080, 1800, 315}, TextLimit::Characters(128));
    frame.Label(Indexed("lblNewPass", 0), QStringLiteral("New Password :"), {240, 1560, 2400, 315});
    txtNewPass[0] = frame.Password(Indexed("txtNewPass", 0), {2760, 1560, 1800, 315}, TextLimit::Characters(128));
    frame.Label(Indexed("lblNewPass", 1), QStringLiteral("Confirm New Password"), {240, 2040, 2400, 315});
    txtNewPass[1] = frame.Password(Indexed("txtNewPass", 1), {2760, 2040, 1800, 315}, TextLimit::Characters(128));
    // The tab order is old password, then new, then confirmation.
    setTabOrder(TxtOldPass, txtNewPass[0]);
    setTabOrder(txtNewPass[0], txtNewPass[1]);

    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), {2292, 2940, 1260, 465}, [this] { cmdSave_Click(); });
    cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdClose = form.Button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), {3672, 2940, 1260, 465}, [this] { cmdClose_Click(); });
    cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
}

void frmMenuPasswordSetting::Form_Load()
{
    if (MainWindow().IsLoaded()) {
        const QWidget* main = MainWindow().Load();
        // Centres the window across the main window and raises it to a third of the height.
        // Example: main 1200x900 and window 400x300 give x = 600 - 200 = 400 and y = 300 - 100 =
        // 200.
        move(main->width() / 2 - width() / 2, main->height() / 3 - height() / 3);
    }
    ReadSwitch();
    // The password row is read once here and again only after a store that was written or turned
    // out stale.
    m_loadedPassword = TopLevelData().MenuPasswordRow();
}

void frmMenuPasswordSetting::ReadSwitch()
{
    // the row first: a change between the two reads refuses the next switch, never loses it
    m_loadedSwitch = TopLevelData().MenuSwitchRow();
    ShowMenuPasswordStatus();
}

void frmMenuPasswordSetting::ShowMenuPasswordStatus()
{
    // A value that is no number shows as off; without a row the caption stays.
    if (const std::optional<QString> value = TopLevelData().MenuSwitchValue()) {
        // Only a number equal to 1 shows ON. "1" and "1.0" show ON, while "2" or "0" show OFF.
        const bool on = sql::IsNumber(*value) && value->toDouble() == 1;
        cmdTagStatus->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    }
}

void frmMenuPasswordSetting::cmdTagStatus_Click()
{
    const RowSaved saved = TopLevelData().SwitchMenuPassword(m_loadedSwitch, Ctx().gUserId);
    // Read again whether or not the switch was written, so the caption and the kept row follow
    // what is stored either way.
    ReadSwitch();
    if (!saved.written) {
        ShowMessage(QStringLiteral("Nothing was saved: another user changed the switch of the password on upload DTR since "
                                   "this window showed it.\nThe switch is shown as stored now."),
                    vbExclamation + vbOKOnly, ApplicationTitle());
        return;
    }
    // The caption was just read back from the server, so the message names the state stored now.
    ShowMessage(cmdTagStatus->text() == QLatin1String("ON") ? QStringLiteral("Password is succesfully turned ON")
                                                            : QStringLiteral("Password is succesfully turned OFF"),
                vbInformation + vbOKOnly, ApplicationTitle());
}

QString frmMenuPasswordSetting::MenuPasswordChangeRefusal()
{
    // The server is asked first; a wrong old password stops every other check.
    if (!TopLevelData().CheckMenuPassword(TxtOldPass->text()).verified)
        return QStringLiteral("Incorrect Old Password");
    const QString newPassword = txtNewPass[0]->text();
    if (newPassword.trimmed().isEmpty())
        return QStringLiteral("Please Enter New Password");
    if (txtNewPass[1]->text() != newPassword)
        return QStringLiteral("New Password do not match");
    // The prompt trims what is typed, so such a password could never be entered there.
    if (newPassword != newPassword.trimmed())
        return QStringLiteral("The new password must not begin or end with a blank.");
    return QString();
}

void frmMenuPasswordSetting::cmdSave_Click()
{
    // The checks run inside the store's transaction, after the password's row is compared with
    // the row as this window read it: a password another user stored meanwhile is kept.
    TopLevelData data;
    QString refusal;
    const RowSaved saved = data.SaveMenuPassword(m_loadedPassword, txtNewPass[0]->text(), Ctx().gUserId,
                                                 [this] { return MenuPasswordChangeRefusal(); }, &refusal);
    if (!saved.written && !saved.Stale()) {
        ShowMessage(refusal, vbCritical + vbOKOnly, ApplicationTitle());
        return;
    }
    // Read after a write or a stale result, so the next store compares with the row as it is now.
    m_loadedPassword = data.MenuPasswordRow();
    if (saved.Stale()) {
        ShowMessage(QStringLiteral("Nothing was saved: another user changed the menu password since this window read it."),
                    vbExclamation + vbOKOnly, ApplicationTitle());
        return;
    }
    // The boxes are emptied only once the new password is stored.
    ClearPasswordBoxes();
    ShowMessage(QStringLiteral("Password Successfully changed!"), vbInformation + vbOKOnly, ApplicationTitle());
}

void frmMenuPasswordSetting::ClearPasswordBoxes()
{
    TxtOldPass->clear();
    txtNewPass[0]->clear();
    txtNewPass[1]->clear();
}

void frmMenuPasswordSetting::cmdClose_Click() { close(); }

} // namespace tallora
