/*
 * Reads the schema scripts' text, in the order they run, to find each text column of declared
 * length and the table that holds it after all the scripts have run. TextColumnsOf replays CREATE,
 * ALTER ADD, RENAME and DROP statements over one growing list. TextColumns builds that list once
 * from SchemaScripts, and TextLength looks a column up in a case-insensitive map made from it.
 * TooLongText words the refusal of a text too long for its column.
 */
#include "server/TextLengths.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>

namespace tallora::server {

namespace {

// Only "--" comments are removed, so that a commented-out statement is not matched as a real one.
QString WithoutComments(const QString& sql)
{
    static const QRegularExpression line(QStringLiteral("--[^\\n]*"));
    QString out = sql;
    return out.remove(line);
}

// The length of a column definition's type, when it is a text of declared length.
int DeclaredLength(const QString& type)
{
    // For example "NVARCHAR(40) NOT NULL" gives 40 and "INT" gives -1; the match is anchored, so
    // the type must begin with the CHAR word.
    static const QRegularExpression text(QStringLiteral(R"(^\s*N?(VAR)?CHAR\s*\(\s*(\d+)\s*\))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = text.match(type);
    return m.hasMatch() ? m.captured(2).toInt() : -1;
}

// The definitions between the parentheses of a CREATE TABLE, split at its top-level commas.
QStringList Definitions(const QString& sql, qsizetype open)
{
    QStringList parts;
    int depth = 0;
    qsizetype start = open + 1;
    // The scan starts on the opening parenthesis, which raises depth to 1, so only commas at that
    // depth split and "DECIMAL(10,2)" stays whole. Quoted texts are skipped to their closing
    // quote, and an unclosed quote ends the scan with the parts found so far.
    for (qsizetype i = open; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0) break;
            i = end;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0) {
                parts << sql.mid(start, i - start);
                break;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            parts << sql.mid(start, i - start);
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

std::vector<TextColumn> TextColumnsOf(const std::vector<SchemaScript>& scripts)
{
    // The statements that make, widen, drop and rename tables, in the order the scripts run them.
    static const QRegularExpression statement(
        QStringLiteral(R"(\bCREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?["\[]?(\w+)["\]]?\s*\()"
                       R"(|\bALTER\s+TABLE\s+["\[]?(\w+)["\]]?\s+ADD\s+(?:COLUMN\s+)?["\[]?(\w+)["\]]?\s+([^;]+))"
                       R"(|\bALTER\s+TABLE\s+["\[]?(\w+)["\]]?\s+RENAME\s+TO\s+["\[]?(\w+)["\]]?)"
                       R"(|\bDROP\s+TABLE\s+(?:IF\s+EXISTS\s+)?["\[]?(\w+)["\]]?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression definition(QStringLiteral(R"(^\s*["\[]?(\w+)["\]]?\s+(.*)$)"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QSet<QString> constraints = {"PRIMARY", "UNIQUE", "CHECK", "FOREIGN", "CONSTRAINT"};
    std::vector<TextColumn> columns;
    const auto drop = [&](const QString& table) {
        std::erase_if(columns, [&](const TextColumn& c) { return c.table.compare(table, Qt::CaseInsensitive) == 0; });
    };
    for (const SchemaScript& script : scripts) {
        const QString sql = WithoutComments(QString::fromUtf8(script.sql));
        for (auto it = statement.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            // The group that matched tells the statement: 1 for CREATE, 2 to 4 for ADD, 5 and 6
            // for RENAME, 7 for DROP. capturedEnd(0) - 1 is the "(" that ends a CREATE match.
            if (m.capturedLength(1) > 0) {
                for (const QString& def : Definitions(sql, m.capturedEnd(0) - 1)) {
                    const auto d = definition.match(def);
                    // Table constraints such as "PRIMARY KEY (a, b)" are skipped by their first
                    // word.
                    if (!d.hasMatch() || constraints.contains(d.captured(1).toUpper())) continue;
                    if (const int n = DeclaredLength(d.captured(2)); n > 0) columns.push_back({m.captured(1), d.captured(1), n});
                }
            } else if (m.capturedLength(2) > 0) {
                if (const int n = DeclaredLength(m.captured(4)); n > 0) columns.push_back({m.captured(2), m.captured(3), n});
            } else if (m.capturedLength(5) > 0) {
                // A rename first drops what the new name held, then moves the old table's columns
                // to the new name.
                drop(m.captured(6));
                for (TextColumn& c : columns)
                    if (c.table.compare(m.captured(5), Qt::CaseInsensitive) == 0) c.table = m.captured(6);
            } else {
                drop(m.captured(7));
            }
        }
    }
    return columns;
}

const std::vector<TextColumn>& TextColumns()
{
    // Computed at the first call and kept for the program's life.
    static const std::vector<TextColumn> columns = TextColumnsOf(SchemaScripts());
    return columns;
}

int TextLength(const QString& table, const QString& column)
{
    static const QHash<QString, int> lengths = [] {
        QHash<QString, int> h;
        for (const TextColumn& c : TextColumns()) h.insert(c.table.toLower() + QLatin1Char('.') + c.column.toLower(), c.length);
        return h;
    }();
    // -1 when the column is unknown or has no declared length.
    return lengths.value(table.toLower() + QLatin1Char('.') + column.toLower(), -1);
}

QString TooLongText(const TextColumn& c)
{
    // For column "Name" of table "Staff" at 40, this reads "longer than the Name of Staff holds
    // (40 characters)".
    return QStringLiteral("A text longer than the %1 of %2 holds (%3 characters) was refused; nothing was saved.")
        .arg(c.column, c.table)
        .arg(c.length);
}

} // namespace tallora::server
