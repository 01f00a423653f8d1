#include "suite/clsCurrentUser.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "suite/LoginPrompt.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tallora::Norvik_User {

QString DefaultDatabaseLocation()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("tallora.db"));
}

QString clsCurrentUser::InvalidLoginText() { return QStringLiteral("Invalid user id or password."); }

clsCurrentUser::clsCurrentUser()
    : m_connector([](const QString& location) { return OpenEmbeddedConnection(location); }),
      m_location(DefaultDatabaseLocation())
{
}

void clsCurrentUser::ShowMain()
{
    m_connected = false;
    QString error;
    LoginInput shown{m_location, m_userId, QString()};
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        std::optional<LoginInput> input = Prompt().Ask(shown, error, attempt, kAttempts);
        if (!input) return;
        shown = {input->database.trimmed(), input->userId.trimmed(), QString()};
        error = tryLogin(shown.database, shown.userId, input->password);
        input->password.fill(QLatin1Char(' '));
        if (error.isEmpty()) {
            m_location = shown.database;
            return;
        }
    }
}

QString clsCurrentUser::tryLogin(const QString& location, const QString& userId, const QString& password)
{
    if (userId.isEmpty() || password.isEmpty()) return InvalidLoginText();
    if (location.isEmpty()) return QStringLiteral("Please give the database location.");
    // A location that is not there yet would be created empty: refuse it instead.
    if (location != QLatin1String(":memory:") && !QFileInfo::exists(location))
        return QStringLiteral("The database %1 does not exist.").arg(QDir::toNativeSeparators(location));

    std::unique_ptr<Connection> cn;
    try {
        cn = m_connector(location);
    } catch (const DbError& e) {
        return QStringLiteral("The database cannot be opened: %1").arg(e.Description());
    }
    QString command = sql::Cmd(u"proc_Login_Verify '{1}','{2}'", userId, password);
    // A damaged login table is told on the login form, so that another database can be chosen.
    QString employeeCode, employeeName, deptCode;
    try {
        RecordsetPtr rs = cn->OpenRecordset(command, adOpenForwardOnly, adLockReadOnly);
        command.fill(QLatin1Char(' '));
        if (rs->AtEnd()) return InvalidLoginText();
        employeeCode = rs->Fields(QStringLiteral("EmployeeID")).Text();
        employeeName = rs->Fields(QStringLiteral("Name")).Text();
        deptCode = rs->Fields(QStringLiteral("AccessGroup")).Text();
        rs->Close();
    } catch (const DbError& e) {
        command.fill(QLatin1Char(' '));
        return QStringLiteral("The users of this database cannot be read: %1").arg(e.Description());
    }
    m_employeeCode = employeeCode;
    m_employeeName = employeeName;
    m_deptCode = deptCode;
    m_userId = userId;
    m_serverName = location;
    m_connection.Attach(std::move(cn));
    m_connected = true;
    return QString();
}

} // namespace tallora::Norvik_User
