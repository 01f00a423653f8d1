// schedule_check_cases DIR|FILE...: runs every entry-grid check case (*.json) found under the
// arguments through the conflict checks of the rule set the case names; prints one line per
// failing case, then "N passed, M failed". Exits with 1 when a case fails or no case was found,
// 2 on bad usage.
//
// One case per file:
//   {"name": ..., "rules": "schedule" | "overtime" | "latepayroll", "check": "timein" | "timeout",
//    "tested": k, "schedule": [[DATE, CODE, TIME IN, TIME OUT], ...], "overtime": [[...], ...],
//    "expect": {"verdict": "pass" | "conflict" | "invalid" | "order",
//               "with": "schedule" | "overtime", "row": n}}
// "rules" is optional (the dated schedule's rules when absent). "schedule" holds the rows of the
// tested grid and "overtime" its companion rows, whatever the rule set: for the overtime rules
// "schedule" lists the overtime rows and "overtime" the employee's schedules; "with": "schedule"
// names a row of the tested grid, "overtime" a companion row. Rows are 1-based in grid order;
// "with" and "row" only for a conflict. An empty or missing "schedule" stands for the grid's one
// blank row (a grid always shows one), which "tested": 1 names.
//
// A case with "screen": "overtime" runs the overtime grid's own checks with the overtime rules:
// "tested" is the overtime-grid row under test, "overtime" the overtime grid, "schedule" the
// employee's schedules; "with" names the grid of the row it gives. Its verdict may also be
// "cleanup" with "row": the overtime row without a valid DATE that has the rows cleaned first.
// A case with "screen": "latepayroll" runs the late-payroll schedule's own checks ("tested" a
// row of "schedule", the late-payroll grid; "overtime" the employee's filed overtime; "timein"
// the check run when a TIME IN is committed, "timeout" the one run when a TIME OUT is committed).

#include "entrykit/EntryChecks.h"
#include "entrykit/LatePayrollChecks.h"
#include "entrykit/OvertimeChecks.h"

#include "tests/cases/CaseFileRunner.h"

#include <QCoreApplication>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tallora::entrygrid;

