// The menu tree as built for the demo administrator and for variants of the settings, rights
// and lock state, compared entry by entry with the menu's table.
#include "MainWindowFixture.h"

#include "mainwindow/Pictures.h"

namespace tallora::test {
namespace {

// One row of the menu's table. right: the rights code that enables the entry ("" = always);
// view: the settings switch that shows it ("" = always; "lock"/"unlock": the lock rules);
// addWhen: the setting that must be "1" for the entry to exist at all.
struct Expected {
    // Key of the entry this row sits under; "" is a top-level entry.
    const char* parent;
    // "" for the keyless rows, which are all of type 3 (separators); Line prints them as "----".
    const char* key;
    // Type 3 marks a separator; the tests count separators by filtering for " | 3 | ".
    int type;
    const char* caption;
    // Whether the built entry carries a picture; the first test also checks that a picture exists
    // for each such key.
    bool picture;
    const char* right;
    const char* view;
    // "ClientType" here means the row exists only while ClientType is exactly "1", so client type
    // 2 drops the lock, unlock and menu-settings rows.
    const char* addWhen;
};

// Rows are in the order the menu builds them, because the built tree is compared line by line with
// this list; a row out of place fails the comparison even if its content is right. With every
// addWhen setting on, the first test expects 89 rows, 17 of them type 3.
const Expected kTable[] = {
    {"", "keyFile", 1, "&File", false, "KEYFILE", "", ""},
    {"keyFile", "keyRetrieveSchedule", 1, "Retrieve Prev. Month Schedules", false, "KEYFILERETRIEVESCHEDULE", "ViewRetrieveSchedule", ""},
    {"keyFile", "", 3, "", false, "", "ViewRegisterFingerPrint", ""},
    {"keyFile", "keyDataEntry", 1, "Data Entry", false, "KEYDATAENTRY", "", ""},
    {"keyDataEntry", "keyFixedScheduleEntry", 1, "Fixed Schedule", false, "KEYFIXEDSCHEDULE", "ViewFixedScheduleEntry", ""},
    {"keyDataEntry", "keyFixedScheduleEntryMultiple", 1, "Fixed Schedule (Multiple)", false, "KEYFIXEDSCHEDULEMULTIPLE", "ViewFixedScheduleMultipleEntry", ""},
    {"keyDataEntry", "", 3, "", false, "", "ViewFixedScheduleEntry", ""},
    {"keyDataEntry", "keyScheduleEntry", 1, "Schedule", true, "KEYSCHEDULEENTRY", "ViewTabularSchedEntry", ""},
    {"keyDataEntry", "", 3, "", false, "", "ViewTabularSchedEntry", ""},
    {"keyDataEntry", "keyMultipleScheduleEntry", 1, "Multiple Schedule ", true, "KEYMULTIPLESCHEDULEENTRY", "ViewMultiSchedEntry", ""},
    {"keyDataEntry", "", 3, "", false, "", "ViewMultiSchedEntry", ""},
    {"keyDataEntry", "keyFileScheduleLatePayroll", 1, "Schedule (Late Payroll)", false, "KEYFILESCHEDULELATEPAYROLL", "ViewScheduleEntryForLatePayroll", ""},
    {"keyDataEntry", "", 3, "", false, "", "ViewScheduleEntryForLatePayroll", ""},
    {"keyDataEntry", "keyOvertimeEntry", 1, "Overtime", false, "KEYOVERTIMEENTRY", "", ""},
    {"keyDataEntry", "", 3, "", false, "", "", ""},
    {"keyDataEntry", "keyLateFiledOvertimeEntry", 1, "Late Filed Overtime", false, "KEYLATEFILEDOVERTIMEENTRY", "ViewLateFiledOT", ""},
    {"keyDataEntry", "", 3, "", false, "", "ViewLateFiledOT", ""},
    {"keyDataEntry", "keyOutbaseDTREntry", 1, "Outbase DTR", true, "KEYOUTBASEDTRENTRY", "ViewOutbaseDTR", ""},
    {"keyDataEntry", "", 3, "", false, "", "ViewOutbaseDTR", ""},
    {"keyDataEntry", "keyBatchUpdateSchedule", 1, "Batch Update Schedule", false, "KEYBATCHUPDATESCHEDULE", "", ""},
    {"keyFile", "", 3, "", false, "", "", ""},
    {"keyFile", "", 3, "", false, "", "ViewRegisterFingerPrint", ""},
    {"keyFile", "keyExit", 0, "Exit", false, "", "", ""},
    {"", "keySetup", 0, "&Settings", false, "keySetup", "", ""},
    {"keySetup", "keySwitchCompany", 0, "Switch Company", false, "", "", "IsMultipleCompany"},
    {"keySetup", "keyShifts", 0, "Shifts", true, "keyShifts", "", ""},
    {"keySetup", "", 3, "", false, "", "", ""},
    {"keySetup", "keyHoliday", 0, "Holidays", true, "keyHoliday", "", ""},
    {"keySetup", "", 3, "", false, "", "", ""},
    {"keySetup", "keyTimekeepingSettings", 0, "Timekeeping Settings", true, "keyTimekeepingSettings", "", ""},
    {"keySetup", "", 3, "", false, "", "WithSelectionByReportGroup", ""},
    {"keySetup", "keyDepartmentCutoff", 0, "Department Cutoff", true, "keyDepartmentCutoff", "", "ViewDepartmentCutoff"},
    {"", "keyActivities", 0, "&Activities", false, "keyActivities", "", ""},
    {"keyActivities", "keyDTRInquiry", 0, "DTR Inquiry", true, "keyDTRInquiry", "", ""},
    {"keyActivities", "", 3, "", false, "", "", ""},
    {"keyActivities", "keyImportDTR", 0, "Import DTR", true, "keyImportDTR", "", ""},
    {"keyActivities", "keyProcessDTR", 0, "Process DTR", true, "keyProcessDTR", "", ""},
    {"keyActivities", "keyProcessLateFiledOT", 0, "Process DTR (Special Payroll) ", false, "keyProcessLateFiledOT", "ViewProcessLateFiledOT", ""},
    {"keyActivities", "", 3, "", false, "", "", ""},
    {"keyActivities", "keyUploadToPayroll", 0, "Upload to Payroll", true, "keyUploadToPayroll", "", ""},
    {"keyActivities", "keyUploadToPayrollIndividual", 0, "Upload to Payroll (Individual)", false, "keyUploadToPayroll", "", ""},
    {"keyActivities", "keyUploadToPayrollLatePayroll", 0, "Upload to Payroll (Special Payroll)", false, "keyProcessLateFiledOT", "ViewScheduleEntryForLatePayroll", ""},
    {"keyActivities", "", 3, "", false, "", "WithSelectionByReportGroup", ""},
    {"keyActivities", "keyLockTimekeeping", 0, "Lock Timekeeping", false, "keyLockTimekeeping", "lock", "ClientType"},
    {"keyActivities", "keyUnLockTimekeeping", 0, "Unlock Timekeeping", false, "keyUnLockTimekeeping", "unlock", "ClientType"},
    {"", "keyReport", 0, "&Reports", false, "keyReports", "", ""},
    {"keyReport", "keyRegisteredFingerPrint", 0, "RegisteredFingerPrint", false, "", "", ""},
    {"keyReport", "keyLogsReport", 1, "Logs Report", false, "keyLogsReport", "", ""},
    {"keyLogsReport", "keyEmployeeLogs", 1, "Employee Logs", false, "keyEmployeeLogs", "", ""},
    {"keyLogsReport", "keyEmployeeLogsTabular", 1, "Employee Logs (Tabular)", false, "keyEmployeeLogsTabular", "", ""},
    {"keyLogsReport", "keyFailedLogs", 1, "Failed Logs ", false, "keyFailedLogs", "ViewFailedLogsReport", ""},
    {"keyLogsReport", "keyAlteredLogs", 1, "Altered Logs", false, "keyAlteredLogs", "", ""},
    {"keyLogsReport", "keyThirdPartyLogs", 1, "Third Party Logs", false, "keyThirdPartyLogs", "ViewThirdPartyLogsReport", ""},
    {"keyLogsReport", "keyThirdPartyLogsTabular", 1, "Third Party Logs (Tabular)", false, "keyThirdPartyLogsTabular", "ViewThirdPartyLogsReport", ""},
    {"keyLogsReport", "keyIncompleteLogs", 1, "Incomplete Logs", false, "keyReportsIncompleteLogs", "ViewReportsIncompleteLogs", ""},
    {"keyLogsReport", "keyWithoutLogsForWholeDay", 1, "Without Logs For Whole Day", false, "keyReportsWithoutLogsForWholeDay", "ViewReportsWithoutLogsForWholeDay", ""},
    {"keyReport", "keyTardinessReport", 1, "Tardiness", false, "keyTardiness", "", ""},
    {"keyTardinessReport", "keyTardinessDetailed", 1, "Detailed", false, "", "", ""},
    {"keyTardinessReport", "keyTardiness", 1, "Summary", false, "", "", ""},
    {"keyReport", "keyUndertime", 1, "Undertime", false, "keyUndertime", "", ""},
    {"keyUndertime", "keyUndertimeDetailed", 1, "Detailed", false, "", "", ""},
    {"keyUndertime", "keyUndertimeSummary", 1, "Summary", false, "", "", ""},
    {"keyReport", "keyAbsences", 1, "Absences", false, "keyAbsences", "", ""},
    {"keyReport", "keyOvertimeReport", 1, "Overtime", false, "keyOvertime", "", ""},
    {"keyOvertimeReport", "keyOvertime", 1, "Overtime", false, "", "", ""},
    {"keyOvertimeReport", "keyFiledOvertime", 1, "Filed Overtime", false, "", "", ""},
    {"keyReport", "keyReportHoliday", 1, "Holiday", false, "keyReportHoliday", "", ""},
    {"keyReport", "keyLeavesReport", 1, "Leaves Report", false, "keyLeaves", "", ""},
    {"keyLeavesReport", "keyLeaves", 1, "Leaves", false, "", "", ""},
    {"keyLeavesReport", "keyLeavesIndividual", 1, "Leaves (Individual)", false, "", "", ""},
    {"keyLeavesReport", "keyLeavesLateFiled", 1, "Late Filed Leaves", false, "", "ViewScheduleEntryForLatePayroll", ""},
    {"keyLeavesReport", "keyLeavesLateFiledIndividual", 1, "Late Filed Leaves (Individual)", false, "", "ViewScheduleEntryForLatePayroll", ""},
    {"keyLeavesReport", "keyLeavesFrequency", 1, "Frequency", false, "", "", ""},
    {"keyLeavesReport", "keyLeaveSummary", 1, "Leave Summary", false, "keyLeaveSummary", "", ""},
    {"keyReport", "keyScheduleReport", 1, "Schedule Report", false, "keyReportsSchedule", "", ""},
    {"keyScheduleReport", "keyScheduleReportbyCode", 1, "Schedule", false, "", "", ""},
    {"keyScheduleReport", "keyScheduleReportMultiple", 1, "Multiple Schedule", false, "", "", ""},
    {"keyScheduleReport", "keyScheduleReportLatePayroll", 1, "Schedule (Late Payroll)", false, "", "ViewScheduleEntryForLatePayroll", ""},
    {"keyReport", "keyPostedSchedule", 1, "Posted Schedule", false, "keyPostedSchedule", "ViewPostedSchedReport", ""},
    {"keyReport", "keyUnpostSchedule", 1, "Not yet Posted Schedule", false, "keyUnpostSchedule", "ViewNotPostedSchedReport", ""},
    {"keyReport", "keyDTR", 1, "DTR", true, "keyDTR", "", ""},
    {"keyReport", "keyDTRSummary", 1, "Payroll DTR Summary", false, "", "", ""},
    {"keyReport", "keyQuestionableLogsReport", 1, "Questionable Logs Report", false, "keyReportsQuestionableLogs", "", ""},
    {"", "keyMaintenance", 0, "&Maintenance", false, "keyMaintenance", "", ""},
    // Enabled by their own rights (the table leaves these two always enabled).
    {"keyMaintenance", "keyUserSettings", 0, "User Settings", true, "keyUserSettings", "", ""},
    {"keyMaintenance", "", 3, "", false, "", "ViewDTRComputerName", ""},
    {"keyMaintenance", "keyDTRComputerName", 0, "DTR Computer Name", false, "keyDTRComputerName", "ViewDTRComputerName", ""},
    {"keyMaintenance", "keyExemptedToLog", 0, "Exempted to Log", false, "keyExemptedToLog", "ViewExemptedToLog", ""},
    {"keyMaintenance", "keyMenuPasswordSetting", 0, "Menu Settings", false, "keyMenuPassSettings", "", "ClientType"},
};

// The view switches that EachViewSwitchShowsItsOwnEntriesAndNothingElse turns on one at a time.
// The addWhen settings and ClientType are not in this list; DemoWorld reads those separately.
const QStringList kSwitches = {
    "ViewRetrieveSchedule", "ViewRegisterFingerPrint", "ViewFixedScheduleEntry", "ViewFixedScheduleMultipleEntry",
    "ViewTabularSchedEntry", "ViewMultiSchedEntry", "ViewScheduleEntryForLatePayroll", "ViewLateFiledOT", "ViewOutbaseDTR",
    "WithSelectionByReportGroup", "ViewProcessLateFiledOT", "ViewFailedLogsReport", "ViewThirdPartyLogsReport",
    "ViewReportsIncompleteLogs", "ViewReportsWithoutLogsForWholeDay", "ViewPostedSchedReport", "ViewNotPostedSchedReport",
    "ViewDTRComputerName", "ViewExemptedToLog"};

// What the table says for given granted codes, switches and lock state.
struct World {
    // Exact, case-sensitive codes; a row is enabled only when its right is listed here.
    QStringList granted;          // right codes
    // Property name to value; only the exact value "1" counts as on.
    std::map<QString, QString> settings;
    // Whoever holds the lock; blank after trimming counts as unlocked.
    QString openedBy;
};

// Turns one entry into a text line so the expected and built trees compare as string lists and a
// mismatch prints readably. Example: Exit gives `keyFile > keyExit | 0 | "Exit" | - | E V`; a
// disabled, hidden entry ends in "e v".
QString Line(const QString& parent, const QString& key, int type, const QString& caption, bool picture, bool enabled,
             bool visible)
{
    // The chained arg calls fill %1–%2, then %3, then %4–%7, each call taking the lowest markers
    // left.
    return QStringLiteral("%1 > %2 | %3 | \"%4\" | %5 | %6 %7")
        .arg(parent, key.isEmpty() ? QStringLiteral("----") : key)
        .arg(type)
        .arg(caption, picture ? "picture" : "-", enabled ? "E" : "e", visible ? "V" : "v");
}

QStringList ExpectedTree(const World& w)
{
    // A setting is on only when it is present and exactly "1". A missing key, "0", "Y" or " 1 "
    // are all off.
    const auto on = [&](const char* name) {
        const auto it = w.settings.find(QString::fromLatin1(name));
        return it != w.settings.end() && it->second == "1";
    };
    QStringList out;
    for (const Expected& e : kTable) {
        // A row whose addWhen setting is off is left out of the tree entirely, not just hidden.
        if (*e.addWhen && !on(e.addWhen))
            continue;
        // An empty right code means the row is always enabled.
        const bool enabled = !*e.right || w.granted.contains(QString::fromLatin1(e.right));
        bool visible = true;
        // Lock shows only with report groups on and no lock holder; unlock needs report groups on
        // and a holder. Example: openedBy "   " trims to empty, so lock shows and unlock is
        // hidden.
        if (QLatin1String(e.view) == QLatin1String("lock"))
            visible = on("WithSelectionByReportGroup") && w.openedBy.trimmed().isEmpty();
        else if (QLatin1String(e.view) == QLatin1String("unlock"))
            visible = on("WithSelectionByReportGroup") && !w.openedBy.trimmed().isEmpty();
        else if (*e.view)
            visible = on(e.view);
        out << Line(e.parent, e.key, e.type, e.caption, e.picture, enabled, visible);
    }
    return out;
}

// Each distinct non-empty right code once, in the order it first appears. Codes shared by several
// rows, such as keyUploadToPayroll, are listed only once.
QStringList AllCodes()
{
    QStringList codes;
    for (const Expected& e : kTable)
        if (*e.right && !codes.contains(e.right))
            codes << e.right;
    return codes;
}

class MenuTreeTest : public MainWindowFixture {
protected:
    // Reads the built menu's entries in their built order through the same Line format. It needs
    // Load() first, because window is null until then.
    QStringList BuiltTree() const
    {
        QStringList out;
        for (const auto& e : window->xpTimekeepingMenu->Entries())
            out << Line(e.parentKey, e.key, e.type, e.caption, e.hasPicture, e.enabled, e.visible);
        return out;
    }

