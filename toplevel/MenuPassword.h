#pragma once
// The menu password as the client reaches it: the password itself is kept by the server as a
// salted slow hash and is compared there; the client only learns whether a typed text matches
// (TopLevelData::CheckMenuPassword).
#include <QString>

namespace tallora {

struct MenuPasswordCheck {
    bool stored = false;     // a password row exists
    bool verified = false;   // the text is the password (an unset password matches only "")
};

// "proc_TIMEKEEPING_Verify_MenuPassword '<text>'"
QString VerifyMenuPasswordStatement(const QString& text);

// The requirement switch: the 'EnableTimeKeepingPassword' value read as a number; not found
// when the row is missing (TopLevelData::ReadMenuSwitch reads it).
struct MenuSwitch {
    bool found = false;
    double value = 0;
    bool On() const { return found && value == 1; }
};

} // namespace tallora
