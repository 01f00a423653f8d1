#include "suite/frmLogin.h"
#include "platform/ui/Brand.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/ServiceSlot.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallora::Norvik_User {

namespace {

// The band across the top of the dialog: the suite's name on a blue gradient.
class LoginBanner : public QWidget {
public:
    explicit LoginBanner(QWidget* parent) : QWidget(parent) { setFixedHeight(64); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        brand::FillGradient(p, rect(), rect().topLeft(), rect().topRight());
        // A clock face: the program keeps time.
        brand::DrawClock(p, QRectF(16, 12, 40, 40), QPen(Qt::white, 2.5), QPointF(0, -13), QPointF(10, 4));
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.7);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(70, 6, width() - 80, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tallora"));
        QFont s = font();
        p.setFont(s);
        p.drawText(QRectF(71, 36, width() - 80, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Timekeeping - Corvane payroll suite"));
    }
};

} // namespace

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    ShapeDialog(this, QStringLiteral("frmLogin"), QStringLiteral("Log In"));
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    outer->addWidget(new LoginBanner(this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 8, 18, 0);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    txtDatabase = Named<QLineEdit>(QStringLiteral("txtDatabase"), this);
    txtDatabase->setMinimumWidth(300);
    cmdBrowse = Named<QPushButton>(QStringLiteral("cmdBrowse"), QStringLiteral("..."), this);
    cmdBrowse->setFixedWidth(32);
    cmdBrowse->setToolTip(QStringLiteral("Choose the database file"));
    auto* dbRow = new QHBoxLayout;
    dbRow->addWidget(txtDatabase, 1);
    dbRow->addWidget(cmdBrowse);
    auto* lblDatabase = new QLabel(QStringLiteral("&Database:"), this);
    lblDatabase->setBuddy(txtDatabase);
    form->addRow(lblDatabase, dbRow);

    txtUserID = Named<QLineEdit>(QStringLiteral("txtUserID"), this);
    txtUserID->setMaxLength(20);
    form->addRow(QStringLiteral("&User ID:"), txtUserID);

    txtPassword = Named<QLineEdit>(QStringLiteral("txtPassword"), this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(128);
    form->addRow(QStringLiteral("&Password:"), txtPassword);
    body->addLayout(form);

    lblMessage = Named<QLabel>(QStringLiteral("lblMessage"), this);
    lblMessage->setStyleSheet(QStringLiteral("color: #b00020;"));
    lblMessage->setWordWrap(true);
    body->addWidget(lblMessage);

    lblAttempt = Named<QLabel>(QStringLiteral("lblAttempt"), this);
    lblAttempt->setStyleSheet(QStringLiteral("color: palette(mid);"));
    cmdOK = IconButton(this, QStringLiteral("cmdOK"), QStyle::SP_DialogOkButton, QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = IconButton(this, QStringLiteral("cmdCancel"), QStyle::SP_DialogCancelButton, QStringLiteral("Cancel"));
    body->addSpacing(6);
    body->addLayout(ButtonRow(lblAttempt, {cmdOK, cmdCancel}));
    outer->addLayout(body);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { browse(); });
    connect(txtUserID, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(txtPassword, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(txtDatabase, &QLineEdit::textChanged, this, [this] { updateOk(); });
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

void frmLogin::Fill(const LoginInput& shown, const QString& error, int attempt, int attempts)
{
    txtDatabase->setText(QDir::toNativeSeparators(shown.database));
    txtUserID->setText(shown.userId);
    txtPassword->clear();
    lblMessage->setText(error);
    lblMessage->setVisible(!error.isEmpty());
    lblAttempt->setText(attempts > 1 ? QStringLiteral("Attempt %1 of %2").arg(attempt).arg(attempts) : QString());
    (shown.userId.isEmpty() ? txtUserID : txtPassword)->setFocus();
    updateOk();
}

LoginInput frmLogin::Entered() const
{
    return {QDir::fromNativeSeparators(txtDatabase->text().trimmed()), txtUserID->text().trimmed(), txtPassword->text()};
}

void frmLogin::browse()
{
    const QString start = QFileInfo(QDir::fromNativeSeparators(txtDatabase->text())).absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Database"), start,
                                                      QStringLiteral("Tallora databases (*.db);;All files (*)"));
    if (!file.isEmpty()) txtDatabase->setText(QDir::toNativeSeparators(file));
}

void frmLogin::updateOk()
{
    cmdOK->setEnabled(!txtDatabase->text().trimmed().isEmpty() && !txtUserID->text().trimmed().isEmpty() &&
                      !txtPassword->text().isEmpty());
}

std::optional<LoginInput> DialogLoginPrompt::Ask(const LoginInput& shown, const QString& error, int attempt, int attempts)
{
    frmLogin dialog(QApplication::activeWindow());
    dialog.Fill(shown, error, attempt, attempts);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    LoginInput entered = dialog.Entered();
    dialog.txtPassword->clear();
    return entered;
}

namespace {
ServiceSlot<LoginPrompt, DialogLoginPrompt> g_prompt;
}

LoginPrompt& Prompt() { return g_prompt.Get(); }
LoginPrompt* SetLoginPrompt(LoginPrompt* prompt) { return g_prompt.Install(prompt); }

} // namespace tallora::Norvik_User