    // The demo's settings as the table reads them.
    World DemoWorld() const
    {
        // Starts from every right granted, matching the demo administrator.
        World w;
        w.granted = AllCodes();
        for (const QString& s : kSwitches + QStringList{"IsMultipleCompany", "ViewDepartmentCutoff", "ClientType"}) {
            // Finds the setting's index by scanning clsPayrollSetup's property names; -1 means the
            // name is unknown there, and the EXPECT below reports it.
            const int index = [&] {
                for (int i = 0; i < clsPayrollSetup::kSettingCount; ++i)
                    if (clsPayrollSetup::PropertyName(i) == s)
                        return i;
                return -1;
            }();
            EXPECT_GE(index, 0) << s.toStdString();
            w.settings[s] = Ctx().gPayrollSetup().Setting(index);
        }
        // The lock holder comes from the payroll setup, where setOpenedBy changes it.
        w.openedBy = Ctx().gPayrollSetup().OpenedBy();
        return w;
    }

    // Builds the menu again after changing settings (as the "Schedule" report command does).
    QStringList Rebuild()
    {
        // Builds the tree again from the current settings, rights and lock state before reading
        // it.
        window->BuildTimekeepingMenu();
        return BuiltTree();
    }
};

TEST_F(MenuTreeTest, TheAdministratorsMenuIsTheTable)
{
    Load();
    const World demo = DemoWorld();
    // The demo starts with client type 1 and report groups on, so the lock rows exist and the lock
    // rules apply.
    EXPECT_EQ(demo.settings.at("ClientType"), "1");
    EXPECT_EQ(demo.settings.at("WithSelectionByReportGroup"), "1");
    EXPECT_EQ(BuiltTree(), ExpectedTree(demo));

    // Every entry present at once: 89 entries, 17 separators, 72 keys.
    SetSettings({{"IsMultipleCompany", "1"}, {"ViewDepartmentCutoff", "1"}});
    const QStringList all = Rebuild();
    EXPECT_EQ(all.size(), 89);
    EXPECT_EQ(all.filter(" | 3 | ").size(), 17);
    EXPECT_EQ(all, ExpectedTree(DemoWorld()));

    // Pictures are ours, for exactly the entries that carry one; no shortcuts; the access letters.
    for (const auto& e : window->xpTimekeepingMenu->Entries()) {
        // No entry may have a shortcut: the three shortcut fields must add up to zero.
        EXPECT_EQ(e.shiftMask + e.keyCode + e.further, 0);
        if (e.hasPicture)
            EXPECT_TRUE(HasPicture(e.key)) << e.key.toStdString();
    }
    EXPECT_EQ(window->xpTimekeepingMenu->font().family(), "Ms Sans Serif");
    EXPECT_EQ(window->xpTimekeepingMenu->font().pointSize(), 9);

    // A second build gives the same tree.
    EXPECT_EQ(Rebuild(), all);
}

TEST_F(MenuTreeTest, SettingsAddOrOmitExactlyTheirEntries)
{
    Load();
    struct Case {
        const char* name;
        std::map<QString, QString> settings;
        QString openedBy;
        QStringList present, absent;
        QStringList shown, hidden;
    } cases[] = {
        {"client type 2", {{"ClientType", "2"}}, "", {}, {"keyLockTimekeeping", "keyUnLockTimekeeping", "keyMenuPasswordSetting"}, {}, {}},
        {"several companies", {{"IsMultipleCompany", "1"}}, "", {"keySwitchCompany"}, {}, {"keySwitchCompany"}, {}},
        {"no department cut-off", {{"ViewDepartmentCutoff", "0"}}, "", {}, {"keyDepartmentCutoff"}, {}, {}},
        {"group locked", {}, "ADMIN", {"keyLockTimekeeping", "keyUnLockTimekeeping"}, {}, {"keyUnLockTimekeeping"}, {"keyLockTimekeeping"}},
        {"blank lock counts as free", {}, "   ", {}, {}, {"keyLockTimekeeping"}, {"keyUnLockTimekeeping"}},
        {"no report groups", {{"WithSelectionByReportGroup", "0"}}, "ADMIN", {}, {}, {}, {"keyLockTimekeeping", "keyUnLockTimekeeping"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the same four settings, so one case's changes do not carry into
        // the next.
        SetSettings({{"ClientType", "1"}, {"IsMultipleCompany", "0"}, {"ViewDepartmentCutoff", "1"}, {"WithSelectionByReportGroup", "1"}});
        SetSettings(c.settings);
        // The lock holder is set directly rather than through the lock command.
        Ctx().gPayrollSetup().setOpenedBy(c.openedBy);
        World w = DemoWorld();
        const QStringList built = Rebuild();
        // The whole tree is checked against the table first; the key lists below name what each
        // case is about.
        EXPECT_EQ(built, ExpectedTree(w)) << c.name;
        const KeyedMenu& menu = *window->xpTimekeepingMenu;
        for (const QString& key : c.present)
            EXPECT_TRUE(menu.Find(key)) << c.name << " " << key.toStdString();
        for (const QString& key : c.absent)
            EXPECT_FALSE(menu.Find(key)) << c.name << " " << key.toStdString();
        for (const QString& key : c.shown)
            EXPECT_TRUE(menu.Find(key) && menu.Find(key)->visible) << c.name << " " << key.toStdString();
        for (const QString& key : c.hidden)
            EXPECT_TRUE(menu.Find(key) && !menu.Find(key)->visible) << c.name << " " << key.toStdString();
    }

    // Client type 2: Activities ends with the separator, Maintenance with "Exempted to Log".
    SetSettings({{"ClientType", "2"}});
    // With ClientType "2", the lock, unlock and menu-settings rows drop out. Activities then ends
    // on the separator whose view is WithSelectionByReportGroup, and Maintenance ends on Exempted
    // to Log.
    Rebuild();
    QString lastActivity, lastMaintenance;
    // Each matching entry overwrites the last one seen, so after the loop the variables hold the
    // final child of each menu.
    for (const auto& e : window->xpTimekeepingMenu->Entries()) {
        if (e.parentKey == "keyActivities")
            lastActivity = e.type == 3 ? "----" : e.key;
        if (e.parentKey == "keyMaintenance")
            lastMaintenance = e.key;
    }
    EXPECT_EQ(lastActivity, "----");
    EXPECT_EQ(lastMaintenance, "keyExemptedToLog");
    // Several companies: "Switch Company" opens the settings menu.
    SetSettings({{"IsMultipleCompany", "1"}});
    Rebuild();
    // keySwitchCompany is the first keySetup row in the table, so once present it heads the
    // Settings menu.
    EXPECT_EQ(window->xpTimekeepingMenu->MenuOf("keySetup")->actions().first()->objectName(), "keySwitchCompany");
}

TEST_F(MenuTreeTest, EachRightEnablesItsOwnEntriesAndNothingElse)
{
    Load();
    World w = DemoWorld();
    // Grants one code at a time and mirrors it in w. Rows sharing a code, such as the two upload
    // entries on keyUploadToPayroll, are enabled together. ASSERT stops at the first code that
    // disagrees.
    for (const QString& code : AllCodes()) {
        GrantOnly({code});
        w.granted = QStringList{code};
        ASSERT_EQ(Rebuild(), ExpectedTree(w)) << code.toStdString();
    }
    // No rights at all: only the entries without a right of their own are enabled.
    GrantOnly({});
    w.granted.clear();
    const QStringList none = Rebuild();
    EXPECT_EQ(none, ExpectedTree(w));
    // These two have rights of their own, so they are disabled once no rights are granted, while
    // Exit, which has no right, stays enabled.
    EXPECT_FALSE(window->xpTimekeepingMenu->Find("keyUserSettings")->enabled);
    EXPECT_FALSE(window->xpTimekeepingMenu->Find("keyExemptedToLog")->enabled);
    EXPECT_TRUE(window->xpTimekeepingMenu->Find("keyExit")->enabled);
}

TEST_F(MenuTreeTest, EachViewSwitchShowsItsOwnEntriesAndNothingElse)
{
    Load();
    std::map<QString, QString> off;
    for (const QString& s : kSwitches)
        off[s] = "0";
    // Resets every switch to "0" before turning on just one, so the only visible change comes from
    // that switch.
    for (const QString& s : kSwitches) {
        SetSettings(off);
        SetSettings({{s, "1"}});
        ASSERT_EQ(Rebuild(), ExpectedTree(DemoWorld())) << s.toStdString();
    }
    // A value other than exactly "1" is off.
    SetSettings(off);
    // "Y" is not exactly "1", so Outbase DTR stays hidden, matching the rule in ExpectedTree.
    SetSettings({{"ViewOutbaseDTR", "Y"}});
    Rebuild();
    EXPECT_FALSE(window->xpTimekeepingMenu->Find("keyOutbaseDTREntry")->visible);
}

} // namespace
} // namespace tallora::test
