#include "app/SiteSetting.h"
#include "core/clsPayrollSetup.h"
#include "server/Engine.h"

#include <QStringList>

namespace tallora {

SettingChange ReadSettingChange(const QString& assignment, QString* error)
{
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    SettingChange c;
    if (eq > 0) {
        c.name = assignment.left(eq).trimmed();
        c.value = assignment.mid(eq + 1);
    }
    *error = c.name.isEmpty() ? QStringLiteral("--setting takes NAME=VALUE, for example --setting LockPostedSchedule=0.")
                              : QString();
    return c;
}

QStringList KnownSettings()
{
    QStringList names;
    // (a setting read under a key other than its upper-cased name has no row of that name)
#define TALLORA_KNOWN_SETTING(name, key) \
    if (QStringLiteral(#name).toUpper() == QLatin1String(key)) names << QStringLiteral(#name);
    TALLORA_PAYROLL_SETTINGS(TALLORA_KNOWN_SETTING)
#undef TALLORA_KNOWN_SETTING
    return names;
}

QString ChangeSetting(server::Engine& db, const SettingChange& change, const QStringList& known, bool* ok)
{
    *ok = false;
    const server::ResultSet all = db.query(QStringLiteral("SELECT Property, Value FROM tbcPayrollSetup ORDER BY Property"));
    QStringList names;
    for (const QVariantList& row : all.rows) {
        const QString name = row.value(0).toString();
        names << name;
        if (name.compare(change.name, Qt::CaseInsensitive) != 0) continue;
        const QString before = row.value(1).isNull() ? QStringLiteral("empty") : row.value(1).toString();
        if (row.value(1).toString() == change.value && !row.value(1).isNull()) {
            *ok = true;
            return QStringLiteral("%1 is %2 already: nothing changed.").arg(name, change.value);
        }
        db.execute(QStringLiteral("UPDATE tbcPayrollSetup SET Value = ? WHERE Property = ?"), {change.value, name});
        *ok = true;
        return QStringLiteral("%1: %2 (was %3)").arg(name, change.value, before);
    }
    for (const QString& name : known) {
        if (name.compare(change.name, Qt::CaseInsensitive) != 0) continue;
        db.execute(QStringLiteral("INSERT INTO tbcPayrollSetup (Property, Value) VALUES (?, ?)"), {name, change.value});
        *ok = true;
        return QStringLiteral("%1: %2 (was not set)").arg(name, change.value);
    }
    for (const QString& name : known)
        if (!names.contains(name, Qt::CaseInsensitive)) names << name;
    names.sort(Qt::CaseInsensitive);
    return QStringLiteral("There is no setting %1. The settings are: %2.").arg(change.name, names.join(QStringLiteral(", ")));
}

} // namespace tallora
