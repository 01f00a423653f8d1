/*
 * Takes text snapshots of stored rows and compares them: LoadedRows keeps many rows keyed by an id
 * column, LoadedRow the one row read by a column-to-value key. Every cell becomes its
 * Field::TextOf text, so comparisons are text equality between a snapshot taken at load and one
 * read again later. Compared reports ids added, removed and changed with their label texts;
 * ChangedColumns reports column names.
 */
#include "platform/db/LoadedRows.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

#include <QRegularExpression>
#include <algorithm>

namespace tallora {

LoadedRows LoadedRows::Of(const Recordset* rs, const QString& idColumn, const QString& dateColumn)
{
    LoadedRows out;
    out.m_dateColumn = dateColumn;
    if (!rs) return out;
    out.m_columns = rs->FieldNames();
    const RowSet& set = rs->Rows();
    const int id = out.m_columns.indexOf(idColumn);
    for (const auto& row : set.rows) {
        QStringList texts;
        for (const QVariant& v : row) texts << Field::TextOf(v);
        // Without the id column, rows are keyed by their 1-based position ("1", "2", ...); a
        // repeated id keeps only the last row with it.
        const QString key = id >= 0 ? texts.value(id) : QString::number(out.m_rows.size() + 1);
        out.m_rows[key] = texts;
    }
    return out;
}

QStringList LoadedRows::Values(const QString& id) const
{
    const auto it = m_rows.find(id);
    return it == m_rows.end() ? QStringList() : it->second;
}

QString LoadedRows::Value(const QString& id, const QString& column) const
{
    const int c = m_columns.indexOf(column);
    // The column is matched exactly, letter case included; a missing column or id gives an empty
    // text.
    return c < 0 ? QString() : Values(id).value(c);
}

QStringList LoadedRows::Ids() const
{
    QStringList ids;
    for (const auto& [id, values] : m_rows) ids << id;
    return ids;
}

RowsChange LoadedRows::ComparedWith(const LoadedRows& now) const { return Compared(now, nullptr); }

RowsChange LoadedRows::ComparedWith(const LoadedRows& now, const QStringList& ids) const { return Compared(now, &ids); }

RowsChange LoadedRows::Compared(const LoadedRows& now, const QStringList* ids) const
{
    RowsChange c;
    const auto date = [&](const QString& d) {
        if (!d.isEmpty() && !c.dates.contains(d)) c.dates << d;
    };
    // A null id list looks at every row; otherwise ids outside it are skipped on both sides.
    const auto looked = [ids](const QString& id) { return !ids || ids->contains(id); };
    for (const auto& [id, values] : m_rows) {
        if (!looked(id)) continue;
        const auto it = now.m_rows.find(id);
        if (it == now.m_rows.end()) {
            c.removed << id;
            date(DateOf(id));
        } else if (it->second != values) {
            c.changed << id;
            date(DateOf(id));
            // A changed row names both its old and its new date, so a row moved from one day to
            // another shows both.
            date(now.DateOf(id));
        }
    }
    for (const auto& [id, values] : now.m_rows)
        if (looked(id) && !Has(id)) {
            c.added << id;
            date(now.DateOf(id));
        }
    // "MM/dd/yyyy" texts in date order; any other name keeps its place among its kind
    static const QRegularExpression dated(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    const auto order = [](const QString& d) {
        // The key is the year followed by "MM/dd", so text order is date order; any other name
        // gets an empty key and, the sort being stable, stays ahead of every date in its first
        // order.
        return dated.match(d).hasMatch() ? d.mid(6, 4) + d.left(5) : QString();
    };
    std::stable_sort(c.dates.begin(), c.dates.end(), [&](const QString& a, const QString& b) { return order(a) < order(b); });
    return c;
}

namespace {

QString RowQuery(const QString& table, const LoadedRow::Key& key)
{
    // Each key column adds " column = 'value'", joined by AND; an empty key adds no WHERE and
    // reads every row, as ReadAll does.
    QString text = QStringLiteral("SELECT * FROM ") + table;
    QString glue = QStringLiteral(" WHERE ");
    for (const auto& [column, value] : key) {
        text += glue + column + sql::Cmd(u" = '{1}'", value);
        glue = QStringLiteral(" AND ");
    }
    return text;
}

QStringList Texts(const QVector<QVariant>& row)
{
    QStringList texts;
    for (const QVariant& v : row) texts << Field::TextOf(v);
    return texts;
}

} // namespace

LoadedRow LoadedRow::Read(Connection& cn, const QString& table, const Key& key)
{
    LoadedRow row;
    row.m_table = table;
    row.m_key = key;
    RecordsetPtr rs = cn.OpenRecordset(RowQuery(table, key), adOpenForwardOnly, adLockReadOnly);
    row.m_columns = rs->FieldNames();
    const RowSet& set = rs->Rows();
    if (!set.rows.empty()) {
        row.m_stored = true;
        row.m_values = Texts(set.rows.front());
        // two rows under one key are one row changed whenever either is: both are compared
        for (size_t r = 1; r < set.rows.size(); ++r) row.m_values += Texts(set.rows[r]);
    }
    rs->Close();
    return row;
}

LoadedRow LoadedRow::NotStored(const QString& table, const Key& key)
{
    LoadedRow row;
    row.m_table = table;
    row.m_key = key;
    return row;
}

std::map<QString, LoadedRow> LoadedRow::ReadAll(Connection& cn, const QString& table, const QString& keyColumn)
{
    std::map<QString, LoadedRow> rows;
    RecordsetPtr rs = cn.OpenRecordset(RowQuery(table, {}), adOpenForwardOnly, adLockReadOnly);
    const QStringList columns = rs->FieldNames();
    const int keyAt = columns.indexOf(keyColumn);
    for (const auto& values : rs->Rows().rows) {
        LoadedRow row;
        row.m_table = table;
        row.m_columns = columns;
        row.m_values = Texts(values);
        row.m_stored = true;
        // A repeated key text keeps only the last row read under it.
        const QString key = row.m_values.value(keyAt);
        row.m_key = {{keyColumn, key}};
        rows[key] = std::move(row);
    }
    rs->Close();
    return rows;
}

QString LoadedRow::Value(const QString& column) const
{
    const int c = m_columns.indexOf(column);
    return c < 0 ? QString() : m_values.value(c);
}

QStringList LoadedRow::ChangedColumns(const LoadedRow& now) const
{
    QStringList changed;
    if (m_stored != now.m_stored) return m_stored ? m_columns : now.m_columns;
    const QStringList& columns = m_columns.isEmpty() ? now.m_columns : m_columns;
    const int n = int(std::max(m_values.size(), now.m_values.size()));
    for (int i = 0; i < n; ++i)
        if (m_values.value(i) != now.m_values.value(i) || i >= m_values.size() || i >= now.m_values.size()) {
            // Without column names a change is reported once, as an empty name.
            const QString name = columns.isEmpty() ? QString() : columns.value(i % columns.size());
            if (!changed.contains(name)) changed << name;
        }
    return changed;
}

QString StaleRowsText(const QStringList& dates)
{
    QString text = QStringLiteral("Another user has saved changes to these rows since they were shown");
    // The dates go in parentheses only when there are any; "\r\n" puts the question on its own
    // line.
    if (!dates.isEmpty()) text += QStringLiteral(" (") + dates.join(QStringLiteral(", ")) + QStringLiteral(")");
    return text + QStringLiteral(". Nothing was saved.\r\nShow the stored rows now? Your changes on the screen will be lost.");
}

} // namespace tallora
