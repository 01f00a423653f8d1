/*
 * Translates one T-SQL statement into SQLite text, and caches translations so that statements
 * differing only in their string literals share one. Translate tokenizes the text and runs
 * Parser::statement, which consumes tokens left to right through one method per grammar level,
 * tracking the cursor, a nesting depth and whether the result can be reused.
 * StatementCache::Parameterise first tries a cheap scan that empties the literals and looks the
 * emptied text up in m_byText. On a miss, ParameteriseTokens keys m_byShape by the token sequence
 * with literal values left out, and parses in parameter mode so each literal becomes ?n. A
 * translation whose shape depends on a literal's text is cached as empty, and callers then get no
 * parameterised form.
 */
#include "server/tsql/Translator.h"

#include "server/CallText.h"
#include "server/tsql/Lexer.h"

#include <QSet>
#include <optional>
#include <sqlite3.h>

// A recursive-descent parser over the T-SQL dialect the program speaks, emitting SQLite text as
// it goes. Every compound expression is emitted inside parentheses, so SQLite's own precedence
// never has a say; binary + and - become calls of tsql_add / tsql_sub, which decide at run time
// between concatenation, arithmetic and date arithmetic as the suite's server does.

namespace tallora::server::tsql {

using detail::Token;
using detail::TokenKind;

namespace {

// Words that end an expression or a name; an alias can never be one of them.
const QSet<QString>& ReservedWords()
{
    // Stored in lower case; isReserved lowercases a word before looking it up, so reserved words
    // match in any case.
    static const QSet<QString> words = {
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("group"),
        QStringLiteral("order"), QStringLiteral("by"), QStringLiteral("having"), QStringLiteral("union"),
        QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("all"), QStringLiteral("distinct"),
        QStringLiteral("top"), QStringLiteral("as"), QStringLiteral("on"), QStringLiteral("join"),
        QStringLiteral("inner"), QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("full"),
        QStringLiteral("outer"), QStringLiteral("cross"), QStringLiteral("and"), QStringLiteral("or"),
        QStringLiteral("not"), QStringLiteral("in"), QStringLiteral("like"), QStringLiteral("between"),
        QStringLiteral("is"), QStringLiteral("null"), QStringLiteral("case"), QStringLiteral("when"),
        QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("end"), QStringLiteral("insert"),
        QStringLiteral("into"), QStringLiteral("values"), QStringLiteral("update"), QStringLiteral("set"),
        QStringLiteral("delete"), QStringLiteral("truncate"), QStringLiteral("table"), QStringLiteral("exists"),
        QStringLiteral("asc"), QStringLiteral("desc"), QStringLiteral("with"), QStringLiteral("escape"),
        QStringLiteral("percent"), QStringLiteral("option"), QStringLiteral("for"), QStringLiteral("default"),
        QStringLiteral("collate"), QStringLiteral("exec"), QStringLiteral("execute"), QStringLiteral("declare"),
        QStringLiteral("current_timestamp"), QStringLiteral("some"), QStringLiteral("any"),
    };
    return words;
}

// A name as SQLite should read it: bare when that is safe, else double-quoted.
QString Ident(const QString& name)
{
    // [A-Za-z_][A-Za-z0-9_]*
    bool plain = !name.isEmpty() && !(name[0] >= u'0' && name[0] <= u'9');
    // Only ASCII letters, digits and underscore count as plain, so a name such as Order Date or
    // one with accented letters is always quoted.
    for (qsizetype i = 0; plain && i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    }
    const QByteArray utf8 = name.toUtf8();
    // sqlite3_keyword_check reports a name that SQLite treats as a keyword, so a plain name like
    // Group is still quoted.
    if (plain && !sqlite3_keyword_check(utf8.constData(), int(utf8.size())))
        return name;
    QString quoted = name;
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The value a string literal stands for: a whole literal in one of the program's date forms is
// the stored form of that date.
QString LiteralValue(const QString& value)
{
    const QString canonical = CanonicalDateTime(value);
    // A null result from CanonicalDateTime means the literal keeps its own text; a null value is
    // turned into an empty string.
    return canonical.isNull() ? (value.isNull() ? QStringLiteral("") : value) : canonical;
}

QString Literal(const QString& value)
{
    QString v = value;
    // Single quotes are doubled, so O'Brien becomes 'O''Brien'.
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

struct Expr {
    QString sql;
    // Condition and value parsers check this flag to refuse a condition where a value belongs, and
    // the reverse.
    bool boolean = false;                  // a search condition rather than a value
    // Set only by primary for a bare literal, so predicate can inspect a LIKE pattern that was
    // written directly.
    std::optional<QString> stringLiteral;  // the value of a plain string literal
    QString op;                            // a condition's operator as written, for messages
};

// A target type of Convert / Cast.
struct DataType {
    enum Kind { Text, Int, Decimal, Float, DateTime, Date } kind = Text;
    // A text type written without a length keeps this default of 30.
    int length = 30;  // Text: -1 for max
    bool pad = false; // char(n): padded with blanks
    int scale = 0;    // Decimal
};

// One table of a From clause, with the join that brings it in.
struct TableRef {
    QString join;   // "" for the first, "," or "INNER JOIN", "LEFT OUTER JOIN", ...
    QString sql;    // the table (or derived table) with its alias
    QString table;  // base table name; empty for a derived table
    QString alias;  // as written, may be empty
    QString on;     // the join condition, without "ON"
};

// Joins the references back into From text: the first stands alone, a comma reference follows ",
// ", and the others add their join words plus ON when a condition was read (a CROSS JOIN has
// none).
QString FromSql(const std::vector<TableRef>& refs)
{
    QString out;
    for (const auto& r : refs) {
        if (r.join.isEmpty()) {
            out += r.sql;
        } else if (r.join == QLatin1String(",")) {
            out += QStringLiteral(", ") + r.sql;
        } else {
            out += QLatin1Char(' ') + r.join + QLatin1Char(' ') + r.sql;
            if (!r.on.isEmpty()) out += QStringLiteral(" ON ") + r.on;
        }
    }
    return out;
}

// Holds one statement's tokens and a cursor into them; each grammar method consumes tokens from
// the cursor and returns the SQLite text it built, throwing TranslateError on the first token it
// cannot accept.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    // Each string literal that stands as a value becomes the parameter ?n, n its place among the
    // statement's string literals; cacheable() tells whether every literal stood as a value.
    void useParameters()
    {
        // Must run before statement(), because primary reads m_ordinals. Every String token is
        // numbered, including those later read as aliases or escape characters, so ?n stays in
        // step with the value list that ParameteriseTokens builds from all literals. In SELECT 'a'
        // AS 'x' WHERE c = 'b', the literal 'b' becomes ?3.
        m_parameters = true;
        int ordinal = 0;
        m_ordinals.assign(m_t.size(), 0);
        for (size_t i = 0; i < m_t.size(); ++i)
            if (m_t[i].kind == TokenKind::String) m_ordinals[i] = ++ordinal;
    }
    // Meaningful only after statement() has run, since the parse is what clears m_cacheable.
    bool cacheable() const { return m_cacheable; }

    QString statement()
    {
        QString sql;
        const Token& first = peek();
        // The first word picks the statement form; anything else fails naming that token.
        if (isWord(first, "select")) {
            sql = query();
        } else if (isWord(first, "insert")) {
            sql = insertStatement();
        } else if (isWord(first, "update")) {
            sql = updateStatement();
        } else if (isWord(first, "delete")) {
            sql = deleteStatement();
        } else if (isWord(first, "truncate")) {
            next();
            expectWord("table");
            // TRUNCATE TABLE t is translated to an unconditional DELETE, since SQLite has no
            // TRUNCATE.
            sql = QStringLiteral("DELETE FROM ") + tableName();
        } else {
            fail(first);
        }
        // One trailing semicolon is allowed. Any further token, such as the start of a second
        // statement, is refused.
        acceptSymbol(";");
        if (peek().kind != TokenKind::End) fail(peek());
        return sql;
    }

private:
    // ---- tokens ---------------------------------------------------------------------------
    const Token& peek(int k = 0) const
    {
        // Lookahead past the end is clamped to the last token, which is always End.
        const size_t i = std::min(m_i + size_t(k), m_t.size() - 1);
        return m_t[i];
    }
    const Token& next()
    {
        const Token& t = m_t[m_i];
        // The cursor never moves beyond End, so repeated next() calls at the end keep returning
        // it.
        if (m_i + 1 < m_t.size()) ++m_i;
        return t;
    }
    static bool isWord(const Token& t, const char* word)
    {
        return t.kind == TokenKind::Word && t.value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    static bool isSymbol(const Token& t, const char* s)
    {
        return t.kind == TokenKind::Symbol && t.value == QLatin1String(s);
    }
    static bool isReserved(const Token& t)
    {
        return t.kind == TokenKind::Word && ReservedWords().contains(t.value.toLower());
    }
    bool acceptWord(const char* word)
    {
        if (!isWord(peek(), word)) return false;
        next();
        return true;
    }
    bool acceptSymbol(const char* s)
    {
        if (!isSymbol(peek(), s)) return false;
        next();
        return true;
    }
    void expectWord(const char* word)
    {
        if (!acceptWord(word)) fail(peek());
    }
    void expectSymbol(const char* s)
    {
        if (!acceptSymbol(s)) fail(peek());
    }
    [[noreturn]] void fail(const Token& t) const
    {
        QString near = t.text;
        if (t.kind == TokenKind::End) {
            // At the end of the text the server names the last thing it read.
            near = m_t.size() >= 2 ? m_t[m_t.size() - 2].text : QString();
        }
        throw TranslateError(QStringLiteral("Incorrect syntax near '%1'.").arg(near).toStdString());
    }
    [[noreturn]] static void failText(const QString& message) { throw TranslateError(message.toStdString()); }

    // A name: a word that is not reserved, or a bracketed / quoted name.
    bool isName(const Token& t) const
    {
        return t.kind == TokenKind::QuotedName || (t.kind == TokenKind::Word && !isReserved(t));
    }
    QString name()
    {
        if (!isName(peek())) fail(peek());
        return next().value;
    }

    // db.owner.name, db..name, owner.name or name: the parts as written ("" for an omitted one).
    QStringList multipartName()
    {
        // Omitted parts are kept as empty strings, so db..t reads as [db, "", t] and callers can
        // check how many parts were given.
        QStringList parts{name()};
        while (isSymbol(peek(), ".")) {
            next();
            if (isSymbol(peek(), ".")) {
                parts << QString();
                continue;
            }
            parts << name();
        }
        return parts;
    }

    // Every database of the suite lives in the one file: the table is named by its last part.
    QString tableNameFrom(const QStringList& parts, const Token& at) const
    {
        // More than three parts, or a name ending in dots, is refused. The database and owner
        // parts are dropped.
        if (parts.size() > 3 || parts.last().isEmpty()) fail(at);
        return parts.last();
    }
    QString tableName()
    {
        const Token& at = peek();
        return Ident(tableNameFrom(multipartName(), at));
    }

    // Accepts AS followed by a name, or a bare non-reserved name. String aliases are allowed only
    // where allowString is set, which is the select list.
    std::optional<QString> alias(bool allowString)
    {
        if (acceptWord("as")) {
            if (allowString && peek().kind == TokenKind::String) return literalText();
            return name();
        }
        if (isName(peek())) return next().value;
        if (allowString && peek().kind == TokenKind::String) return literalText();
        return std::nullopt;
    }
    // A string literal whose text shapes the translation (not a value).
    QString literalText()
    {
        // The literal's text becomes part of the SQL rather than a bound value, so this
        // statement's translation cannot be reused for other literal values.
        m_cacheable = false;
        return next().value;
    }

    // ---- Select ----------------------------------------------------------------------------
    struct Core {
        QString sql;
        std::optional<QString> top;
    };

    QString query()
    {
        // Each nested query counts toward the depth limit, whether it is a subquery, a derived
        // table or an IN list.
        const Nesting nesting(*this);
        // cores and ops run in step: ops[i - 1] is the set operator written between cores[i - 1]
        // and cores[i].
        std::vector<Core> cores{selectCore()};
        QStringList ops;
        for (;;) {
            if (acceptWord("union")) {
                ops << (acceptWord("all") ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION "));
            } else if (acceptWord("except")) {
                ops << QStringLiteral(" EXCEPT ");
            } else if (acceptWord("intersect")) {
                ops << QStringLiteral(" INTERSECT ");
            } else {
                break;
            }
            cores.push_back(selectCore());
        }
        QString orderBy;
        if (acceptWord("order")) {
            expectWord("by");
            QStringList items;
            do {
                QString item = value().sql;
                if (acceptWord("desc")) item += QStringLiteral(" DESC");
                else if (acceptWord("asc")) item += QStringLiteral(" ASC");
                items << item;
            } while (acceptSymbol(","));
            orderBy = QStringLiteral(" ORDER BY ") + items.join(QStringLiteral(", "));
        }
        // With one core, TOP becomes a LIMIT placed after ORDER BY. For example, SELECT TOP 5 a
        // FROM t ORDER BY a becomes SELECT a FROM t ORDER BY a LIMIT 5.
        if (cores.size() == 1) {
            QString sql = cores[0].sql + orderBy;
            if (cores[0].top) sql += QStringLiteral(" LIMIT ") + *cores[0].top;
            return sql;
        }
        QString sql;
        // In a compound query, a core with TOP is wrapped in its own subselect so that its LIMIT
        // applies to that core alone; ORDER BY then follows the whole compound.
        for (size_t i = 0; i < cores.size(); ++i) {
            if (i > 0) sql += ops[qsizetype(i - 1)];
            if (cores[i].top)
                sql += QStringLiteral("SELECT * FROM (%1 LIMIT %2)").arg(cores[i].sql, *cores[i].top);
            else
                sql += cores[i].sql;
        }
        return sql + orderBy;
    }

    Core selectCore()
    {
        expectWord("select");
        Core core;
        QString sql = QStringLiteral("SELECT ");
        if (acceptWord("distinct")) sql += QStringLiteral("DISTINCT ");
        else acceptWord("all");
        // TOP takes an integer literal, with or without parentheses; PERCENT and WITH TIES are
        // refused.
        if (acceptWord("top")) {
            const bool paren = acceptSymbol("(");
            // A decimal point or exponent in the number, as in TOP 1.5 or TOP 1e2, is refused.
            if (peek().kind != TokenKind::Number || peek().value.contains(QLatin1Char('.')) ||
                peek().value.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
                fail(peek());
            }
            core.top = next().value;
            if (paren) expectSymbol(")");
            if (isWord(peek(), "percent") || isWord(peek(), "with")) fail(peek());
        }
        QStringList items;
        do {
            items << selectItem();
        } while (acceptSymbol(","));
        sql += items.join(QStringLiteral(", "));
        if (acceptWord("from")) sql += QStringLiteral(" FROM ") + FromSql(fromClause());
        if (acceptWord("where")) sql += QStringLiteral(" WHERE ") + condition().sql;
        if (acceptWord("group")) {
            expectWord("by");
            // GROUP BY ALL is refused.
            if (isWord(peek(), "all")) fail(peek());
            QStringList keys;
            do {
                keys << value().sql;
            } while (acceptSymbol(","));
            sql += QStringLiteral(" GROUP BY ") + keys.join(QStringLiteral(", "));
        }
        if (acceptWord("having")) sql += QStringLiteral(" HAVING ") + condition().sql;
        core.sql = sql;
        return core;
    }

    QString selectItem()
    {
        // The forms are tried in order: *, table.*, alias = expression, and finally expression
        // with an optional alias.
        if (acceptSymbol("*")) return QStringLiteral("*");
        // A.*
        if (isName(peek()) && isSymbol(peek(1), ".") && isSymbol(peek(2), "*")) {
            const QString table = next().value;
            next();
            next();
            return Ident(table) + QStringLiteral(".*");
        }
        // alias = expression
        if (isName(peek()) && isSymbol(peek(1), "=")) {
            const QString a = next().value;
            next();
            return value().sql + QStringLiteral(" AS ") + Ident(a);
        }
        QString sql = value().sql;
        if (const auto a = alias(true)) sql += QStringLiteral(" AS ") + Ident(*a);
        return sql;
    }

    std::vector<TableRef> fromClause()
    {
        std::vector<TableRef> refs{tablePrimary()};
        for (;;) {
            QString join;
            bool needsOn = true;
            // Comma and CROSS JOIN references need no ON; every other join must be followed by ON
            // and a condition.
            if (acceptSymbol(",")) {
                join = QStringLiteral(",");
                needsOn = false;
            } else if (acceptWord("join")) {
                join = QStringLiteral("INNER JOIN");
            } else if (acceptWord("inner")) {
                expectWord("join");
                join = QStringLiteral("INNER JOIN");
            } else if (isWord(peek(), "left") || isWord(peek(), "right") || isWord(peek(), "full")) {
                // The side word is upper-cased and OUTER is optional, so left join becomes LEFT
                // OUTER JOIN.
                const QString side = next().value.toUpper();
                acceptWord("outer");
                expectWord("join");
                join = side + QStringLiteral(" OUTER JOIN");
            } else if (acceptWord("cross")) {
                expectWord("join");
                join = QStringLiteral("CROSS JOIN");
                needsOn = false;
            } else {
                break;
            }
            TableRef ref = tablePrimary();
            ref.join = join;
            if (needsOn) {
                expectWord("on");
                ref.on = condition().sql;
            }
            refs.push_back(std::move(ref));
        }
        return refs;
    }

    TableRef tablePrimary()
    {
        TableRef ref;
        if (isSymbol(peek(), "(")) {
            next();
            // A derived table must be a query and must have a name alias; a string alias is not
            // accepted here.
            if (!isWord(peek(), "select")) fail(peek());
            const QString sub = query();
            expectSymbol(")");
            const auto a = alias(false);
            if (!a) fail(peek());
            ref.alias = *a;
            ref.sql = QStringLiteral("(") + sub + QStringLiteral(") AS ") + Ident(*a);
            return ref;
        }
        const Token& at = peek();
        // table keeps the unquoted last part, for matching in target(); sql carries the quoted
        // form.
        ref.table = tableNameFrom(multipartName(), at);
        ref.sql = Ident(ref.table);
        if (const auto a = alias(false)) {
            ref.alias = *a;
            ref.sql += QStringLiteral(" AS ") + Ident(*a);
        }
        return ref;
    }

    // The table reference that a Delete or Update names: its alias, else its table name.
    const TableRef& target(const std::vector<TableRef>& refs, const QString& named, const Token& at) const
    {
        // Aliases are matched first, and without regard to case; an alias that names a derived
        // table is refused.
        for (const auto& r : refs) {
            if (!r.alias.isEmpty() && r.alias.compare(named, Qt::CaseInsensitive) == 0) {
                if (r.table.isEmpty()) fail(at);  // a derived table has no rows of its own to change
                return r;
            }
        }
        const TableRef* found = nullptr;
        // Only unaliased tables can be named by their table name. Two unaliased references to the
        // same table make the name ambiguous and are refused. In UPDATE t ... FROM t a, the name t
        // matches nothing, because that reference has an alias.
        for (const auto& r : refs) {
            if (r.alias.isEmpty() && !r.table.isEmpty() && r.table.compare(named, Qt::CaseInsensitive) == 0) {
                if (found) fail(at);
                found = &r;
            }
        }
        if (!found || found->table.isEmpty()) fail(at);
        return *found;
    }

    // ---- Insert, Update, Delete ------------------------------------------------------------
    QString insertStatement()
    {
        expectWord("insert");
        acceptWord("into");
        QString sql = QStringLiteral("INSERT INTO ") + tableName();
        // An opening parenthesis begins a column list unless it is followed by select.
        if (isSymbol(peek(), "(") && !isWord(peek(1), "select")) {
            next();
            QStringList cols;
            do {
                cols << Ident(name());
            } while (acceptSymbol(","));
            expectSymbol(")");
            sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        if (acceptWord("values")) {
            QStringList rows;
            do {
                expectSymbol("(");
                QStringList vals;
                do {
                    vals << value().sql;
                } while (acceptSymbol(","));
                expectSymbol(")");
                rows << QLatin1Char('(') + vals.join(QStringLiteral(", ")) + QLatin1Char(')');
            } while (acceptSymbol(","));
            return sql + QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
        }
        if (isWord(peek(), "select")) return sql + QLatin1Char(' ') + query();
        fail(peek());
    }

    QString updateStatement()
    {
        expectWord("update");
        const Token& at = peek();
        // named is the bare last part; whether it is an alias or a table is decided by target()
        // once the From clause is read.
        const QString named = tableNameFrom(multipartName(), at);
        expectWord("set");
        QStringList sets;
        do {
            const Token& colAt = peek();
            const QStringList col = multipartName();
            // A column may be qualified by one name, but the qualifier is dropped: SET a.x = 1
            // becomes x = 1.
            if (col.size() > 2 || col.last().isEmpty()) fail(colAt);
            expectSymbol("=");
            sets << Ident(col.last()) + QStringLiteral(" = ") + value().sql;
        } while (acceptSymbol(","));
        const QString setSql = QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));

        if (!acceptWord("from")) {
            QString sql = QStringLiteral("UPDATE ") + Ident(named) + setSql;
            if (acceptWord("where")) sql += QStringLiteral(" WHERE ") + condition().sql;
            return sql;
        }
        // Update ... From: the target table is updated, the other tables of the From clause are
        // joined to it. Only inner joins keep the meaning once the join conditions move to Where.
        const std::vector<TableRef> refs = fromClause();
        QString where;
        if (acceptWord("where")) where = condition().sql;
        const TableRef& t = target(refs, named, at);
        QStringList others, conditions;
        for (const auto& r : refs) {
            // Any reference brought in by an outer or cross join is refused. ON conditions and the
            // Where condition are joined with AND. For example, UPDATE a SET x = 1 FROM t a JOIN u
            // b ON a.k = b.k WHERE b.y = 2 becomes UPDATE t AS a SET x = 1 FROM u AS b WHERE (a.k
            // = b.k) AND (b.y = 2).
            if (r.join != QLatin1String(",") && r.join != QLatin1String("INNER JOIN") && !r.join.isEmpty()) fail(at);
            if (!r.on.isEmpty()) conditions << r.on;
            // The target is recognised by address, so only that reference is left out of SQLite's
            // FROM list.
            if (&r != &t) others << r.sql;
        }
        if (!where.isEmpty()) conditions << where;
        QString sql = QStringLiteral("UPDATE ") + Ident(t.table);
        if (!t.alias.isEmpty()) sql += QStringLiteral(" AS ") + Ident(t.alias);
        sql += setSql;
        if (!others.isEmpty()) sql += QStringLiteral(" FROM ") + others.join(QStringLiteral(", "));
        if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        return sql;
    }

    QString deleteStatement()
    {
        expectWord("delete");
        // The first FROM is optional, as in DELETE t, so a second FROM marks the joined form.
        acceptWord("from");
        const Token& at = peek();
        const QString named = tableNameFrom(multipartName(), at);
        if (!acceptWord("from")) {
            QString sql = QStringLiteral("DELETE FROM ") + Ident(named);
            if (acceptWord("where")) sql += QStringLiteral(" WHERE ") + condition().sql;
            return sql;
        }
        // Delete A From T A Join ...: the rows of T that the joined select finds.
        const std::vector<TableRef> refs = fromClause();
        QString where;
        if (acceptWord("where")) where = QStringLiteral(" WHERE ") + condition().sql;
        const TableRef& t = target(refs, named, at);
        // Rows are chosen by rowid through a subselect over the whole From clause. For example,
        // DELETE a FROM t a JOIN u b ON a.k = b.k becomes DELETE FROM t WHERE rowid IN (SELECT
        // a.rowid FROM t AS a INNER JOIN u AS b ON (a.k = b.k)).
        const QString rowid = Ident(t.alias.isEmpty() ? t.table : t.alias) + QStringLiteral(".rowid");
        return QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT %2 FROM %3%4)")
            .arg(Ident(t.table), rowid, FromSql(refs), where);
    }

    // ---- expressions -----------------------------------------------------------------------
    Expr value()
    {
        // Parses at the lowest precedence and refuses a condition, naming its operator, so a = 1
        // cannot stand as a column value.
        Expr e = orExpr();
        if (e.boolean) failText(QStringLiteral("Incorrect syntax near '%1'.").arg(e.op));
        return e;
    }
    Expr condition()
    {
        // The error names the next token, or the last real token when the text has ended.
        Expr e = orExpr();
        if (!e.boolean) {
            const Token& t = peek();
            const QString near = t.kind == TokenKind::End && m_t.size() >= 2 ? m_t[m_t.size() - 2].text : t.text;
            failText(QStringLiteral("An expression of non-boolean type specified in a context where a condition "
                                    "is expected, near '%1'.").arg(near));
        }
        return e;
    }

    // Precedence rises from OR through AND, NOT, predicates, + and -, and * / %, down to unary
    // signs and primaries. The nesting guard runs here, in NOT and in unary signs, because those
    // are the points where recursion can grow without limit.
    Expr orExpr()
    {
        const Nesting nesting(*this);
        Expr left = andExpr();
        while (isWord(peek(), "or")) {
            const Token& op = next();
            Expr right = andExpr();
            // Both sides must be conditions, so a OR b over plain columns fails and names OR.
            if (!left.boolean || !right.boolean) fail(op);
            left = Expr{QStringLiteral("(%1 OR %2)").arg(left.sql, right.sql), true, {}, op.text};
        }
        return left;
    }

    Expr andExpr()
    {
        Expr left = notExpr();
        while (isWord(peek(), "and")) {
            const Token& op = next();
            Expr right = notExpr();
            if (!left.boolean || !right.boolean) fail(op);
            left = Expr{QStringLiteral("(%1 AND %2)").arg(left.sql, right.sql), true, {}, op.text};
        }
        return left;
    }

    Expr notExpr()
    {
        if (isWord(peek(), "not")) {
            const Token& op = next();
            const Nesting nesting(*this);
            Expr inner = notExpr();
            if (!inner.boolean) fail(op);
            return Expr{QStringLiteral("(NOT %1)").arg(inner.sql), true, {}, op.text};
        }
        return predicate();
    }

    Expr operand(const Token& op)
    {
        Expr e = additive();
        if (e.boolean) fail(op);
        return e;
    }

    Expr predicate()
    {
        Expr left = additive();
        const Token& t = peek();
        static const QSet<QString> comparisons = {
            QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"), QStringLiteral(">"),
            QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!<"), QStringLiteral("!>")};
        if (t.kind == TokenKind::Symbol && comparisons.contains(t.value)) {
            next();
            if (left.boolean) fail(t);
            // Comparisons with ALL, ANY or SOME subqueries are refused.
            if (isWord(peek(), "all") || isWord(peek(), "any") || isWord(peek(), "some")) fail(peek());
            QString op = t.value;
            // SQLite lacks !=, !< and !> in this form, so a !< b is emitted as (a >= b).
            if (op == QLatin1String("!=")) op = QStringLiteral("<>");
            else if (op == QLatin1String("!<")) op = QStringLiteral(">=");
            else if (op == QLatin1String("!>")) op = QStringLiteral("<=");
            const Expr right = operand(t);
            return Expr{QStringLiteral("(%1 %2 %3)").arg(left.sql, op, right.sql), true, {}, t.text};
        }
        if (isWord(t, "is")) {
            next();
            if (left.boolean) fail(t);
            const bool negated = acceptWord("not");
            expectWord("null");
            return Expr{QStringLiteral("(%1 IS %2NULL)").arg(left.sql, negated ? QStringLiteral("NOT ") : QString()), true,
                        {}, t.text};
        }
        bool negated = false;
        // NOT is taken here only when LIKE, IN or BETWEEN follows; any other NOT was already
        // handled by notExpr.
        if (isWord(t, "not") && (isWord(peek(1), "like") || isWord(peek(1), "in") || isWord(peek(1), "between"))) {
            next();
            negated = true;
        }
        const QString notSql = negated ? QStringLiteral("NOT ") : QString();
        const Token& op = peek();
        if (isWord(op, "like")) {
            next();
            if (left.boolean) fail(op);
            const Expr pattern = operand(op);
            // Character classes ([a-c]) have no SQLite LIKE equivalent.
            if (pattern.stringLiteral) m_cacheable = false;
            // Character classes such as [a-c] cannot be expressed in SQLite's LIKE, so a pattern
            // containing [ is refused.
            if (pattern.stringLiteral && pattern.stringLiteral->contains(QLatin1Char('['))) fail(op);
            QString sql = QStringLiteral("(%1 %2LIKE %3").arg(left.sql, notSql, pattern.sql);
            if (acceptWord("escape")) {
                if (peek().kind != TokenKind::String) fail(peek());
                // The escape character is written inline, not as a parameter.
                sql += QStringLiteral(" ESCAPE ") + Literal(literalText());
            }
            return Expr{sql + QLatin1Char(')'), true, {}, op.text};
        }
        if (isWord(op, "in")) {
            next();
            if (left.boolean) fail(op);
            expectSymbol("(");
            QString list;
            // IN takes either a subquery or a list of values, and emits each one inside
            // parentheses.
            if (isWord(peek(), "select")) {
                list = query();
            } else {
                QStringList items;
                do {
                    items << value().sql;
                } while (acceptSymbol(","));
                list = items.join(QStringLiteral(", "));
            }
            expectSymbol(")");
            return Expr{QStringLiteral("(%1 %2IN (%3))").arg(left.sql, notSql, list), true, {}, op.text};
        }
        if (isWord(op, "between")) {
            next();
            if (left.boolean) fail(op);
            const Expr low = operand(op);
            // The bounds are read at the additive level, so this AND is consumed by BETWEEN
            // instead of being taken by andExpr.
            expectWord("and");
            const Expr high = operand(op);
            return Expr{QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(left.sql, notSql, low.sql, high.sql), true, {},
                        op.text};
        }
        if (negated) fail(peek());
        return left;
    }

    Expr additive()
    {
        Expr left = multiplicative();
        while (isSymbol(peek(), "+") || isSymbol(peek(), "-")) {
            const Token& op = next();
            const Expr right = multiplicative();
            if (left.boolean || right.boolean) fail(op);
            const QString fn = op.value == QLatin1String("+") ? QStringLiteral("tsql_add") : QStringLiteral("tsql_sub");
            // Each + or - becomes a function call, so a + 'x' is emitted as tsql_add(a, 'x').
            left = Expr{QStringLiteral("%1(%2, %3)").arg(fn, left.sql, right.sql), false, {}, {}};
        }
        return left;
    }

    Expr multiplicative()
    {
        Expr left = unary();
        while (isSymbol(peek(), "*") || isSymbol(peek(), "/") || isSymbol(peek(), "%")) {
            const Token& op = next();
            const Expr right = unary();
            if (left.boolean || right.boolean) fail(op);
            // *, / and % are passed through as written, each pair inside its own parentheses.
            left = Expr{QStringLiteral("(%1 %2 %3)").arg(left.sql, op.value, right.sql), false, {}, {}};
        }
        return left;
    }

    Expr unary()
    {
        if (isSymbol(peek(), "-") || isSymbol(peek(), "+")) {
            const Token& op = next();
            const Nesting nesting(*this);
            const Expr inner = unary();
            if (inner.boolean) fail(op);
            // The sign is kept as written, so -x becomes (-x), and - -1 recurses through the
            // nesting guard.
            return Expr{QStringLiteral("(%1%2)").arg(op.value, inner.sql), false, {}, {}};
        }
        return primary();
    }

    Expr primary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case TokenKind::Number:
            next();
            return Expr{t.value, false, {}, {}};
        case TokenKind::String: {
            // The token's index is taken before next() moves the cursor, because m_ordinals is
            // indexed by token position.
            const size_t at = m_i;
            next();
            // In parameter mode the literal is replaced by ?n, but stringLiteral still carries its
            // value so the LIKE check can see it.
            if (m_parameters) return Expr{QStringLiteral("?%1").arg(m_ordinals[at]), false, t.value, {}};
            // A whole literal in one of the program's date forms is the stored form of that date.
            return Expr{Literal(LiteralValue(t.value)), false, t.value, {}};
        }
        case TokenKind::Symbol:
            if (isSymbol(t, "(")) {
                next();
                // A parenthesised query is a scalar subquery and is emitted as a value.
                if (isWord(peek(), "select")) {
                    const QString sub = query();
                    expectSymbol(")");
                    return Expr{QStringLiteral("(") + sub + QLatin1Char(')'), false, {}, {}};
                }
                // A parenthesised expression keeps its boolean flag and operator, so (a = 1) is
                // still a condition.
                Expr inner = orExpr();
                expectSymbol(")");
                return Expr{QLatin1Char('(') + inner.sql + QLatin1Char(')'), inner.boolean, {}, inner.op};
            }
            fail(t);
        case TokenKind::QuotedName:
        case TokenKind::Word:
            break;
        case TokenKind::End:
            fail(t);
        }

        // NULL, CASE, EXISTS and CURRENT_TIMESTAMP are reserved words with their own meanings
        // here, so they are handled before the reserved check refuses the rest.
        if (t.kind == TokenKind::Word) {
            const QString word = t.value.toLower();
            if (word == QLatin1String("null")) {
                next();
                return Expr{QStringLiteral("NULL"), false, {}, {}};
            }
            if (word == QLatin1String("case")) return caseExpr();
            if (word == QLatin1String("exists")) {
                next();
                expectSymbol("(");
                if (!isWord(peek(), "select")) fail(peek());
                const QString sub = query();
                expectSymbol(")");
                return Expr{QStringLiteral("(EXISTS (%1))").arg(sub), true, {}, t.text};
            }
            if (word == QLatin1String("current_timestamp")) {
                next();
                return Expr{QStringLiteral("tsql_getdate()"), false, {}, {}};
            }
            // LEFT and RIGHT are also join words, so they are read as functions only when an
            // opening parenthesis follows.
            if ((word == QLatin1String("left") || word == QLatin1String("right")) && isSymbol(peek(1), "(")) {
                next();
                return builtin(word, t);
            }
            if (isReserved(t)) fail(t);
        }

        const QStringList parts = multipartName();
        if (isSymbol(peek(), "(")) {
            // A one-part name followed by ( is a built-in, looked up in lower case; a name with
            // more parts calls a user function.
            if (parts.size() == 1) return builtin(parts[0].toLower(), t);
            return userFunction(parts, t);
        }
        // A column reference has at most two parts and no empty part: t.col is accepted, but
        // db..col or a.b.c is refused.
        if (parts.size() > 2 || parts.contains(QString())) fail(t);
        QStringList out;
        for (const auto& p : parts) out << Ident(p);
        return Expr{out.join(QLatin1Char('.')), false, {}, {}};
    }

    Expr caseExpr()
    {
        expectWord("case");
        QString sql = QStringLiteral("(CASE");
        // When CASE is followed directly by WHEN, it is a searched CASE with conditions; otherwise
        // the first value is compared against WHEN values.
        const bool simple = !isWord(peek(), "when");
        if (simple) sql += QLatin1Char(' ') + value().sql;
        // At least one WHEN is required.
        if (!isWord(peek(), "when")) fail(peek());
        while (acceptWord("when")) {
            sql += QStringLiteral(" WHEN ") + (simple ? value().sql : condition().sql);
            expectWord("then");
            sql += QStringLiteral(" THEN ") + value().sql;
        }
        if (acceptWord("else")) sql += QStringLiteral(" ELSE ") + value().sql;
        expectWord("end");
        return Expr{sql + QStringLiteral(" END)"), false, {}, {}};
    }

    // Functions of another database (Payroll.dbo.fn_X) are registered by the server under
    // "<database>_<name>"; functions of the default database (dbo.fn_X) under their own name.
    Expr userFunction(const QStringList& parts, const Token& at)
    {
        QString fn;
        // dbo.fn_X becomes fn_X, and db..fn becomes db_fn, since only the first and last parts
        // need be present.
        if (parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty()) fn = parts[1];
        else if (parts.size() == 3 && !parts[0].isEmpty() && !parts[2].isEmpty()) fn = parts[0] + QLatin1Char('_') + parts[2];
        else fail(at);
        return Expr{Ident(fn) + QLatin1Char('(') + arguments().join(QStringLiteral(", ")) + QLatin1Char(')'), false, {}, {}};
    }

    QStringList arguments()
    {
        expectSymbol("(");
        QStringList args;
        // An empty argument list, as in GETDATE(), is accepted here; the argument count is checked
        // by the caller.
        if (acceptSymbol(")")) return args;
        do {
            args << value().sql;
        } while (acceptSymbol(","));
        expectSymbol(")");
        return args;
    }

    static void requireArgs(const QString& fn, const QStringList& args, int least, int most)
    {
        if (args.size() < least || args.size() > most) {
            // A range of counts is spelled out as in "2 to 3".
            const QString count = least == most ? QString::number(least) : QStringLiteral("%1 to %2").arg(QString::number(least), QString::number(most));
            failText(QStringLiteral("The %1 function requires %2 argument(s).").arg(fn, count));
        }
    }

    static QString call(const char* fn, const QStringList& args)
    {
        return QLatin1String(fn) + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    Expr builtin(const QString& fn, const Token& at)
    {
        auto v = [](const QString& sql) { return Expr{sql, false, {}, {}}; };
        // CONVERT, CAST, the date functions and the aggregates have their own argument syntax, so
        // they are dispatched before the plain comma-separated list is read.
        if (fn == QLatin1String("convert")) return convertExpr();
        if (fn == QLatin1String("cast")) return castExpr();
        if (fn == QLatin1String("dateadd") || fn == QLatin1String("datediff") || fn == QLatin1String("datepart") ||
            fn == QLatin1String("datename")) {
            return dateFunction(fn);
        }
        if (fn == QLatin1String("count") || fn == QLatin1String("sum") || fn == QLatin1String("avg") ||
            fn == QLatin1String("max") || fn == QLatin1String("min")) {
            expectSymbol("(");
            QString inner;
            // The * argument is allowed only for COUNT; the other aggregates take DISTINCT or ALL
            // and then a value.
            if (fn == QLatin1String("count") && acceptSymbol("*")) {
                inner = QStringLiteral("*");
            } else {
                if (acceptWord("distinct")) inner = QStringLiteral("DISTINCT ");
                else acceptWord("all");
                inner += value().sql;
            }
            expectSymbol(")");
            return v(fn + QLatin1Char('(') + inner + QLatin1Char(')'));
        }

        const QStringList args = arguments();
        if (fn == QLatin1String("isnull")) {
            requireArgs(fn, args, 2, 2);
            // ISNULL maps to SQLite's ifnull.
            return v(call("ifnull", args));
        }
        if (fn == QLatin1String("coalesce")) {
            // COALESCE needs at least two arguments, up to 1000.
            requireArgs(fn, args, 2, 1000);
            return v(call("coalesce", args));
        }
        if (fn == QLatin1String("nullif")) {
            requireArgs(fn, args, 2, 2);
            return v(call("nullif", args));
        }
        if (fn == QLatin1String("getdate")) {
            requireArgs(fn, args, 0, 0);
            return v(QStringLiteral("tsql_getdate()"));
        }
        if (fn == QLatin1String("year") || fn == QLatin1String("month") || fn == QLatin1String("day")) {
            requireArgs(fn, args, 1, 1);
            // YEAR(x) becomes tsql_datepart('year', x).
            return v(QStringLiteral("tsql_datepart('%1', %2)").arg(fn, args[0]));
        }
        if (fn == QLatin1String("ltrim") || fn == QLatin1String("rtrim") || fn == QLatin1String("abs")) {
            requireArgs(fn, args, 1, 1);
            // These three map to SQLite functions of the same name.
            return v(call(fn.toLatin1().constData(), args));
        }
        if (fn == QLatin1String("len")) {
            requireArgs(fn, args, 1, 1);
            // Trailing blanks are not counted, so LEN('ab  ') is emitted as length(rtrim('ab  '))
            // and gives 2.
            return v(QStringLiteral("length(rtrim(%1))").arg(args[0]));
        }
        if (fn == QLatin1String("upper")) {
            requireArgs(fn, args, 1, 1);
            return v(call("tsql_upper", args));
        }
        if (fn == QLatin1String("lower")) {
            requireArgs(fn, args, 1, 1);
            return v(call("tsql_lower", args));
        }
        if (fn == QLatin1String("left")) {
            requireArgs(fn, args, 2, 2);
            return v(call("tsql_left", args));
        }
        if (fn == QLatin1String("right")) {
            requireArgs(fn, args, 2, 2);
            return v(call("tsql_right", args));
        }
        if (fn == QLatin1String("substring")) {
            requireArgs(fn, args, 3, 3);
            return v(call("tsql_substring", args));
        }
        if (fn == QLatin1String("replace")) {
            requireArgs(fn, args, 3, 3);
            return v(call("tsql_replace", args));
        }
        if (fn == QLatin1String("charindex")) {
            requireArgs(fn, args, 2, 3);
            return v(call("tsql_charindex", args));
        }
        if (fn == QLatin1String("str")) {
            requireArgs(fn, args, 1, 3);
            return v(call("tsql_str", args));
        }
        if (fn == QLatin1String("round")) {
            requireArgs(fn, args, 2, 2);
            return v(call("tsql_round", args));
        }
        // The error quotes the function name as written, case included.
        failText(QStringLiteral("'%1' is not a recognized built-in function name.").arg(at.value));
    }

    // ---- Convert, Cast and the date functions ----------------------------------------------
    int integerToken()
    {
        const Token& t = peek();
        bool ok = false;
        // toInt fails for 1.5 and for values that overflow an int, and both are refused.
        const int n = t.value.toInt(&ok);
        if (t.kind != TokenKind::Number || !ok) fail(t);
        next();
        return n;
    }

    DataType dataType()
    {
        const Token& t = peek();
        if (t.kind != TokenKind::Word) fail(t);
        const QString type = next().value.toLower();
        DataType d;
        if (type == QLatin1String("varchar") || type == QLatin1String("nvarchar") || type == QLatin1String("char") ||
            type == QLatin1String("nchar")) {
            d.kind = DataType::Text;
            // char and nchar pad to their length; varchar and nvarchar do not.
            d.pad = type.endsWith(QLatin1String("char")) && !type.contains(QLatin1String("varchar"));
            if (acceptSymbol("(")) {
                // MAX is allowed only for the varying types, so char(max) fails at the word max.
                if (!d.pad && acceptWord("max")) d.length = -1;
                else d.length = integerToken();
                // A zero length is refused.
                if (d.length == 0) fail(t);
                expectSymbol(")");
            }
        } else if (type == QLatin1String("int") || type == QLatin1String("integer") || type == QLatin1String("bigint") ||
                   type == QLatin1String("smallint") || type == QLatin1String("tinyint")) {
            d.kind = DataType::Int;
        } else if (type == QLatin1String("decimal") || type == QLatin1String("numeric") || type == QLatin1String("dec")) {
            d.kind = DataType::Decimal;
            if (acceptSymbol("(")) {
                // The precision is read and discarded; only the scale reaches the call, and it
                // defaults to 0.
                integerToken();
                if (acceptSymbol(",")) d.scale = integerToken();
                expectSymbol(")");
            }
        } else if (type == QLatin1String("money") || type == QLatin1String("smallmoney")) {
            d.kind = DataType::Decimal;
            // money and smallmoney are treated as decimals with a scale of 4.
            d.scale = 4;
        } else if (type == QLatin1String("float") || type == QLatin1String("real")) {
            d.kind = DataType::Float;
            if (acceptSymbol("(")) {
                // A float precision is accepted but not used.
                integerToken();
                expectSymbol(")");
            }
        } else if (type == QLatin1String("datetime") || type == QLatin1String("smalldatetime")) {
            d.kind = DataType::DateTime;
        } else if (type == QLatin1String("date")) {
            d.kind = DataType::Date;
        } else {
            fail(t);
        }
        return d;
    }

    // style < 0: none given.
    static QString converted(const DataType& d, const QString& x, int style)
    {
        switch (d.kind) {
        case DataType::Text:
            // CONVERT(varchar(10), x, 112) becomes tsql_varchar(x, 10, 112, 0), and CAST(x AS
            // char(5)) becomes tsql_varchar(x, 5, NULL, 1).
            return QStringLiteral("tsql_varchar(%1, %2, %3, %4)")
                .arg(x, QString::number(d.length), style >= 0 ? QString::number(style) : QStringLiteral("NULL"),
                     d.pad ? QStringLiteral("1") : QStringLiteral("0"));
        case DataType::Int: return QStringLiteral("tsql_int(%1)").arg(x);
        case DataType::Decimal: return QStringLiteral("tsql_decimal(%1, %2)").arg(x, QString::number(d.scale));
        case DataType::Float: return QStringLiteral("tsql_float(%1)").arg(x);
        // The second argument separates datetime (0) from date (1).
        case DataType::DateTime: return QStringLiteral("tsql_datetime(%1, 0)").arg(x);
        case DataType::Date: return QStringLiteral("tsql_datetime(%1, 1)").arg(x);
        }
        return {};
    }

    Expr convertExpr()
    {
        expectSymbol("(");
        const DataType d = dataType();
        expectSymbol(",");
        const QString x = value().sql;
        int style = -1;
        if (acceptSymbol(",")) {
            const Token& at = peek();
            style = integerToken();
            // Styles the date functions know how to write (text) or read (date-time).
            static const QSet<int> textStyles = {0, 1, 3, 6, 8, 12, 20, 21, 23, 100, 101, 103, 106, 108, 112, 120, 121};
            static const QSet<int> readStyles = {0, 1, 12, 20, 21, 23, 100, 101, 112, 120, 121};
            // A style is checked against textStyles for text targets and against readStyles for
            // date targets; a style on any other target fails.
            const bool ok = (d.kind == DataType::Text && textStyles.contains(style)) ||
                            ((d.kind == DataType::DateTime || d.kind == DataType::Date) && readStyles.contains(style));
            if (!ok) fail(at);
            // For a date target the style is only validated, not passed on, so the emitted call
            // has no style.
            if (d.kind != DataType::Text) style = -1;
        }
        expectSymbol(")");
        return Expr{converted(d, x, style), false, {}, {}};
    }

    Expr castExpr()
    {
        expectSymbol("(");
        const QString x = value().sql;
        expectWord("as");
        const DataType d = dataType();
        expectSymbol(")");
        return Expr{converted(d, x, -1), false, {}, {}};
    }

    QString datePartName()
    {
        const Token& t = peek();
        if (t.kind != TokenKind::Word) fail(t);
        static const QHash<QString, QString> parts = {
            {QStringLiteral("year"), QStringLiteral("year")},       {QStringLiteral("yy"), QStringLiteral("year")},
            {QStringLiteral("yyyy"), QStringLiteral("year")},       {QStringLiteral("quarter"), QStringLiteral("quarter")},
            {QStringLiteral("qq"), QStringLiteral("quarter")},      {QStringLiteral("q"), QStringLiteral("quarter")},
            {QStringLiteral("month"), QStringLiteral("month")},     {QStringLiteral("mm"), QStringLiteral("month")},
            {QStringLiteral("m"), QStringLiteral("month")},         {QStringLiteral("dayofyear"), QStringLiteral("dayofyear")},
            {QStringLiteral("dy"), QStringLiteral("dayofyear")},    {QStringLiteral("y"), QStringLiteral("dayofyear")},
            {QStringLiteral("day"), QStringLiteral("day")},         {QStringLiteral("dd"), QStringLiteral("day")},
            {QStringLiteral("d"), QStringLiteral("day")},           {QStringLiteral("week"), QStringLiteral("week")},
            {QStringLiteral("wk"), QStringLiteral("week")},         {QStringLiteral("ww"), QStringLiteral("week")},
            {QStringLiteral("weekday"), QStringLiteral("weekday")}, {QStringLiteral("dw"), QStringLiteral("weekday")},
            {QStringLiteral("w"), QStringLiteral("weekday")},       {QStringLiteral("hour"), QStringLiteral("hour")},
            {QStringLiteral("hh"), QStringLiteral("hour")},         {QStringLiteral("minute"), QStringLiteral("minute")},
            {QStringLiteral("mi"), QStringLiteral("minute")},       {QStringLiteral("n"), QStringLiteral("minute")},
            {QStringLiteral("second"), QStringLiteral("second")},   {QStringLiteral("ss"), QStringLiteral("second")},
            {QStringLiteral("s"), QStringLiteral("second")},        {QStringLiteral("millisecond"), QStringLiteral("millisecond")},
            {QStringLiteral("ms"), QStringLiteral("millisecond")},
        };
        // Abbreviations are matched in any case and mapped to the full part name, so dd becomes
        // day.
        const auto it = parts.constFind(t.value.toLower());
        if (it == parts.constEnd()) fail(t);
        next();
        return *it;
    }

    Expr dateFunction(const QString& fn)
    {
        expectSymbol("(");
        QString part = datePartName();
        QStringList args;
        while (acceptSymbol(",")) args << value().sql;
        expectSymbol(")");
        // The part name is not in args, so DATEPART and DATENAME need one more value, and DATEADD
        // and DATEDIFF need two.
        const int wanted = (fn == QLatin1String("datepart") || fn == QLatin1String("datename")) ? 1 : 2;
        if (args.size() != wanted)  // the part counts as the first argument
            failText(QStringLiteral("The %1 function requires %2 argument(s).").arg(fn, QString::number(wanted + 1)));
        if (fn == QLatin1String("dateadd") || fn == QLatin1String("datediff")) {
            // Adding (or counting) days of the year or of the week is adding (counting) days.
            if (part == QLatin1String("dayofyear") || part == QLatin1String("weekday")) part = QStringLiteral("day");
        }
        // For example, DATEADD(dd, 1, d) becomes tsql_dateadd('day', 1, d).
        return Expr{QStringLiteral("tsql_%1('%2', %3)").arg(fn, part, args.join(QStringLiteral(", "))), false, {}, {}};
    }

    // Each nested expression, condition or query is a level of the parser's recursion: a text
    // nested deeper than kMaxNesting is refused before it exhausts the stack.
    static constexpr int kMaxNesting = 100;
    // Each scope that recurses holds one of these; the destructor gives the level back when the
    // scope unwinds, including by exception.
    struct Nesting {
        explicit Nesting(Parser& p) : parser(p)
        {
            if (++parser.m_depth > kMaxNesting) {
                // A constructor that throws never runs its destructor, so the level is given back
                // here before failing.
                --parser.m_depth;
                failText(QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or "
                                        "break it up into smaller queries."));
            }
        }
        ~Nesting() { --parser.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        Parser& parser;
    };
    int m_depth = 0;

    std::vector<Token> m_t;
    size_t m_i = 0;
    bool m_parameters = false;
    bool m_cacheable = true;
    // Filled only by useParameters; when parameters are off, this stays empty and is never read.
    std::vector<int> m_ordinals;   // by token: the place of a string literal among them (from 1)
};

} // namespace

QString Translate(const QString& tsql)
{
    // Used without parameters, so literals are written inline and date literals take their stored
    // form.
    Parser parser(detail::Tokenize(tsql));
    return parser.statement();
}

namespace {

// A statement without comments, bracketed or double-quoted names is read in one pass: its
// literals are exactly its quoted runs. Gives the text with every literal emptied ('' stays)
// and the literals' values, or nothing when the text has any of those (or an unclosed quote)
// and the tokenizer must read it.
std::optional<std::pair<QString, QStringList>> EmptiedLiterals(const QString& tsql)
{
    const qsizetype n = tsql.size();
    const QChar* p = tsql.constData();
    QString emptied;
    emptied.reserve(n);
    QStringList values;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = p[i].unicode();
        // Inside a bracketed or double-quoted name, a quote character is part of the name, and
        // comments can hide quotes; in either case only the tokenizer can find the real literals.
        if (c == u'[' || c == u'"') return std::nullopt;
        if ((c == u'-' && i + 1 < n && p[i + 1] == u'-') || (c == u'/' && i + 1 < n && p[i + 1] == u'*'))
            return std::nullopt;
        if (c != u'\'') {
            emptied += p[i++];
            continue;
        }
        ++i;
        QString value;
        if (!ReadQuoted(tsql, i, value)) return std::nullopt;
        emptied += QLatin1String("''");
        values << std::move(value);
    }
    // For example, a = 'x' AND b = 'y' gives the text a = '' AND b = '' and the values x and y.
    return std::pair{std::move(emptied), std::move(values)};
}

} // namespace

std::optional<StatementCache::Parameterised> StatementCache::Parameterise(const QString& tsql)
{
    // Statements that differ only in their literals' values read alike to the tokenizer, so the
    // translation found for one serves them all.
    auto quick = EmptiedLiterals(tsql);
    if (quick) {
        // A cached empty entry means this text's translation depended on a literal's text, so no
        // parameterised form is offered.
        if (const auto known = m_byText.constFind(quick->first); known != m_byText.constEnd()) {
            if (!known.value()) return std::nullopt;
            Parameterised out;
            out.sql = *known.value();
            // The values pass through LiteralValue, just as on the token path, so date literals
            // are bound in their stored form.
            for (const QString& v : std::as_const(quick->second)) out.values << LiteralValue(v);
            return out;
        }
    }
    // A TranslateError thrown while tokenizing or parsing leaves m_byText unchanged.
    std::optional<Parameterised> found = ParameteriseTokens(tsql);
    if (quick) {
        // The cache is capped by clearing it entirely once it holds 256 entries.
        if (m_byText.size() >= 256) m_byText.clear();
        // A statement that cannot be cached is also recorded, so the next text with the same
        // emptied form returns at once.
        m_byText.insert(quick->first, found ? std::optional<QString>(found->sql) : std::nullopt);
    }
    return found;
}

std::optional<StatementCache::Parameterised> StatementCache::ParameteriseTokens(const QString& tsql)
{
    std::vector<detail::Token> tokens = detail::Tokenize(tsql);
    // The shape: every token but the string literals' values, kind by kind.
    QString shape;
    shape.reserve(tsql.size() + qsizetype(tokens.size()) * 2);
    Parameterised out;
    for (const detail::Token& t : tokens) {
        // Each token contributes a digit for its kind. A literal contributes nothing else, so any
        // literal values give the same shape; the separator keeps neighbouring texts from running
        // together, as words ab c and a bc would.
        shape += QChar(u'0' + char16_t(t.kind));
        if (t.kind == TokenKind::String) {
            // Values are collected in token order, matching the ?n ordinals that useParameters
            // assigns.
            out.values << LiteralValue(t.value);
        } else {
            shape += t.text;
        }
        shape += QChar(u'\x1f');
    }
    auto known = m_byShape.constFind(shape);
    // On a miss, the statement is parsed once in parameter mode, and the result is stored even
    // when it cannot be cached, so that answer is remembered too.
    if (known == m_byShape.constEnd()) {
        Parser parser(std::move(tokens));
        parser.useParameters();
        const QString sql = parser.statement();
        // The shape cache is capped the same way, by clearing it entirely at 256 entries.
        if (m_byShape.size() >= 256) m_byShape.clear();
        known = m_byShape.insert(shape, parser.cacheable() ? std::optional<QString>(sql) : std::nullopt);
    }
    if (!known.value()) return std::nullopt;
    out.sql = *known.value();
    return out;
}

} // namespace tallora::server::tsql
