/*
 * Drives the editing of one entry grid: it opens the editor fitting each cell on a click or key,
 * commits each typed value, and runs the EntryChecks functions over the grid's rows, the stored
 * rows the grid does not show and the companion rows, the last two read through hooks and cached
 * by date range. Load keeps a snapshot of what it read, keyed by ID, so that Changes can split the
 * grid into added, changed and deleted rows. Wire connects the grid's and editors' signals to the
 * Enter handlers, each of which ends in Continue to reopen an editor. Save commits the open
 * editor, drops unused rows, refuses invalid, locked or conflicting rows, asks the writer's
 * questions, then checks everything again inside the data's transaction before the writer's
 * statements run.
 */
#include "entrykit/EntryController.h"
#include "platform/db/Clock.h"
#include "core/UserReach.h"
#include "core/UploadLock.h"
#include "core/UserContext.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "entrykit/EntryData.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"

#include "suite/clsFenwood.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace tallora::entrygrid {

namespace {

const char* const kWarning = "Warning!";
const char* const kOrderTitle = "Norvik Program";
// The tips shown after a companion conflict found from the CODE cell and from the REMARKS cell.
const char* const kTipOtCode = "There is a conflict on OT. Please check the OT schedule of the employee.";
const char* const kTipOtRemarks = "There is a conflict on OT schedule. Please check the OT schedule of the employee.";

// Returns ShowMessage's answer; the title is the warning title unless another is given.
int Warn(const QString& text, const QString& title = QString::fromLatin1(kWarning))
{
    return ShowMessage(text, vbExclamation, title);
}

// E.g. "Time In Conflict on row " and 3 give "Time In Conflict on row 3. Please check!".
QString RowConflict(const QString& what, int row)
{
    return what + QString::number(row) + QStringLiteral(". ") + QStringLiteral("Please check!");
}

} // namespace

// Reads one shift's times by its code; the query turns a null hour or minute into 0 except OutHH.
// No matching row gives no value.
std::optional<ShiftTimes> ShiftOf(Connection& cn, const QString& code)
{
    const RecordsetPtr rs = cn.OpenRecordset(sql::Cmd(
        u"SELECT Isnull(InHH,0) as InHH, Isnull(InMM,0) as InMM,OutHH, Isnull(OutMM, 0) as OutMM, "
        "Isnull(BinHH, 0) as BinHH, Isnull(BinMM, 0) as BinMM, Isnull(BoutHH, 0) as BoutHH, "
        "Isnull(BoutMM, 0) as BoutMM From tbcShifts Where Code = '{1}'",
        code));
    if (rs->AtEnd()) return std::nullopt;
    // Reads one column of the current row as an integer.
    auto f = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Int(); };
    ShiftTimes s;
    s.inHH = f("InHH");
    s.inMM = f("InMM");
    // OutHH stays unset when the column is null, so callers can tell a shift stored without an end
    // hour.
    if (!rs->Fields(QStringLiteral("OutHH")).IsNull()) s.outHH = f("OutHH");
    s.outMM = f("OutMM");
    s.boutHH = f("BoutHH");
    s.boutMM = f("BoutMM");
    s.binHH = f("BinHH");
    s.binMM = f("BinMM");
    return s;
}

// Copies a recordset into rows by its DATE, CODE, TIME IN and TIME OUT columns, from the first
// record to the end; a null recordset gives no rows.
EntryRows CompanionRows(const RecordsetPtr& rs)
{
    EntryRows rows;
    if (!rs) return rows;
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    for (rs->MoveFirst(); !rs->AtEnd(); rs->MoveNext())
        rows.push_back({text("DATE"), text("CODE"), text("TIME IN"), text("TIME OUT")});
    return rows;
}

// Each look-up hook the screen leaves empty gets the default below, so the Enter handlers can call
// the hooks after one emptiness test.
EntryController::EntryController(EntryGrid& grid, EntryPolicy policy, EntryHooks hooks)
    : m_grid(grid), m_policy(std::move(policy)), m_hooks(std::move(hooks))
{
    // The shift and department look-ups every entry screen makes, unless a screen gives its own.
    if (!m_hooks.shift) m_hooks.shift = [](const QString& code) { return ShiftOf(Ctx().SQLConnection(), code); };
    if (!m_hooks.knownShift)
        m_hooks.knownShift = [](const QString& upper) {
            // A code is known when the shift list does not answer "UNKNOWN" for it.
            return Ctx().gListProvider->objShift().GetItem(upper, QStringLiteral("1")) != QLatin1String("UNKNOWN");
        };
    if (!m_hooks.pickShift)
        m_hooks.pickShift = [](const QString& upper) {
            Fenwood::clsList shifts = Ctx().gListProvider->objShift();
            // Opens the shift pick list on the text; a pick that is left without a choice gives an
            // empty code.
            return shifts.ShowList(upper, true, false) ? shifts.Code() : QString();
        };
    if (!m_hooks.department)
        m_hooks.department = [](const QString& typed) -> std::optional<std::pair<QString, QString>> {
            Fenwood::clsList departments = Ctx().gListProvider->objDepartment();
            if (departments.GetItem(typed) != QLatin1String("UNKNOWN"))
                return std::pair{typed.toUpper(), departments.GetItem(typed)};
            if (!UserReach::Current().ShowList(departments, QString())) return std::nullopt;
            return std::pair{departments.Code(), departments.GetItem(departments.Code())};
        };
}

// The column after the times: TYPE when types are shown and the layout has one, REMARKS otherwise.
int EntryController::TypeColumn() const
{
    return m_policy.typesShown && m_grid.Col(Role::Type) >= 0 ? m_grid.Col(Role::Type) : m_grid.Col(Role::Remarks);
}

void EntryController::Tip(const QString& tip, bool editing)
{
    if (m_hooks.tip) m_hooks.tip(tip, editing);
}

void EntryController::Changed()
{
    if (m_hooks.changed) m_hooks.changed();
}

