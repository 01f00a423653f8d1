#pragma once
// Start-up: the login, the refusal of users who may not use the program, the connection record,
// the pick-list component, the user's context and settings, the report-group and company
// choice, and the first window.
#include "suite/clsCurrentUser.h"
#include <QString>

namespace tallora {

class Connection;

// The two access-group codes: this program's and the one of users of every module. Both are
// two decimal digits, kept in the database's settings (tbcPayrollSetup, properties
// "TimekeepingAccessGroupCode" and "AllModulesAccessGroupCode"), where only those who may change
// the settings change them; "07" and "00" when a row is missing or holds no two digits.
struct AccessCodes {
    QString module = QStringLiteral("07");
    QString allModules = QStringLiteral("00");
};
QString AccessCodesQuery();
AccessCodes LoadAccessCodes(Connection& cn);

struct StartUpOptions {
    QString databaseLocation;                             // "" = the user's data folder
    Norvik_User::clsCurrentUser::Connector connector;     // empty = the embedded database file
    bool splash = true;
};

// The texts start-up shows.
QString UnauthorizedLoginText();      // "Unauthorized user!"
QString UnauthorizedGroupText();      // "Unauthorized User!"
QString SelectReportGroupText();      // "Please select report group to begin transaction."
QString LockedReportGroupText(const QString& groupDescription);

// The logged-in user's (gUserId) level, departments and sections, as the login reads them; left
// as they are when the user has no level row.
void LoadUserLevel();
// A user's level, departments and sections as the login reads them now (his first active access
// row); `found` false without one.
struct StoredUserLevel {
    bool found = false;
    QString level, departments, sections;
};
StoredUserLevel ReadUserLevel(const QString& userId);

// Runs start-up. True when the first window is open and the program goes on; false when it
// ends (login failed or refused, no report group or company chosen).
bool StartUp(const StartUpOptions& options = {});

} // namespace tallora
