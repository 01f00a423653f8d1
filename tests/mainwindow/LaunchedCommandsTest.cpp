// The keys no menu entry offers, issued as a launcher of the suite issues them (--open): a crawl
// over the command table. Each key opens for a user its right admits and, for every way a user
// can fall short of it, is refused with the reason and opens nothing; a key that is no such
// command is refused too.
#include "MainWindowFixture.h"

#include "core/CommandRight.h"
#include "core/modStartUp.h"

#include <tuple>

namespace tallora::test {
namespace {

class LaunchedCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetSettings({{"WithSelectionByReportGroup", "1"}});
        Load();
        for (const CommandInfo& c : CommandTable::Rows()) {
            if (c.kind == CommandKind::Screen)
                RegisterScreen(c.screen, [this, s = c.screen] { opened << s; });
            if (c.kind == CommandKind::Action && c.key != "keyExit")
                RegisterAction(c.key, [this, k = c.key] { opened << k; });
        }
    }

    // Every right on, a level-02 user who holds the nursing service, the site by report group:
    // then only `fallShort` (when given) takes something away.
    void Admit(const CommandInfo& c, const std::function<void()>& fallShort = {})
    {
        for (int i = 0; i < clsUserSettings::kRightCount; ++i) Ctx().gUserSettings().SetRight(i, "1");
        Ctx().gUserLevel = c.reach == CommandReach::Organisation ? "04" : "02";
        UserHolds("NUR");
        SetSettings({{"WithSelectionByReportGroup", "1"}});
        if (fallShort) fallShort();
    }

    // What the key opened: its screen or action, or the report screen with its report.
    QStringList Issue(const CommandInfo& c)
    {
        opened.clear();
        auto& report = frmReportOption::Instance();
        const int shows = report.ShowCount();
        window->RunLaunchedCommand(c.key);
        if (report.ShowCount() != shows) opened << QString::number(report.LastShown().ReportCode);
        return opened;
    }

    static QStringList Opens(const CommandInfo& c)
    {
        switch (c.kind) {
        case CommandKind::Screen: return {c.screen};
        case CommandKind::Report: return {QString::number(c.reportCode)};
        default: return {c.key};
        }
    }

    static QString Refused(const QString& key, const QString& why)
    {
        return "You may not open \"" + key + "\": " + why + ". Nothing has been opened.";
    }

    QStringList opened;
};

TEST_F(LaunchedCommandsTest, EveryKeyNoMenuOffersOpensForAUserItsRightAdmitsAndForNoOneElse)
{
    const QStringList keys = CommandTable::KeysNoMenuOffers();
    ASSERT_EQ(keys.size(), 21);
    for (const QString& key : keys) {
        const CommandInfo& c = *CommandTable::Find(key);
        SCOPED_TRACE(key.toStdString());
        ASSERT_NE(c.reach, CommandReach::Menu) << "a key no menu entry offers needs a right of its own";

        Admit(c);
        EXPECT_EQ(Issue(c), Opens(c));
        EXPECT_TRUE(msgs.Shown.isEmpty());

        // Each of its rights taken away in turn.
        for (int right : c.rights) {
            SCOPED_TRACE(clsUserSettings::RightName(right).toStdString());
            Admit(c, [right] { Ctx().gUserSettings().SetRight(right, "0"); });
            msgs.Expect(Refused(key, "your user rights do not include it"), vbOK, vbExclamation);
            EXPECT_TRUE(Issue(c).isEmpty());
        }
        // Its reach fallen short.
        switch (c.reach) {
        case CommandReach::Menu:
        case CommandReach::Rights:
            // a report: its rows keep to the user's reach themselves; a user with no access row
            // gets it, empty
            Admit(c, [this] { UserHolds(""); });
            EXPECT_EQ(Issue(c), Opens(c));
            break;
        case CommandReach::Employees:
            Admit(c, [this] { UserHolds(""); });
            msgs.Expect(Refused(key, "no department or section is given to you, so it would show no employee"), vbOK,
                        vbExclamation);
            EXPECT_TRUE(Issue(c).isEmpty());
            break;
        case CommandReach::Organisation:
            // a level-02 user who holds every department is still not the organisation's
            Admit(c, [this] {
                Ctx().gUserLevel = "02";
                QStringList all;
                for (const QStringList& row : Rows("SELECT Code FROM tbcDepartment")) all << row.front();
                UserHolds(all.join(','));
            });
            msgs.Expect(Refused(key, "it changes the whole organisation, and your level does not reach every department"),
                        vbOK, vbExclamation);
            EXPECT_TRUE(Issue(c).isEmpty());
            break;
        case CommandReach::ReportGroups:
            Admit(c, [this] { SetSettings({{"WithSelectionByReportGroup", "0"}}); });
            msgs.Expect(Refused(key, "this site does not work by report group"), vbOK, vbExclamation);
            EXPECT_TRUE(Issue(c).isEmpty());
            break;
        }
        EXPECT_EQ(msgs.Pending(), 0);
        msgs.Shown.clear();
    }
}

