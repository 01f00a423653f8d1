#pragma once
// The data side of the punch-log filing screens: the DTR inquiry's punch query, the outbase
// screen's logs, checks and saves (with their altered-log records), the DTR computer list, pass
// slips and enrolled fingerprints. Runs its own commands and gives lists back as named rows; the
// command texts stay public for the tests that compare them. Widget-free.
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/LoadedRows.h"
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tallora {

// One pass slip as the screen sends it; dates and times already in their text forms.
struct PassSlipValues {
    QString empnum;
    QString date;          // "MM/dd/yyyy"
    QString destination;   // trimmed
    QString purpose;       // trimmed
    QString departure, expectedArrival, actualArrival;   // "MM/dd/yyyy HH:mm"
    QString type;          // "0" official, "1" personal
    bool operator==(const PassSlipValues&) const = default;
};

// The stored pass slip an update or delete names (each "MM/dd/yyyy HH:mm").
struct PassSlipKey {
    QString date, departure, expectedArrival, actualArrival;
};

// One outbase log of a pair as the save and the altered-log record send it.
struct OutbaseLog {
    QString text;     // the entry field's text, "MM/dd/yyyy HH:mm"
    QString type;     // "I" or "O"
    QDateTime when;   // the text read as a date-time
    QDateTime old;    // the log's stored date-time before the change (the same for a new pair)
};

// One punch of the DTR inquiry, as the server lists it: "MACH. NO.", "EMPLOYEE NAME", "DATE",
// "TIME", "TYPE", "DATE TIME", "EMPNUM".
struct InquiryPunch {
    QString machine, name, date, time, type, dateTime, empnum;
};

// One listed log of the outbase screen, as the server lists it.
struct OutbaseLogRow {
    QString empnum;
    QString entryDate;       // "MM/dd/yyyy HH:mm"
    QString type;            // "I" or "O"
    QString entryDateOrig;   // the stored date-time, "MM/dd/yyyy HH:mm:ss"
    QString entryMode;       // "Y" an outbase log (may change), "N" a clock's
    bool operator==(const OutbaseLogRow&) const = default;
};

// One DTR computer and the name its logs are saved as.
struct ComputerName {
    QString name;
    QString saveAs;
    bool operator==(const ComputerName&) const = default;
};

// One listed pass slip, as the server lists it.
struct PassSlipRow {
    QString name;                                                 // "Last, First Middle"
    QString empnum;
    QString date;                                                 // "MM/dd/yyyy"
    QString destination, purpose;
    QString departure, expectedArrival, actualArrival;            // "hh:mm AM"
    QString type;                                                 // "OFFICIAL" or "PERSONAL"
    QString departureTime, expectedArrivalTime, actualArrivalTime;   // "MM/dd/yyyy HH:mm"
    LoadedRow stored;   // the slip's stored row as the list loaded it, every column
};

class LogFilingsData {
public:
    explicit LogFilingsData(Connection& cn) : m_cn(cn) {}
    LogFilingsData();   // on the program's connection

    // --- DTR inquiry ----------------------------------------------------------------------------
    static QString InquiryCommand(const QDate& from, const QDate& to, const QString& number);
    std::vector<InquiryPunch> Inquiry(const QDate& from, const QDate& to, const QString& number);
    // The employees a typed number names: those who carry it as machine number (several may),
    // else the employee of that number; by employee number, empty when none.
    QStringList InquiryEmployees(const QString& number);
    // The machine number the server gives for a typed number (flag "1"; "UNKNOWN" when it does
    // not know it) or for a picked employee code (flag "0"); "" when no row comes back.
    QString MachineNumber(const QString& value, const QString& flag);

    // --- outbase logs ---------------------------------------------------------------------------
    static QString OutbaseLogsCommand(const QString& empnum);
    // The employee's logs in pairs, time-in first.
    std::vector<OutbaseLogRow> OutbaseLogs(const QString& empnum);
    // True when tbtMultiSched holds a schedule of the employee on the day.
    bool HasSchedule(const QString& empnum, const QDate& day);
    // The search for an overlap; for a change of a listed pair, `changed` is that pair, whose own
    // logs are no conflict of its new times.
    static QString SearchLogsCommand(const QString& empnum, const QDateTime& in, const QDateTime& out,
                                     const std::optional<std::pair<OutbaseLogRow, OutbaseLogRow>>& changed = {});
    // The overlap search's verdict: 0 no overlap, another number a conflict; -1 when no row came
    // back.
    int SearchLogs(const QString& empnum, const QDateTime& in, const QDateTime& out,
                   const std::optional<std::pair<OutbaseLogRow, OutbaseLogRow>>& changed = {});
    // After a search that found a conflict: the stored log the pair would punch a second time
    // ("time-out at 12/03/2026 12:00"), or "" when the conflict is an overlap.
    const QString& DuplicateLog() const { return m_duplicateLog; }
    // The commands of a saved pair: for a new pair its two saves and their altered-log records
    // (mode "0" added); for a change only the logs whose time changed, each updated from its old
    // time and journalled (mode "1" changed). A change that moves neither log gives none.
    static QStringList SaveOutbaseCommands(const QString& empnum, const OutbaseLog& in, const OutbaseLog& out, bool isNew,
                                           const QString& user);
    // One delete of a listed log (its row's cells as they stand).
    static QString DeleteOutbaseCommand(const QString& empnum, const QString& orig, const QString& type);
    // The outbase form of the altered-log record: punch code 1 in, 3 out.
    static QString OutbaseAlteredLog(const QString& empnum, const QDateTime& when, int code, const QString& user,
                                     const QDateTime& old, const QString& mode);
    // Runs the commands in one transaction: all land or none.
    void RunTogether(const QStringList& commands);
    // The commands of a new pair, in one transaction that first reads the upload lock
    // (`lockedNow`) and searches the employee's logs for an overlap again: a pair another user
    // stored meanwhile, or the period uploaded, writes nothing. The overlap search's verdict
    // comes back (0 saved; -2 refused by the lock).
    int SaveNewPair(const QString& empnum, const QDateTime& in, const QDateTime& out, const QStringList& commands,
                    const std::function<bool()>& lockedNow);
    // True when the employee's logs still hold the pair's two outbase logs as listed (each at its
    // stored date-time, with its type).
    bool OutbasePairStored(const QString& empnum, const OutbaseLogRow& in, const OutbaseLogRow& out);
    // The commands of a change or deletion of a listed pair, in one transaction that first reads
    // the upload lock (`lockedNow`, when given: `locked` then tells) and the employee's logs
    // again: when the period is locked, or another user changed or deleted either log of the
    // pair since it was listed, nothing is written and the answer is false.
    bool RunOnStoredPair(const QString& empnum, const OutbaseLogRow& in, const OutbaseLogRow& out, const QStringList& commands,
                         const std::function<bool()>& lockedNow = {}, bool* locked = nullptr);
    // The commands of a change of a listed pair to `newIn`-`newOut`, in one transaction that reads
    // the upload lock, the pair as listed and the search for an overlap (the pair's own logs left
    // out) again. 0 when written; -2 refused by the lock; -3 another user changed or deleted the
    // pair; else the overlap search's verdict.
    int SaveChangedPair(const QString& empnum, const OutbaseLogRow& in, const OutbaseLogRow& out, const QDateTime& newIn,
                        const QDateTime& newOut, const QStringList& commands, const std::function<bool()>& lockedNow);

    // --- DTR computers --------------------------------------------------------------------------
    // The list; each computer's stored row is kept as loaded, for its save and delete.
    std::vector<ComputerName> ComputerNames();
    void SaveComputerName(const ComputerName& computer);
    // Saves a computer's Save As name when its row is stored as the list loaded it (a name the
    // list lacked: when none is stored under it); nothing is sent when another user changed,
    // deleted or added it since (the result says which).
    RowSaved SaveListedComputerName(const ComputerName& computer);
    // Deletes the computer name when it is stored as the list loaded it, the same way.
    RowSaved DeleteComputerName(const QString& name);
    static inline const FieldLabels kComputerFields{{"ComputerName", "Computer Name"}, {"SaveAs", "Save As"}};
    static QString SaveComputerNameCommand(const QString& name, const QString& saveAs);
    static QString DeleteComputerNameCommand(const QString& name);

    // --- pass slips -----------------------------------------------------------------------------
    // The list: with the report group when selection by report group is on, else with the company
    // when several companies are set up, else the period alone.
    static QString PassSlipListCommand(const QString& start, const QString& end, bool byReportGroup, const QString& reportGroup,
                                       bool multipleCompany, const QString& company);
    std::vector<PassSlipRow> PassSlips(const QString& start, const QString& end, bool byReportGroup, const QString& reportGroup,
                                       bool multipleCompany, const QString& company);
    void SavePassSlip(const PassSlipValues& v);
    // A new slip, in one transaction that searches the employee's slips for a conflict again
    // first: false, and nothing written, when another user filed one meanwhile.
    bool SaveNewPassSlip(const PassSlipValues& v);
    // The slip as listed (`old`, its row as loaded `stored`) written over, or deleted; nothing
    // sent when its stored row is no longer as loaded (another user changed or deleted it).
    RowSaved UpdatePassSlip(const PassSlipValues& v, const PassSlipKey& old, const LoadedRow& stored);
    RowSaved DeletePassSlip(const QString& empnum, const PassSlipKey& old, const LoadedRow& stored);
    static inline const FieldLabels kPassSlipFields{
        {"Empnum", "Employee"},         {"PassDate", "Date"},      {"Destination", "Destination"},
        {"Purpose", "Purpose"},         {"Departure", "Departure"}, {"ExpectedArrival", "Expected Arrival"},
        {"ActualArrival", "Actual Arrival"}, {"PassType", "Type"},   {"UploadedPayrollDate", "Uploaded Payroll Date"},
        {"FiledDate", "Filed Date"}};
    static QString SavePassSlipCommand(const PassSlipValues& v);
    static QString UpdatePassSlipCommand(const PassSlipValues& v, const PassSlipKey& old);
    static QString DeletePassSlipCommand(const QString& empnum, const PassSlipKey& old);
    static QString SearchPassSlipCommand(const PassSlipValues& v);
    // True when the search returns a row.
    bool FindPassSlipConflict(const PassSlipValues& v);

    // --- fingerprints ---------------------------------------------------------------------------
    static QString RegisteredFingersCommand(const QString& empnum);
    // The finger codes the employee has registered.
    QSet<QString> RegisteredFingers(const QString& empnum);
    // The finger's row replaced by the template's bytes, in one transaction.
    void SaveFingerPrint(const QString& empnum, const QString& finger, const QByteArray& templateBytes);

private:
    // The commands of a new pair, or of a change of the listed pair `changed`, in one transaction
    // after the checks of SaveNewPair and SaveChangedPair; their verdict.
    int SavePairIfStill(const QString& empnum, const QDateTime& in, const QDateTime& out, const QStringList& commands,
                        const std::function<bool()>& lockedNow,
                        const std::optional<std::pair<OutbaseLogRow, OutbaseLogRow>>& changed);
    Connection& m_cn;
    std::map<QString, LoadedRow> m_loadedComputers;
    QString m_duplicateLog;
};

} // namespace tallora
