/*
 * Turns T-SQL text into a token vector in one left-to-right pass over the cursor i, and always
 * ends the vector with an End token that the parser relies on to stop. Blanks and both comment
 * forms are skipped. String literals and quoted names are read under their own closing rules. Any
 * character outside the dialect raises TranslateError naming the text near it.
 */
#include "server/tsql/Lexer.h"

#include "server/CallText.h"

#include "server/tsql/Translator.h"

#include <QStringList>

namespace tallora::server::tsql::detail {

namespace {

// Builds the same message the parser uses for its syntax errors, so lexer and parser failures read
// alike.
[[noreturn]] void SyntaxError(const QString& near)
{
    throw TranslateError(QStringLiteral("Incorrect syntax near '%1'.").arg(near).toStdString());
}

bool IsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsWordPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

} // namespace

std::vector<Token> Tokenize(const QString& sql)
{
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Reading past the end gives a null QChar, which matches none of the characters tested, so
    // lookahead needs no separate bounds checks.
    auto at = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };

    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A line comment runs up to the newline, which the blank skip above then consumes.
        if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            int depth = 0;
            do {
                if (sql.mid(i, 2) == QLatin1String("/*")) {
                    ++depth;
                    i += 2;
                } else if (sql.mid(i, 2) == QLatin1String("*/")) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < n);
            if (depth > 0) throw TranslateError("Missing end comment mark '*/'.");
            continue;
        }

        Token t;
        const qsizetype start = i;
        // An N or n immediately followed by a quote starts a national literal; the prefix is
        // skipped and recorded in the token.
        const bool national = (c == QLatin1Char('N') || c == QLatin1Char('n')) && at(i + 1) == QLatin1Char('\'');
        if (c == QLatin1Char('\'') || national) {
            if (national) ++i;
            ++i;
            QString value;
            // i now sits just after the opening quote; when no closing quote is found, the part
            // read so far is shown in the error.
            const bool closed = ReadQuoted(sql, i, value);
            if (!closed) {
                throw TranslateError(
                    QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(value).toStdString());
            }
            t.kind = TokenKind::String;
            t.value = value;
            t.national = national;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            ++i;
            QString name;
            bool closed = false;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled closing character stands for one, so [a]]b] names a]b and "x""y"
                    // names x"y.
                    if (at(i + 1) == close) {
                        name += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                name += sql[i++];
            }
            // An unclosed name or an empty one such as [] is refused, showing up to 20 characters
            // from its opening.
            if (!closed || name.isEmpty()) SyntaxError(sql.mid(start, 20));
            t.kind = TokenKind::QuotedName;
            t.value = name;
        } else if (c.isDigit()) {
            while (i < n && sql[i].isDigit()) ++i;
            if (at(i) == QLatin1Char('.')) {
                ++i;
                while (i < n && sql[i].isDigit()) ++i;
            }
            // An exponent is taken only when e is followed by a digit, or by a sign and then a
            // digit. So 12.5e-3 is one number, while in 1e the e starts a separate word.
            if ((at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) &&
                (at(i + 1).isDigit() || ((at(i + 1) == QLatin1Char('+') || at(i + 1) == QLatin1Char('-')) && at(i + 2).isDigit()))) {
                i += 2;
                while (i < n && sql[i].isDigit()) ++i;
            }
            t.kind = TokenKind::Number;
            t.value = sql.mid(start, i - start);
        } else if (IsWordStart(c)) {
            while (i < n && IsWordPart(sql[i])) ++i;
            t.kind = TokenKind::Word;
            t.value = sql.mid(start, i - start);
        } else {
            // Two-character comparison operators are matched before single characters, so <= is
            // never split into < and =.
            const QStringView two = QStringView(sql).mid(i, 2);
            bool isTwoChar = false;
            for (const char* op : {"<=", ">=", "<>", "!=", "!<", "!>"})
                isTwoChar = isTwoChar || two == QLatin1String(op);
            if (isTwoChar) {
                t.value = two.toString();
                i += 2;
            } else if (QLatin1String("=<>+-*/%(),.;").contains(c)) {
                t.value = c;
                ++i;
            } else {
                // Variables, temporary tables, bitwise operators and the like are not part of the dialect.
                qsizetype end = i + 1;
                while (end < n && IsWordPart(sql[end])) ++end;
                SyntaxError(sql.mid(i, end - i));
            }
            t.kind = TokenKind::Symbol;
        }
        // a word, number or symbol is written as it reads
        t.text = t.kind == TokenKind::String || t.kind == TokenKind::QuotedName ? sql.mid(start, i - start) : t.value;
        out.push_back(std::move(t));
    }
    Token end;
    end.kind = TokenKind::End;
    out.push_back(end);
    return out;
}

} // namespace tallora::server::tsql::detail
