#include "toplevel/frmMenuPasswordSetting.h"

#include "core/UserContext.h"
#include "mainwindow/frmMDIMain.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Units.h"
#include "toplevel/MenuPassword.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace tallora {

namespace {

QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(315));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLineEdit* PasswordBox(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(315));
    return box;
}

} // namespace

frmMenuPasswordSetting::frmMenuPasswordSetting(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMenuPasswordSetting"));
    setWindowTitle(QStringLiteral("Password and Settings Menu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(5052), TwipsToPixels(3552));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsToPixels(120), TwipsToPixels(60), TwipsToPixels(4812), TwipsToPixels(2730));

    Caption(Frame1, QStringLiteral("Password on Upload DTR"), 240, 300, 2400);
    cmdTagStatus = new QPushButton(QStringLiteral("OFF"), Frame1);
    cmdTagStatus->setObjectName(QStringLiteral("cmdTagStatus"));
    cmdTagStatus->setGeometry(TwipsToPixels(2760), TwipsToPixels(255), TwipsToPixels(1800), TwipsToPixels(405));
    QFont bold = cmdTagStatus->font();
    bold.setBold(true);
    cmdTagStatus->setFont(bold);

    auto* line = new QFrame(Frame1);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(TwipsToPixels(240), TwipsToPixels(860), TwipsToPixels(4320), TwipsToPixels(30));

    Caption(Frame1, QStringLiteral("Old Password :"), 240, 1080, 2400);
    TxtOldPass = PasswordBox(Frame1, QStringLiteral("TxtOldPass"), 2760, 1080, 1800);
    Caption(Frame1, QStringLiteral("New Password :"), 240, 1560, 2400);
    txtNewPass[0] = PasswordBox(Frame1, QStringLiteral("txtNewPass(0)"), 2760, 1560, 1800);
    Caption(Frame1, QStringLiteral("Confirm New Password"), 240, 2040, 2400);
    txtNewPass[1] = PasswordBox(Frame1, QStringLiteral("txtNewPass(1)"), 2760, 2040, 1800);
    setTabOrder(TxtOldPass, txtNewPass[0]);
    setTabOrder(txtNewPass[0], txtNewPass[1]);

    cmdSave = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(TwipsToPixels(2292), TwipsToPixels(2940), TwipsToPixels(1260), TwipsToPixels(465));
    cmdClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(TwipsToPixels(3672), TwipsToPixels(2940), TwipsToPixels(1260), TwipsToPixels(465));

    connect(cmdTagStatus, &QPushButton::clicked, this, &frmMenuPasswordSetting::cmdTagStatus_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMenuPasswordSetting::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmMenuPasswordSetting::cmdClose_Click);
}

void frmMenuPasswordSetting::Form_Load()
{
    if (QWidget* main = MainForm()) {
        move(main->width() / 2 - width() / 2, main->height() / 3 - height() / 3);
    }
    ShowMenuPasswordStatus();
}

void frmMenuPasswordSetting::ShowMenuPasswordStatus()
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(
        QStringLiteral(" Select value From tbcpayrollsetup where property = 'EnableTimeKeepingPassword'"), adOpenKeyset,
        adLockOptimistic);
    if (!rs->AtEnd()) {
        const QString value = rs->Fields(QStringLiteral("value")).Text().trimmed();
        const bool on = sql::IsNumber(value) && value.toDouble() == 1;
        cmdTagStatus->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    }
    rs->Close();
}

void frmMenuPasswordSetting::cmdTagStatus_Click()
{
    Ctx().SQLConnection().Execute(QStringLiteral("PROC_TIMEKEEPING_SAVE_MENUSTATUS '") + sql::Esc(Ctx().gUserId) +
                                  QStringLiteral("'"));
    ShowMenuPasswordStatus();
    ShowMessage(cmdTagStatus->text() == QLatin1String("ON") ? QStringLiteral("Password is succesfully turned ON")
                                                            : QStringLiteral("Password is succesfully turned OFF"),
                vbInformation + vbOKOnly, ApplicationTitle());
}

bool frmMenuPasswordSetting::ValidateMenuPasswordChange()
{
    auto refuse = [](const QString& message) {
        ShowMessage(message, vbCritical + vbOKOnly, ApplicationTitle());
        return false;
    };
    if (!CheckMenuPassword(TxtOldPass->text()).verified)
        return refuse(QStringLiteral("Incorrect Old Password"));
    const QString newPassword = txtNewPass[0]->text();
    if (newPassword.trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter New Password"));
    if (txtNewPass[1]->text() != newPassword)
        return refuse(QStringLiteral("New Password do not match"));
    // The prompt trims what is typed, so such a password could never be entered there.
    if (newPassword != newPassword.trimmed())
        return refuse(QStringLiteral("The new password must not begin or end with a blank."));
    return true;
}

void frmMenuPasswordSetting::cmdSave_Click()
{
    if (!ValidateMenuPasswordChange())
        return;
    Ctx().SQLConnection().Execute(QStringLiteral("SHAREDSP_SAVE_NEWMENUPASSWORD '") + sql::Esc(txtNewPass[0]->text()) +
                                  QStringLiteral("','1', '") + sql::Esc(Ctx().gUserId) + QStringLiteral("' "));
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
