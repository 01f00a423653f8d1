/*
 * Checks and applies one change to the site's settings table. ReadSettingChange splits the
 * NAME=VALUE text, and KnownSettings lists the property names the program reads.
 * RefusedSettingValue judges a value by the kind of setting, from the most specific rule to the
 * least: values of its own, then a switch, then any other property. ChangeSetting finds the row,
 * refuses or writes it, and returns the sentence main prints.
 */
#include "app/SiteSetting.h"
#include "core/clsPayrollSetup.h"
#include "server/Engine.h"

#include <QRegularExpression>
#include <QStringList>

namespace tallora {

SettingChange ReadSettingChange(const QString& assignment, QString* error)
{
    // The first '=' splits, so "A=b=c" gives name A and value b=c. eq must be above 0: "=1" or
    // text without '=' leaves the name empty and is refused. The name is trimmed; the value is
    // kept as written.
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
    // TALLORA_PAYROLL_SETTINGS expands the macro above once per (name, key) pair it lists, keeping
    // only the names whose key is their upper-cased spelling.
    TALLORA_PAYROLL_SETTINGS(TALLORA_KNOWN_SETTING)
#undef TALLORA_KNOWN_SETTING
    // read at the login (who is let in: LoadAccessCodes), not among the switches above
    names << QStringLiteral("TimekeepingAccessGroupCode") << QStringLiteral("AllModulesAccessGroupCode");
    return names;
}

namespace {

// The values the program reads a setting by, as the site may write them: most settings are
// switches ("1" on, "0" off); a few take values of their own.
struct SettingValues {
    const char* name;
    const char* said;    // the values, as the refusal names them
    bool (*takes)(const QString& value);
};

bool Switch(const QString& v) { return v == QLatin1String("0") || v == QLatin1String("1"); }
bool ClientVariant(const QString& v)
{
    return v == QLatin1String("1") || v == QLatin1String("2") || v == QLatin1String("7");
}
bool NightStart(const QString& v)
{
    if (v == QLatin1String("0")) return true;
    // Hours 0 to 23 with one or two digits, minutes always two: "9:05" and "21:00" pass, "24:00"
    // and "21:5" do not.
    static const QRegularExpression time(QStringLiteral(R"(^([01]?\d|2[0-3]):[0-5]\d$)"));
    return time.match(v).hasMatch();
}
// the login reads an access-group code only as two digits (anything else leaves the default)
bool TwoDigits(const QString& v)
{
    static const QRegularExpression digits(QStringLiteral(R"(^\d\d$)"));
    return digits.match(v).hasMatch();
}
bool WholeNumber(const QString& v)
{
    // One to four digits, so 0 to 9999; a sign or a blank is refused.
    static const QRegularExpression digits(QStringLiteral(R"(^\d{1,4}$)"));
    return digits.match(v).hasMatch();
}

// Names match without regard to case. The two access-group codes are also in KnownSettings, but
// this table is searched first, so they take two digits rather than 1 or 0.
const SettingValues kValues[] = {
    {"ClientType", "1, 2 or 7", ClientVariant},
    {"NightPremiumStart", "0 (for 22:00) or a time of day as HH:mm, for example 21:00", NightStart},
    {"ScheduleEntryNumDays", "a whole number of days", WholeNumber},
    {"TimekeepingAccessGroupCode", "an access-group code of two digits, for example 07", TwoDigits},
    {"AllModulesAccessGroupCode", "an access-group code of two digits, for example 00", TwoDigits},
};

} // namespace

QString RefusedSettingValue(const QString& name, const QString& value, const QStringList& known)
{
    for (const SettingValues& v : kValues)
        if (name.compare(QLatin1String(v.name), Qt::CaseInsensitive) == 0)
            return v.takes(value) ? QString()
                                  : QStringLiteral("%1 takes %2, not \"%3\". Nothing was changed.")
                                        .arg(QLatin1String(v.name), QLatin1String(v.said), value);
    // Any other name of `known` is a switch; a name in neither list falls through to the last
    // rule.
    if (known.contains(name, Qt::CaseInsensitive))
        return Switch(value) ? QString()
                             : QStringLiteral("%1 is a switch: it takes 1 (on) or 0 (off), not \"%2\". Nothing was changed.")
                                   .arg(name, value);
    // a property the program does not read: any value it could be read by
    if (value.isEmpty() || value.trimmed() != value)
        return QStringLiteral("The value of %1 may be neither empty nor begin or end with a blank, not \"%2\". Nothing was "
                              "changed.")
            .arg(name, value);
    return {};
}

// Takes the first row, in property order, whose name matches without regard to case. The UPDATE
// then names that row by its stored spelling, so "lockpostedschedule" changes a row stored as
// LockPostedSchedule. A NULL value reads as "empty" and never counts as already equal. Without a
// matching row, a name of `known` is inserted under `known`'s spelling; otherwise the rows' and
// known names are listed, sorted. `ok` stays false on each refusal.
QString ChangeSetting(server::Engine& db, const SettingChange& change, const QStringList& known, bool* ok)
{
    *ok = false;
    const server::ResultSet all = db.query(QStringLiteral("SELECT Property, Value FROM tbcPayrollSetup ORDER BY Property"));
    QStringList names;
    for (const QVariantList& row : all.rows) {
        const QString name = row.value(0).toString();
        names << name;
        if (name.compare(change.name, Qt::CaseInsensitive) != 0) continue;
        if (const QString refused = RefusedSettingValue(name, change.value, known); !refused.isEmpty()) return refused;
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
        if (const QString refused = RefusedSettingValue(name, change.value, known); !refused.isEmpty()) return refused;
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
