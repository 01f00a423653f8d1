/*
 * Drives start-up from login to the first window. LogIn connects the current user and refuses a
 * failed login, or a user whose access-group code matches neither code LoadAccessCodes reads from
 * the settings table; it then fills the shared connection record and opens the pick-list provider.
 * StartUp then loads the company, the user's identity and level and the payroll and user settings.
 * When the settings ask for it, ChooseReportGroup picks an unlocked report group, and the main
 * window is shown, after a company pick when several companies are kept. Every step writes into
 * the shared UserContext, so each later step depends on the earlier ones having run.
 */
#include "core/modStartUp.h"
#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "core/clsUserSettings.h"
#include "core/frmSelectCompany.h"
#include "core/frmSplash.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "suite/clsFenwood.h"

#include <QRegularExpression>

namespace tallora {

namespace {

QString TwoDigits(const QString& value, const QString& fallback)
{
    // Two digits after trimming: " 12 " gives "12", while "7" or "123" gives the fallback.
    static const QRegularExpression re(QStringLiteral("^\\d\\d$"));
    return re.match(value.trimmed()).hasMatch() ? value.trimmed() : fallback;
}

} // namespace

QString AccessCodesQuery()
{
    return QStringLiteral("Select Property, Value From tbcPayrollSetup Where Property In "
                          "('TimekeepingAccessGroupCode', 'AllModulesAccessGroupCode')");
}

AccessCodes LoadAccessCodes(Connection& cn)
{
    AccessCodes codes;
    RecordsetPtr rs = cn.OpenRecordset(AccessCodesQuery(), adOpenForwardOnly, adLockReadOnly);
    // One row per property; should a property come twice, a later valid value replaces an earlier
    // one, and an invalid value keeps what was there, since the current code is the fallback.
    for (; !rs->AtEnd(); rs->MoveNext()) {
        const QString property = rs->Fields(QStringLiteral("Property")).Text().trimmed();
        const QString value = rs->Fields(QStringLiteral("Value")).Text();
        if (property.compare(QLatin1String("TimekeepingAccessGroupCode"), Qt::CaseInsensitive) == 0)
            codes.module = TwoDigits(value, codes.module);
        else if (property.compare(QLatin1String("AllModulesAccessGroupCode"), Qt::CaseInsensitive) == 0)
            codes.allModules = TwoDigits(value, codes.allModules);
    }
    rs->Close();
    return codes;
}

QString UnauthorizedLoginText() { return QStringLiteral("Unauthorized user!"); }
QString UnauthorizedGroupText() { return QStringLiteral("Unauthorized User!"); }
QString SelectReportGroupText() { return QStringLiteral("Please select report group to begin transaction."); }

QString LockedReportGroupText(const QString& groupDescription)
{
    return QStringLiteral("Timekeeping for ") + groupDescription + QStringLiteral(" has already locked.") +
           QStringLiteral("\r\n") + QStringLiteral(" If you want to modify something please contact EDP/MIS.");
}

namespace {

// The login, the refusals, the connection record and the pick-list component.
bool LogIn(const StartUpOptions& options)
{
    UserContext& ctx = Ctx();
    ctx.gCurrentUser = std::make_unique<Norvik_User::clsCurrentUser>();
    if (!options.databaseLocation.isEmpty()) ctx.gCurrentUser->setDatabaseLocation(options.databaseLocation);
    if (options.connector) ctx.gCurrentUser->setConnector(options.connector);

    Norvik_User::clsCurrentUser& user = *ctx.gCurrentUser;
    // Timeouts are set before ShowMain, after which the connection is checked.
    user.SQLConnection().ConnectionTimeout = 5000;
    user.SQLConnection().CommandTimeout = 5000;
    // The codes are the database's: before the login only the default can be given.
    user.setPasswordDeptCode(AccessCodes{}.module);
    user.ShowMain();
    if (!user.Connected()) {
        ShowMessage(UnauthorizedLoginText(), vbCritical, QStringLiteral("Tallora"));
        // The user object is dropped so no later step sees a refused user.
        ctx.gCurrentUser.reset();
        return false;
    }
    // The owner's login brought a shared database up to date: what was done is said.
    if (const QStringList done = user.SQLConnection().BroughtUpToDate(); !done.isEmpty() && !user.SQLConnection().ServerHost().isEmpty())
        ShowMessage(BroughtUpToDateText(QStringLiteral("%1 on %2").arg(user.SQLConnection().DefaultDatabase(), user.ServerName()), done),
                    vbInformation, QStringLiteral("Tallora"));
    const AccessCodes codes = LoadAccessCodes(user.SQLConnection());
    // The user's code must equal one of the two database codes; either one admits him.
    if (user.PasswordDeptCode() != codes.allModules && user.PasswordDeptCode() != codes.module) {
        ShowMessage(UnauthorizedGroupText(), vbOKOnly, QStringLiteral("Tallora"));
        ctx.gCurrentUser.reset();
        return false;
    }

    // The record is filled from the logged-in user before the connection string is built from it,
    // so the string carries the user's server, login, password and database.
    ctx.gConnection.DbServer = user.ServerName();
    ctx.gConnection.DbLogin = user.UserID();
    ctx.gConnection.DbPassword = user.ServerPassword();
    ctx.gConnection.DbName = user.SQLConnection().DefaultDatabase();
    QString connectionString = BuildConnectionString(ctx.gConnection);

    ctx.gListProvider = std::make_unique<Fenwood::clsFenwood>(user.SQLConnection());
    ctx.gListProvider->InitConnection(connectionString);
    ctx.gListProvider->SetOptions(0, 0, 1);
    return true;
}

// The report group to work in: one whose timekeeping is not locked for the current payroll
// date, unless the user may unlock. False when the user chose to quit instead.
bool ChooseReportGroup()
{
    UserContext& ctx = Ctx();
    clsPayrollSetup& setup = ctx.gPayrollSetup();
    for (;;) {
        // The group list is fetched anew on each pass, so a refused or locked pick reopens a fresh
        // list.
        Fenwood::clsList groups = ctx.gListProvider->objRepGroup();
        if (!groups.ShowList(QString(), true, false)) {
            // Closing the list asks whether to quit rather than opening it again for ever.
            if (ShowMessage(SelectReportGroupText() + QStringLiteral("\r\n") + QStringLiteral("Do you want to quit Tallora?"),
                            vbYesNo + vbQuestion, QStringLiteral("Message")) == vbYes)
                return false;
            // No: the list opens again.
            continue;
        }
        ctx.gReportGroupCode = groups.Code();
        // The lock is read for the current payroll date and the picked group before it is tested.
        setup.Load_LockSettings(setup.PayrollDate(), ctx.gReportGroupCode);
        // A user whose unlock setting is exactly "1" may enter a locked group; anyone else is told
        // why and shown the list again.
        if (setup.IsLocked() && ctx.gUserSettings().ActivitiesUnLockTimekeeping() != QLatin1String("1")) {
            ShowMessage(LockedReportGroupText(ctx.gListProvider->objRepGroup().GetItem(ctx.gReportGroupCode)), vbCritical,
                        QStringLiteral("Message"));
            continue;
        }
        return true;
    }
}

} // namespace

StoredUserLevel ReadUserLevel(const QString& userId)
{
    StoredUserLevel out;
    // The user id is escaped and quoted into the procedure call; only the first row returned is
    // read.
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral("sp_SearchPayrollUserLevel '") + sql::Esc(userId) +
                                                          QStringLiteral("'"));
    if (!rs->AtEnd()) {
        out.found = true;
        out.level = rs->Fields(QStringLiteral("UserLevel")).Text();
        out.departments = rs->Fields(QStringLiteral("DepartmentCode")).Text();
        out.sections = rs->Fields(QStringLiteral("SectionCode")).Text();
    }
    rs->Close();
    return out;
}

