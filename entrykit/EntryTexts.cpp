/*
 * Turns the entry grids' edited cell texts into completed texts, and turns a shift's stored times
 * into row texts on a given date. Dates go through ParseDate and FormatDate, and a text that does
 * not parse gives an empty result or no value.
 */
#include "entrykit/EntryTexts.h"
#include "platform/ui/DateText.h"

#include <QTime>

namespace tallora::entrygrid {

QString CompleteYear(const QString& shown, int year)
{
    // Only a ten-character text that ends in four dashes and does not start with two is completed.
    // For example, "01/05/----" with year 2026 becomes "01/05/2026", and year 5 gives "0005".
    if (shown.size() == 10 && shown.endsWith(QLatin1String("----")) && !shown.startsWith(QLatin1String("--")))
        return shown.left(6) + QString::number(year).rightJustified(4, QLatin1Char('0'));
    return shown;
}

QString CompleteMinutes(const QString& shown)
{
    // Drops the two dashes and adds "00": "01/05/2026 08:--" becomes "01/05/2026 08:00".
    if (shown.endsWith(QLatin1String(":--"))) return shown.left(shown.size() - 2) + QLatin1String("00");
    return shown;
}

std::optional<QString> NextDayText(const QString& date)
{
    const std::optional<QDate> d = ParseDate(date.trimmed());
    if (!d) return std::nullopt;
    return FormatDate(d->addDays(1), QLatin1String(kDateForm));
}

QString DayNameText(const QString& date)
{
    const std::optional<QDate> d = ParseDate(date.trimmed());
    return d ? FormatDate(*d, QLatin1String(kDayNameForm)) : QString();
}

QString MidnightText(const QString& date)
{
    const std::optional<QDate> d = ParseDate(date.trimmed());
    return d ? FormatDate(QDateTime(*d, QTime(0, 0)), QLatin1String(kDateTimeForm)) : QString();
}

std::vector<FilledRow> FillFromShift(const QString& date, const QString& code, const ShiftTimes& stored,
                                     const FillPolicy& policy)
{
    ShiftTimes shift = stored;
    // A missing end hour counts as 0 here, so a shift with start hour 0 and no end hour also takes
    // the replacement hours.
    if (policy.zeroHoursAs && shift.inHH == 0 && shift.outHH.value_or(0) == 0) {
        shift.inHH = policy.zeroHoursAs->first;
        shift.outHH = policy.zeroHoursAs->second;
    }
    const std::optional<QDate> d = ParseDate(date.trimmed());
    if (!d) return {};
    // The rest day gives one row with empty times, even though its date parsed.
    if (policy.restDayNoFill && !policy.restDay.isEmpty() && code == policy.restDay)
        return {{QString(), QString(), policy.singleText, policy.typeCode}};
    // Places the times one after the other: each that is not later than the one before it
    // moves to the next day.
    QDateTime previous;
    auto place = [&](int hh, int mm, bool mayStay) {
        // Each time takes the previous time's date, and the first takes the row's date; the %
        // keeps hours and minutes in QTime's range.
        QDateTime t(previous.isValid() ? previous.date() : *d, QTime(hh % 24, mm % 60));
        // Example: in at 22:00 on 01/05 and out at 06:00. Since 06:00 on 01/05 is not after 22:00,
        // it moves to 01/06. With mayStay an equal time stays, so a leave from 00:00 to 00:00 ends
        // on its own date.
        if (previous.isValid() && t <= previous && !(mayStay && t == previous)) t = t.addDays(1);
        previous = t;
        return FormatDate(t, QLatin1String(kDateTimeForm));
    };
    const int outHH = shift.outHH.value_or(0);
    const bool leave = policy.sameDayCodes.contains(code);
    const QString in = place(shift.inHH, shift.inMM, false);
    if (!shift.HasBreak()) {
        const QString out = place(outHH, shift.outMM, leave);
        return {{in, out, policy.singleText, policy.typeCode}};
    }
    const QString breakOut = place(shift.boutHH, shift.boutMM, false);
    const QString breakIn = place(shift.binHH, shift.binMM, true);
    const QString out = place(outHH, shift.outMM, false);
    // The break splits the shift into start to break start and break end to end, and both rows
    // carry splitText.
    return {{in, breakOut, policy.splitText, policy.typeCode}, {breakIn, out, policy.splitText, policy.typeCode}};
}

} // namespace tallora::entrygrid
