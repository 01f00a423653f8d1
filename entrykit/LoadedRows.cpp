/*
 * Keeps a snapshot of a recordset's rows as text lists keyed by an id column, so that two
 * snapshots can be compared. The comparison lists the rows removed, changed and added, along with
 * the dates of the rows involved. StaleRowsText words the message for those dates.
 */
#include "entrykit/LoadedRows.h"

#include <algorithm>

namespace tallora::entrygrid {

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
        // Without the id column, the key is the row's position counted from 1; when an id repeats,
        // only the last row with it is kept.
        const QString key = id >= 0 ? texts.value(id) : QString::number(out.m_rows.size() + 1);
        out.m_rows[key] = texts;
    }
    return out;
}

QStringList LoadedRows::Values(const QString& id) const
{
    const auto it = m_rows.find(id);
    // An unknown id gives an empty list, so Value gives "" for it, just as it does for an unknown
    // column.
    return it == m_rows.end() ? QStringList() : it->second;
}

QString LoadedRows::Value(const QString& id, const QString& column) const
{
    const int c = m_columns.indexOf(column);
    return c < 0 ? QString() : Values(id).value(c);
}

QStringList LoadedRows::Ids() const
{
    QStringList ids;
    for (const auto& [id, values] : m_rows) ids << id;
    return ids;
}

RowsChange LoadedRows::ComparedWith(const LoadedRows& now) const
{
    RowsChange c;
    const auto date = [&](const QString& d) {
        if (!d.isEmpty() && !c.dates.contains(d)) c.dates << d;
    };
    for (const auto& [id, values] : m_rows) {
        const auto it = now.m_rows.find(id);
        if (it == now.m_rows.end()) {
            c.removed << id;
            date(DateOf(id));
        } else if (it->second != values) {
            c.changed << id;
            date(DateOf(id));
            date(now.DateOf(id));
        }
    }
    for (const auto& [id, values] : now.m_rows)
        if (!Has(id)) {
            c.added << id;
            date(now.DateOf(id));
        }
    // Each date is compared as year then "MM/dd": "12/31/2025" becomes "202512/31", which sorts
    // before "202601/05" from "01/05/2026".
    std::sort(c.dates.begin(), c.dates.end(), [](const QString& a, const QString& b) {
        // "MM/dd/yyyy" texts in date order
        return a.mid(6, 4) + a.left(5) < b.mid(6, 4) + b.left(5);
    });
    return c;
}

QString StaleRowsText(const QStringList& dates)
{
    QString text = QStringLiteral("Another user has saved changes to these rows since they were shown");
    // With no dates, the parentheses are left out.
    if (!dates.isEmpty()) text += QStringLiteral(" (") + dates.join(QStringLiteral(", ")) + QStringLiteral(")");
    return text + QStringLiteral(". Nothing was saved.\r\nShow the stored rows now? Your changes on the screen will be lost.");
}

} // namespace tallora::entrygrid