void LoadUserLevel()
{
    UserContext& ctx = Ctx();
    const StoredUserLevel stored = ReadUserLevel(ctx.gUserId);
    // Without a row the context keeps the level, departments and sections it had.
    if (!stored.found) return;
    ctx.gUserLevel = stored.level;
    ctx.gUserDepartments = stored.departments;
    ctx.gUserSections = stored.sections;
}

bool StartUp(const StartUpOptions& options)
{
    if (!LogIn(options)) return false;

    UserContext& ctx = Ctx();
    ctx.gCompanySetup().RefreshCompany();
    // gUserId must be set here, before LoadUserLevel and HoldReach, which both read it.
    ctx.gUserId = ctx.gCurrentUser->EmployeeCode();
    ctx.gUserName = ctx.gCurrentUser->EmployeeName();
    LoadUserLevel();
    // from here on the database holds the user's writes to his reach as well
    ctx.SQLConnection().HoldReach(ctx.gUserId);
    // The payroll and user settings are loaded before the report-group step, which reads the
    // selection setting, the payroll date, the lock and the unlock right from them.
    ctx.gPayrollSetup().PayrollSetup();
    ctx.gPayrollSetup().Load_CurrentTimekeepingSettings();
    ctx.gUserSettings().Refresh_UserSettings();

    if (ctx.gPayrollSetup().WithSelectionByReportGroup() == QLatin1String("1") && !ChooseReportGroup()) return false;

    if (ctx.gPayrollSetup().IsMultipleCompany() != QLatin1String("1")) {
        MainWindow().Show();
        // The splash is shown only on this single-company path.
        if (options.splash) Screens().ShowApart<frmSplash>();
        return true;
    }
    Screens().ShowModal<frmSelectCompany>();
    // The dialog is unloaded whatever was picked; an empty company code after it means no company
    // was taken, and the program ends with the main window unloaded.
    Screens().Unload<frmSelectCompany>();
    if (ctx.gCompanyCode.isEmpty()) {
        MainWindow().Unload();
        return false;
    }
    MainWindow().Show();
    return true;
}

} // namespace tallora
