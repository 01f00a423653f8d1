#pragma once
// The user context: who is logged in, over which connection, with which reach, and the shared
// data objects every screen reads. One instance per run, reached through Ctx():
//
//   Ctx().gUserId                        // the user's employee code
//   Ctx().gPayrollSetup().WithUserLogs() // created empty on first use
//   Ctx().SQLConnection().Execute(...)   // the program's one connection
#include "platform/db/Connection.h"
#include <QString>
#include <memory>

namespace tallora {

namespace Norvik_User { class clsCurrentUser; }
namespace Fenwood { class clsFenwood; }
class clsCompanySetup;
class clsPayrollSetup;
class clsEmployeeProfile;
class clsSetup;
class clsUserSettings;

// Server, database, login and password of the database connection.
struct ConnectionInfo {
    QString DbServer;
    QString DbName;
    QString DbLogin;
    QString DbPassword;
};

// "provider=sqlOLEdb;Server=<server>;Database=<name>;UID=<login>;PWD=<password>;", the values
// as they are.
QString BuildConnectionString(const ConnectionInfo& info);

class UserContext {
public:
    UserContext();
    ~UserContext();
    UserContext(const UserContext&) = delete;
    UserContext& operator=(const UserContext&) = delete;

    std::unique_ptr<Norvik_User::clsCurrentUser> gCurrentUser;
    std::unique_ptr<Fenwood::clsFenwood> gListProvider;
    ConnectionInfo gConnection;

    QString gUserId;            // the user's employee code
    QString gUserName;
    QString gUserLevel;         // contains "04": every department; "02": own departments and sections
    QString gUserDepartments;   // comma list
    QString gUserSections;      // comma list
    QString gReportGroupCode;   // "" when the program does not work by report group
    QString gCompanyCode;       // "" unless several companies are set up
    QString gCompanyName;

    // The shared objects, each created empty on first use.
    clsCompanySetup& gCompanySetup();
    clsPayrollSetup& gPayrollSetup();
    clsEmployeeProfile& gEmployeeProfile();
    clsSetup& gSetup();
    clsUserSettings& gUserSettings();

    // Dropped on exit; touched again afterwards they come back empty.
    void ReleaseCompanySetup();
    void ReleaseEmployeeProfile();

    // The program's one connection: the login component's, or the one given by UseConnection.
    Connection& SQLConnection();
    // Makes `cn` the connection of the context (tools and tests that open a database without
    // a login); nullptr goes back to the login component's.
    void UseConnection(Connection* cn) { m_connection = cn; }
    // The pick lists: the login's, or started on the program's connection when none is yet.
    Fenwood::clsFenwood& ListProvider();

    // True when the user's level reaches every department.
    bool SeesAllDepartments() const { return gUserLevel.contains(QLatin1String("04")); }
    // The department filter of the employee lists: "" for every department, else the user's.
    QString DepartmentFilter() const { return SeesAllDepartments() ? QString() : gUserDepartments; }

private:
    Connection* m_connection = nullptr;
    std::unique_ptr<clsCompanySetup> m_companySetup;
    std::unique_ptr<clsPayrollSetup> m_payrollSetup;
    std::unique_ptr<clsEmployeeProfile> m_employeeProfile;
    std::unique_ptr<clsSetup> m_setup;
    std::unique_ptr<clsUserSettings> m_userSettings;
};

// The program's user context.
UserContext& Ctx();
// Starts over with an empty context (tests).
void ResetUserContext();

} // namespace tallora
