#pragma once
// The data side of the punch-log import (frmImportDTR) and of the log entry dialog
// (frmImportDTREntry): the command texts they send, the imports, the read-back of the staged
// punches, the upload to the log sheet and the altered-log record. Widget-free.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace tallora {

class UserReach;

// What the server's file import reports: punches read, new to the staging table, duplicates and
// unreadable lines of the file.
struct PunchFileReport {
    int punches = 0;
    int imported = 0;
    int duplicates = 0;
    int unreadable = 0;
};

// One preview row as the upload sends it: columns 1, 3, 4 and 5.
struct LogSheetRow {
    QString number;
    QString date;
    QString time;
    QString type;
};

// The values of an altered-log record written by the log entry dialog.
struct AlteredLogEntry {
    QString number;
    QDate date;
    QString hour, minute, second;
    QString punchType;
    QString user;
    QDate oldDate;
    QTime oldTime;
    QString oldPunchType;
    QString mode;        // "0" added, "1" corrected
    QString remark;
    bool withPassSlip = false;
};

// What differs between a preview and the staged punches of its range, a punch matched by
// machine number, minute and type.
struct StagedChange {
    std::vector<LogSheetRow> added;   // staged (for the range's upload), not in the preview
    std::vector<LogSheetRow> gone;    // in the preview, no longer staged
    bool Any() const { return !added.empty() || !gone.empty(); }
};

// The refusal of an upload of ClientType "7" whose range no longer holds the punches the preview
// showed: nothing was written.
class PreviewOutOfDate : public DbError {
public:
    explicit PreviewOutOfDate(StagedChange change)
        : DbError(QStringLiteral("The imported punches changed after the preview was loaded. Nothing was uploaded to the log "
                                 "sheet.")),
          m_change(std::move(change))
    {
    }
    const StagedChange& Change() const { return m_change; }

private:
    StagedChange m_change;
};

class ImportDtrData {
public:
    explicit ImportDtrData(Connection& cn) : m_cn(cn) {}
    ImportDtrData();   // on the program's connection

    // --- date range -----------------------------------------------------------------------------
    // The pull's two statements; dates as "MM/dd/yy". The company code goes with both when several
    // companies are set up.
    static QString InitializeRangeCommand(const QDate& from, const QDate& to, bool multipleCompany, const QString& company);
    static QString PullRangeCommand(const QDate& from, const QDate& to, bool multipleCompany, const QString& company);
    void InitializeRange(const QDate& from, const QDate& to, bool multipleCompany, const QString& company);
    RecordsetPtr PullRange(const QDate& from, const QDate& to, bool multipleCompany, const QString& company);

    // --- text file ------------------------------------------------------------------------------
    // Whether a path may be handed to the server: a full path, written with "\" or "/".
    static bool IsAcceptedPath(const QString& path);
    static QString InvalidPathText();   // "Invalid procedure call or argument"
    // True when the staging table holds punches of the range.
    bool HasImportedData(const QDate& from, const QDate& to);
    // The import of a file over the range, in one transaction: the staged punches of the range
    // deleted, the server's file import, the preparation calls (with the reset of the range's
    // upload marks when `overwriting`), then the read-back of the range. Returns the read-back;
    // when the file gives no punch in the range, everything is rolled back (the range keeps its
    // staged punches) and the answer is null, the file's counts in `report`.
    RecordsetPtr ImportFile(const QString& path, const QDate& from, const QDate& to, bool newerVersion, bool overwriting,
                            PunchFileReport& report);
    // The staged punches of the range.
    RecordsetPtr ReadBack(const QDate& from, const QDate& to);

