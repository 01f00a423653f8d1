#pragma once
// The menu password as the client reaches it: the password itself is kept by the server as a
// salted slow hash and is compared there; the client only learns whether a typed text matches.
#include <QString>
#include <optional>

namespace tallora {

struct MenuPasswordCheck {
    bool stored = false;     // a password row exists
    bool verified = false;   // the text is the password (an unset password matches only "")
};

// "proc_TIMEKEEPING_Verify_MenuPassword '<text>'"
QString VerifyMenuPasswordStatement(const QString& text);
// Asks the server whether `text`, exactly as given, is the menu password.
MenuPasswordCheck CheckMenuPassword(const QString& text);

// The requirement switch: the 'EnableTimeKeepingPassword' value read as a number; no value
// when the row is missing. A value that is not a number throws DbError ("Type mismatch").
struct MenuSwitch {
    bool found = false;
    double value = 0;
    bool On() const { return found && value == 1; }
};
MenuSwitch ReadMenuSwitch();
// The switch's stored value, trimmed, as text; none when the row is missing.
std::optional<QString> MenuSwitchValue();
// Turns the switch to its other state ("PROC_TIMEKEEPING_SAVE_MENUSTATUS '<user>'").
void SwitchMenuPassword(const QString& userId);
// Stores a new menu password, exactly as typed ("SHAREDSP_SAVE_NEWMENUPASSWORD").
void SaveMenuPassword(const QString& password, const QString& userId);

} // namespace tallora
