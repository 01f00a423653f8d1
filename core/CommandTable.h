#pragma once
// The commands of the main window: every menu key the dispatcher serves and how it is served.
// The table stands below the feature folders, so that each registers here without reaching up to
// the main window (mainwindow/ keeps the menu, the toolbar and the dispatcher that reads it).
//
// A key opens a screen, hands a report code and a date range to the report parameter screen,
// shows a report directly, or runs an action. The table is fixed here; what is not part of the
// main window itself is registered by the folder that brings it:
//
//   // a screen (from its own folder, at program start): every key whose screen is frmHolidays
//   RegisterScreen<frmHolidays>();          // shown with Screens().Show<frmHolidays>()
//   // an action slot
//   RegisterAction(QStringLiteral("keyLockTimekeeping"), [] { LockTimekeeping(); });
//
// Each feature folder registers its screens and actions in one function of its own
// (RegisterProcessing(), RegisterTopLevel(), ...), called by app/ at start. Until a key's screen or
// action is registered, choosing it tells the user that the command is not available yet.
#include "platform/ui/ScreenRegistry.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tallora {

enum class CommandKind { Screen, Report, DirectReport, Action };
// Who may issue a key that no menu entry offers (a launcher's --open; the menu's rights decide
// the others): the rights the key names, and besides them
//   Rights        nothing more (the reports: their rows keep to the user's reach themselves);
//   Employees     a user who reaches some employee (a screen of one employee's rows, which lists
//                 and picks only the employees he reaches);
//   Organisation  a user whose level reaches every department (what changes the whole
//                 organisation);
//   ReportGroups  a site that works by report group (WithSelectionByReportGroup "1").
enum class CommandReach { Menu, Rights, Employees, Organisation, ReportGroups };
// The date range handed to the report parameter screen: the current period; the payroll date
// as both dates; the day before the period's start to the day after its end.
enum class ReportDates { Period, PayrollDate, WidePeriod };

struct CommandInfo {
    QString key;
    CommandKind kind = CommandKind::Screen;
    bool offered = true;          // some menu entry or toolbar button carries the key
    // A key no menu entry offers: who may issue it, and the rights it needs (indexes of
    // clsUserSettings: its menu group's right and its own where the rights table has one).
    CommandReach reach = CommandReach::Menu;
    std::vector<int> rights;

    // Screen
    QString screen;               // the screen's class name
    bool apart = false;           // a window of its own, outside the main window
    bool reloadPeriod = false;    // reload the current period before showing
    bool uploadGuard = false;     // refuse when the period is uploaded (unless allowed)
    bool needsUserSettingsRight = false;
    // Changes the current period, its data in payroll, its lock or the group or company worked
    // in: refused while the processing of all employees runs (core/PeriodRun.h).
    bool changesPeriod = false;

    // Report
    int reportCode = 0;
    ReportDates dates = ReportDates::Period;
    bool returnToMain = false;    // FormName "frmMDIMain" during Show, "" after it
    bool rebuildMenu = false;     // reread the settings and rebuild the menu after Show

    // Direct report
    QString fileText;             // "\REPORTS\NAME.RPT", beside the program
    QString status;               // value at position 0
    QString caption;

    // Action
    bool longRunning = false;     // one at a time: not started again while one runs
};

class CommandTable {
public:
    static const std::vector<CommandInfo>& Rows();
    // nullptr for a key the dispatcher does not serve (submenu headings, unknown keys).
    static const CommandInfo* Find(const QString& key);
    // Every key of a screen.
    static QStringList KeysOfScreen(const QString& screenClass);
    // Whether the screen is a window of its own.
    static bool IsApart(const QString& screenClass);
    // The keys no menu entry or toolbar button offers, in the table's order: those a launcher of
    // the suite issues (--open).
    static QStringList KeysNoMenuOffers();
};

// How a registered screen is shown: created and loaded on first use, brought to the front after.
using ScreenOpener = std::function<void()>;
using CommandAction = std::function<void()>;

// Registers the opener of a screen (by class name); a later registration replaces it.
void RegisterScreen(const QString& screenClass, ScreenOpener opener);
// The opener of a screen class; empty when the screen has not been registered.
ScreenOpener ScreenOpenerOf(const QString& screenClass);
// Every registered screen class, sorted: those of the table's keys and those other windows open
// (the main window's request buttons, a preview's entry dialog).
QStringList RegisteredScreens();

// Registers the action of a key of kind Action; false for a key that is no action slot.
bool RegisterAction(const QString& key, CommandAction action);
CommandAction ActionOf(const QString& key);

// Whether choosing the command does something: its screen, action or report screen (or report
// engine, for the reports shown directly) has been registered. "keyExit" always has one.
bool HasOpener(const CommandInfo& command);

// The hook of the reports area, which stands above the table: the report parameter screen tells
// whether it has a presenter (frmReportOption::SetPresenter), the report routines whether an
// engine is installed (SetReportEngine). They decide HasOpener for the report commands.
void RegisterReportPresenter(bool present);
void RegisterReportEngine(bool installed);
// What the user is told when he chooses a command that has none yet.
QString NotAvailableYetText();   // "This command is not available yet."

// Forgets every registration (tests).
void ClearCommandRegistrations();

// The class name of a screen class, without namespaces ("frmHolidays").
template <class T> QString ScreenClassName()
{
    QString name = QString::fromLatin1(T::staticMetaObject.className());
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

// Registers a screen class under its own class name, shown in the main window or, for the
// screens that are windows of their own, apart.
template <class T> void RegisterScreen()
{
    const QString name = ScreenClassName<T>();
    if (CommandTable::IsApart(name))
        RegisterScreen(name, [] { Screens().ShowApart<T>(); });
    else
        RegisterScreen(name, [] { Screens().Show<T>(); });
}

} // namespace tallora