// Added and changed rows together, sorted by grid row: added {5, 2} and changed {3} give {2, 3,
// 5}.
std::vector<int> EntryChanges::Written() const
{
    std::vector<int> rows = added;
    rows.insert(rows.end(), changed.begin(), changed.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void EntryController::Load(std::function<RecordsetPtr()> read)
{
    // A missing read function binds an empty grid.
    const RecordsetPtr rs = read ? read() : nullptr;
    m_grid.Bind(rs.get());
    // A new list drops the split-shift marker and the cached stored rows of the rows loaded
    // before.
    m_splitSecond = 0;
    m_outside = {};
    // Kept so that Save can read the stored rows again inside its transaction and compare them
    // with the snapshot.
    m_read = std::move(read);
    // The snapshot is keyed by the ID column, and Loaded takes the date range of the rows just
    // bound.
    m_loaded = LoadedRows::Of(rs.get(), QStringLiteral("ID"), QStringLiteral("DATE"));
    Loaded();
}

QString EntryController::LoadedValue(const QString& id, Role role) const
{
    const int c = m_grid.Col(role);
    // The snapshot holds no grid column 0, so grid column c is value c − 1; a role in column 0 or
    // not in the layout gives an empty text.
    return c < 1 ? QString() : m_loaded.Values(id).value(c - 1);
}

QString EntryController::LoadedCell(int row, Role role) const
{
    // Rows the grid did not load have no loaded values.
    return m_grid.IsLoaded(row) ? LoadedValue(m_grid.Cell(row, Role::RowId), role) : QString();
}

// A loaded row differs from what was loaded in any column but its number.
bool EntryController::RowChanged(int row) const
{
    // Same offset as LoadedValue; an ID missing from the snapshot gives an empty list, so any
    // non-empty cell counts as changed.
    const QStringList loaded = m_loaded.Values(m_grid.Cell(row, Role::RowId));
    const FlexGrid& g = m_grid.Grid();
    for (int c = 1; c < g.Cols(); ++c)
        if (g.TextMatrix(row, c) != loaded.value(c - 1)) return true;
    return false;
}

EntryChanges EntryController::Changes() const
{
    EntryChanges ch;
    QStringList seen;
    for (int r = 1; r <= m_grid.LastRow(); ++r) {
        // Unused typed rows are neither added nor change anything.
        if (Unused(r)) continue;
        const QString id = m_grid.Cell(r, Role::RowId);
        // A row without an ID, with an ID that was not loaded, or with an ID an earlier row
        // already carries counts as added: the first row with an ID keeps its stored record and a
        // copy is written as new.
        if (id.isEmpty() || !m_loaded.Has(id) || seen.contains(id)) {
            ch.added.push_back(r);
            continue;
        }
        seen << id;
        if (RowChanged(r)) ch.changed.push_back(r);
    }
    // Every loaded ID that no grid row carries any more is deleted.
    for (const QString& id : m_loaded.Ids())
        if (!seen.contains(id)) ch.deleted << id;
    return ch;
}

// Keeps the earliest and latest DATE among loaded rows; typed rows and unparsable dates are left
// out, and with none both stay empty.
void EntryController::Loaded()
{
    m_loadedFirst.reset();
    m_loadedLast.reset();
    for (int r = 1; r <= m_grid.LastRow(); ++r) {
        const std::optional<QDate> d = ParseDate(m_grid.Cell(r, Role::Date));
        if (!d || !m_grid.IsLoaded(r)) continue;
        if (!m_loadedFirst || *d < *m_loadedFirst) m_loadedFirst = *d;
        if (!m_loadedLast || *d > *m_loadedLast) m_loadedLast = *d;
    }
}

bool EntryController::Locked(int row) const
{
    // Without the policy's posted lock no row is ever locked.
    if (!m_policy.lockPosted) return false;
    if (m_grid.IsPosted(row)) return true;
    // A typed row on a posted day is locked with the day.
    const QString date = m_grid.Cell(row, Role::Date);
    if (date.isEmpty()) return false;
    // The screen's own test of a locked date, when it gives one.
    if (m_policy.lockedDate) {
        const std::optional<QDate> d = ParseDate(date);
        if (d && m_policy.lockedDate(*d)) return true;
    }
    // A day counts as posted when any other row with the same DATE text is posted, so a typed row
    // shares the lock of its day.
    for (int r = 1; r <= m_grid.LastRow(); ++r)
        if (r != row && m_grid.IsPosted(r) && m_grid.Cell(r, Role::Date) == date) return true;
    return false;
}

// Also tells the screen, through its hook, that the editors are closed; the handlers below call
// m_grid.HideEditors directly and skip the hook.
void EntryController::HideEditors()
{
    m_grid.HideEditors();
    if (m_hooks.editorsHidden) m_hooks.editorsHidden();
}

void EntryController::OpenCurrent()
{
    FlexGrid& g = m_grid.Grid();
    const int col = g.Col();
    // No editor opens on a locked row; the edit row still moves to it and the tip shows the lock
    // text.
    if (Locked(g.Row())) {
        m_grid.HideEditors();
        m_grid.SetEditRow(g.Row());
        Tip(m_policy.lockedText);
        return;
    }
    // The tip follows the editor that opened; on a text cell it follows the column's role.
    const EntryGrid::Editor e = m_grid.Open(g.Row(), col);
    const Role role = m_grid.Layout().RoleOf(col);
    switch (e) {
    case EntryGrid::Editor::Date:
        Tip(QStringLiteral("Type the DATE here. Valid Date format is MM/dd/yyyy (07/28/2007)"), true);
        break;
    case EntryGrid::Editor::DateTime:
        Tip(QStringLiteral("If date is valid, Type the hour and enter (Ex. Type '07' then press Enter)."), true);
        break;
    case EntryGrid::Editor::Type: Tip(QStringLiteral(" Select type on the drop down list "), true); break;
    case EntryGrid::Editor::Text:
        Tip(role == Role::Code       ? QStringLiteral("Type the start time in the code to view shift (Ex. Type '1' then press ENTER).")
            : role == Role::DeptCode ? QStringLiteral("Type the schedule's department code.")
                                     : QStringLiteral("Saving the schedule will automatically delete invalid or empty date/time."),
            true);
        break;
    case EntryGrid::Editor::None: break;
    }
}

void EntryController::Continue()
{
    // Each handler ends here: the save button is enabled and an editor opens on the cell the
    // handler left the cursor on.
    if (m_hooks.enableSave) m_hooks.enableSave();
    OpenCurrent();
}

void EntryController::Edited(const QString& now)
{
    // Only a value that differs from the cell's value before editing marks the screen changed.
    if (now != m_grid.OldValue()) {
        Changed();
        if (m_hooks.enableSave) m_hooks.enableSave();
    }
}

void EntryController::GridTyped(int& key)
{
    FlexGrid& g = m_grid.Grid();
    // Only a printable key (32 and above) on a text column of an unlocked row opens the editor;
    // other keys stay with the grid.
    if (key < 32 || m_grid.EditorOf(g.Col()) != EntryGrid::Editor::Text || Locked(g.Row())) return;
    const QChar typed = QChar(key).toUpper();
    // The key is consumed and written, upper-cased, as the editor's whole text, so typing starts a
    // new value instead of extending the old one.
    key = 0;
    m_grid.Open(g.Row(), g.Col());
    m_grid.Editors().text->setText(typed);
    Edited(m_grid.Editors().text->text());
}

void EntryController::Wire(QObject* context, const QStringList* typeCodes)
{
    // The type codes are kept as a pointer, not copied; index i of the type list is code i.
    m_typeCodes = typeCodes;
    FlexGrid* grid = &m_grid.Grid();
    const EntryEditors& e = m_grid.Editors();
    QObject::connect(grid, &FlexGrid::Click, context, [this] { Click(); });
    QObject::connect(grid, &FlexGrid::Scroll, context, [this] { HideEditors(); });
    QObject::connect(grid, &FlexGrid::KeyDown, context, [this](int& key, int shift) {
        // Delete on a locked row is swallowed with the lock warning; other keys go to the grid's
        // key handler, which reports edits through Changed.
        if (key == vbKeyDelete && Locked(m_grid.Grid().Row())) {
            key = 0;
            Warn(m_policy.lockedText);
            return;
        }
        m_grid.GridKey(key, shift, m_hooks.keys, [this] { Changed(); });
    });
    QObject::connect(grid, &FlexGrid::KeyPress, context, [this](int& key) { GridTyped(key); });

    // Gives every editor one key rule: a screen command key is consumed, Enter runs the editor's
    // own commit handler. Mask editors give their own KeyDown; the others are watched through
    // KeyEvents.
    auto editorKeys = [this, context](QWidget* editor, std::function<void()> enter) {
        auto onKey = [this, enter](int& key, int shift) {
            if (EntryGrid::CommandKey(key, shift, m_hooks.keys)) {
                key = 0;
            } else if (key == vbKeyReturn) {
                key = 0;
                enter();
            }
        };
        if (auto* mask = qobject_cast<MaskEdBox*>(editor))
            QObject::connect(mask, &MaskEdBox::KeyDown, context, onKey);
        else
            QObject::connect(KeyEvents::Watch(editor), &KeyEvents::KeyDown, context, onKey);
    };
    editorKeys(e.date, [this] { DateEnter(); });
    editorKeys(e.dateTime, [this] { TimeEnter(); });
    editorKeys(e.text, [this] { TextEnter(); });
    editorKeys(e.type, [this, typeCodes] { TypeEnter(typeCodes ? *typeCodes : QStringList()); });
    // The mask editors report a change by their display text, compared with the cell's value
    // before editing.
    QObject::connect(e.dateTime, &MaskEdBox::Change, context, [this] { Edited(m_grid.Editors().dateTime->DisplayText()); });
    QObject::connect(e.date, &MaskEdBox::Change, context, [this] { Edited(m_grid.Editors().date->DisplayText()); });
    QObject::connect(e.text, &QLineEdit::textEdited, context, [this](const QString& t) { Edited(t); });
    QObject::connect(KeyEvents::Watch(e.text), &KeyEvents::KeyPress, context, [this](int& key) {
        QLineEdit* text = m_grid.Editors().text;
        // Every key typed into the text editor is upper-cased; an apostrophe is never taken, and a
        // colon only while the text has none, so "8:30" takes no second colon.
        key = QChar(key).toUpper().unicode();
        if (key == '\'' || (key == ':' && text->text().contains(QLatin1Char(':')))) key = 0;
    });
}

void EntryController::Click()
{
    // The DAY column has no editor, so a click there only closes the open one.
    if (m_grid.Layout().RoleOf(m_grid.Grid().Col()) == Role::Day) return HideEditors();
    OpenCurrent();
}

// ---- DATE, TIME IN, TIME OUT, TYPE -----------------------------------------------------------

void EntryController::DateEnter()
{
    FlexGrid& g = m_grid.Grid();
    const int row = g.Row();
    // Kept to put back when the new date lands on a locked day.
    const QString before = m_grid.Cell(row, Role::Date);
    // The date is committed against the policy's cut-off and the current year.
    switch (m_grid.CommitDate(row, m_policy.cutOff, Today().year())) {
    case EntryGrid::DateCommit::Invalid:
        Warn(QStringLiteral("Invalid Date on record #") + QString::number(row) + QStringLiteral("."));
        break;
    case EntryGrid::DateCommit::BeforeCutOff:
        Warn(QStringLiteral("You are not allowed to enter schedule below cut off date!"));
        break;
    case EntryGrid::DateCommit::Accepted:
        // Tested after the commit because Locked reads the new DATE: a typed row takes the lock of
        // a posted day.
        if (Locked(row)) {
            // A new row may not be put on a day that is posted and locked.
            m_grid.SetCell(row, Role::Date, before);
            m_grid.SetCell(row, Role::Day, DayNameText(before));
            Warn(m_policy.lockedText);
            break;
        }
        // Only an accepted date that differs from the value before editing marks a change; the
        // cursor moves on to CODE.
        if (m_grid.Cell(row, Role::Date) != m_grid.OldValue()) Changed();
        g.setCol(m_grid.Col(Role::Code));
        break;
    case EntryGrid::DateCommit::Empty: break;
    }
    m_grid.HideEditors();
    // Whatever the outcome, the grid is shaded again, the cursor stays on the row and Continue
    // reopens an editor.
    m_grid.Shade();
    g.setRow(row);
    Continue();
}

// Widens a cache of stored rows to the grid's dates, from the day before the earliest DATE to
// `daysAfter` days past the latest. A cache that already spans this range is kept; otherwise the
// union with the old range is read again in full. E.g. grid days 10 and 12 with daysAfter 1 need
// days 9 to 13, so a cache of 9 to 12 is read again as 9 to 13.
void EntryController::Cover(DatedRows& rows, int daysAfter, const ReadDates& read)
{
    if (!read) return;
    std::optional<QDate> first, last;
    for (int r = 1; r <= m_grid.LastRow(); ++r) {
        const std::optional<QDate> d = ParseDate(m_grid.Cell(r, Role::Date));
        if (!d) continue;
        // a row of the night before may run into the row's date (and, with `daysAfter`, the row
        // into the next day's)
        if (!first || d->addDays(-1) < *first) first = d->addDays(-1);
        if (!last || d->addDays(daysAfter) > *last) last = d->addDays(daysAfter);
    }
    // Without a dated row nothing is read and the cache stays as it is.
    if (!first) return;
    // The first and last bounds are always set together, so a set first means a set last.
    if (rows.first && *rows.first <= *first && *last <= *rows.last) return;
    if (rows.first) {
        first = std::min(*first, *rows.first);
        last = std::max(*last, *rows.last);
    }
    rows.rows = read(*first, *last);
    rows.first = first;
    rows.last = last;
}

// The grid's rows followed by the stored rows outside it (up to a day past the grid's last date),
// so a verdict index above LastRow names a stored row; ConflictWith reads that order.
EntryRows EntryController::CheckedRows()
{
    Cover(m_outside, 1, m_hooks.storedOutside);
    EntryRows rows = m_grid.Rows();
    rows.insert(rows.end(), m_outside.rows.begin(), m_outside.rows.end());
    return rows;
}

QString EntryController::ConflictWith(const QString& what, int other) const
{
    // E.g. with 5 grid rows, row 7 is the second stored row; an index within the grid gets the
    // plain row message.
    const int k = other - m_grid.LastRow();
    if (k < 1 || k > int(m_outside.rows.size())) return RowConflict(what, other);
    const EntryRow& r = m_outside.rows[size_t(k - 1)];
    QString lead = what;
    lead.replace(QStringLiteral("on row "), QString());
    // The stored row's TIME IN and TIME OUT are shown from character 11 on, their time after the
    // date and space.
    return lead + QStringLiteral("with the stored filing of ") + r.date + QStringLiteral(" (") + r.timeIn.mid(11) +
           QStringLiteral(" to ") + r.timeOut.mid(11) + QStringLiteral("), which the grid does not show. Please check!");
}

CheckVerdict EntryController::TimeIn(int tested)
{
    // The companion cache spans the day before the earliest DATE to the latest DATE.
    Cover(m_companion, 0, m_hooks.companionOf);
    // A row without a valid DATE is removed and the check starts over on the cleaned grid.
    for (;;) {
        const CheckVerdict v = m_policy.timeInCheck(CheckedRows(), m_companion.rows, tested, m_policy.rules);
        if (v.kind != CheckVerdict::CleanUp) return v;
        // When no invalid row can be removed the CleanUp verdict is returned as it is, which ends
        // the loop.
        if (!m_grid.RemoveInvalidRows(m_policy.row)) return v;
        // Removal may shorten the grid, so the tested index is clamped to it and the edit row
        // follows.
        tested = std::min(tested, m_grid.LastRow());
        m_grid.SetEditRow(tested);
    }
}

CheckVerdict EntryController::TimeOut(int tested)
{
    Cover(m_companion, 0, m_hooks.companionOf);
    return m_policy.timeOutCheck(CheckedRows(), m_companion.rows, tested, m_policy.rules);
}

void EntryController::TimeEnter()
{
    FlexGrid& g = m_grid.Grid();
    const int row = g.Row();
    const int col = g.Col();
    const Role role = m_grid.Layout().RoleOf(col);
    const auto finish = [this] {
        m_grid.HideEditors();
        Continue();
    };
    // An unparsable time only warns; the editor closes and Continue reopens it.
    if (!m_grid.CommitTime(row, col)) {
        Warn(QStringLiteral("Invalid Date on record #") + QString::number(row) + QStringLiteral("."));
        return finish();
    }
    // A time on an undated row goes back to its value before editing and the cursor moves to DATE.
    if (m_grid.Cell(row, Role::Date).isEmpty()) {
        ShowMessage(QStringLiteral("Enter date!"), vbInformation, QStringLiteral("information"));
        g.setTextMatrix(row, col, m_grid.OldValue());
        g.setCol(m_grid.Col(Role::Date));
        return finish();
    }
    if (g.TextMatrix(row, col) != m_grid.OldValue()) Changed();
    if (role == Role::TimeIn) {
        const CheckVerdict v = TimeIn(m_grid.EditRow());
        if (v.passed()) {
            // A passing TIME IN also fills an empty TIME OUT, so typing 08:00 gives 08:00 to 08:00
            // until TIME OUT is typed.
            if (m_grid.Cell(row, Role::TimeOut).isEmpty()) m_grid.SetCell(row, Role::TimeOut, g.TextMatrix(row, col));
            g.setCol(m_grid.Col(Role::TimeOut));
        } else if (v.kind == CheckVerdict::Conflict && v.withCompanion) {
            // The screen's message for a companion conflict on TIME IN, or its message for both
            // times when it has none.
            Warn(m_policy.companionConflictOnTimeIn.isEmpty() ? m_policy.companionConflictOnTime
                                                              : m_policy.companionConflictOnTimeIn);
        } else if (v.kind == CheckVerdict::Invalid) {
            // An invalid row found by the TIME IN check is removed without a message.
            m_grid.RemoveInvalidRows(m_policy.row);
        } else if (v.kind == CheckVerdict::Conflict) {
            Warn(ConflictWith(QStringLiteral("Time In Conflict on row "), v.row));
        }
        return finish();
    }
    // When the edit row is invalid even under a default rule, the invalid rows of the policy's
    // rule are removed before the TIME OUT check.
    if (m_grid.IsInvalid(row, RowRule{})) m_grid.RemoveInvalidRows(m_policy.row);
    const CheckVerdict v = TimeOut(m_grid.EditRow());
    switch (v.kind) {
    case CheckVerdict::Pass: g.setCol(TypeColumn()); break;
    case CheckVerdict::Invalid:
        ShowMessage(QStringLiteral("Please delete or fix invalid or empty date and time!"), vbExclamation,
                    QStringLiteral("Message"));
        // Returns without closing the editor or moving on, so the user fixes the times first.
        return;
    case CheckVerdict::Conflict:
        if (v.withCompanion) {
            Warn(m_policy.companionConflictOnTime);
            // A companion conflict on TIME OUT leaves the editor open as well.
            return;
        }
        Warn(ConflictWith(QStringLiteral("Time Out Conflict on row "), v.row));
        break;
    case CheckVerdict::Order:
        ShowMessage(QStringLiteral("Start time is greater than end time or ZERO difference on record #") +
                        QString::number(row) + QStringLiteral("."),
                    vbExclamation, QString::fromLatin1(kOrderTitle));
        // The TIME OUT that broke the order goes back to its value before editing; the guard
        // covers a row that removal took away.
        if (row <= m_grid.LastRow()) m_grid.SetCell(row, Role::TimeOut, m_grid.OldValue());
        break;
    case CheckVerdict::CleanUp: break;
    }
    finish();
}

void EntryController::TypeEnter(const QStringList& typeCodes)
{
    // Screens that show no type leave this Enter without effect.
    if (!m_policy.typesShown) return;
    FlexGrid& g = m_grid.Grid();
    QComboBox* type = m_grid.Editors().type;
    const int row = g.Row();
    if (!type->currentText().isEmpty() && type->currentIndex() >= 0) {
        m_grid.SetCell(row, Role::Type, type->currentText());
        // The code comes from the same index as the name; an index past the code list gives an
        // empty code.
        m_grid.SetCell(row, Role::TypeCode, typeCodes.value(type->currentIndex()));
        Edited(type->currentText());
        // The next column is DEPT CODE on screens with departments, else REMARKS.
        g.setCol(m_policy.withDepartment ? m_grid.Col(Role::DeptCode) : m_grid.Col(Role::Remarks));
    } else {
        ShowMessage(QStringLiteral("Type is empty!"), vbOKOnly, QStringLiteral("Information"));
    }
    Continue();
}

// ---- CODE, DEPT. CODE, REMARKS ---------------------------------------------------------------

void EntryController::TextEnter()
{
    QLineEdit* text = m_grid.Editors().text;
    // An Enter while the text editor is hidden only reopens an editor on the current cell.
    if (text->isHidden()) return OpenCurrent();
    switch (m_grid.Layout().RoleOf(m_grid.Grid().Col())) {
    case Role::Code: return CodeEnter(text->text());
    case Role::DeptCode: return DepartmentEnter(text->text());
    case Role::Remarks: return RemarksEnter(text->text());
    // Roles without their own handler just move on.
    default: return Continue();
    }
}

void EntryController::FillFromShift(const QString& code, const ShiftTimes& shift)
{
    FlexGrid& g = m_grid.Grid();
    int row = g.Row();
    const QString date = m_grid.Cell(row, Role::Date);
    // The shift becomes one row, or two for a split shift; no rows leave the grid as it was.
    const std::vector<FilledRow> rows = entrygrid::FillFromShift(date, code, shift, m_policy.fill);
    // The split marker is cleared on every fill and set again only when a second half is written.
    m_splitSecond = 0;
    if (rows.empty()) return;
    // The TYPE shown is the type list's name of the code stored: a save stores the type shown.
    const auto shownType = [this](const FilledRow& f) {
        const int i = m_typeCodes ? int(m_typeCodes->indexOf(f.typeCode)) : -1;
        QComboBox* list = m_grid.Editors().type;
        // Falls back to the fill's own text when the code is not in the type codes or past the
        // list's items.
        return i >= 0 && list && i < list->count() ? list->itemText(i) : f.typeText;
    };
    auto write = [this, &shownType](int r, const FilledRow& f) {
        m_grid.SetCell(r, Role::TimeIn, f.timeIn);
        m_grid.SetCell(r, Role::TimeOut, f.timeOut);
        m_grid.SetCell(r, Role::Type, shownType(f));
        m_grid.SetCell(r, Role::TypeCode, f.typeCode);
    };
    // The other half of the row's old shift is dropped first, and the edited row may have moved
    // up.
    row = DropCoveredRows(row, rows);
    m_grid.SetCell(row, Role::Code, code);
    write(row, rows[0]);
    if (rows.size() < 2) return;
    // The second half goes into a new same-day row after the last row, or into a row opened below,
    // which takes the DATE and DAY.
    if (row == m_grid.LastRow()) {
        m_grid.InsertRow(EntryGrid::SameDay);
    } else {
        m_grid.OpenRowBelow();
        g.setRow(row + 1);
        m_grid.SetCell(row + 1, Role::Date, date);
        m_grid.SetCell(row + 1, Role::Day, DayNameText(date));
    }
    write(g.Row(), rows[1]);
    // Remembered so that a department typed on the second half is copied to the first
    // (FillSplitFirstDepartment).
    m_splitSecond = g.Row();
    if (m_policy.fill.secondRowTakesCode) {
        m_grid.SetCell(g.Row(), Role::Code, code);
        m_grid.SetCell(g.Row(), Role::DeptCode, m_grid.Cell(row, Role::DeptCode));
        m_grid.SetCell(g.Row(), Role::DeptName, m_grid.Cell(row, Role::DeptName));
    }
    m_grid.Shade();
}

// When a row's shift is replaced, deletes the neighbouring row that held the other half of its old
// shift, if the new span overlaps it, and returns where the edited row sits now.
int EntryController::DropCoveredRows(int row, const std::vector<FilledRow>& filled)
{
    const auto from = CellTime(filled.front().timeIn);
    const auto to = CellTime(filled.back().timeOut);
    // A fill without a valid span from its first TIME IN to its last TIME OUT drops nothing.
    if (!from || !to || !(*from < *to)) return row;
    const QString date = m_grid.Cell(row, Role::Date);
    // the shift the row was part of: its code on the other rows, or a second half stored
    // without one right below it
    const QString before = m_grid.Cell(row, Role::Code);
    // A row without a code was no shift, so it has no other half.
    if (before.isEmpty()) return row;
    // the halves of a split shift are neighbours that do not overlap each other: a row of the
    // day that overlaps this one is a conflict for the checks, not a part of its shift
    const auto oldIn = CellTime(m_grid.Cell(row, Role::TimeIn));
    const auto oldOut = CellTime(m_grid.Cell(row, Role::TimeOut));
    const auto sameShift = [&](int r) {
        // Only the rows right above and below count: with the same code in any letter case, or
        // right below without a code.
        if (r != row - 1 && r != row + 1) return false;
        const QString code = m_grid.Cell(r, Role::Code);
        return code.compare(before, Qt::CaseInsensitive) == 0 || (code.isEmpty() && r == row + 1);
    };
    const bool editing = m_grid.EditRow() == row;
    bool dropped = false;
    // Walked from the bottom so that a deletion does not move the rows still to be visited.
    for (int r = m_grid.LastRow(); r >= 1; --r) {
        if (r == row || m_grid.Cell(r, Role::Date) != date || !sameShift(r) || Locked(r)) continue;
        const auto in = CellTime(m_grid.Cell(r, Role::TimeIn));
        const auto out = CellTime(m_grid.Cell(r, Role::TimeOut));
        // A neighbour the new span does not overlap is kept.
        if (!in || !out || !(*in < *to && *from < *out)) continue;
        // A neighbour that overlapped the row's old times was a conflict, not the other half, and
        // is kept for the checks.
        if (oldIn && oldOut && *in < *oldOut && *oldIn < *out) continue;
        m_grid.DeleteRow(r);
        dropped = true;
        // A deletion above the row moves it up one: row 5 becomes row 4.
        if (r < row) --row;
    }
    if (!dropped) return row;
    m_grid.Grid().setRow(row);
    // The edit row follows only when the editor was on this row.
    if (editing) m_grid.SetEditRow(row);
    return row;
}

void EntryController::CodeEnter(const QString& typed)
{
    FlexGrid& g = m_grid.Grid();
    QLineEdit* text = m_grid.Editors().text;
    const int row = g.Row();
    // An empty code clears the cell and moves the cursor to TIME IN.
    if (typed.isEmpty()) {
        m_grid.SetCell(row, Role::Code, QString());
        g.setCol(m_grid.Col(Role::TimeIn));
        return Continue();
    }
    // A code on an undated row is cleared and the cursor goes back to DATE.
    if (m_grid.Cell(row, Role::Date).isEmpty()) {
        m_grid.SetCell(row, Role::Code, QString());
        g.setCol(m_grid.Col(Role::Date));
        return Continue();
    }
    const QString upper = typed.toUpper();
    std::optional<ShiftTimes> shift;
    // The shift table is read only for a code the shift list knows, and is given the text as
    // typed.
    if (m_hooks.knownShift && m_hooks.knownShift(upper) && m_hooks.shift) shift = m_hooks.shift(typed);
    if (!shift) {
        // An unknown code, or one the shift table lacks: the pick list; the next Enter fills in.
        const QString picked = m_hooks.pickShift ? m_hooks.pickShift(upper) : QString();
        if (!picked.isEmpty()) {
            text->setText(picked);
            m_grid.SetCell(row, Role::Code, picked);
            Changed();
        }
        return Continue();
    }
    FillFromShift(upper, *shift);
    Changed();
    // The fill may leave invalid rows, which are removed before the checks.
    m_grid.RemoveInvalidRows(m_policy.row);
    const bool split = shift->HasBreak();
    // A start hour above the end hour ends on the next day, e.g. 22 to 6.
    const bool nextDayEnd = shift->outHH && shift->inHH > *shift->outHH;
    const bool restDay = m_policy.fill.restDayNoFill && upper == m_policy.fill.restDay;
    // Codes without a digit, split shifts, next-day ends and the rest day (when the policy fills
    // none for it) skip the checks here and go to the type; CheckRow tests them on the REMARKS
    // Enter and at save.
    if (!CodeHasDigit(upper) || split || nextDayEnd || restDay) {
        g.setCol(TypeColumn());
        return OpenCurrent();
    }
    // TIME IN is checked first; TIME OUT only after it passes.
    const CheckVerdict v = TimeIn(m_grid.EditRow());
    if (!v.passed()) {
        if (v.kind == CheckVerdict::Invalid) {
            Warn(QStringLiteral("Please check or delete invalid/empty date and time"), ApplicationTitle());
            return;
        }
        if (v.withCompanion) {
            Warn(m_policy.companionConflict);
            Tip(QString::fromLatin1(kTipOtCode));
        } else {
            Warn(ConflictWith(QStringLiteral("Time Conflict on row "), v.row));
            Tip(QStringLiteral("Date/time conflict. Please check the previous schedule of the employee."));
        }
        // The cursor goes back to CODE to change the shift.
        g.setCol(m_grid.Col(Role::Code));
        return;
    }
    const CheckVerdict out = TimeOut(m_grid.EditRow());
    switch (out.kind) {
    case CheckVerdict::Pass:
        g.setCol(TypeColumn());
        return Continue();
    case CheckVerdict::Order:
        ShowMessage(QStringLiteral("Start time is greater than end time or ZERO difference on record #") +
                        QString::number(g.Row()) + QStringLiteral("."),
                    vbExclamation, QString::fromLatin1(kOrderTitle));
        // An order fault sends the cursor to REMARKS, where the row is checked again.
        g.setCol(m_grid.Col(Role::Remarks));
        return;
    case CheckVerdict::Conflict:
        if (out.withCompanion) {
            Warn(m_policy.companionConflict);
            g.setCol(m_grid.Col(Role::Code));
        } else {
            Warn(ConflictWith(QStringLiteral("Time Conflict on row "), out.row));
            g.setCol(m_grid.Col(Role::Remarks));
        }
        Tip(QString::fromLatin1(kTipOtCode));
        return;
    // CleanUp and Invalid from TIME OUT just move on.
    default: return Continue();
    }
}

void EntryController::DepartmentEnter(const QString& typed)
{
    FlexGrid& g = m_grid.Grid();
    const int row = g.Row();
    // An empty code clears both the code and the name.
    if (typed.isEmpty()) {
        m_grid.SetCell(row, Role::DeptCode, QString());
        m_grid.SetCell(row, Role::DeptName, QString());
    } else if (m_hooks.department) {
        // No value (such as a pick left without a choice) leaves the cells as they were.
        if (const auto dept = m_hooks.department(typed)) {
            m_grid.Editors().text->setText(dept->first);
            m_grid.SetCell(row, Role::DeptCode, dept->first);
            m_grid.SetCell(row, Role::DeptName, dept->second);
            FillSplitFirstDepartment(row);
        }
    }
    // The change is judged by the stored code against the value before editing.
    Edited(m_grid.Cell(row, Role::DeptCode));
    g.setCol(m_grid.Col(Role::Remarks));
    Continue();
}

// The cursor leaves a split shift's fill on its second half, so the department is typed there:
// the first half takes it too when it has none, and the two halves stay one shift.
void EntryController::FillSplitFirstDepartment(int row)
{
    const int first = row - 1;
    // Only the row FillFromShift last made the second half, when the row above has no department
    // yet.
    if (row != m_splitSecond || first < 1 || !m_grid.Cell(first, Role::DeptCode).isEmpty()) return;
    // The two halves must share the DATE text, and the code too when the second half takes the
    // code.
    if (m_grid.Cell(first, Role::Date) != m_grid.Cell(row, Role::Date) ||
        (m_policy.fill.secondRowTakesCode && m_grid.Cell(first, Role::Code) != m_grid.Cell(row, Role::Code)))
        return;
    m_grid.SetCell(first, Role::DeptCode, m_grid.Cell(row, Role::DeptCode));
    m_grid.SetCell(first, Role::DeptName, m_grid.Cell(row, Role::DeptName));
}

// Complete means a DATE, both times unless the row carries the rest-day code, and a TYPE when
// types are shown; an empty rest-day code in the policy never matches.
bool EntryController::RowComplete(int row) const
{
    if (m_grid.Cell(row, Role::Date).isEmpty()) return false;
    const bool restDay = m_grid.Cell(row, Role::Code) == m_policy.row.restDay && !m_policy.row.restDay.isEmpty();
    if (!restDay && (m_grid.Cell(row, Role::TimeIn).isEmpty() || m_grid.Cell(row, Role::TimeOut).isEmpty())) return false;
    return !m_policy.typesShown || !m_grid.Cell(row, Role::Type).isEmpty();
}

// TIME IN lies on the row's DATE; the second part of a night shift with a break may start on the
// next day, when the first part (a row of the same DATE starting on it) is there.
bool EntryController::DateMatches(int row) const
{
    const auto in = CellTime(m_grid.Cell(row, Role::TimeIn));
    const auto date = ParseDate(m_grid.Cell(row, Role::Date));
    if (!in || !date || in->date() == *date) return true;
    // Only the next day can be accepted; a TIME IN two days later is a mismatch.
    if (in->date() != date->addDays(1)) return false;
    // The screen's own test, when it gives one, is asked first.
    if (m_policy.nextDayStart && m_policy.nextDayStart(m_grid.Rows(), m_companion.rows, row, m_policy.rules)) return true;
    // Otherwise another row with the same DATE text must start on that date and earlier, e.g. a
    // night shift's parts starting at 22:00 on the DATE and at 01:00 on the next day.
    for (int r = 1; r <= m_grid.LastRow(); ++r) {
        if (r == row || m_grid.Cell(r, Role::Date) != m_grid.Cell(row, Role::Date)) continue;
        const auto first = CellTime(m_grid.Cell(r, Role::TimeIn));
        if (first && first->date() == *date && *first < *in) return true;
    }
    return false;
}

RowCheck EntryController::CheckRow(int row, bool dateTest)
{
    // With codeWithoutDigitPasses, a code without a digit ignores conflicts and order faults
    // below; invalid times are reported for every code.
    const bool digit = !m_policy.codeWithoutDigitPasses || CodeHasDigit(m_grid.Cell(row, Role::Code));
    if (dateTest && !DateMatches(row)) return {RowCheck::DateMismatch};
    const CheckVerdict in = TimeIn(row);
    if (!in.passed()) {
        // CleanUp from TIME IN is reported as an invalid time on the row it names.
        if (in.kind == CheckVerdict::Invalid || in.kind == CheckVerdict::CleanUp) return {RowCheck::InvalidTime, in.row};
        if (digit) return {in.withCompanion ? RowCheck::CompanionConflict : RowCheck::Conflict, in.row};
    }
    // The TIME IN check may have removed rows, so the row is clamped to the grid.
    const CheckVerdict out = TimeOut(std::min(row, m_grid.LastRow()));
    if (!out.passed()) {
        if (out.kind == CheckVerdict::Invalid) return {RowCheck::InvalidTime, out.row};
        if (digit) {
            // An order fault is blamed on the row itself, not on the row the check names.
            if (out.kind == CheckVerdict::Order) return {RowCheck::Order, row};
            return {out.withCompanion ? RowCheck::CompanionConflict : RowCheck::Conflict, out.row};
        }
    }
    return {};
}

QString EntryController::LoadedRowFault(int row) const
{
    // Tested first without the TYPE requirement, so a bad date or time is named before a missing
    // TYPE.
    RowRule times = m_policy.row;
    times.typeRequired = false;
    if (m_grid.IsInvalid(row, times))
        return QStringLiteral("The date or a time is empty or invalid. Please correct the row or delete it.");
    // A missing TYPE is no fault on a locked row.
    if (!m_grid.IsInvalid(row, m_policy.row) || Locked(row)) return QString();
    return QStringLiteral("The TYPE is empty. Please choose the row's type or delete the row.");
}

void EntryController::RemarksEnter(const QString& text)
{
    FlexGrid& g = m_grid.Grid();
    const int R = g.Row();
    // Invalid rows are removed first; the row index is clamped because removal may shorten the
    // grid.
    m_grid.RemoveInvalidRows(m_policy.row);
    const int row = std::min(R, m_grid.LastRow());
    g.setRow(row);
    const int dateCol = m_grid.Col(Role::Date);
    // An empty row below (no DATE, no TIME IN) takes the cursor at its DATE before any check.
    if (row < m_grid.LastRow() && m_grid.Cell(row + 1, Role::Date).isEmpty() && m_grid.Cell(row + 1, Role::TimeIn).isEmpty()) {
        g.setRow(row + 1);
        g.setCol(dateCol);
        return OpenCurrent();
    }
    // The row needs its DATE, and its type code when the policy requires one.
    if (m_grid.Cell(row, Role::Date).isEmpty() || (m_policy.row.typeRequired && m_grid.Cell(row, Role::TypeCode).isEmpty())) {
        ShowMessage(QStringLiteral("Please complete the necessary fields first."), vbInformation, QStringLiteral("Information!"));
        g.setCol(dateCol);
        return Continue();
    }
    // The whole row is checked before the remark is kept.
    const RowCheck check = CheckRow(row);
    const auto stop = [&](const QString& message, const QString& tip) {
        Warn(message);
        Tip(tip);
        g.setCol(m_grid.Col(Role::Remarks));
    };
    switch (check.kind) {
    case RowCheck::DateMismatch:
        Warn(QStringLiteral("Schedule date and time in date do not match. Please check!"), ApplicationTitle());
        g.setCol(dateCol);
        return Continue();
    case RowCheck::InvalidTime: return void(Warn(QStringLiteral("Please delete or fix invalid date and time first!")));
    case RowCheck::CompanionConflict: return stop(m_policy.companionConflict, QString::fromLatin1(kTipOtRemarks));
    case RowCheck::Conflict:
        return stop(ConflictWith(QStringLiteral("Time Conflict on row "), check.other),
                    QStringLiteral("There is a schedule conflict. Please check the schedule date/time of the employee."));
    case RowCheck::Order:
        ShowMessage(QStringLiteral("Time In is greater than Time Out or ZERO difference on record #") + QString::number(row) +
                        QStringLiteral("."),
                    vbExclamation, QString::fromLatin1(kOrderTitle));
        g.setCol(m_grid.Col(Role::Remarks));
        return;
    case RowCheck::Incomplete:
    case RowCheck::Accepted: break;
    }
    // The row is accepted: keep the remark and go on to the next row.
    const auto keep = [&] {
        if (text != m_grid.Cell(row, Role::Remarks)) Changed();
        m_grid.SetCell(row, Role::Remarks, text);
    };
    // A row that ends on another day than its DATE is followed by the next day's row.
    const auto outTime = CellTime(m_grid.Cell(row, Role::TimeOut));
    // A TIME OUT on another day than the DATE, such as 22:00 to 06:00, keeps the remark and
    // inserts the next day's row without asking.
    if (outTime && outTime->date() != ParseDate(m_grid.Cell(row, Role::Date))) {
        keep();
        m_grid.InsertRow(EntryGrid::NextDay);
        m_grid.Shade();
        return Continue();
    }
    const int last = m_grid.LastRow();
    // No stays on the same day: the row below opens with this DATE when there is one, or a
    // same-day row is added after a complete last row.
    if (ShowMessage(QStringLiteral("Add schedule for the next day?"), vbYesNo + vbInformation, QStringLiteral(" Message")) == vbNo) {
        keep();
        if (row < last) {
            m_grid.OpenRowBelow();
            const QString date = m_grid.Cell(row, Role::Date);
            m_grid.SetCell(row + 1, Role::Date, date);
            m_grid.SetCell(row + 1, Role::Day, DayNameText(date));
            m_grid.Shade();
            g.setRow(row + 1);
            g.setCol(m_grid.Col(Role::TimeIn));
        } else if (RowComplete(last)) {
            m_grid.InsertRow(EntryGrid::SameDay);
            m_grid.Shade();
        }
        return Continue();
    }
    // Yes adds the next day's row only after a complete last row; otherwise the cursor goes to the
    // last row's DATE to complete it.
    if (RowComplete(last)) {
        keep();
        m_grid.InsertRow(EntryGrid::NextDay);
        m_grid.Shade();
    } else {
        g.setRow(last);
        g.setCol(dateCol);
    }
    Continue();
}

// ---- row commands ----------------------------------------------------------------------------

void EntryController::Add()
{
    FlexGrid& g = m_grid.Grid();
    const int dateCol = m_grid.Col(Role::Date);
    // An undated row anywhere takes the cursor before any new row is made.
    for (int r = 1; r <= m_grid.LastRow(); ++r)
        if (m_grid.Cell(r, Role::Date).isEmpty()) {
            g.setRow(r);
            g.setCol(dateCol);
            return OpenCurrent();
        }
    const int last = m_grid.LastRow();
    const int row = g.Row();
    if (row == last) {
        // A row is added only after a complete last row, and a change is marked only when the
        // insert happens.
        if (RowComplete(last) && m_grid.InsertRow(EntryGrid::NextDay)) Changed();
    } else if (RowComplete(last)) {
        m_grid.OpenRowAt(row);
        Changed();
    } else {
        g.setRow(last);
    }
    m_grid.Shade();
    g.setCol(dateCol);
    OpenCurrent();
}

bool EntryController::Delete()
{
    FlexGrid& g = m_grid.Grid();
    const int row = g.Row();
    bool removed = false;
    // Only a dated, unlocked row is deleted, after a Yes; the result says whether a row went.
    if (row >= 1 && !m_grid.Cell(row, Role::Date).isEmpty()) {
        if (Locked(row)) {
            Warn(m_policy.lockedText);
        } else if (ShowMessage(QStringLiteral("Are you sure you want to delete this schedule?"), vbYesNo,
                               QStringLiteral("Information")) == vbYes) {
            m_grid.DeleteRow(row);
            m_grid.Shade();
            m_grid.HideEditors();
            Changed();
            removed = true;
        }
    }
    // In every case the save button is enabled and the editor reopens on DATE.
    if (m_hooks.enableSave) m_hooks.enableSave();
    g.setCol(m_grid.Col(Role::Date));
    OpenCurrent();
    return removed;
}

// ---- save --------------------------------------------------------------------------------------

bool EntryController::Unused(int row) const
{
    // A loaded row is never unused, however empty it is.
    if (m_grid.IsLoaded(row)) return false;
    if (m_grid.IsBlank(row)) return true;
    // The time editor opened on the row wrote its date at 00:00 into TIME IN, and nothing more came.
    return m_grid.Cell(row, Role::Code).isEmpty() && m_grid.Cell(row, Role::TimeOut).isEmpty() &&
           m_grid.Cell(row, Role::Remarks).isEmpty() &&
           m_grid.Cell(row, Role::TimeIn) == MidnightText(m_grid.Cell(row, Role::Date));
}

void EntryController::Refuse(int row, const QString& reason)
{
    Warn(QStringLiteral("Record #") + QString::number(row) + QStringLiteral(": ") + reason);
    // The cursor moves to the refused row so the user sees it.
    m_grid.Grid().setRow(row);
}

bool EntryController::RefusedByUploadLock() const
{
    // An empty lock line means the screen has no upload lock.
    return !m_policy.uploadLockLine.isEmpty() && RefuseWhenLockedByUpload(m_policy.uploadLockLine);
}

// Writes the open editor's value into its cell as its Enter would, without the conflict checks or
// moving on. False after a refusal, with the warning shown and the cursor on the row; no open
// editor, a row outside the grid or a locked row commits nothing and gives true.
bool EntryController::CommitEditor()
{
    if (!m_grid.AnyEditorVisible()) return true;
    const EntryEditors& e = m_grid.Editors();
    FlexGrid& g = m_grid.Grid();
    const int row = m_grid.EditRow(), col = m_grid.EditCol();
    const Role role = m_grid.Layout().RoleOf(col);
    // The editors close first so that a refusal leaves none open.
    m_grid.HideEditors();
    if (row < 1 || row > m_grid.LastRow() || Locked(row)) return true;
    g.setRow(row);
    g.setCol(col);
    const QString cell = g.TextMatrix(row, col);
    const auto refuse = [&](const QString& text) {
        Warn(text);
        g.setRow(row);
        return false;
    };
    switch (m_grid.EditorOf(col)) {
    case EntryGrid::Editor::Date: {
        // An empty mask or an unchanged date commits nothing.
        if (e.date->Digits().isEmpty() || e.date->DisplayText() == cell) return true;
        switch (m_grid.CommitDate(row, m_policy.cutOff, Today().year())) {
        case EntryGrid::DateCommit::Invalid:
            return refuse(QStringLiteral("Invalid Date on record #") + QString::number(row) + QStringLiteral("."));
        case EntryGrid::DateCommit::BeforeCutOff:
            return refuse(QStringLiteral("You are not allowed to enter schedule below cut off date!"));
        case EntryGrid::DateCommit::Accepted:
            if (Locked(row)) {
                // The date goes back to the cell's value before editing, as DateEnter does on a
                // locked day.
                m_grid.SetCell(row, Role::Date, cell);
                m_grid.SetCell(row, Role::Day, DayNameText(cell));
                return refuse(m_policy.lockedText);
            }
            if (m_grid.Cell(row, Role::Date) != cell) Changed();
            m_grid.Shade();
            return true;
        case EntryGrid::DateCommit::Empty: return true;
        }
        return true;
    }
    case EntryGrid::Editor::DateTime: {
        // The display text is compared after CompleteMinutes, so a value equal to the cell commits
        // nothing.
        if (e.dateTime->Digits().isEmpty() || CompleteMinutes(e.dateTime->DisplayText()) == cell) return true;
        if (!m_grid.CommitTime(row, col))
            return refuse(QStringLiteral("Invalid Date on record #") + QString::number(row) + QStringLiteral("."));
        if (m_grid.Cell(row, Role::Date).isEmpty()) {
            g.setTextMatrix(row, col, cell);
            return refuse(QStringLiteral("Enter date!"));
        }
        if (g.TextMatrix(row, col) != cell) Changed();
        // A new TIME IN fills an empty TIME OUT, as TimeEnter does.
        if (role == Role::TimeIn && m_grid.Cell(row, Role::TimeOut).isEmpty())
            m_grid.SetCell(row, Role::TimeOut, g.TextMatrix(row, col));
        return true;
    }
    case EntryGrid::Editor::Type: {
        QComboBox* type = e.type;
        // The type the open list shows is the one entered, as Enter enters it.
        if (!m_policy.typesShown || type->currentIndex() < 0 || type->currentText().isEmpty() || type->currentText() == cell)
            return true;
        m_grid.SetCell(row, Role::Type, type->currentText());
        m_grid.SetCell(row, Role::TypeCode, m_typeCodes ? m_typeCodes->value(type->currentIndex()) : QString());
        Changed();
        return true;
    }
    case EntryGrid::Editor::Text: {
        const QString typed = e.text->text();
        if (typed == cell) return true;
        if (role == Role::Remarks) {
            m_grid.SetCell(row, Role::Remarks, typed);
        } else if (role == Role::DeptCode) {
            if (typed.isEmpty()) {
                m_grid.SetCell(row, Role::DeptCode, QString());
                m_grid.SetCell(row, Role::DeptName, QString());
            } else {
                const auto dept = m_hooks.department ? m_hooks.department(typed) : std::nullopt;
                // No department, or one with an empty name, refuses the save.
                if (!dept || dept->second.isEmpty())
                    return refuse(QStringLiteral("Record #") + QString::number(row) + QStringLiteral(": the department code ") +
                                  typed + QStringLiteral(" is unknown. Nothing was saved."));
                m_grid.SetCell(row, Role::DeptCode, dept->first);
                m_grid.SetCell(row, Role::DeptName, dept->second);
                FillSplitFirstDepartment(row);
            }
        } else if (role == Role::Code) {
            const QString upper = typed.toUpper();
            if (upper.isEmpty()) {
                m_grid.SetCell(row, Role::Code, QString());
            } else {
                std::optional<ShiftTimes> shift;
                if (m_hooks.knownShift && m_hooks.knownShift(upper) && m_hooks.shift) shift = m_hooks.shift(upper);
                // A code needs a shift in the table and a dated row, otherwise the save is
                // refused.
                if (!shift || m_grid.Cell(row, Role::Date).isEmpty())
                    return refuse(QStringLiteral("Record #") + QString::number(row) + QStringLiteral(": the shift code ") +
                                  upper + QStringLiteral(" is not in the shift table. Nothing was saved."));
                FillFromShift(upper, *shift);
            }
        } else {
            // Other text roles commit nothing.
            return true;
        }
        Changed();
        return true;
    }
    case EntryGrid::Editor::None: return true;
    }
    return true;
}

std::pair<int, RowCheck> EntryController::FirstFailingRow()
{
    // Rows to be written are taken before the loop, so the DATE test reaches only those rows.
    const std::vector<int> written = Changes().Written();
    for (int r = 1; r <= m_grid.LastRow(); ++r) {
        if (Unused(r)) continue;
        // DATE against TIME IN is tested here only when the screen does not ask about it at save.
        const bool dateTest = !m_policy.askDateMismatch && std::find(written.begin(), written.end(), r) != written.end();
        const RowCheck c = CheckRow(r, dateTest);
        // an invalid time is named on its own row
        if (c.kind != RowCheck::Accepted && c.kind != RowCheck::Incomplete)
            return {c.kind == RowCheck::InvalidTime && c.other > 0 ? c.other : r, c};
    }
    // Row 0 means every used row passed.
    return {0, {}};
}

QString EntryController::RefusalText(const RowCheck& c) const
{
    switch (c.kind) {
    case RowCheck::DateMismatch: return QStringLiteral("Schedule date and time in date do not match.");
    case RowCheck::InvalidTime: return QStringLiteral("Please delete or fix invalid date and time first!");
    case RowCheck::Conflict:
        // A conflict with a grid row names its number; one above LastRow names the stored row
        // through ConflictWith.
        return c.other <= m_grid.LastRow()
                   ? QStringLiteral("There is a schedule conflict. Time Conflict on row ") + QString::number(c.other) +
                         QStringLiteral(".")
                   : QStringLiteral("There is a schedule conflict. ") + ConflictWith(QStringLiteral("Time Conflict on row "), c.other);
    case RowCheck::CompanionConflict: return m_policy.companionConflict;
    case RowCheck::Order: return QStringLiteral("Time In is greater than Time Out or ZERO difference.");
    case RowCheck::Incomplete:
    case RowCheck::Accepted: break;
    }
    return {};
}

QString EntryController::StoredMeanwhileText(const RowCheck& c) const
{
    // Used after the check inside the transaction fails: a companion conflict names the filing's
    // date and times; any other failure gets the general text.
    if (c.kind == RowCheck::CompanionConflict && c.other >= 1 && c.other <= int(m_companion.rows.size())) {
        const EntryRow& o = m_companion.rows[size_t(c.other - 1)];
        return QStringLiteral("Another user stored ") + o.date + QStringLiteral(" (") + o.timeIn.mid(11) +
               QStringLiteral(" to ") + o.timeOut.mid(11) + QStringLiteral(") after the rows were checked. Nothing was saved.");
    }
    return QStringLiteral("Another user stored it after the rows were checked. Nothing was saved.");
}

void EntryController::ForgetStoredRows()
{
    // The outside rows are always read again by the next check.
    m_outside = {};
    // With a range hook the companion cache is emptied, so Cover reads it again; otherwise the
    // companion rows are read again at once when a read function is set.
    if (m_hooks.companionOf) {
        m_companion = {};
    } else if (m_companionRead) {
        m_companion.rows = m_companionRead();
    }
}

bool EntryController::Save(EntryData& data, const EntryWriter& writer)
{
    // What the screen shows is what is stored: a value typed into the open editor first.
    if (!CommitEditor()) return false;
    // The editors close even when nothing was open, before any row is deleted.
    m_grid.HideEditors();
    // Rows opened for the next entry and left without a code, times or remarks are no data: they
    // go without a word (one row always stays).
    for (int r = m_grid.LastRow(); r >= 1; --r)
        if (Unused(r) && m_grid.LastRow() > 1) m_grid.DeleteRow(r);
    // A stored row is never dropped for being invalid: the user corrects or deletes it. One left
    // as it was stored is not written, and stays as it is. A typed row whose DATE and times are
    // valid is never dropped either: one without its TYPE is refused for it.
    RowRule times = m_policy.row;
    // Under this rule a row that fails only the full rule lacks nothing but its TYPE.
    times.typeRequired = false;
    bool typedInvalid = false;
    for (int r = 1; r <= m_grid.LastRow(); ++r) {
        if (Unused(r) || !m_grid.IsInvalid(r, m_policy.row)) continue;
        if (m_grid.IsLoaded(r)) {
            // A loaded row left as it was stored is skipped, however invalid.
            if (!RowChanged(r)) continue;
            const QString fault = LoadedRowFault(r);
            if (fault.isEmpty()) continue;
            Refuse(r, fault);
            return false;
        }
        if (!m_grid.IsInvalid(r, times)) {
            Refuse(r, QStringLiteral("The TYPE is empty. Please choose the row's type or delete the row."));
            return false;
        }
        // Only typed rows with a bad date or time reach here; they are deleted after a Yes.
        typedInvalid = true;
    }
    if (typedInvalid) {
        if (ShowMessage(QStringLiteral("Rows with empty or invalid date and time will be deleted. Do you want to continue?"),
                        vbYesNo + vbExclamation, QStringLiteral("WARNING!")) != vbYes)
            return false;
        m_grid.RemoveInvalidRows(m_policy.row);
        m_grid.Shade();
    }
    // The changes are taken after the removals above.
    const EntryChanges changes = Changes();
    for (int r : changes.Written()) {
        const auto d = ParseDate(m_grid.Cell(r, Role::Date));
        // A written row before the cut-off refuses the whole save.
        if (d && m_policy.cutOff && *d < *m_policy.cutOff) {
            Refuse(r, QStringLiteral("You are not allowed to enter schedule below cut off date!"));
            return false;
        }
        // A row loaded with its Posted value "1" is refused as well as a row locked now.
        if (Locked(r) || (m_policy.lockPosted && LoadedCell(r, Role::Posted) == QLatin1String("1"))) {
            Refuse(r, m_policy.lockedText);
            return false;
        }
    }
    // Deleting a row that was loaded as posted refuses the save.
    if (m_policy.lockPosted)
        for (const QString& id : changes.deleted)
            if (LoadedValue(id, Role::Posted) == QLatin1String("1")) {
                Warn(m_policy.lockedText);
                return false;
            }
    // A row written whose TIME IN lies on another day than its DATE (a night shift's first
    // hours after midnight) is the user's to confirm, where the screen asks about it.
    if (m_policy.askDateMismatch)
        for (int r : changes.Written()) {
            // Each written row whose TIME IN lies on another day than its DATE needs a Yes; the
            // first No cancels the save.
            if (DateMatches(r)) continue;
            m_grid.Grid().setRow(r);
            if (ShowMessage(QStringLiteral("Schedule date and time in date do not match. Do you want to continue?"),
                            vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
                return false;
        }
    // Every row passes the checks of the row completion.
    if (const auto [r, c] = FirstFailingRow(); r > 0) {
        // The first failing row is named with its reason.
        Refuse(r, RefusalText(c));
        return false;
    }
    if (changes.None()) {
        ShowNothingToSave();
        return false;
    }
    // A first pass of the writer's refusal outside the transaction; a database error shows its
    // description and stops the save.
    if (writer.refusal) {
        QString refused;
        try {
            refused = writer.refusal(changes);
        } catch (const DbError& e) {
            ShowMessage(e.Description(), vbCritical, QStringLiteral("Error"));
            return false;
        }
        if (!refused.isEmpty()) {
            Warn(refused);
            return false;
        }
    }
    QStringList confirmed;
    if (writer.findings) {
        try {
            confirmed = writer.findings(changes);
        } catch (const DbError& e) {
            ShowMessage(e.Description(), vbCritical, QStringLiteral("Error"));
            return false;
        }
        // Findings are asked about once here; the list confirmed is compared with the findings
        // read again inside the transaction.
        if (!confirmed.isEmpty() &&
            ShowMessage(writer.question(confirmed), vbYesNo + vbExclamation, QString::fromLatin1(kWarning)) != vbYes)
            return false;
    }
    // The statements are made inside the transaction, after its checks: what they write may
    // depend on stored rows (a filing of a day payroll has received is filed late as well).
    const auto statements = [&] {
        // Order: the writer's opening statements, deletes of deleted rows, deletes of the changed
        // rows' stored records, saves of every written row, then closing statements, so a changed
        // row is deleted and saved anew.
        QStringList out;
        if (writer.first) out << writer.first(changes);
        for (const QString& id : changes.deleted) out << writer.deleteRow(id);
        for (int r : changes.changed) out << writer.deleteRow(m_grid.Cell(r, Role::RowId));
        for (int r : changes.Written()) out << writer.saveRow(r);
        if (writer.after) out << writer.after(changes);
        return out;
    };
    // Inside the transaction: the period is not locked by its upload, the rows loaded are as
    // they were, and every row passes its checks against the stored rows as they are now
    // (another user may have uploaded, filed or scheduled since the checks above read them,
    // also while a question was open).
    RowsChange stale;
    std::pair<int, RowCheck> failing{0, {}};
    bool locked = false;
    QStringList unconfirmed;   // findings the user was not asked about
    QString refusedNow;        // what refuses the save now
    try {
        // The test and the statement builder go to SaveIfUnchanged; each way the test answers
        // false leaves its own trace (locked, stale, failing, refusedNow, unconfirmed), read below
        // for the message.
        const bool written = data.SaveIfUnchanged(
            [&] {
                // The upload lock is read again inside the transaction.
                locked = !m_policy.uploadLockLine.isEmpty() && LockedByUploadNow();
                if (locked) return false;
                const RecordsetPtr now = m_read ? m_read() : nullptr;
                // The rows stored now, read with the function Load kept, are compared with the
                // snapshot by ID and DATE.
                stale = m_loaded.ComparedWith(LoadedRows::Of(now.get(), QStringLiteral("ID"), QStringLiteral("DATE")));
                if (!stale.None()) return false;
                // The caches are dropped so that the checks read the stored rows as they are now.
                ForgetStoredRows();
                failing = FirstFailingRow();
                if (failing.first != 0) return false;
                if (writer.refusal) refusedNow = writer.refusal(changes);
                if (!refusedNow.isEmpty()) return false;
                if (writer.findings)
                    for (const QString& found : writer.findings(changes))
                        if (!confirmed.contains(found)) unconfirmed << found;
                return unconfirmed.isEmpty();
            },
            std::function<QStringList()>(statements));
        // The reasons are reported in a fixed order: upload lock, refusal, new findings, changed
        // rows, failing row.
        if (locked) {
            WarnAlreadyUploaded(m_policy.uploadLockLine);
            return false;
        }
        if (!refusedNow.isEmpty()) {
            Warn(refusedNow);
            return false;
        }
        if (!unconfirmed.isEmpty()) {
            Warn(writer.foundMeanwhile(unconfirmed));
            return false;
        }
        if (!stale.None()) {
            // On a Yes the writer reloads the grid; the save stops either way.
            if (ShowMessage(StaleRowsText(stale.dates), vbYesNo + vbExclamation, QString::fromLatin1(kWarning)) == vbYes &&
                writer.reload)
                writer.reload();
            return false;
        }
        if (!written) {
            Refuse(failing.first, RefusalText(failing.second) + QStringLiteral("\r\n") + StoredMeanwhileText(failing.second));
            return false;
        }
    } catch (const DbError& e) {
        ShowMessage(e.Description(), vbCritical, QStringLiteral("Error"));
        return false;
    }
    // the grid shows the stored rows while the message is up
    if (writer.reload) writer.reload();
    ShowMessage(QStringLiteral("Data has been successfully updated!"), vbOKOnly, QStringLiteral("Information"));
    return true;
}

} // namespace tallora::entrygrid