namespace {

bool ReadRows(const QJsonValue& v, EntryRows& rows, QString& error)
{
    if (v.isUndefined()) return true;
    if (!v.isArray()) {
        error = QStringLiteral("rows are not a list");
        return false;
    }
    for (const QJsonValue& r : v.toArray()) {
        const QJsonArray a = r.toArray();
        if (a.size() != 4) {
            error = QStringLiteral("a row needs DATE, CODE, TIME IN and TIME OUT");
            return false;
        }
        rows.push_back({a[0].toString(), a[1].toString(), a[2].toString(), a[3].toString()});
    }
    return true;
}

QString VerdictText(const CheckVerdict& v)
{
    switch (v.kind) {
    case CheckVerdict::Pass: return QStringLiteral("pass");
    case CheckVerdict::Conflict:
        return QStringLiteral("conflict with %1 row %2")
            .arg(v.withCompanion ? QStringLiteral("overtime") : QStringLiteral("schedule"))
            .arg(v.row);
    case CheckVerdict::Invalid: return QStringLiteral("invalid");
    case CheckVerdict::Order: return QStringLiteral("order");
    case CheckVerdict::CleanUp: return QStringLiteral("cleanup at row %1").arg(v.row);
    }
    return {};
}

// The wanted verdict as VerdictText writes it; "" (with `error`) for an unknown one.
QString WantText(const QJsonObject& expect, QString& error)
{
    const QString verdict = expect.value(QStringLiteral("verdict")).toString();
    const QString with = expect.value(QStringLiteral("with")).toString();
    const int row = expect.value(QStringLiteral("row")).toInt();
    if (verdict == QLatin1String("conflict")) return QStringLiteral("conflict with %1 row %2").arg(with).arg(row);
    if (verdict == QLatin1String("cleanup")) return QStringLiteral("cleanup at row %1").arg(row);
    if (verdict == QLatin1String("pass") || verdict == QLatin1String("invalid") || verdict == QLatin1String("order"))
        return verdict;
    error = QStringLiteral("unknown verdict \"%1\"").arg(verdict);
    return {};
}

QString RunOvertimeCase(const QJsonObject& c, const EntryRows& schedules, EntryRows overtime, QString& error)
{
    if (overtime.empty()) overtime.push_back({});
    const int tested = c.value(QStringLiteral("tested")).toInt();
    if (tested < 1 || tested > int(overtime.size())) {
        error = QStringLiteral("\"tested\" names no overtime row");
        return {};
    }
    const QString check = c.value(QStringLiteral("check")).toString();
    CheckVerdict got;
    if (check == QLatin1String("timein")) got = CheckOvertimeRowConflicts(overtime, schedules, tested, OvertimeRules());
    else if (check == QLatin1String("timeout")) got = CheckOvertimeAgainstSchedule(overtime, schedules, tested, OvertimeRules());
    else {
        error = QStringLiteral("\"check\" is neither \"timein\" nor \"timeout\"");
        return {};
    }
    const QString want = WantText(c.value(QStringLiteral("expect")).toObject(), error);
    if (!error.isEmpty()) return {};
    // The overtime grid is the tested grid here: its rows are "overtime", the companion's "schedule".
    QString have = VerdictText(got);
    if (got.kind == CheckVerdict::Conflict)
        have = QStringLiteral("conflict with %1 row %2")
                   .arg(got.withCompanion ? QStringLiteral("schedule") : QStringLiteral("overtime"))
                   .arg(got.row);
    return have == want ? QString() : QStringLiteral("expected %1, got %2").arg(want, have);
}

// "" when the case holds, else what differs; `error` for an unreadable case.
QString RunCase(const QJsonObject& c, QString& error)
{
    EntryRows schedule, overtime;
    if (!ReadRows(c.value(QStringLiteral("schedule")), schedule, error)) return {};
    if (!ReadRows(c.value(QStringLiteral("overtime")), overtime, error)) return {};
    if (c.value(QStringLiteral("screen")).toString() == QLatin1String("overtime")) return RunOvertimeCase(c, schedule, overtime, error);
    if (schedule.empty()) schedule.push_back({});
    const QString ruleName = c.value(QStringLiteral("rules")).toString(QStringLiteral("schedule"));
    const CheckRules* rules = ruleName == QLatin1String("schedule")      ? &ScheduleRules()
                              : ruleName == QLatin1String("overtime")    ? &OvertimeRules()
                              : ruleName == QLatin1String("latepayroll") ? &LatePayrollRules()
                                                                         : nullptr;
    if (!rules) {
        error = QStringLiteral("unknown rules \"%1\"").arg(ruleName);
        return {};
    }
    using CheckFn = CheckVerdict (*)(const EntryRows&, const EntryRows&, int, const CheckRules&);
    CheckFn timeIn = &CheckTimeIn;
    CheckFn timeOut = &CheckTimeOut;
    if (c.contains(QStringLiteral("screen"))) {
        const QString screen = c.value(QStringLiteral("screen")).toString();
        if (screen == QLatin1String("latepayroll")) {
            rules = &LatePayrollRules();
            timeIn = &CheckLateTimeIn;
            timeOut = &CheckLateTimeOut;
        } else {
            error = QStringLiteral("unknown screen \"%1\"").arg(screen);
            return {};
        }
    }
    const QString check = c.value(QStringLiteral("check")).toString();
    const int tested = c.value(QStringLiteral("tested")).toInt();
    if (tested < 1 || tested > int(schedule.size())) {
        error = QStringLiteral("\"tested\" names no schedule row");
        return {};
    }
    CheckVerdict got;
    if (check == QLatin1String("timein")) got = timeIn(schedule, overtime, tested, *rules);
    else if (check == QLatin1String("timeout")) got = timeOut(schedule, overtime, tested, *rules);
    else {
        error = QStringLiteral("\"check\" is neither \"timein\" nor \"timeout\"");
        return {};
    }
    const QJsonObject expect = c.value(QStringLiteral("expect")).toObject();
    const QString verdict = expect.value(QStringLiteral("verdict")).toString();
    QString want;
    if (verdict == QLatin1String("conflict"))
        want = QStringLiteral("conflict with %1 row %2")
                   .arg(expect.value(QStringLiteral("with")).toString())
                   .arg(expect.value(QStringLiteral("row")).toInt());
    else if (verdict == QLatin1String("pass") || verdict == QLatin1String("invalid") || verdict == QLatin1String("order"))
        want = verdict;
    else {
        error = QStringLiteral("unknown verdict \"%1\"").arg(verdict);
        return {};
    }
    const QString have = VerdictText(got);
    return have == want ? QString() : QStringLiteral("expected %1, got %2").arg(want, have);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tallora::test::RunCaseFiles(app.arguments().mid(1), QStringLiteral("schedule_check_cases"),
                                       [](const QString& path, QString& name) {
                                           QFile f(path);
                                           const QJsonDocument doc = f.open(QIODevice::ReadOnly)
                                               ? QJsonDocument::fromJson(f.readAll())
                                               : QJsonDocument();
                                           if (!doc.isObject()) return QStringLiteral("unreadable case: not a JSON object");
                                           name = doc.object().value(QStringLiteral("name")).toString();
                                           QString error;
                                           const QString diff = RunCase(doc.object(), error);
                                           return error.isEmpty() ? diff : QStringLiteral("unreadable case: ") + error;
                                       });
}
