/*
 * Decides whether the logged-in user may issue a command. CommandRefusal first checks each right
 * the command lists, then what its reach asks for: the user's department reach, a level that
 * reaches every department, or the site's report-group setting. It returns the first refusal text,
 * or an empty string when nothing refuses. UnknownCommandText builds the message for a key that is
 * no command, listing the keys CommandTable says no menu offers.
 */
#include "core/CommandRight.h"
#include "core/CommandTable.h"
#include "core/SharedRoutines.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsPayrollSetup.h"
#include "core/clsUserSettings.h"

namespace tallora {

namespace {

QString Refused(const QString& key, const QString& why)
{
    return QStringLiteral("You may not open \"%1\": %2. Nothing has been opened.").arg(key, why);
}

} // namespace

QString CommandRefusal(const CommandInfo& command)
{
    // A menu command returns at once with no rights checked, because its menu entry has already
    // decided.
    if (command.reach == CommandReach::Menu) return QString();
    UserContext& ctx = Ctx();
    // Every listed right must be on; the first one that is off refuses, before any reach is looked
    // at.
    for (int right : command.rights)
        if (!On(ctx.gUserSettings().Right(right)))
            return Refused(command.key, QStringLiteral("your user rights do not include it"));
    // Menu and Rights commands need nothing beyond the rights loop above.
    switch (command.reach) {
    case CommandReach::Menu:
    case CommandReach::Rights:
        break;
    case CommandReach::Employees:
        if (!UserReach::Current().ReachesAnyone())
            return Refused(command.key, QStringLiteral("no department or section is given to you, so it would show no employee"));
        break;
    case CommandReach::Organisation:
        if (!ctx.SeesAllDepartments())
            return Refused(command.key,
                           QStringLiteral("it changes the whole organisation, and your level does not reach every department"));
        break;
    case CommandReach::ReportGroups:
        // Only the exact text "1" counts as working by report group; any other value, empty
        // included, refuses.
        if (ctx.gPayrollSetup().WithSelectionByReportGroup() != QLatin1String("1"))
            return Refused(command.key, QStringLiteral("this site does not work by report group"));
        break;
    }
    return QString();
}

QString UnknownCommandText(const QString& key)
{
    return QStringLiteral("There is no command \"%1\" to open here (the keys that may be opened are: %2). Nothing has "
                          "been opened.")
        .arg(key, CommandTable::KeysNoMenuOffers().join(QStringLiteral(", ")));
}

} // namespace tallora
