// The settings of the menu password: its switch, the checks of a change, and how it is stored.
#include "TopLevelFixture.h"

#include "toplevel/TopLevelData.h"
#include "toplevel/frmMenuPasswordSetting.h"

#include <QLineEdit>
#include <QPushButton>

namespace tallora::test {
namespace {

class MenuPasswordTest : public TopLevelFixture {
protected:
    frmMenuPasswordSetting& Open()
    {
        Run(QStringLiteral("keyMenuPasswordSetting"));
        auto* screen = Screens().Find<frmMenuPasswordSetting>();
        if (!screen)
            throw std::logic_error("the settings screen did not open");
        return *screen;
    }
    QString StoredValue()
    {
        return Scalar(QStringLiteral("SELECT Value FROM tbcsecuritypassword WHERE Property = 'TimekeepingMenuPassword'"));
    }
    QString SwitchValue()
    {
        return Scalar(QStringLiteral("SELECT Value FROM tbcPayrollSetup WHERE Property = 'EnableTimeKeepingPassword'"));
    }
    void Fill(frmMenuPasswordSetting& s, const QString& oldPass, const QString& newPass, const QString& confirm)
    {
        s.TxtOldPass->setText(oldPass);
        s.txtNewPass[0]->setText(newPass);
        s.txtNewPass[1]->setText(confirm);
    }
};

TEST_F(MenuPasswordTest, TheBoxesAreMaskedAndTheSwitchReadsAsANumber)
{
    SetSettings({{"ClientType", "1"}});
    struct Case {
        const char* value;
        const char* caption;
    };
    for (const Case& c : {Case{"0", "OFF"}, Case{"2", "OFF"}, Case{" 1 ", "ON"}}) {
        SetSettings({{"EnableTimeKeepingPassword", c.value}});
        frmMenuPasswordSetting& s = Open();
        EXPECT_EQ(s.cmdTagStatus->text(), QString::fromLatin1(c.caption)) << c.value;
        for (QLineEdit* box : {s.TxtOldPass, s.txtNewPass[0], s.txtNewPass[1]})
            EXPECT_EQ(box->echoMode(), QLineEdit::Password) << box->objectName().toStdString();
        s.close();
    }
}

TEST_F(MenuPasswordTest, TheSwitchTurnsOnAndOffAndSaysWhichItIs)
{
    SetSettings({{"EnableTimeKeepingPassword", "0"}});
    frmMenuPasswordSetting& s = Open();
    msgs.Expect(QStringLiteral("Password is succesfully turned ON"), vbOK, vbInformation + vbOKOnly, QStringLiteral("Tallora"));
    s.cmdTagStatus->click();
    EXPECT_EQ(SwitchValue(), "1");
    EXPECT_EQ(s.cmdTagStatus->text(), "ON");
    msgs.Expect(QStringLiteral("Password is succesfully turned OFF"));
    s.cmdTagStatus->click();
    EXPECT_EQ(SwitchValue(), "0");
    EXPECT_EQ(s.cmdTagStatus->text(), "OFF");
}

// The checks run in their order and the first failing one speaks; nothing is stored then and
// the boxes keep what was typed.
TEST_F(MenuPasswordTest, AChangeIsCheckedInOrder)
{
    StoreMenuPassword(QStringLiteral("Old-1"));
    const QString before = StoredValue();
    frmMenuPasswordSetting& s = Open();
    struct Case {
        const char* oldPass;
        const char* newPass;
        const char* confirm;
        const char* message;
    };
    const Case cases[] = {
        {"old-1", "", "x", "Incorrect Old Password"},            // case counts
        {"Old-1 ", "New-2", "New-2", "Incorrect Old Password"},  // a blank after it counts
        {"Old-1", "   ", "   ", "Please Enter New Password"},
        {"Old-1", "New-2", "new-2", "New Password do not match"},
        {"Old-1", " New-2", " New-2", "The new password must not begin or end with a blank."},
        {"Old-1", "New-2 ", "New-2 ", "The new password must not begin or end with a blank."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        msgs.Expect(QString::fromLatin1(c.message), vbOK, vbCritical + vbOKOnly, QStringLiteral("Tallora"));
        Fill(s, QString::fromLatin1(c.oldPass), QString::fromLatin1(c.newPass), QString::fromLatin1(c.confirm));
        s.cmdSave->click();
        EXPECT_EQ(s.txtNewPass[1]->text(), QString::fromLatin1(c.confirm));
        EXPECT_EQ(StoredValue(), before);
    }

    msgs.Expect(QStringLiteral("Password Successfully changed!"), vbOK, vbInformation + vbOKOnly, QStringLiteral("Tallora"));
    Fill(s, QStringLiteral("Old-1"), QStringLiteral("New-2"), QStringLiteral("New-2"));
    s.cmdSave->click();
    for (QLineEdit* box : {s.TxtOldPass, s.txtNewPass[0], s.txtNewPass[1]})
        EXPECT_EQ(box->text(), "");
    // Stored as a salted hash, never as the text; the new password verifies, the old no longer.
    const QString stored = StoredValue();
    EXPECT_FALSE(stored.contains(QLatin1String("New-2")));
    EXPECT_TRUE(server::VerifyPassword(QStringLiteral("New-2"), stored));
    EXPECT_TRUE(TopLevelData().CheckMenuPassword(QStringLiteral("New-2")).verified);
    EXPECT_FALSE(TopLevelData().CheckMenuPassword(QStringLiteral("Old-1")).verified);
    // Two stores of the same text differ (salted).
    StoreMenuPassword(QStringLiteral("New-2"));
    EXPECT_NE(StoredValue(), stored);
    // Storing a password does not turn the requirement on.
    EXPECT_EQ(SwitchValue(), "0");
}

TEST_F(MenuPasswordTest, WithoutAStoredPasswordOnlyAnEmptyOldPasswordPasses)
{
    frmMenuPasswordSetting& s = Open();
    msgs.Expect(QStringLiteral("Incorrect Old Password"));
    Fill(s, QStringLiteral("anything"), QStringLiteral("First-1"), QStringLiteral("First-1"));
    s.cmdSave->click();
    msgs.Expect(QStringLiteral("Password Successfully changed!"));
    Fill(s, QString(), QStringLiteral("First-1"), QStringLiteral("First-1"));
    s.cmdSave->click();
    EXPECT_TRUE(TopLevelData().CheckMenuPassword(QStringLiteral("First-1")).verified);
}

// A switch or a password stored by another user after the window read it is kept: the window's
// click or store writes nothing and says so (tests/mainwindow/EverySaveRoadTest.cpp drives both
// with a second client). The window has then read the stored rows again: the next click turns
// the switch from the state it shows now, and the next store goes through.
TEST_F(MenuPasswordTest, AfterAnotherUsersChangeIsKeptTheWindowWorksOnTheStoredRows)
{
    SetSettings({{"EnableTimeKeepingPassword", "0"}});
    StoreMenuPassword(QStringLiteral("Old-1"));
    frmMenuPasswordSetting& s = Open();
    ASSERT_EQ(s.cmdTagStatus->text(), "OFF");

    SetSettings({{"EnableTimeKeepingPassword", "1"}});   // another user's
    msgs.Expect(QStringLiteral("Nothing was saved: another user changed the switch of the password on upload DTR since this window "
                               "showed it.\nThe switch is shown as stored now."),
                vbOK, vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
    s.cmdTagStatus->click();
    EXPECT_EQ(SwitchValue(), "1");
    EXPECT_EQ(s.cmdTagStatus->text(), "ON");
    msgs.Expect(QStringLiteral("Password is succesfully turned OFF"));
    s.cmdTagStatus->click();
    EXPECT_EQ(SwitchValue(), "0");

    StoreMenuPassword(QStringLiteral("Theirs-3"));   // another user's
    const QString theirs = StoredValue();
    Fill(s, QStringLiteral("Theirs-3"), QStringLiteral("Mine-4"), QStringLiteral("Mine-4"));
    msgs.Expect(QStringLiteral("Nothing was saved: another user changed the menu password since this window read it."), vbOK,
                vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
    s.cmdSave->click();
    EXPECT_EQ(StoredValue(), theirs);
    msgs.Expect(QStringLiteral("Password Successfully changed!"));
    s.cmdSave->click();
    EXPECT_TRUE(TopLevelData().CheckMenuPassword(QStringLiteral("Mine-4")).verified);
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

TEST_F(MenuPasswordTest, TheSettingsOpenOnlyWithTheirRight)
{
    GrantOnly({QStringLiteral("keyMaintenance")});
    Ctx().gUserSettings().Refresh_UserSettings();
    Run(QStringLiteral("keyMenuPasswordSetting"));
    EXPECT_EQ(Screens().Find<frmMenuPasswordSetting>(), nullptr);
}

} // namespace
} // namespace tallora::test
