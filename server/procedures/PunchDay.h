#pragma once
// The day a punch belongs to: one rule for every road that judges a punch by its day (processing's
// read of a period's punches, the log-sheet upload's lock, the punch reports).
#include "server/Engine.h"

#include <QByteArrayView>
#include <QDate>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tallora::server {

// A date-time of a stored column as seconds (a day's number times a day's seconds); none for a
// text that is not a date-time.
std::optional<qint64> StoredSeconds(QByteArrayView bytes);

// An employee number or a code as the database compares it: letters without regard to case,
// trailing blanks ignored.
QString EmpnumKey(QByteArrayView bytes);

// The codes of the working shifts (neither a rest day nor a paid leave), as EmpnumKey gives them.
// The schedule rows are read without joining the shifts and their codes looked up here: a server
// that plans the join once for any range (a statement prepared and run more than a few times in a
// session) would read the schedule once for each shift.
QSet<QString> WorkingShiftCodes(Engine& db);

// How far a day's window reaches either side of a working row's or a filing's own times.
constexpr qint64 kPunchDayReach = 4 * 3600;

// A window of a day: a working row's or a filing's times (seconds), and the day's number.
struct PunchDayWindow {
    qint64 from, to;
    qint64 day;
};

// One punch of one employee: its time (seconds), direction, and the day the rule gives it.
struct PunchOfDay {
    qint64 at;
    bool in;
    qint64 day = 0;
    qsizetype pairedWith = -1;   // the other punch of its pair as processing pairs them (its place)
};

// Gives each of one employee's punches (sorted by time, then as stored) its day by the windows of
// his days (a working row's or a filing's; any order):
// - A day holds the punches from kPunchDayReach before a window's start to kPunchDayReach after
//   its end. A punch inside a window's own times belongs to that day before any day whose window
//   only reaches it; among the days that hold it alike an IN goes to the latest (it starts that
//   day's work) and an OUT to the earliest (it ends the night). A punch no day holds belongs to
//   its calendar day. Only the windows of the day before the punch's, its own and the day after
//   count.
// - The punches pair as processing pairs them: in time order, an OUT ends the pair of the last IN
//   before it when no pair has ended since. An OUT that ends a pair belongs to its IN's day
//   wherever that day holds it.
// A punch's day depends only on the punches of the three days before it, so a read that starts
// that much before the first punch it judges gives every punch the day any other read gives it.
void AssignPunchDays(std::vector<PunchOfDay>& punches, const std::vector<PunchDayWindow>& windows);

// The days of punches before the first a read judges that it reads to pair them.
constexpr int kPunchDayContextDays = 3;

// A punch of the log sheet and the day it belongs to. A punch given besides the log sheet's (one
// being uploaded) has id 0 and no logDate.
struct PunchDay {
    qint64 id;
    QString empnum, key, logDate;
    qint64 at;
    bool in;
    qint64 day;   // the day's number (Julian)
};

// A punch not yet in the log sheet, judged as if it were (the upload's): employee, time, direction.
struct PunchToJudge {
    QString empnum;
    qint64 at = 0;   // seconds (StoredSeconds); a punch without a time is judged by none
    bool in = false;
    bool judged = true;   // false: a direction neither I nor O, or no time (its calendar day)
};

// The punches (direction exactly I or O) of the days from the day before `from` to the day after
// `to`, each with its day, sorted by employee (EmpnumKey), time and id; only `empnum`'s when one
// is given. `extra` joins the log sheet's punches (one of the same employee, second and direction
// stands for the stored one).
std::vector<PunchDay> ReadPunchDays(Engine& db, QDate from, QDate to, const QString& empnum = QString(),
                                    const std::vector<PunchToJudge>& extra = {});

} // namespace tallora::server

namespace tallora::server {

// The day each of `punches` belongs to, judged with the log sheet's punches as if it were stored
// (one the log sheet holds is judged as it stands); a punch whose direction is neither I nor O,
// or that no rule reaches, its calendar day.
std::vector<QDate> DaysOfPunches(Engine& db, const std::vector<PunchToJudge>& punches);

// Throws ServerError (paidonce::LockedDaysText with `outcome`) when one of `punches` belongs to a
// day of a period payroll has taken while the site locks timekeeping after the upload.
void RefuseLockedPunchDays(Engine& db, const std::vector<PunchToJudge>& punches, const QString& outcome);

// A punch as a procedure holds it: the employee, its date-time (as stored or sent) and its
// direction ("I", "O" or another letter, which pairs with nothing).
PunchToJudge PunchOf(const QString& empnum, const QVariant& when, const QString& direction);

} // namespace tallora::server
