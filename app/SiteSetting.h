#pragma once
// A site's settings are rows of tbcPayrollSetup (property, value) that no screen changes:
// `tallora --database FILE --setting NAME=VALUE` (or `--server URI`) changes one and ends.
#include <QString>

namespace tallora::server {
class Engine;
}

namespace tallora {

struct SettingChange {
    QString name;
    QString value;
};

// Reads "NAME=VALUE"; an empty `error` when it is one.
SettingChange ReadSettingChange(const QString& assignment, QString* error);

// Sets the existing property `change.name` (found without regard to case) to `change.value` in
// one statement and returns what was done ("LockPostedSchedule: 1 (was 0)"). A name that is no
// property of the database is refused with the list of those that are, and nothing is written.
QString ChangeSetting(server::Engine& db, const SettingChange& change, bool* ok);

} // namespace tallora