    // --- upload to the log sheet ------------------------------------------------------------------
    // The date-time of a row's date and time cells as "MM/dd/yyyy HH:mm:ss"; "" when they do
    // not read as one.
    static QString RowDateTime(const LogSheetRow& row);
    static QString SaveRowCommand(const LogSheetRow& row);
    // Every row into the log sheet in one transaction: all of them or none. `progress` is called
    // with each row number (from 1) after its call. ClientType "7" sends one call for the
    // preview's range `from` to `to` (SaveRangeCommand) in place of the rows, and, before the
    // commit, compares the range's staged punches with the rows: when another program staged,
    // deleted or corrected one after the preview was loaded, nothing is written
    // (PreviewOutOfDate).
    // A row the log sheet lacks and the staging table no longer holds (another user deleted or
    // corrected the punch after the preview was loaded) is refused by the server, and nothing is
    // written (DbError). Returns the punches the log sheet gained.
    int UploadToLogSheet(const std::vector<LogSheetRow>& rows, const QString& clientType, bool multipleCompany,
                         const QString& company, const std::function<void(int)>& progress, const QDate& from = {},
                         const QDate& to = {});
    // The upload of ClientType "7": the staged punches of the range not uploaded yet (of the
    // company's employees when there are several companies).
    static QString SaveRangeCommand(const QDate& from, const QDate& to, bool multipleCompany, const QString& company);
    // The same with the rows handed over one at a time (`row(i)`, i from 0 to count - 1), as the
    // upload comes to each: the preview's rows are not copied first.
    int UploadToLogSheet(int count, const std::function<LogSheetRow(int)>& row, const QString& clientType,
                         bool multipleCompany, const QString& company, const std::function<void(int)>& progress,
                         const QDate& from = {}, const QDate& to = {});
    // What differs between the preview's rows (of `from` to `to`) and the staged punches of the
    // range: the punches the range's upload would hand over (of the company's employees when
    // there are several companies) that the preview does not show, and the rows whose punch is
    // no longer staged. Rows without a date-time are left out.
    StagedChange ChangedSincePreview(int count, const std::function<LogSheetRow(int)>& row, const QDate& from, const QDate& to,
                                     bool multipleCompany, const QString& company);
    // The rows (of a preview of `from` to `to`) whose punch the staging table no longer holds:
    // a punch of that machine number and type in that minute. Rows without a date-time are left
    // out (the upload passes them over).
    std::vector<LogSheetRow> StaleRows(int count, const std::function<LogSheetRow(int)>& row, const QDate& from, const QDate& to);

    // --- the user's reach ----------------------------------------------------------------------------
    // Whether the preview's corrections may change the punches of a machine number: the import
    // and its upload are the whole organisation's, its corrections only those of employees the
    // user reaches. A machine number no employee carries is reached only by a user who reaches
    // everything; one that several employees carry, only when he reaches each of them.
    bool ReachesMachine(const QString& machine, const UserReach& reach);
    // The refusal of a correction for a machine number the user does not reach.
    static QString OutOfReachText(const QString& machine, const QString& employee);

    // --- altered-log record ------------------------------------------------------------------------
    // The preview's deletion of a punch at `when` of type `type` (by its first letter: 1 "I",
    // 3 "O", 2 any other, as the punch is stored).
    static QString DeleteLogCommand(const QString& number, const QDateTime& when, const QString& type, const QString& user);
    static QString EntryLogCommand(const AlteredLogEntry& e);
    // 1 for "I", 3 for "O", 2 for any other type.
    static int EntryPunchCode(const QString& type);
    // A correction (mode "1") that gives the punch its own date, time and type again: it would
    // change nothing but the punch's stamp and source, and is not sent.
    static bool ChangesNothing(const AlteredLogEntry& e);
    // The altered-log records the preview's deletion and the entry dialog's save write.
    void SaveDeletedLog(const QString& number, const QDateTime& when, const QString& type, const QString& user)
    {
        m_cn.Execute(DeleteLogCommand(number, when, type, user));
    }
    void SaveEntryLog(const AlteredLogEntry& e) { m_cn.Execute(EntryLogCommand(e)); }

private:
    Connection& m_cn;
};

} // namespace tallora
