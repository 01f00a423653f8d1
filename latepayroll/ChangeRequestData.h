#pragma once
// The data of the schedule change request screen, free of widgets: the employee's scheduled
// dates, the schedule on file for a date, the request of a date, the checks of the requested
// rows before a save, and the save of a request in one transaction (a new request is numbered
// inside it, so two clients never file the same number).
#include "entrykit/EntryData.h"
#include "latepayroll/PendingRequests.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tallora {

class Connection;

struct RequestedRow {
    QString code, timeIn, timeOut, type, typeCode;
};

struct LoadedRequest {
    QString refnum, dateFiled, empnum, reason, requestedBy, date;
    std::vector<RequestedRow> rows;
};

// The messages the checks of the requested rows show, in order (none: the rows may be saved):
// the first failing row's, then the reason's when it is empty.
QStringList ValidateNewSchedule(const std::vector<RequestedRow>& rows, const QString& reason, bool typeRequired);
// The first pair of complete rows that overlap (touching rows do not), are equal, or hold a
// timed shift (a code with a digit, or no code) whose TIME IN equals its TIME OUT; "" when none.
QString CheckNewScheduleOverlaps(const std::vector<RequestedRow>& rows);

// The kit's entry data (types, a shift's times) with the requests' own reads and save.
class ChangeRequestData : public EntryData {
public:
    explicit ChangeRequestData(Connection& cn) : EntryData(cn) {}
    ChangeRequestData() = default;   // on the program's connection

    // The employee's scheduled dates ("MM/dd/yyyy") from the period start on.
    QStringList Dates(const QString& empnum, const QString& periodStart) const;
    // The schedule on file for a date (code, time in, time out, type); empty when there is none.
    std::vector<RequestedRow> OldSchedule(const QString& empnum, const QString& date) const;
    // The request of the employee's date; an empty number when the date has none.
    LoadedRequest Request(const QString& empnum, const QString& date) const;
    // Saves the request (a new one when `refnum` is empty) with the rows whose times are both
    // date-times, in place of its old rows; returns its number. Throws DbError after the rollback.
    QString Save(const QString& refnum, const QString& dateFiled, const QString& userId, const QString& reason,
                 const QString& empnum, const QString& date, const std::vector<RequestedRow>& rows) const;

    // The pending requests as the list procedure gives them, each row read by its column names.
    static QString PendingText() { return QStringLiteral("proc_TIMEKEEPING_Load_ChangeSchedule 'P'"); }
    std::vector<PendingRow> Pending() const;
};

} // namespace tallora
