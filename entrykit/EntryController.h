#pragma once
// The entry controller: what every entry screen does with its grid, free of the screen's layout.
// A screen gives its grid, its policy (rule sets, fill-in, row rule, cut-off, keys) and its server
// calls (the shift look-up, the writer); the controller runs the cell flows (DATE, TIME IN/OUT,
// TYPE, CODE with the shift fill-in, DEPT. CODE, REMARKS with the row completion), the row
// commands, the row checks and the save.
//
//   EntryController entry(grid, policy, hooks);
//   connect(txtEntry Enter, [&] { entry.TextEnter(); });
//   entry.SetCompanion(RowsOf(...));      // the filings (or schedules) the checks compare against
//   entry.Save(writer);                   // every row checked, one transaction, reload
#include "entrykit/EntryChecks.h"
#include "entrykit/EntryGrid.h"
#include "entrykit/EntryTexts.h"
#include "platform/db/LoadedRows.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tallora {

class Connection;
class EntryData;

namespace entrygrid {

// The times of a shift in the shift table; none when it has no such code.
std::optional<ShiftTimes> ShiftOf(Connection& cn, const QString& code);

// The companion rows (the filings a schedule is checked against, or the schedules of a filing)
// from a recordset with the columns DATE, CODE, TIME IN and TIME OUT; none for no recordset.
EntryRows CompanionRows(const RecordsetPtr& rs);

// What a screen sets.
struct EntryPolicy {
    CheckRules rules;
    // The screen's two checks (the dated grids' by default) and whether a row whose code has no
    // digit (leave, rest) is accepted whatever they find, unless a time is invalid.
    using Check = std::function<CheckVerdict(const EntryRows& rows, const EntryRows& companion, int tested,
                                             const CheckRules& rules)>;
    Check timeInCheck = CheckTimeIn;
    Check timeOutCheck = CheckTimeOut;
    bool codeWithoutDigitPasses = true;
    // A row whose TIME IN lies on the day after its DATE passes the date test when it is the
    // second part of a shift that another row of the date begins, and also when this says so
    // (the overtime grid: the filing continues a night shift of its date).
    using NextDayStart = std::function<bool(const EntryRows& rows, const EntryRows& companion, int tested,
                                            const CheckRules& rules)>;
    NextDayStart nextDayStart;
    // The save asks about a row it writes whose TIME IN lies on another day than its DATE
    // ("... Do you want to continue?") and goes on on Yes, where it otherwise refuses the row.
    bool askDateMismatch = false;
    FillPolicy fill;
    RowRule row;
    // The column the cursor goes to after the times: TYPE when types are shown, else REMARKS.
    bool typesShown = false;
    bool withDepartment = false;
    // The save is refused while the period's timekeeping is locked by its upload to payroll; this
    // is the warning's second line (none: no such lock on the screen).
    QString uploadLockLine;
    // Dates before it are refused (DATE cell and save).
    std::optional<QDate> cutOff;
    // Posted rows cannot be changed (the lock setting, for a user who may not override it).
    bool lockPosted = false;
    // With lockPosted: a date closed whatever the grid holds (the overtime grid: a date of a
    // period already uploaded to payroll, also when no filing of it is shown). None: no such date.
    std::function<bool(const QDate&)> lockedDate;
    // What the user is told about a locked row.
    QString lockedText = QStringLiteral("The schedule of this day has been posted and can no longer be changed.");
    // The check names of the row checks' messages ("Schedule", "Overtime").
    QString companionConflict = QStringLiteral("Schedule is in conflict with Overtime! Please check Overtime Entry first.");
    QString companionConflictOnTime = QStringLiteral("Overtime is in conflict with the schedule! Please check the schedule entry.");
    // The same after a TIME IN, when the screen words it apart ("": as after a TIME OUT).
    QString companionConflictOnTimeIn;
};

// The screen's side.
struct EntryHooks {
    std::function<void(const QString& tip, bool editing)> tip;
    std::function<void()> changed;     // the user changed the grid
    std::function<void()> enableSave;
    // The editors were closed (a scroll, a click on DAY): the screen's idle tip.
    std::function<void()> editorsHidden;
    EntryKeys keys;
    // The look-ups below default to the shift table and the pick lists of the user context.
    // The times of a shift code known to the pick list; none when the shift table lacks it.
    std::function<std::optional<ShiftTimes>(const QString& code)> shift;
    // Whether the shift pick list knows a code, and its pick list (the code picked, or "").
    std::function<bool(const QString& upper)> knownShift;
    std::function<QString(const QString& upper)> pickShift;
    // DEPT. CODE: the department's code and name for a typed code ("" name: unknown, pick list
    // already shown); none when nothing was picked.
    std::function<std::optional<std::pair<QString, QString>>(const QString& typed)> department;
    // The companion rows of the dates from `first` to `last`, for a screen whose checks compare
    // the companion rows of whatever dates the grid holds: read before a check when the grid
    // holds a date (or the day before it) that was not read yet. None: the rows SetCompanion gave.
    std::function<EntryRows(const QDate& first, const QDate& last)> companionOf;
    // The stored rows of the grid's own kind, of the dates from `first` to `last`, that the grid
    // did not load (the overtime grid loads the filings from the day before the period on): the
    // checks compare a row with them as with the grid's rows. None: the grid holds every row its
    // checks need.
    std::function<EntryRows(const QDate& first, const QDate& last)> storedOutside;
};

// One row's verdict as the row completion (REMARKS) and the save see it.
struct RowCheck {
    enum Kind { Accepted, Incomplete, DateMismatch, InvalidTime, Conflict, CompanionConflict, Order };
    Kind kind = Accepted;
    int other = 0;   // the conflicting row (of the grid or of the companion rows)
    bool accepted() const { return kind == Accepted; }
};

// What a save writes, against the rows the screen loaded.
struct EntryChanges {
    std::vector<int> added;     // grid rows typed on the screen
    std::vector<int> changed;   // grid rows loaded and changed since
    QStringList deleted;        // the identities of loaded rows no longer on the grid
    // The grid rows written (added and changed), in grid order.
    std::vector<int> Written() const;
    bool None() const { return added.empty() && changed.empty() && deleted.isEmpty(); }
};

// The writer of one save: the statements of the transaction. Only the rows added, changed and
// deleted are written; a changed row is deleted by its identity and written again, so that it
// records the user who saved it and the time; a row left alone is not touched.
struct EntryWriter {
    // The delete of one stored row by its identity.
    std::function<QString(const QString& id)> deleteRow;
    // The statement that writes one grid row.
    std::function<QString(int row)> saveRow;
    // Statements before the deletes and after the rows, in the same transaction.
    std::function<QStringList(const EntryChanges&)> first;
    std::function<QStringList(const EntryChanges&)> after;
    // After the commit, and after a save refused because another user changed the rows, when
    // the user asks to see them.
    std::function<void()> reload;
    // What the user confirms before the rows are written (none: nothing to confirm): findings
    // read from the stored rows for the rows the save writes. `question` names them and the save
    // goes on only on Yes. They are read again inside the transaction: one the user was not
    // asked about writes nothing, and `foundMeanwhile` says so.
    std::function<QStringList(const EntryChanges&)> findings;
    std::function<QString(const QStringList&)> question;
    std::function<QString(const QStringList&)> foundMeanwhile;
    // What refuses the save (empty: nothing), read from the stored rows for the rows the save
    // writes, before any question and again inside the transaction: said, and nothing is written.
    std::function<QString(const EntryChanges&)> refusal;
};

class EntryController {
public:
    EntryController(EntryGrid& grid, EntryPolicy policy, EntryHooks hooks);

