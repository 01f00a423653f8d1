/*
 * Turns SQL written for SQLite into text PostgreSQL accepts, lists a statement's parameter names,
 * and decides whether a statement only reads. All three rest on Tokens, which cuts the text into
 * typed tokens and keeps blanks and comments. It also rewrites each parameter mark as PostgreSQL's
 * $N and each backtick or bracket name as a double-quoted one. PostgresText makes one pass to mark
 * dropped tokens, text to go before a token, and text for the end, then a second pass to name bare
 * subqueries, and finally joins the kept text in order. Constructs it cannot carry over throw
 * ServerError through Refuse.
 */
#include "server/pg/Dialect.h"
#include "server/ResultSet.h"

#include <QHash>
#include <vector>

namespace tallora::server::pg {

namespace {

// One lexical piece of the text; joining the texts of all tokens in order gives back the
// statement, with parameters and backtick or bracket names already rewritten.
struct Token {
    enum Kind { Blank, String, QuotedName, Number, Word, Param, Symbol } kind = Symbol;
    QString text;     // as written (Param: as rewritten)
    // Matches keywords case-insensitively and only on Word tokens, so a quoted name or string
    // spelling INSERT never counts.
    bool Is(const char* word) const { return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
    bool IsSymbol(char c) const { return kind == Symbol && text.size() == 1 && text[0] == QLatin1Char(c); }
};

bool WordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// Unlike WordStart this admits '$', so a word such as a$b stays one token.
bool WordPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Callers use this for SQLite syntax with no PostgreSQL counterpart; it never returns.
[[noreturn]] void Refuse(const QString& what)
{
    throw ServerError(QStringLiteral("The database server takes no %1.").arg(what));
}

// Splits the text into tokens; blanks and comments are kept, as written, as Blank tokens.
// Parameters are numbered as SQLite numbers them: ?N is N; a bare ? and the first use of a name
// (:name, @name, $name) take the largest number so far plus one; a name used again keeps its
// number.
std::vector<Token> Tokens(const QString& sql, QStringList* names = nullptr)
{
    std::vector<Token> out;
    QHash<QString, int> named;
    // Highest parameter number handed out so far; named and bare marks continue from it.
    int largest = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Reads past the end as a null QChar, so one-character lookahead needs no bounds check.
    auto at = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };
    while (i < n) {
        const qsizetype start = i;
        const QChar c = sql[i];
        Token t;
        // a named parameter from its mark at `start`: numbered on its first use
        auto namedParameter = [&] {
            // Skips the mark itself; the name runs over word characters.
            ++i;
            while (i < n && WordPart(sql[i])) ++i;
            const QString name = sql.mid(start, i - start);
            auto known = named.constFind(name);
            // The key keeps its mark, so :id and @id are two different parameters.
            if (known == named.constEnd()) known = named.insert(name, ++largest);
            t.kind = Token::Param;
            t.text = QLatin1Char('$') + QString::number(*known);
            out.push_back(std::move(t));
        };
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace()) ++i;
            t.kind = Token::Blank;
        } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            t.kind = Token::Blank;
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            // An unclosed block comment swallows the rest of the text.
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            t.kind = Token::Blank;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // a quote doubled inside stands for itself
            ++i;
            // An unclosed quote runs to the end of the text. Example: 'it''s' is read as one
            // String token.
            while (i < n) {
                if (sql[i] == c) {
                    if (at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // Single quotes give a String; double quotes and backticks give a QuotedName.
            // Double-quoted text passes through as written.
            t.kind = c == QLatin1Char('\'') ? Token::String : Token::QuotedName;
            if (c == QLatin1Char('`')) {
                // `name` is "name" to PostgreSQL
                QString name = sql.mid(start + 1, i - start - 2);
                name.replace(QLatin1String("``"), QLatin1String("`"));
                // Inner double quotes are doubled so the backtick name stays one identifier, e.g.
                // `a"b` becomes "a""b".
                t.text = QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
                out.push_back(std::move(t));
                continue;
            }
        } else if (c == QLatin1Char('$') && (at(i + 1) == QLatin1Char('$') || WordStart(at(i + 1)))) {
            // a dollar-quoted text ($$...$$ or $tag$...$tag$) is a literal; $name alone a parameter
            qsizetype close = i + 1;
            while (close < n && WordPart(sql[close]) && sql[close] != QLatin1Char('$')) ++close;
            if (close < n && sql[close] == QLatin1Char('$')) {
                const QString tag = sql.mid(i, close - i + 1);
                const qsizetype end = sql.indexOf(tag, close + 1);
                // Everything up to the matching tag, or to the end if none, is one literal passed
                // through unchanged.
                i = end < 0 ? n : end + tag.size();
                t.kind = Token::String;
                t.text = sql.mid(start, i - start);
                out.push_back(std::move(t));
                continue;
            }
            namedParameter();
            continue;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
            i = end < 0 ? n : end + 1;
            t.kind = Token::QuotedName;
            QString name = sql.mid(start + 1, i - start - 2);
            // A bracket name has no escape: its first ']' ends it.
            t.text = QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            out.push_back(std::move(t));
            continue;
        } else if (c.isDigit() || (c == QLatin1Char('.') && at(i + 1).isDigit())) {
            // Letters are included, so 1.5e-3 and 12abc are each one Number token; a sign counts
            // only right after e or E.
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('.') ||
                             ((sql[i] == QLatin1Char('+') || sql[i] == QLatin1Char('-')) &&
                              (sql[i - 1] == QLatin1Char('e') || sql[i - 1] == QLatin1Char('E')))))
                ++i;
            t.kind = Token::Number;
        } else if (c == QLatin1Char('?')) {
            ++i;
            while (i < n && sql[i].isDigit()) ++i;
            int number = 0;
            // ?N takes N; a bare ? takes largest+1.
            if (i - start > 1) {
                number = sql.mid(start + 1, i - start - 1).toInt();
            } else {
                number = largest + 1;
            }
            // Example: after ?5 a bare ? becomes $6, and a later ?2 leaves the counter at 5.
            largest = std::max(largest, number);
            t.kind = Token::Param;
            t.text = QLatin1Char('$') + QString::number(number);
            out.push_back(std::move(t));
            continue;
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@')) && WordStart(at(i + 1))) {
            namedParameter();
            continue;
        } else if (WordStart(c)) {
            while (i < n && WordPart(sql[i])) ++i;
            t.kind = Token::Word;
        } else {
            ++i;
            // the two-character operators, kept together
            static const char* const pairs[] = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>"};
            // Keeping these pairs together means IsSymbol('<') never matches half of <=.
            for (const char* p : pairs)
                if (c == QLatin1Char(p[0]) && at(i) == QLatin1Char(p[1])) {
                    ++i;
                    break;
                }
            t.kind = Token::Symbol;
        }
        t.text = sql.mid(start, i - start);
        out.push_back(std::move(t));
    }
    if (names) {
        names->clear();
        // Positions filled by ?N or a bare ? stay empty strings, so the list has one entry per
        // number. Example: "? :a ?3 :a ?" numbers 1, 2, 3, 2, 4 and gives names "", "a", "", "".
        for (int k = 0; k < largest; ++k) names->append(QString());
        // The stored key includes the mark, which mid(1) strips.
        for (auto it = named.cbegin(); it != named.cend(); ++it) (*names)[*it - 1] = it.key().mid(1);
    }
    return out;
}

