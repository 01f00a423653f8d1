#pragma once
// The texts of the entry grids, widget-free: cell commits (year and minutes completion, next day,
// day names) and the shift fill-in (a shift's times placed on a row's date).
#include <QDate>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tallora::entrygrid {

// A DATE editor's shown text ("01/05/----") with the year completed from `year` when no year
// digit was typed; any other text unchanged.
QString CompleteYear(const QString& shown, int year);
// A date-time editor's shown text ("01/05/2026 08:--") with "00" minutes when none was typed.
QString CompleteMinutes(const QString& shown);
// The date one day after a DATE text, "MM/dd/yyyy"; no value for a text that is no date.
std::optional<QString> NextDayText(const QString& date);
// The day name ("Mon") of a DATE text; "" for a text that is no date.
QString DayNameText(const QString& date);
// A DATE text at 00:00 as a cell date-time ("01/05/2026 00:00"); "" for a text that is no date.
QString MidnightText(const QString& date);

// A shift has a break when its break starts at another time than it ends (hours and minutes):
// the one rule of every fill-in.
constexpr bool BreakSet(int boutHH, int boutMM, int binHH, int binMM)
{
    return boutHH * 60 + boutMM != binHH * 60 + binMM;
}

// The eight times of a shift as the shift table holds them; an end hour may be missing.
struct ShiftTimes {
    int inHH = 0, inMM = 0;
    std::optional<int> outHH;
    int outMM = 0;
    int boutHH = 0, boutMM = 0;
    int binHH = 0, binMM = 0;
    bool HasBreak() const { return BreakSet(boutHH, boutMM, binHH, binMM); }
};

// How a screen marks rows filled from a shift.
struct FillPolicy {
    QString singleText = QStringLiteral("ADMIN");   // TYPE of a row filled from a shift without a break
    QString splitText = QStringLiteral("NTS");      // TYPE of the two rows of a shift with a break
    QString typeCode = QStringLiteral("4");
    // Codes whose end stays on the row's date when the times do not move it (leave days); any
    // other shift from 00:00 to 00:00 ends on the next day.
    QSet<QString> sameDayCodes{QStringLiteral("SL"), QStringLiteral("VL")};
    // The rest-day code fills no times when `restDayNoFill`: a rest day is one row without times.
    QString restDay = QStringLiteral("R");
    bool restDayNoFill = true;
    // A shift whose start and end hours are both 0 fills these hours instead (minutes kept);
    // none: it runs from 00:00 to 00:00 as the rule above says.
    std::optional<std::pair<int, int>> zeroHoursAs;
    // The second row of a shift with a break takes the first row's code and department, so that
    // it is stored as the second half of that shift (the dated schedule); otherwise its CODE
    // stays empty.
    bool secondRowTakesCode = false;
};

struct FilledRow {
    QString timeIn;
    QString timeOut;
    QString typeText;
    QString typeCode;
};

// The rows a shift gives on `date` ("MM/dd/yyyy"): one row, or two split at the break. Each time
// that is not later than the one before it (hours and minutes) moves to the next day; a shift
// from 00:00 to 00:00 ends on the next day unless its code is one of `sameDayCodes`; the rest day
// gives one row without times when the policy says so.
// Empty for a date that is no date.
std::vector<FilledRow> FillFromShift(const QString& date, const QString& code, const ShiftTimes& shift,
                                     const FillPolicy& policy);

} // namespace tallora::entrygrid
