/*
 * Holds the one context of the program: the login values, the choice of connection and the shared
 * setup objects, each created when first asked for. Instance keeps the context in a function-local
 * static so that ResetUserContext can swap in a fresh one.
 */
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsEmployeeProfile.h"
#include "core/clsPayrollSetup.h"
#include "core/clsSetup.h"
#include "core/clsUserSettings.h"
#include "platform/db/DbError.h"
#include "suite/clsCurrentUser.h"
#include "suite/clsFenwood.h"

namespace tallora {

QString BuildConnectionString(const ConnectionInfo& info)
{
    return QStringLiteral("provider=sqlOLEdb;") + QStringLiteral("Server=") + info.DbServer + QStringLiteral(";") +
           QStringLiteral("Database=") + info.DbName + QStringLiteral(";") + QStringLiteral("UID=") + info.DbLogin +
           QStringLiteral(";") + QStringLiteral("PWD=") + info.DbPassword + QStringLiteral(";");
}

UserContext::UserContext() = default;
UserContext::~UserContext() = default;

template <class T>
static T& Lazy(std::unique_ptr<T>& p)
{
    // Created on the first call and kept until released; after a release, the next call makes a
    // new empty object.
    if (!p) p = std::make_unique<T>();
    return *p;
}

clsCompanySetup& UserContext::gCompanySetup() { return Lazy(m_companySetup); }
clsPayrollSetup& UserContext::gPayrollSetup() { return Lazy(m_payrollSetup); }
clsEmployeeProfile& UserContext::gEmployeeProfile() { return Lazy(m_employeeProfile); }
clsSetup& UserContext::gSetup() { return Lazy(m_setup); }
clsUserSettings& UserContext::gUserSettings() { return Lazy(m_userSettings); }

void UserContext::ReleaseCompanySetup() { m_companySetup.reset(); }
void UserContext::ReleaseEmployeeProfile() { m_employeeProfile.reset(); }

Connection& UserContext::SQLConnection()
{
    // A connection given by UseConnection takes precedence over the login's; with neither, a
    // DbError is thrown.
    if (m_connection) return *m_connection;
    if (!gCurrentUser)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), QStringLiteral("ADODB.Connection"));
    return gCurrentUser->SQLConnection();
}

Fenwood::clsFenwood& UserContext::ListProvider()
{
    // Created once, on the connection SQLConnection gives at that moment; later UseConnection
    // calls do not move it.
    if (!gListProvider) gListProvider = std::make_unique<Fenwood::clsFenwood>(SQLConnection());
    return *gListProvider;
}

namespace {
std::unique_ptr<UserContext>& Instance()
{
    static std::unique_ptr<UserContext> ctx = std::make_unique<UserContext>();
    return ctx;
}
} // namespace

UserContext& Ctx() { return *Instance(); }

// The old context is destroyed with its objects, so references taken from Ctx() before the reset
// must not be used afterwards.
void ResetUserContext() { Instance() = std::make_unique<UserContext>(); }

} // namespace tallora