    EntryGrid& Grid() { return m_grid; }
    EntryPolicy& Policy() { return m_policy; }
    const EntryRows& Companion() const { return m_companion.rows; }
    // The screen's command keys (F2, Ctrl+S, Esc, F9), for its other controls.
    const EntryKeys& Keys() const { return m_hooks.keys; }
    void SetCompanion(EntryRows rows)
    {
        m_companion.rows = std::move(rows);
        m_companion.first.reset();
        m_companion.last.reset();
        m_companionRead = nullptr;
    }
    // The companion rows as `read` gives them now; the save reads them again inside its
    // transaction (a screen whose hooks give companionOf needs neither).
    void ReadCompanion(std::function<EntryRows()> read)
    {
        SetCompanion(read ? read() : EntryRows());
        m_companionRead = std::move(read);
    }

    // Loads the grid with the rows `read` gives (none: an empty grid) and keeps them as loaded:
    // the save writes only what differs from them, and reads them again inside its transaction
    // to see whether another user changed them since (the read's columns are the grid's from
    // column 1, with the identity in the RowId column, named "ID").
    void Load(std::function<RecordsetPtr()> read);
    const LoadedRows& LoadedPicture() const { return m_loaded; }
    // A loaded row's stored text of a column ("" for a row typed on the screen).
    QString LoadedCell(int row, Role role) const;
    QString LoadedValue(const QString& id, Role role) const;
    // The rows added, changed and deleted since the load.
    EntryChanges Changes() const;
    // After a load: the range of the loaded rows.
    void Loaded();
    std::optional<QDate> LoadedFirst() const { return m_loadedFirst; }
    std::optional<QDate> LoadedLast() const { return m_loadedLast; }

    // Connects the grid's and the editors' events to the flows below: a click opens the cell's
    // editor, keys go through the key map, Enter in an editor commits its cell, typing marks
    // the screen changed. `typeCodes` is the hidden code list beside the type list.
    void Wire(QObject* context, const QStringList* typeCodes);
    // A click on the grid: the DAY column closes the editors, any other opens its editor.
    void Click();
    // The value typed into the open editor, committed as Enter commits it (a shift code filled
    // in, a department looked up), or refused with the reason: false, after the message. True
    // when no editor is open or nothing was typed. The editors are closed either way.
    bool CommitEditor();

    // Opens the editor of the grid's current cell (a posted row under the lock opens none).
    void OpenCurrent();
    void Continue();   // enables the save, then opens the current cell's editor
    void HideEditors();
    bool Locked(int row) const;