// The next token after `i` that is not a blank, or -1.
qsizetype Next(const std::vector<Token>& t, qsizetype i)
{
    for (++i; i < qsizetype(t.size()); ++i)
        if (t[size_t(i)].kind != Token::Blank) return i;
    return -1;
}

// The number of values between the parenthesis at `open` and its partner (commas at its level,
// plus one), or 0 when it is not closed.
int Arguments(const std::vector<Token>& t, qsizetype open)
{
    // Empty parentheses still count as one value; f(a, g(b, c)) counts two, since inner commas sit
    // at depth 2.
    int depth = 0, commas = 0;
    for (qsizetype i = open; i < qsizetype(t.size()); ++i) {
        const Token& k = t[size_t(i)];
        if (k.IsSymbol('(')) ++depth;
        else if (k.IsSymbol(')') && --depth == 0) return commas + 1;
        else if (depth == 1 && k.IsSymbol(',')) ++commas;
    }
    return 0;
}

const char* Renamed(const Token& word)
{
    // A word is renamed only where PostgresText sees it followed by '(', so a column called date
    // keeps its name.
    static const struct {
        const char* from;
        const char* to;
    } names[] = {{"ifnull", "coalesce"},          {"instr", "strpos"},           {"date", "sqlite_date"},
                 {"datetime", "sqlite_datetime"}, {"strftime", "sqlite_strftime"}, {"julianday", "sqlite_julianday"},
                 {"round", "sqlite_round"}};
    for (const auto& n : names)
        if (word.Is(n.from)) return n.to;
    return nullptr;
}

} // namespace

