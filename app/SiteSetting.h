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

// Why `value` is no value the program reads `name` by (empty when it is one): a switch takes "1"
// or "0", ClientType 1, 2 or 7, NightPremiumStart "0" or a time of day; a property the program
// does not read takes any text that is neither empty nor begins or ends with a blank.
QString RefusedSettingValue(const QString& name, const QString& value, const QStringList& known);

// Sets the property `change.name` (found without regard to case) to `change.value` in one
// statement and returns what was done ("LockPostedSchedule: 1 (was 0)"): a row of the database,
// or a setting of `known` that has no row yet (its row is added). Any other name, or a value the
// program cannot read it by (RefusedSettingValue), is refused with the names or values there
// are, and nothing is written.
QString ChangeSetting(server::Engine& db, const SettingChange& change, const QStringList& known, bool* ok);

} // namespace tallora
