#pragma once
// What a screen loaded, row by row: each stored row's identity with the values it was shown
// with. A save compares the screen's rows with it to write only the rows added, changed and
// deleted, and, inside its transaction, reads the same rows again and compares them with it to
// see whether another user changed them since (then it writes nothing: SaveChanges in
// platform/db/ListSave.h).
//
//   LoadedRows loaded = LoadedRows::Of(rs.get(), "ID", "DATE");   // at load, from the rows shown
//   ...
//   const RowsChange edits = loaded.ComparedWith(shown);           // what the user did
//   const RowsChange stale = SaveChanges(cn, loaded, readAgain, statements, edits.Touched());
//   if (!stale.None()) ShowMessage(StaleRowsText(stale.dates) ...); // nothing written
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace tallora {

// The rows of one side that the other side lacks or holds with other values.
struct RowsChange {
    QStringList added;     // ids only the newer picture has
    QStringList removed;   // ids only the older picture has
    QStringList changed;   // ids both have, with other values
    // The names (the label column's texts: a row's date on the dated screens) of those rows, each
    // once; dates in date order, other names in the order of the rows' ids.
    QStringList dates;
    bool None() const { return added.isEmpty() && removed.isEmpty() && changed.isEmpty(); }
    // Every id added, changed or removed.
    QStringList Touched() const { return added + changed + removed; }
};

class LoadedRows {
public:
    LoadedRows() = default;
    // No rows yet, with these columns; `labelColumn` names the column that names a row in the
    // messages.
    LoadedRows(QStringList columns, QString labelColumn) : m_columns(std::move(columns)), m_dateColumn(std::move(labelColumn)) {}
    // Every row of `rs` (from its first): its value of the column `idColumn` as its identity, and
    // all its columns' texts in order (the identity's too). `dateColumn` names the column that
    // dates a row, for the messages. A null recordset gives no rows.
    static LoadedRows Of(const Recordset* rs, const QString& idColumn, const QString& dateColumn);
    // Adds (or replaces) one row: its texts in the columns' order.
    void Put(const QString& id, const QStringList& values) { m_rows[id] = values; }

    bool Has(const QString& id) const { return m_rows.count(id) > 0; }
    // The row's texts in the recordset's column order; empty for an unknown id.
    QStringList Values(const QString& id) const;
    // One column's text of a row ("" for an unknown id or column).
    QString Value(const QString& id, const QString& column) const;
    QStringList Ids() const;
    QString DateOf(const QString& id) const { return Value(id, m_dateColumn); }
    bool Empty() const { return m_rows.empty(); }

    // What `now` (the same read, made later, or the rows as the screen shows them) holds that
    // differs from these rows.
    RowsChange ComparedWith(const LoadedRows& now) const;
    // The same, looking only at the rows of `ids`.
    RowsChange ComparedWith(const LoadedRows& now, const QStringList& ids) const;

private:
    RowsChange Compared(const LoadedRows& now, const QStringList* ids) const;

    QStringList m_columns;
    QString m_dateColumn;
    std::map<QString, QStringList> m_rows;
};

class Connection;

// One stored row as a screen loaded it, every column of it, and the key it was read by: what a
// save of that one row compares whole, inside its transaction, with the row stored then
// (WriteIfUnchanged in platform/db/ListSave.h). A row read under a key nothing is stored under
// is a row "not stored" (a new one: the save then checks that nobody stored one since).
class LoadedRow {
public:
    using Key = std::vector<std::pair<QString, QString>>;   // column and value, compared with =
    LoadedRow() = default;
    // The row of `table` under `key`, read whole now.
    static LoadedRow Read(Connection& cn, const QString& table, const Key& key);
    // Every row of `table`, read whole now, each under its `keyColumn` text (the key it is read
    // again by).
    static std::map<QString, LoadedRow> ReadAll(Connection& cn, const QString& table, const QString& keyColumn);
    // A row of `table` that no key `key` was stored under when the screen loaded it (a new row).
    static LoadedRow NotStored(const QString& table, const Key& key);
    // The same row (its table and key) read again now.
    LoadedRow ReadAgain(Connection& cn) const { return Read(cn, m_table, m_key); }

    bool Loaded() const { return !m_table.isEmpty(); }
    bool Stored() const { return m_stored; }
    const QString& Table() const { return m_table; }
    const Key& KeyValues() const { return m_key; }
    // One column's text ("" for a row not stored or an unknown column).
    QString Value(const QString& column) const;
    // The columns whose texts differ between this row and `now` (the same row read later), in
    // the table's column order; every column of the one that is stored when only one is.
    QStringList ChangedColumns(const LoadedRow& now) const;

private:
    QString m_table;
    Key m_key;
    bool m_stored = false;
    QStringList m_columns;
    QStringList m_values;
};

// The message of a save that found its rows changed by another user: the rows named (their
// dates), nothing saved, and the question whether to show the stored rows now.
QString StaleRowsText(const QStringList& dates);

} // namespace tallora