QString PostgresText(const QString& sqlite)
{
    // Parameter names are not wanted here; the $N rewriting happens in Tokens anyway.
    std::vector<Token> t = Tokens(sqlite);
    const qsizetype count = qsizetype(t.size());
    // Dropped tokens are left out of the output, while their before text is still written.
    std::vector<bool> dropped(t.size(), false);
    std::vector<QString> before(t.size());   // text put before a token
    QString tail;                            // text put at the very end
    // where the present statement's ON CONFLICT DO NOTHING goes: before its ';', at the end
    bool ignoring = false;
    int depth = 0;
    // Puts ON CONFLICT DO NOTHING before token `at`, or into the tail when at is -1, and only once
    // per INSERT OR IGNORE statement.
    auto endStatement = [&](qsizetype at) {
        if (!ignoring) return;
        if (at < 0) tail += QStringLiteral(" ON CONFLICT DO NOTHING");
        else before[size_t(at)] += QStringLiteral(" ON CONFLICT DO NOTHING");
        ignoring = false;
    };
    for (qsizetype i = 0; i < count; ++i) {
        Token& k = t[size_t(i)];
        if (k.kind == Token::Blank) continue;
        const qsizetype next = Next(t, i);
        const Token* after = next < 0 ? nullptr : &t[size_t(next)];
        if (k.IsSymbol('(')) ++depth;
        else if (k.IsSymbol(')')) --depth;
        else if (k.IsSymbol(';') && depth == 0) endStatement(i);
        if (k.kind != Token::Word) continue;

        if (k.Is("INSERT") && after && after->Is("OR")) {
            const qsizetype how = Next(t, next);
            if (how >= 0 && t[size_t(how)].Is("IGNORE")) {
                // Drops OR, IGNORE and the blanks after INSERT, so "INSERT OR IGNORE INTO t"
                // becomes "INSERT INTO t", and flags the clause to add at the statement's end.
                for (qsizetype d = i + 1; d <= how; ++d) dropped[size_t(d)] = true;
                ignoring = true;
                i = how;
                continue;
            }
            // Every other conflict clause, e.g. INSERT OR REPLACE, is refused; if the text ends
            // after OR, the message names no clause.
            Refuse(QStringLiteral("INSERT OR %1").arg(how >= 0 ? t[size_t(how)].text.toUpper() : QString()));
        }
        // The replace(...) function passes; only REPLACE followed by INTO and every GLOB are
        // refused.
        if ((k.Is("REPLACE") && after && after->Is("INTO")) || k.Is("GLOB")) Refuse(k.text.toUpper());
        // PostgreSQL takes ON CONFLICT before RETURNING, so the clause is placed in front of that
        // word.
        if (k.Is("RETURNING") && ignoring && depth == 0) {
            endStatement(i);
            continue;
        }
        if (k.Is("INDEXED") && after && after->Is("BY")) {
            const qsizetype name = Next(t, next);
            // Drops INDEXED, BY and the index name, or up to BY when no name follows.
            for (qsizetype d = i; d <= (name < 0 ? next : name); ++d) dropped[size_t(d)] = true;
            i = name < 0 ? next : name;
            continue;
        }
        if (k.Is("NOT") && after && after->Is("INDEXED")) {
            for (qsizetype d = i; d <= next; ++d) dropped[size_t(d)] = true;
            i = next;
            continue;
        }
        // COLLATE BINARY keeps COLLATE with the "C" collation; any other collation name passes as
        // written.
        if (k.Is("COLLATE") && after) {
            if (after->Is("BINARY")) {
                t[size_t(next)].text = QStringLiteral("\"C\"");
            } else if (after->Is("NOCASE") || after->Is("TSQL")) {
                for (qsizetype d = i; d <= next; ++d) dropped[size_t(d)] = true;
                // the blank before COLLATE goes with it
                if (i > 0 && t[size_t(i - 1)].kind == Token::Blank) dropped[size_t(i - 1)] = true;
            }
            i = next;
            continue;
        }
        if (k.Is("IS") && after) {
            qsizetype value = next;
            const bool negated = after->Is("NOT");
            if (negated) value = Next(t, next);
            if (value >= 0) {
                const Token& v = t[size_t(value)];
                // IS NULL, IS TRUE, IS FALSE and IS DISTINCT stay as they are; any other operand
                // is SQLite's null-safe equality. Example: "a IS ?" becomes "a IS NOT DISTINCT
                // FROM $1", and "a IS NOT b" becomes "a IS DISTINCT FROM b".
                if (!(v.Is("NULL") || v.Is("TRUE") || v.Is("FALSE") || v.Is("DISTINCT") || v.Is("NOT"))) {
                    k.text = negated ? QStringLiteral("IS DISTINCT FROM") : QStringLiteral("IS NOT DISTINCT FROM");
                    for (qsizetype d = i + 1; d < value; ++d) dropped[size_t(d)] = true;
                    before[size_t(value)] = QStringLiteral(" ");
                    // Steps back one so the operand is visited next and a function call there can
                    // still be renamed.
                    i = value - 1;
                    continue;
                }
            }
        }
        if (k.Is("INDEX") && depth == 0) {
            // SQLite names the index's schema ("temp.ixName"); PostgreSQL puts an index beside its
            // table and takes the bare name
            qsizetype name = next;
            // Skips IF NOT EXISTS to reach the index name: "CREATE INDEX IF NOT EXISTS temp.ix ON
            // t(a)" loses "temp.".
            for (const char* w : {"IF", "NOT", "EXISTS"})
                if (name >= 0 && t[size_t(name)].Is(w)) name = Next(t, name);
            const qsizetype dot = name < 0 ? -1 : Next(t, name);
            if (dot >= 0 && t[size_t(dot)].IsSymbol('.') &&
                (t[size_t(name)].Is("temp") || t[size_t(name)].Is("main") || t[size_t(name)].Is("temporary"))) {
                for (qsizetype d = name; d <= dot; ++d) dropped[size_t(d)] = true;
                i = dot;
            }
            continue;
        }
        // Leaves a plain BEGIN with the transaction mode removed.
        if (k.Is("BEGIN") && after && (after->Is("IMMEDIATE") || after->Is("EXCLUSIVE") || after->Is("DEFERRED"))) {
            for (qsizetype d = i + 1; d <= next; ++d) dropped[size_t(d)] = true;
            i = next;
            continue;
        }
        // Blanks may sit between name and '(', so "date (x)" is renamed too.
        if (after && after->IsSymbol('(')) {
            if (const char* to = Renamed(k)) {
                k.text = QString::fromLatin1(to);
            } else if ((k.Is("max") || k.Is("min")) && Arguments(t, next) >= 2) {
                k.text = k.Is("max") ? QStringLiteral("greatest") : QStringLiteral("least");
            }
        }
    }
    // A statement with no closing ';' gets its clause in the tail.
    endStatement(-1);
    // A subquery in FROM or JOIN takes a name in PostgreSQL 15 (SQLite lets it go without one).
    int unnamed = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Token& k = t[size_t(i)];
        if (!(k.Is("FROM") || k.Is("JOIN"))) continue;
        const qsizetype open = Next(t, i);
        if (open < 0 || !t[size_t(open)].IsSymbol('(')) continue;
        const qsizetype first = Next(t, open);
        // Only a parenthesis that opens a query is named; "FROM (t1 JOIN t2)" is left alone.
        if (first < 0 || !(t[size_t(first)].Is("SELECT") || t[size_t(first)].Is("VALUES") || t[size_t(first)].Is("WITH"))) continue;
        int level = 0;
        qsizetype close = open;
        for (; close < count; ++close) {
            if (t[size_t(close)].IsSymbol('(')) ++level;
            else if (t[size_t(close)].IsSymbol(')') && --level == 0) break;
        }
        // An unclosed parenthesis ends this pass.
        if (close >= count) break;
        const qsizetype after = Next(t, close);
        // A quoted name, or any word other than the listed clause keywords (AS included), counts
        // as an existing alias.
        const bool named = after >= 0 && (t[size_t(after)].kind == Token::QuotedName ||
                                          (t[size_t(after)].kind == Token::Word &&
                                           !(t[size_t(after)].Is("WHERE") || t[size_t(after)].Is("GROUP") || t[size_t(after)].Is("ORDER") ||
                                             t[size_t(after)].Is("LIMIT") || t[size_t(after)].Is("UNION") || t[size_t(after)].Is("JOIN") ||
                                             t[size_t(after)].Is("LEFT") || t[size_t(after)].Is("INNER") || t[size_t(after)].Is("CROSS") ||
                                             t[size_t(after)].Is("ON") || t[size_t(after)].Is("HAVING") || t[size_t(after)].Is("EXCEPT") ||
                                             t[size_t(after)].Is("INTERSECT") || t[size_t(after)].Is("OFFSET") || t[size_t(after)].Is("WINDOW"))));
        if (named) continue;
        const QString name = QStringLiteral(" AS unnamed%1").arg(++unnamed);
        // Names count up through the text: unnamed1, unnamed2, and so on.
        if (close + 1 < count) before[size_t(close + 1)] += name;   // right after the ')'
        else tail.prepend(name);
    }
    QString out;
    out.reserve(sqlite.size() + tail.size() + 16);
    for (qsizetype i = 0; i < count; ++i) {
        out += before[size_t(i)];
        if (!dropped[size_t(i)]) out += t[size_t(i)].text;
    }
    // the statement's own end (blanks, a last ';') stays last
    if (!tail.isEmpty()) {
        // The tail goes in front of trailing whitespace only.
        qsizetype keep = out.size();
        while (keep > 0 && out[keep - 1].isSpace()) --keep;
        out.insert(keep, tail);
    }
    return out;
}

