#pragma once
// A site's settings are rows of tbcPayrollSetup (property, value) that no screen changes:
// `tallora --database FILE --setting NAME=VALUE` (or `--server URI`) changes one and ends.
#include <QString>
#include <QStringList>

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

// The settings the program reads, by their property names.
QStringList KnownSettings();

// Sets the property `change.name` (found without regard to case) to `change.value` in one
// statement and returns what was done ("LockPostedSchedule: 1 (was 0)"): a row of the database,
// or a setting of `known` that has no row yet (its row is added). Any other name is refused with
// the list of the settings there are, and nothing is written.
QString ChangeSetting(server::Engine& db, const SettingChange& change, const QStringList& known, bool* ok);

} // namespace tallora
