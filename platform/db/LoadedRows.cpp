#include "platform/db/LoadedRows.h"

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
        return dated.match(d).hasMatch() ? d.mid(6, 4) + d.left(5) : QString();
    };
    std::stable_sort(c.dates.begin(), c.dates.end(), [&](const QString& a, const QString& b) { return order(a) < order(b); });
    return c;
}

QString StaleRowsText(const QStringList& dates)
{
    QString text = QStringLiteral("Another user has saved changes to these rows since they were shown");
    if (!dates.isEmpty()) text += QStringLiteral(" (") + dates.join(QStringLiteral(", ")) + QStringLiteral(")");
    return text + QStringLiteral(". Nothing was saved.\r\nShow the stored rows now? Your changes on the screen will be lost.");
}

} // namespace tallora
