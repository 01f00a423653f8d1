#pragma once
// The conflict checks of the entry grids, as pure functions over row values (no widgets).
//
// A row is four texts: DATE "MM/dd/yyyy", CODE, TIME IN and TIME OUT "MM/dd/yyyy HH:mm" (an empty
// text is an empty cell). The checks compare the tested row with the other rows of its own grid
// and with the companion rows (the overtime filings of a schedule grid, the schedules of the
// overtime grid). Each call returns its own verdict; nothing is carried over from an earlier
// call, so a check that compares no row passes.
//
// Intervals are half-open: a row from 08:00 to 12:00 and one from 12:00 to 17:00 touch and do not
// conflict; equal starts conflict. The one exception is a screen's rule against a working shift
// that follows another date's row back to back (`OtherDateCodeRule::Touching`). Exemption is by
// the code lists of the screen's rule set, one list per check for the grid's own rows and one for
// the companion rows; each skip reads the code of the row it passes over, except where a rule
// names the tested row's code.
#include <QDateTime>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace tallora::entrygrid {

struct EntryRow {
    QString date;
    QString code;
    QString timeIn;
    QString timeOut;
};
using EntryRows = std::vector<EntryRow>;

struct CheckVerdict {
    enum Kind {
        Pass,       // no conflict
        Conflict,   // overlaps `row` of the own grid, or of the companion grid when `withCompanion`
        Invalid,    // the validation step found `row` with a time that is not a date-time
        Order,      // the tested row's TIME OUT is not after its TIME IN
        CleanUp,    // `row` of the own grid has no valid DATE: remove the invalid rows and check again
    };
    Kind kind = Pass;
    bool withCompanion = false;
    int row = 0;   // 1-based, in its own grid

    bool passed() const { return kind == Pass; }
    friend bool operator==(const CheckVerdict&, const CheckVerdict&) = default;
};

// Codes whose rows a check passes over (compared exactly: case-sensitive, no trimming), kept
// apart for the other rows of the tested grid and for the companion rows.
struct ExemptCodes {
    QSet<QString> own;        // another row of the tested grid (and, in the TIME IN check, the
                              // tested row's own code against a row of an earlier day)
    QSet<QString> companion;  // a companion row, by that row's own code
};

// How the TIME OUT check treats a row of another date that overlaps the tested row when the
// tested row carries the rest-day code or a code without a digit (leave, absence).
enum class OtherDateCodeRule {
    Off,       // such an overlap conflicts whatever the tested row's code
    On,        // the rest-day code or a code without a digit lets any such overlap pass
    Touching,  // a row of another date that ends exactly where the tested row starts passes only
               // for the rest-day code or a code without a digit (a working shift may not follow
               // it back to back); any real overlap conflicts
};

// The rules of one screen.
struct CheckRules {
    ExemptCodes timeIn;    // the TIME IN check's exemptions
    ExemptCodes timeOut;   // the TIME OUT check's exemptions
    // The rest-day code. A row with it and without times is a whole rest day: valid, never
    // compared as another row, and as the tested row it passes both checks. As the tested row
    // from 00:00 to 00:00 it never conflicts with a companion row of its day.
    QString restDay;
    OtherDateCodeRule otherDateCodes = OtherDateCodeRule::Off;
};

// The dated-schedule screen's rules: the 23 leave, absence and rest codes on its own rows in both
// checks and on the overtime filings in the TIME IN check (the TIME OUT check does not look at a
// filing's code); the other-date code rule on.
const CheckRules& ScheduleRules();

// The overtime screen's rules: no exemption among the overtime rows; the schedules of the
// employee exempt by the 22 codes in the TIME IN check and by the 5 codes in the TIME OUT check;
// the other-date code rule off.
const CheckRules& OvertimeRules();

// The late-payroll schedule screen's rules: only the rest day "R" is exempt; the other-date code
// rule for touching rows only.
const CheckRules& LatePayrollRules();

// True for a rest day as stored: the rest-day code without TIME IN and TIME OUT.
bool IsRestDayWithoutTimes(const EntryRow& row, const CheckRules& rules);

// Where the tested row (1-based index into `rows`) starts: its TIME IN against the other rows of
// its day, a row of an earlier day that runs past midnight into it, and the companion rows.
CheckVerdict CheckTimeIn(const EntryRows& rows, const EntryRows& companion, int tested, const CheckRules& rules);

// Where the tested row ends: its TIME OUT after its TIME IN, against the other rows and against
// the companion rows of its day.
CheckVerdict CheckTimeOut(const EntryRows& rows, const EntryRows& companion, int tested, const CheckRules& rules);

// True when any character of the code is a digit (a working shift; rest and leave codes have none).
bool CodeHasDigit(const QString& code);

// A cell text as a date-time (date-only texts at 00:00); no value for an empty or invalid text.
std::optional<QDateTime> CellTime(const QString& text);

} // namespace tallora::entrygrid
