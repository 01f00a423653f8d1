// shift_hours_cases DIR|FILE...: runs every working-hours case file (*.json) found under the
// arguments through the working-hours computation and the less-break adjustment; prints one
// line per failing case, then "N passed, M failed". Exits with 1 when a case fails or no case
// was found, 2 on bad usage.
//
// One case per file:
//   {"name": ..., "in": ["08", "00"], "out": [...], "break_out": [...], "break_in": [...],
//    "less_break": false, "break_minutes": "",
//    "expect": {"hours": "8", "next_day": 0}}
// or, for boxes out of range, "expect": {"range_error": "hour" | "minute", "box": "time in" |
// "time out" | "break in" | "break out"}.
#include "shifts/ShiftHours.h"
#include "tests/cases/CaseFileRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tallora;

namespace {

// A box's text as the case writes it: a text or a number.
QString BoxText(const QJsonValue& v)
{
    return v.isString() ? v.toString() : QString::number(v.toInt());
}

bool ReadTime(const QJsonObject& o, const char* key, QString& hh, QString& mm, QString& error)
{
    const QJsonArray a = o.value(QLatin1String(key)).toArray();
    if (a.size() != 2) {
        error = QStringLiteral("\"%1\" must be [HH, MM]").arg(QLatin1String(key));
        return false;
    }
    hh = BoxText(a[0]);
    mm = BoxText(a[1]);
    return true;
}

const char* BoxName(TimeBox box)
{
    switch (box) {
    case TimeBox::TimeIn: return "time in";
    case TimeBox::TimeOut: return "time out";
    case TimeBox::BreakIn: return "break in";
    case TimeBox::BreakOut: return "break out";
    }
    return "";
}

// "" when the case holds, else its first difference.
QString RunCase(const QJsonObject& c, QString& name)
{
    name = c.value(QLatin1String("name")).toString();
    ShiftTimeTexts t;
    QString error;
    if (!ReadTime(c, "in", t.inHH, t.inMM, error) || !ReadTime(c, "out", t.outHH, t.outMM, error) ||
        !ReadTime(c, "break_out", t.boutHH, t.boutMM, error) || !ReadTime(c, "break_in", t.binHH, t.binMM, error))
        return QStringLiteral("unreadable case: ") + error;
    const QJsonObject expect = c.value(QLatin1String("expect")).toObject();
    const WorkingHours w = ComputeWorkingHours(t);

    if (expect.contains(QLatin1String("range_error"))) {
        const QString kind = expect.value(QLatin1String("range_error")).toString();
        const QString box = expect.value(QLatin1String("box")).toString();
        const QString gotKind = w.outcome == WorkingHours::Outcome::HourOutOfRange     ? QStringLiteral("hour")
                                : w.outcome == WorkingHours::Outcome::MinuteOutOfRange ? QStringLiteral("minute")
                                                                                        : QStringLiteral("none");
        if (gotKind != kind) return QStringLiteral("range error: expected %1, got %2").arg(kind, gotKind);
        if (QLatin1String(BoxName(w.box)) != box)
            return QStringLiteral("box: expected %1, got %2").arg(box, QLatin1String(BoxName(w.box)));
        return {};
    }
    if (!w.ok()) return QStringLiteral("expected hours, got the message \"%1\"").arg(w.Message());
    const bool less = c.value(QLatin1String("less_break")).toBool();
    const QString hours = less ? LessBreakHours(w.hours, c.value(QLatin1String("break_minutes")).toString())
                               : PlainDecimal(w.hours);
    const QString wantHours = expect.value(QLatin1String("hours")).toString();
    if (hours != wantHours) return QStringLiteral("hours: expected %1, got %2").arg(wantHours, hours);
    const int wantNext = expect.value(QLatin1String("next_day")).toInt();
    if (w.nextDayFlag != wantNext)
        return QStringLiteral("next_day: expected %1, got %2").arg(wantNext).arg(w.nextDayFlag);
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::RunCaseFiles(app.arguments().mid(1), QStringLiteral("shift_hours_cases"),
                              [](const QString& path, QString& name) {
                                  QFile f(path);
                                  QJsonParseError parse{};
                                  const QJsonDocument doc = f.open(QIODevice::ReadOnly)
                                                                ? QJsonDocument::fromJson(f.readAll(), &parse)
                                                                : QJsonDocument();
                                  if (!doc.isObject()) return QStringLiteral("unreadable case: ") + parse.errorString();
                                  return RunCase(doc.object(), name);
                              });
}
