/*
 * Takes a snapshot of every table as sorted text rows and compares two snapshots. DumpTables lists
 * the tables from the catalog (sqlite_master, or information_schema when a TestDatabase runs on
 * PostgreSQL), selects all rows of each, joins each row's cells with '|', sorts the lines and
 * files them under the lower-cased table name. RowsAdded and RowsRemoved take the multiset
 * difference of one table's lines between two snapshots. ExpectSameTables applies both over every
 * table name either snapshot holds and adds one failure per changed table.
 */
#include "tests/support/TableDump.h"

#include <gtest/gtest.h>

namespace tallora::test {

namespace {

// Date-times are printed in one fixed seconds format, so the same stored moment gives the same
// line in both dumps.
QStringList Rows(server::Engine& engine, const QString& query)
{
    QStringList out;
    for (const auto& row : engine.query(query).rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.isNull() ? QStringLiteral("<NULL>")
                      : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                           : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

TableDump DumpTables(server::Engine& engine)
{
    TableDump out;
    for (const QString& name :
         Rows(engine, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
        // The name is double-quoted so that a table named like a keyword can still be selected.
        QStringList lines = Rows(engine, QStringLiteral("SELECT * FROM \"%1\"").arg(name));
        lines.sort();
        // The key is lower-cased, and RowsAdded lowers the name it is given too, so lookups ignore
        // case.
        out[name.toLower()] = lines;
    }
    return out;
}

TableDump DumpTables(TestDatabase& db)
{
    const QString list = TestDatabase::OnPostgres()
        ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                         "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'")
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    TableDump out;
    // db.rows already renders the cells as text; column 0 of the catalog query is the table name.
    for (const QStringList& t : db.rows(list)) {
        const QString name = t.value(0);
        QStringList lines;
        for (const QStringList& r : db.rows(QStringLiteral("SELECT * FROM \"%1\"").arg(name)))
            lines << r.join(QLatin1Char('|'));
        lines.sort();
        out[name.toLower()] = lines;
    }
    return out;
}

static QStringList Only(const QStringList& a, const QStringList& b)
{
    // Multiset difference: a row stored twice and then once counts.
    QStringList rest = b, out;
    for (const QString& r : a) {
        // Each match uses up one copy in rest: a = {x, x} and b = {x} gives {x}.
        const qsizetype i = rest.indexOf(r);
        if (i < 0) out << r;
        else rest.removeAt(i);
    }
    return out;
}

QStringList RowsAdded(const TableDump& before, const TableDump& after, const QString& table)
{
    const auto b = before.find(table.toLower());
    const auto a = after.find(table.toLower());
    // A table missing on either side counts as empty, so a table created by the step shows all its
    // rows as added.
    return Only(a == after.end() ? QStringList{} : a->second, b == before.end() ? QStringList{} : b->second);
}

QStringList RowsRemoved(const TableDump& before, const TableDump& after, const QString& table)
{
    // With the snapshots swapped, the result is the lines only `before` has.
    return RowsAdded(after, before, table);
}

void ExpectSameTables(const TableDump& before, const TableDump& after, const QSet<QString>& ignore)
{
    QSet<QString> skip;
    for (const QString& t : ignore) skip << t.toLower();
    QSet<QString> names;
    for (const auto& [n, _] : before) names << n;
    for (const auto& [n, _] : after) names << n;
    // Working over the union of names means a table present in only one snapshot is still checked.
    for (const QString& n : names) {
        if (skip.contains(n)) continue;
        const QStringList added = RowsAdded(before, after, n), removed = RowsRemoved(before, after, n);
        EXPECT_TRUE(added.isEmpty() && removed.isEmpty())
            << "table " << n.toStdString() << " changed\n  removed: "
            << removed.join(QStringLiteral("\n           ")).toStdString() << "\n  added:   "
            << added.join(QStringLiteral("\n           ")).toStdString();
    }
}

} // namespace tallora::test