// The rights each key needs, written out here by hand rather than read from the command table
// the crawl above walks: the menu's right and the key's own. Without either the key is refused
// and opens nothing; with both it opens.
TEST_F(LaunchedCommandsTest, EachKeyNeedsTheRightsWrittenOutForIt)
{
    using R = clsUserSettings;
    const std::vector<std::pair<QString, std::vector<int>>> expected = {
        {"keyPassSlip", {R::kFile, R::kFilePassSlip}},
        {"keyRegisterFingerprint", {R::kFile, R::kFileRegisterFingerPrint}},
        {"keyWithoutHolidayPrivilege", {R::kMaintenance, R::kMaintenanceWithoutHolidayPrivilege}},
        {"keyUndertimeExemption", {R::kMaintenance, R::kMaintenanceUndertimeExemption}},
        {"keyUploadPassSlipToPayroll", {R::kActivities, R::kActivitiesUploadPassSliptoPayroll}},
        {"keySwitchReportGroup", {}},
        {"keyLeavesAbsentReport", {R::kReports, R::kReportsLeaves}},
        {"keyTardinessWith2Hours", {R::kReports, R::kReportsTardiness}},
        {"keyTardinessWith10Times", {R::kReports, R::kReportsTardiness}},
        {"keyWithRestDay", {R::kReports, R::kReportsLogsReport}},
        {"keyWLogsWORD", {R::kReports, R::kReportsLogsReport}},
        {"keyLateFiledOvertime", {R::kReports, R::kReportsOvertime}},
        {"keyPassSlipReport", {R::kReports, R::kReportsPassSlip}},
        {"keyTardinessUndertimeFrequency", {R::kReports, R::kReportsTardinessUndertimeFrequency}},
        {"keyWithoutTardy", {R::kReports, R::kReportsWithoutTardy}},
        {"keyFailureToPunch", {R::kReports, R::kReportsLogsReport}},
        {"keyTardinessWith2HoursWithOffenses", {R::kReports, R::kReportsTardiness}},
        {"keyTardinessWith10TimesWithOffenses", {R::kReports, R::kReportsTardiness}},
        {"keyTardiness3TimesIn15Days", {R::kReports, R::kReportsTardiness}},
        {"keyTardiness5TimesIn30Days", {R::kReports, R::kReportsTardiness}},
        {"keyTardiness45Minin15Days", {R::kReports, R::kReportsTardiness}},
    };
    QStringList written, offered = CommandTable::KeysNoMenuOffers();
    for (const auto& row : expected) written << row.first;
    written.sort();
    offered.sort();
    EXPECT_EQ(offered, written);   // a key added to the table gets its line here
    for (const auto& [key, rights] : expected) {
        SCOPED_TRACE(key.toStdString());
        const CommandInfo* c = CommandTable::Find(key);
        ASSERT_NE(c, nullptr);
        Admit(*c);
        EXPECT_EQ(Issue(*c), Opens(*c));
        for (int right : rights) {
            SCOPED_TRACE(clsUserSettings::RightName(right).toStdString());
            Admit(*c, [right] { Ctx().gUserSettings().SetRight(right, "0"); });
            msgs.Expect(Refused(key, "your user rights do not include it"), vbOK, vbExclamation);
            EXPECT_TRUE(Issue(*c).isEmpty());
        }
        EXPECT_EQ(msgs.Pending(), 0);
        msgs.Shown.clear();
    }
}

// The demo's own users: the nursing timekeeper opens her pass slips and reports but not the
// organisation's undertime exemptions or pass-slip upload; the administrator opens those.
TEST_F(LaunchedCommandsTest, TheDemosUsersAsTheLoginReadsThem)
{
    for (const auto& [user, key, opens] : std::vector<std::tuple<QString, QString, bool>>{
             {"001007", "keyPassSlip", true},
             {"001007", "keyPassSlipReport", true},
             {"001007", "keyUndertimeExemption", false},
             {"001007", "keyUploadPassSlipToPayroll", false},
             {"ADMIN", "keyUndertimeExemption", true},
             {"ADMIN", "keyUploadPassSlipToPayroll", true},
             {"ADMIN", "keyWithoutHolidayPrivilege", true}}) {
        SCOPED_TRACE((user + " " + key).toStdString());
        Ctx().gUserId = user;
        LoadUserLevel();
        Ctx().gUserSettings().Refresh_UserSettings();
        const CommandInfo& c = *CommandTable::Find(key);
        if (!opens) msgs.Answer(vbOK);
        EXPECT_EQ(Issue(c), opens ? Opens(c) : QStringList());
        EXPECT_EQ(msgs.Pending(), 0);
    }
}

TEST_F(LaunchedCommandsTest, AKeyThatIsNoSuchCommandIsRefusedAndOpensNothing)
{
    for (const QString& key : {"keyNothing", "keyHoliday", "keyFile", ""}) {
        SCOPED_TRACE(key.toStdString());
        opened.clear();
        msgs.Expect(UnknownCommandText(key), vbOK, vbExclamation);
        window->RunLaunchedCommand(key);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(msgs.Prompts().last().startsWith("There is no command \"" + key + "\" to open here"));
    }
    EXPECT_TRUE(msgs.Prompts().last().contains("keyPassSlip, keyRegisterFingerprint,"));
    EXPECT_EQ(frmReportOption::Instance().ShowCount(), 0);
}

} // namespace
} // namespace tallora::test
