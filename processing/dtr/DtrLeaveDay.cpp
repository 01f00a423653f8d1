/*
 * Turns whole-day leave rows of the schedule grid into the rows of one working day.
 * DtrPlaceWholeDayLeave walks the rows in order. DtrIsWholeDayRow picks the rows stored from 00:00
 * to 00:00. DtrLeaveDayHours confirms that the code is a leave and picks its hours. The row is
 * then copied once per part of that day.
 */
#include "processing/dtr/DtrLeaveDay.h"

#include <QDate>

namespace tallora {

namespace {

// Codes are matched trimmed and upper-cased, so " x1" and "X1" find the same shift; the table's
// keys must be kept the same way.
QString Key(const QString& code) { return code.trimmed().toUpper(); }

const DtrShift* Find(const DtrLeaveDaySource& source, const QString& code)
{
    const auto it = source.shifts.constFind(Key(code));
    return it == source.shifts.constEnd() ? nullptr : &*it;
}

}  // namespace

bool DtrShift::IsLeave() const
{
    const QString pay = payType.trimmed();
    // A rest-day shift is never a leave, whatever its pay type; the pay type is compared after
    // trimming, so " 2" counts.
    return !restDay && (pay == QLatin1String("2") || pay == QLatin1String("3"));
}

DtrShiftHours DtrDefaultLeaveDay()
{
    DtrShiftHours h;
    h.inH = 8;
    h.boutH = 12;
    h.binH = 13;
    h.outH = 17;
    return h;
}

bool DtrIsWholeDayRow(const DtrScheduleRow& row)
{
    // Most rows start at another time than midnight: their TIME IN, in the grid's form, tells.
    DtrDateTime in;
    // The general parser is the fallback when the text is not in the grid's shape; an unreadable
    // time makes the row not whole-day.
    if (!DtrDateTime::ReadGridShaped(row.timeIn, in)) in = DtrDateTime::Parse(row.timeIn);
    if (!in.isValid() || in.secondsOfDay() != 0) return false;
    const DtrDateTime out = DtrDateTime::Parse(row.timeOut);
    // Example: in at day D 00:00 with out at D 00:00 or D+1 00:00 is whole-day; out at D 08:00 is
    // not.
    return out.isValid() && (out == in || out == in.addDays(1));
}

std::optional<DtrShiftHours> DtrLeaveDayHours(const QString& code, DtrDateTime date, const DtrLeaveDaySource& source)
{
    const DtrShift* leave = Find(source, code);
    if (!leave || !leave->IsLeave()) return std::nullopt;
    // Rule 1: the leave's own hours win as soon as its time in differs from its time out.
    if (leave->hours.HasHours()) return leave->hours;
    // Sunday is day 0 of the fixed week; the calendar's day 7.
    const QDate day = QDate(date.year(), date.month(), date.dayOfMonth());
    // Qt numbers Monday 1 to Sunday 7, so % 7 turns Sunday into 0 and keeps Monday to Saturday as
    // 1 to 6, the order of fixedWeek.
    const QString& fixed = source.fixedWeek[size_t(day.dayOfWeek() % 7)];
    // An empty fixed code skips the lookup; an unknown code, a rest-day shift or a shift without
    // hours all fall through to the default day.
    if (const DtrShift* own = fixed.trimmed().isEmpty() ? nullptr : Find(source, fixed))
        if (!own->restDay && own->hours.HasHours()) return own->hours;
    return DtrDefaultLeaveDay();
}

QList<DtrScheduleRow> DtrPlaceWholeDayLeave(const QList<DtrScheduleRow>& rows, const DtrLeaveDaySource& source)
{
    QList<DtrScheduleRow> out;
    out.reserve(rows.size() + 1);
    for (const DtrScheduleRow& row : rows) {
        const std::optional<DtrShiftHours> hours =
            DtrIsWholeDayRow(row) ? DtrLeaveDayHours(row.shiftCode, DtrDateTime::Parse(row.timeIn), source) : std::nullopt;
        if (!hours) {
            out.append(row);
            continue;
        }
        // Each time on the row's date, moved to the next day when it is not later than the one before.
        const DtrDateTime day = DtrDateTime::Parse(row.timeIn);
        DtrDateTime previous;
        // Example: in 22:00, break 02:00-03:00, out 06:00 on day D give D 22:00, D+1 02:00 (not
        // after 22:00), D+1 03:00 and D+1 06:00.
        const auto at = [&](int h, int m) {
            DtrDateTime t = day.atSecondsOfDay(h * 3600 + m * 60);
            if (previous.isValid() && t <= previous) t = t.addDays(1);
            previous = t;
            return t;
        };
        const auto part = [&](DtrDateTime from, DtrDateTime to) {
            // Each part is a copy of the row, so code, type, date and schedule type stay
            // unchanged.
            DtrScheduleRow r = row;
            r.timeIn = from.toText();
            r.timeOut = to.toText();
            out.append(r);
        };
        const DtrShiftHours& h = *hours;
        const DtrDateTime in = at(h.inH, h.inM);
        if (h.HasBreak()) {
            const DtrDateTime breakOut = at(h.boutH, h.boutM);
            const DtrDateTime breakIn = at(h.binH, h.binM);
            part(in, breakOut);
            part(breakIn, at(h.outH, h.outM));
        } else {
            part(in, at(h.outH, h.outM));
        }
    }
    return out;
}

}  // namespace tallora