QStringList ParameterNames(const QString& sqlite)
{
    QStringList names;
    Tokens(sqlite, &names);
    return names;
}

bool OnlyReads(const QString& sqlite)
{
    // These words count wherever they appear, so a column named set or comment also marks the
    // statement as writing; quoted names do not count.
    static const char* const writing[] = {"INSERT", "UPDATE", "DELETE", "MERGE", "TRUNCATE", "CREATE", "DROP", "ALTER", "GRANT",
                                          "REVOKE", "COPY", "CALL", "DO", "VACUUM", "ANALYZE", "LOCK", "SET", "RESET", "NOTIFY",
                                          "LISTEN", "PREPARE", "EXECUTE", "DEALLOCATE", "COMMIT", "ROLLBACK", "BEGIN", "SAVEPOINT",
                                          "RELEASE", "INTO", "REFRESH", "CLUSTER", "REINDEX", "COMMENT", "SECURITY", "IMPORT"};
    bool first = true;
    for (const Token& t : Tokens(sqlite)) {
        if (t.kind == Token::Blank) continue;
        if (first) {
            // The statement must open with a query keyword.
            if (!(t.Is("SELECT") || t.Is("WITH") || t.Is("VALUES"))) return false;
            first = false;
        }
        // Any ';', even a trailing one, makes the answer false, so several statements can never
        // pass.
        if (t.IsSymbol(';')) return false;
        if (t.kind == Token::Word)
            for (const char* w : writing)
                if (t.Is(w)) return false;
    }
    // Empty or blank-only text is not a read.
    return !first;
}

} // namespace tallora::server::pg