    // Enter in the editors.
    void DateEnter();
    void TimeEnter();
    void TypeEnter(const QStringList& typeCodes);
    void TextEnter();
    // A typed character on the grid goes to the text editor of the current cell.
    void GridTyped(int& key);
    // The editor's text changed: marks the screen changed when it differs from the old text.
    void Edited(const QString& now);

    // Row commands: Add (the first row without date, else a new row), Delete (asks first; true
    // when the row went).
    void Add();
    bool Delete();

    // The upload lock, tested before a save: true, after its warning, when the save may not run
    // (the screen then stays exactly as it was).
    bool RefusedByUploadLock() const;
    // The checks of one row (the row completion's rules); without `dateTest` a TIME IN on
    // another day than the DATE passes.
    RowCheck CheckRow(int row, bool dateTest = true);
    // Why a stored row that breaks the row rule cannot be saved: its DATE or a time, or its empty
    // TYPE. "" when it goes as it was loaded: a row the user cannot edit (a posted day under the
    // lock) whose only gap is the TYPE.
    QString LoadedRowFault(int row) const;
    // The save: the open editor's value committed first; refused with a message naming the row
    // for an invalid changed row, a typed row whose only gap is its TYPE, a row before the
    // cut-off, a row on a posted day under the lock, or a row that fails its checks; the typed
    // rows left with an empty or invalid DATE or time are dropped after the question. Nothing
    // edited: nothing is written ("There is nothing to save."). Inside the transaction the loaded
    // rows are read again: when another user changed them, nothing is written and the user is
    // told the dates and offered a reload. Then the stored rows the checks compare with (the
    // companion rows, the stored rows the grid does not show) are read again and every row is
    // checked against them once more: a conflict with a row stored meanwhile writes nothing and
    // names both rows. True when the save landed.
    bool Save(EntryData& data, const EntryWriter& writer);

    int TypeColumn() const;

private:
    void Tip(const QString& tip, bool editing = false);
    void Changed();
    void CodeEnter(const QString& text);
    void DepartmentEnter(const QString& text);
    void FillSplitFirstDepartment(int row);
    void RemarksEnter(const QString& text);
    void FillFromShift(const QString& code, const ShiftTimes& shift);
    // The other half of the split shift `row` holds (the row above or below of its DATE and code,
    // or a second half without a code right below it, that does not overlap it) is taken out
    // when the filled rows' span covers it: a code typed on one half of a split shift replaces
    // both halves. `row` as it is afterwards.
    int DropCoveredRows(int row, const std::vector<FilledRow>& filled);
    bool RowComplete(int row) const;
    bool DateMatches(int row) const;
    CheckVerdict TimeIn(int tested);
    CheckVerdict TimeOut(int tested);
    // Rows a hook read for a span of dates, and the span: read again only when the grid's dates
    // go beyond it.
    struct DatedRows {
        EntryRows rows;
        std::optional<QDate> first, last;
    };
    using ReadDates = std::function<EntryRows(const QDate& first, const QDate& last)>;
    // `read`'s rows for the dates the grid holds, from the day before its first row to
    // `daysAfter` days after its last, the span read before included.
    void Cover(DatedRows& rows, int daysAfter, const ReadDates& read);
    // The rows the checks compare: the grid's, then the stored rows it did not load.
    EntryRows CheckedRows();
    // A conflict's message: `what` ("Time Conflict on row ") and the grid row, or the stored row
    // the grid does not show.
    QString ConflictWith(const QString& what, int other) const;
    void Refuse(int row, const QString& reason);
    // A row typed on the screen with nothing in it but perhaps a DATE (and the 00:00 that opening
    // its time editor wrote).
    bool Unused(int row) const;
    bool RowChanged(int row) const;
    // The first row that fails its checks (0: none), with its verdict, and what the refusal says.
    // The date test is made only on the rows the save writes (a stored row left alone is as it
    // was stored), and not at all where the save asks about it;
    // after a failure found inside the save's transaction, what names the row stored meanwhile.
    std::pair<int, RowCheck> FirstFailingRow();
    QString RefusalText(const RowCheck& check) const;
    QString StoredMeanwhileText(const RowCheck& check) const;
    // The stored rows the checks compare with are read again at the next check.
    void ForgetStoredRows();

    const QStringList* m_typeCodes = nullptr;
    std::function<RecordsetPtr()> m_read;
    LoadedRows m_loaded;

    EntryGrid& m_grid;
    EntryPolicy m_policy;
    EntryHooks m_hooks;
    DatedRows m_companion;   // companionOf's rows, for the dates the grid holds
    std::function<EntryRows()> m_companionRead;   // ReadCompanion's read
    std::optional<QDate> m_loadedFirst;
    std::optional<QDate> m_loadedLast;
    int m_splitSecond = 0;   // the second half of the last split shift filled in (0: none)
    DatedRows m_outside;     // storedOutside's rows: the stored rows around the grid's that it did not load
};

} // namespace entrygrid
} // namespace tallora
