#pragma once
// The entries of the main menu: parent, key, type, caption, picture, the right that enables an
// entry, the view switch that shows it, and the setting under which it is added at all.
#include <QString>
#include <vector>

namespace tallora {

class clsUserSettings;
class clsPayrollSetup;

struct MenuTreeEntry {
    QString parent;    // "" for a menu of the bar
    QString key;       // "" for a separator
    int type = 0;      // 0 or 1, 3 for a separator
    QString caption;
    bool picture = false;
    bool enabled = true;
    bool visible = true;
};

// The entries as they are added for these rights and settings, in order; entries whose
// condition does not hold are left out.
std::vector<MenuTreeEntry> MenuTreeEntries(const clsUserSettings& rights, const clsPayrollSetup& settings);

} // namespace tallora
