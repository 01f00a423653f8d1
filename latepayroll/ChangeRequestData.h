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
#include <stdexcept>
#include <vector>

namespace tallora {

class Connection;

struct RequestedRow {
    QString code, timeIn, timeOut, type, typeCode;
    QString id;   // the stored row's number (NewScheduleId); "" for a row not stored
};

// The request of an employee's date as it was read: its header, its rows, and a picture of every
// stored row of that employee's date (of any request), which a save compares with what is stored
// then.
struct LoadedRequest {
    QString refnum, dateFiled, empnum, reason, requestedBy, date;
    std::vector<RequestedRow> rows;
    QStringList stored;
};

// What a save of a request writes: the stored rows it removes (by number), the rows it adds, and
// whether the reason changed. A row changed in the grid is one removed and one added.
struct RequestChanges {
    QStringList removed;
    std::vector<RequestedRow> added;
    bool reason = false;
    bool Any() const { return reason || !removed.isEmpty() || !added.empty(); }
};
// The rows saved are those whose two times are date-times; each is matched with an unchanged
// stored row (code, times and type code) and only the others are written.
RequestChanges CompareRequest(const LoadedRequest& loaded, const QString& reason, const std::vector<RequestedRow>& rows);

// A save refused because another user changed the employee's date since the screen loaded it;
// nothing was written. `what` tells what changed, for the user.
class RequestChangedMeanwhile : public std::runtime_error {
public:
    explicit RequestChangedMeanwhile(QString what) : std::runtime_error(what.toStdString()), m_what(std::move(what)) {}
    const QString& What() const { return m_what; }

private:
    QString m_what;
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
    // The request of the employee's date; an empty number when the date has none. Should the
    // date hold rows of several requests, the first request's are its rows.
    LoadedRequest Request(const QString& empnum, const QString& date) const;
    // Saves what changed against the request as it was loaded (a new request when it had no
    // number): in one transaction that first checks that the employee's date is still stored as
    // it was loaded (else RequestChangedMeanwhile, nothing written), writes the header with the
    // user as requester, removes the rows taken out or changed and adds the new and changed
    // ones; the rows left alone stay as stored. An existing request with nothing changed is not
    // written at all. Returns the request's number; throws DbError after the rollback.
    QString Save(const LoadedRequest& loaded, const QString& userId, const QString& reason, const QString& empnum,
                 const QString& date, const std::vector<RequestedRow>& rows) const;

    // The pending requests as the list procedure gives them, each row read by its column names.
    static QString PendingText() { return QStringLiteral("proc_TIMEKEEPING_Load_ChangeSchedule 'P'"); }
    std::vector<PendingRow> Pending() const;
};

} // namespace tallora
