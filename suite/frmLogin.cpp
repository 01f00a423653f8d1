/*
 * Builds the modal login dialog: a banner, the choice between a database file and a server, the
 * server's own login fields, the program's user id and password, and a message and attempt line.
 * Fill loads a LoginInput into the widgets and Entered reads one back, trimmed. showSource shows
 * the rows the source needs and updateOk decides whether OK can be pressed. FillServerPassword
 * sets up the same dialog to ask only for the server password. DialogLoginPrompt builds a new
 * dialog for each question and clears its password fields after reading them. Prompt and
 * SetLoginPrompt go through a ServiceSlot.
 */
#include "suite/frmLogin.h"
#include "platform/ui/Brand.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ServiceSlot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tallora::Norvik_User {

namespace {

// The band across the top of the dialog: the suite's name on a blue gradient.
class LoginBanner : public QWidget {
public:
    // The drawing in paintEvent is placed for this 64-pixel height: the clock fills y 12 to 52,
    // and the two text lines y 6 to 38 and 36 to 56.
    explicit LoginBanner(QWidget* parent) : QWidget(parent) { setFixedHeight(64); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs across the width, from the left edge to the right.
        brand::FillGradient(p, rect(), rect().topLeft(), rect().topRight());
        // A clock face: the program keeps time.
        brand::DrawClock(p, QRectF(16, 12, 40, 40), QPen(Qt::white, 2.5), QPointF(0, -13), QPointF(10, 4));
        // The title uses 1.7 times the widget's font, in bold. It starts at x 70, right of the
        // clock, which ends at x 56.
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.7);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(70, 6, width() - 80, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tallora"));
        // The subtitle uses the widget's normal font.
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
    // No side or top margins, so the banner spans the whole width; the body below gets its own
    // margins.
    outer->setContentsMargins(0, 0, 0, 12);
    outer->addWidget(new LoginBanner(this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 8, 18, 0);
    auto* form = new QFormLayout;
    // Kept so showSource can show or hide rows by index. The order of the addRow calls below fixes
    // those indices.
    m_form = form;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    optDatabaseFile = Named<QRadioButton>(QStringLiteral("optDatabaseFile"), QStringLiteral("Database &file"), this);
    optServer = Named<QRadioButton>(QStringLiteral("optServer"), QStringLiteral("&Server"), this);
    // The group makes the two radios exclusive; the file is checked to start with.
    auto* sources = new QButtonGroup(this);
    sources->addButton(optDatabaseFile);
    sources->addButton(optServer);
    optDatabaseFile->setChecked(true);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(optDatabaseFile);
    sourceRow->addSpacing(12);
    sourceRow->addWidget(optServer);
    sourceRow->addStretch(1);
    // Row 0.
    form->addRow(QStringLiteral("Connect to:"), sourceRow);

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
    // Row 1: the file path and its browse button.
    form->addRow(lblDatabase, dbRow);

    // The server and its own login, which opens the connection; the program's user id and
    // password below are checked on it afterwards.
    txtHost = Named<QLineEdit>(QStringLiteral("txtHost"), this);
    txtHost->setToolTip(QStringLiteral("The server's name or address, or the directory of its local socket"));
    txtPort = Named<QLineEdit>(QStringLiteral("txtPort"), this);
    // The validator limits typing to 1 to 65535. Entered still checks the value and falls back to
    // the default port.
    txtPort->setValidator(new QIntValidator(1, 65535, txtPort));
    txtPort->setMaxLength(5);
    txtPort->setFixedWidth(64);
    auto* lblPort = new QLabel(QStringLiteral("P&ort:"), this);
    lblPort->setBuddy(txtPort);
    auto* hostRow = new QHBoxLayout;
    hostRow->addWidget(txtHost, 1);
    hostRow->addSpacing(6);
    hostRow->addWidget(lblPort);
    hostRow->addWidget(txtPort);
    auto* lblHost = new QLabel(QStringLiteral("&Host:"), this);
    lblHost->setBuddy(txtHost);
    // Row 2: host and port.
    form->addRow(lblHost, hostRow);

    txtServerDatabase = Named<QLineEdit>(QStringLiteral("txtServerDatabase"), this);
    // Row 3; the user name is row 4.
    form->addRow(QStringLiteral("Data&base:"), txtServerDatabase);
    txtServerUser = Named<QLineEdit>(QStringLiteral("txtServerUser"), this);
    form->addRow(QStringLiteral("User &name:"), txtServerUser);
    txtServerPassword = Named<QLineEdit>(QStringLiteral("txtServerPassword"), this);
    txtServerPassword->setEchoMode(QLineEdit::Password);
    txtServerPassword->setMaxLength(128);
    // Left empty, the password comes from the environment or the user's password file.
    txtServerPassword->setPlaceholderText(qEnvironmentVariableIsSet("PGPASSWORD")
                                              ? QStringLiteral("empty: from PGPASSWORD")
                                              : QStringLiteral("empty: from ~/.pgpass"));
    // Row 5.
    form->addRow(QStringLiteral("Server pass&word:"), txtServerPassword);
    // libpq's sslmode: "require" and the verifying ones refuse a connection without encryption
    cboSslMode = Named<QComboBox>(QStringLiteral("cboSslMode"), this);
    // The first item carries empty data, meaning no sslmode is given. Each mode after it carries
    // its own name as data.
    cboSslMode->addItem(QStringLiteral("as the client library chooses (prefer)"), QString());
    for (const QString& mode : SslModes()) cboSslMode->addItem(mode, mode);
    cboSslMode->setToolTip(QStringLiteral("Encryption of the connection: require (or verify-ca, verify-full, which also "
                                          "check the server's certificate) refuses to connect without it"));
    // Row 6; the rule below is row 7.
    form->addRow(QStringLiteral("Encr&yption:"), cboSslMode);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    m_serverRule = rule;
    form->addRow(rule);

    txtUserID = Named<QLineEdit>(QStringLiteral("txtUserID"), this);
    txtUserID->setMaxLength(20);
    // Row 8; the password is row 9.
    form->addRow(QStringLiteral("&User ID:"), txtUserID);

    txtPassword = Named<QLineEdit>(QStringLiteral("txtPassword"), this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(128);
    form->addRow(QStringLiteral("&Password:"), txtPassword);
    body->addLayout(form);

    lblMessage = Named<QLabel>(QStringLiteral("lblMessage"), this);
    // Fill hides the message when it is empty.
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

    // OK only closes the dialog; the caller checks the login on what Entered returns.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { browse(); });
    // These are the fields that decide updateOk. Port, server user, server password and encryption
    // never block OK.
    connect(txtUserID, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(txtPassword, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(txtDatabase, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(txtHost, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(txtServerDatabase, &QLineEdit::textChanged, this, [this] { updateOk(); });
    // Only the server radio is connected: in the exclusive group, checking the file radio also
    // unchecks it and fires this.
    connect(optServer, &QRadioButton::toggled, this, [this] { showSource(); });

    // Each widget tabs to the next in this list.
    QWidget* const order[] = {optDatabaseFile, optServer, txtDatabase, cmdBrowse, txtHost, txtPort,
                                    txtServerDatabase, txtServerUser, txtServerPassword, cboSslMode, txtUserID, txtPassword,
                                    cmdOK, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Sets the starting layout for the file source.
    showSource();
}

LoginSource frmLogin::source() const
{
    return optServer->isChecked() ? LoginSource::Server : LoginSource::File;
}

void frmLogin::showSource()
{
    const bool server = source() == LoginSource::Server;
    // The form's rows: 0 the choice, 1 the file, 2 to 7 the server, its encryption and the rule
    // under it, 8 and 9 the program's login.
    m_form->setRowVisible(1, !server);
    // Rows 2 to 7 are for the server only. The loop that follows overrides rows 0 and 6 to 9: in
    // password-only mode it hides them all, which leaves rows 2 to 5 (host, database, user name,
    // server password). Otherwise it shows rows 0, 8 and 9 and keeps 6 and 7 for the server.
    for (int row = 2; row <= 7; ++row) m_form->setRowVisible(row, server);
    // asking only for the server's password: the server, without the rest
    for (const int row : {0, 6, 7, 8, 9}) m_form->setRowVisible(row, !m_passwordOnly && ((row != 6 && row != 7) || server));
    // Which fields OK needs depends on the source just shown.
    updateOk();
    // The dialog is as tall as the rows shown.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Recomputes the hint with the rows now hidden. The width is at least 460.
    layout()->activate();
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

void frmLogin::Fill(const LoginInput& shown, const QString& error, int attempt, int attempts)
{
    // The path is shown with native separators; Entered converts it back.
    txtDatabase->setText(QDir::toNativeSeparators(shown.database));
    txtHost->setText(shown.server.host);
    txtPort->setText(QString::number(shown.server.port));
    txtServerDatabase->setText(shown.server.database);
    txtServerUser->setText(shown.server.user);
    // The server password is never filled in.
    txtServerPassword->clear();
    // (a remembered mode the client library does not know is shown as it is, and refused by name
    // when it is used: never taken for the default)
    if (!shown.server.sslmode.isEmpty() && cboSslMode->findData(shown.server.sslmode) < 0)
        cboSslMode->addItem(shown.server.sslmode, shown.server.sslmode);
    // An empty mode matches the first item's empty data. An unknown mode was just appended, so it
    // is found. findData's -1 only ever turns into index 0.
    cboSslMode->setCurrentIndex(std::max(0, cboSslMode->findData(shown.server.sslmode)));
    (shown.source == LoginSource::Server ? optServer : optDatabaseFile)->setChecked(true);
    // The user id is always shown again.
    txtUserID->setText(shown.userId);
    txtPassword->setText(shown.password);   // kept only after a refused database
    lblMessage->setText(error);
    lblMessage->setVisible(!error.isEmpty());
    // The counter only shows when there is more than one attempt, e.g. "Attempt 2 of 3".
    // FillServerPassword passes 1 and 1, so it shows none.
    lblAttempt->setText(attempts > 1 ? QStringLiteral("Attempt %1 of %2").arg(attempt).arg(attempts) : QString());
    // A server without a host gets focus on the host. Otherwise focus goes to the user id when it
    // is empty, else to the password.
    if (shown.source == LoginSource::Server && shown.server.host.isEmpty()) txtHost->setFocus();
    else (shown.userId.isEmpty() ? txtUserID : txtPassword)->setFocus();
    // The radio's toggled signal runs showSource only when the source changes. This call covers an
    // unchanged source and a new m_passwordOnly.
    showSource();
}

void frmLogin::FillServerPassword(const ServerAddress& server, const QString& why)
{
    LoginInput shown;
    shown.source = LoginSource::Server;
    shown.server = server;
    // Set before Fill, because Fill's showSource uses it to hide rows and to enable OK.
    m_passwordOnly = true;
    Fill(shown, why, 1, 1);
    // The server's address is shown but can't be changed; only its password is asked.
    for (QLineEdit* fixed : {txtHost, txtPort, txtServerDatabase, txtServerUser}) fixed->setReadOnly(true);
    txtServerPassword->setFocus();
}

LoginInput frmLogin::Entered() const
{
    LoginInput entered;
    entered.source = source();
    entered.database = QDir::fromNativeSeparators(txtDatabase->text().trimmed());
    entered.userId = txtUserID->text().trimmed();
    entered.password = txtPassword->text();
    entered.server.host = txtHost->text().trimmed();
    bool ok = false;
    const int port = txtPort->text().trimmed().toInt(&ok);
    // An empty or out-of-range port falls back to ServerAddress's default port.
    entered.server.port = ok && port >= 1 && port <= 65535 ? port : ServerAddress{}.port;
    entered.server.database = txtServerDatabase->text().trimmed();
    entered.server.user = txtServerUser->text().trimmed();
    entered.server.sslmode = cboSslMode->currentData().toString();
    // A file login leaves the server password empty, whatever the hidden field holds.
    if (entered.source == LoginSource::Server) entered.serverPassword = txtServerPassword->text();
    return entered;
}

void frmLogin::browse()
{
    // The file dialog starts in the folder of the path now shown.
    const QString start = QFileInfo(QDir::fromNativeSeparators(txtDatabase->text())).absolutePath();
    const QString file = ChooseFileName(this, QStringLiteral("Database"), start,
                                        {QStringLiteral("Tallora databases (*.db)"), QStringLiteral("All files (*)")}, false);
    // An empty result, such as a cancelled choice, leaves the path as it was.
    if (!file.isEmpty()) txtDatabase->setText(QDir::toNativeSeparators(file));
}

void frmLogin::updateOk()
{
    // A server needs a host and a database name; a file needs a path. The server's user name is
    // not required.
    const bool where = source() == LoginSource::Server
                           ? !txtHost->text().trimmed().isEmpty() && !txtServerDatabase->text().trimmed().isEmpty()
                           : !txtDatabase->text().trimmed().isEmpty();
    // When only the server password is asked, OK stays enabled, so an empty password can be sent.
    // Otherwise a user id and a non-empty password are needed; the password is not trimmed.
    cmdOK->setEnabled(m_passwordOnly || (where && !txtUserID->text().trimmed().isEmpty() && !txtPassword->text().isEmpty()));
}

std::optional<LoginInput> DialogLoginPrompt::Ask(const LoginInput& shown, const QString& error, int attempt, int attempts)
{
    // A new dialog for each question, over the window that is active then.
    frmLogin dialog(QApplication::activeWindow());
    dialog.Fill(shown, error, attempt, attempts);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    LoginInput entered = dialog.Entered();
    // The typed passwords are cleared from the widgets as soon as they are read, before the dialog
    // is destroyed.
    dialog.txtPassword->clear();
    dialog.txtServerPassword->clear();
    return entered;
}

std::optional<QString> DialogLoginPrompt::AskServerPassword(const ServerAddress& server, const QString& why)
{
    frmLogin dialog(QApplication::activeWindow());
    dialog.FillServerPassword(server, why);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Untrimmed, as typed; "" when the field was left empty.
    const QString password = dialog.txtServerPassword->text();
    dialog.txtServerPassword->clear();
    return password;
}

namespace {
// The slot through which Prompt and SetLoginPrompt reach the login prompt.
ServiceSlot<LoginPrompt, DialogLoginPrompt> g_prompt;
}

LoginPrompt& Prompt() { return g_prompt.Get(); }
// The slot's Install call takes the prompt given and returns a LoginPrompt pointer.
LoginPrompt* SetLoginPrompt(LoginPrompt* prompt) { return g_prompt.Install(prompt); }

} // namespace tallora::Norvik_User
