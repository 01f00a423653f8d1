#pragma once
// The conflict checks of the entry grids, as pure functions over row values (no widgets).
//
// A row is four texts: DATE "MM/dd/yyyy", CODE, TIME IN and TIME OUT "MM/dd/yyyy HH:mm" (an empty
// text is an empty cell). The checks compare the tested row with the other rows of its own grid
// and with the companion rows (the overtime filings of a schedule grid). Each call returns its own
// verdict; nothing is carried over from an earlier call, so a check that compares no row passes.
//
// Intervals are half-open: a row from 08:00 to 12:00 and one from 12:00 to 17:00 touch and do not
// conflict; equal starts conflict. Exemption is by code lists of the screen's rule set.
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

// The rules of one screen.
struct CheckRules {
    // Codes whose rows are passed over by the comparisons (compared exactly); the TIME OUT check
    // uses its own list when the screen gives one.
    QSet<QString> exempt;
    std::optional<QSet<QString>> exemptTimeOut;
    // The rest-day code: a tested row with it never conflicts with a row of another day, and
    // a rest day from 00:00 to 00:00 never conflicts with a filing of its day.
    QString restDay;
};

// The dated-schedule screen's rules: the 23 leave, absence and rest codes.
const CheckRules& ScheduleRules();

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
