/*
 * Turns the text of a stored-procedure call into its name and its values by position. ParseCall
 * skips leading blanks, reads an identifier, then walks a comma-separated list of quoted texts
 * (with or without an N prefix), numbers and NULLs. Quoted values without doubled quotes, and all
 * numbers, are kept as offsets into the call text, which ProcArgs keeps as its source. Only values
 * with doubled quotes go through ReadQuoted and are stored as their own strings. A text that does
 * not look like a call gives std::nullopt, and a malformed value list throws ServerError.
 */
#include "server/CallText.h"
#include "server/ResultSet.h"

namespace tallora::server {

namespace {

bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// [+-]digits[.digits]: a number for certain, without the general reader.
bool IsPlainNumber(QStringView v)
{
    qsizetype i = (!v.isEmpty() && (v[0] == u'+' || v[0] == u'-')) ? 1 : 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < v.size() && v[i] >= u'0' && v[i] <= u'9') ++i;
        return i - from;
    };
    if (digits() == 0) return false;
    if (i < v.size() && v[i] == u'.') {
        ++i;
        if (digits() == 0) return false;
    }
    return i == v.size();
}

[[noreturn]] void SyntaxError(const QString& text, qsizetype pos)
{
    QString near = text.mid(pos, 20).trimmed();
    // When pos is at the end, as for a trailing comma, the mid is empty, so the last 20 characters
    // are quoted instead.
    if (near.isEmpty()) near = text.trimmed().right(20);
    throw ServerError(QStringLiteral("Incorrect syntax near '%1'.").arg(near));
}

} // namespace

bool ReadQuoted(const QString& text, qsizetype& i, QString& value)
{
    const qsizetype n = text.size();
    value.clear();
    // a text without doubled quotes is taken at once
    if (const qsizetype quote = text.indexOf(QLatin1Char('\''), i);
        quote >= 0 && (quote + 1 >= n || text[quote + 1] != QLatin1Char('\''))) {
        value = text.mid(i, quote - i);
        i = quote + 1;
        return true;
    }
    // Example: "ab''c'" from i=0 reads "ab", then one quote, then "c", and ends with i=6 and value
    // "ab'c".
    while (i < n) {
        // the run up to the next quote at once
        const qsizetype quote = text.indexOf(QLatin1Char('\''), i);
        if (quote < 0) break;
        value += QStringView(text).mid(i, quote - i);
        if (quote + 1 < n && text[quote + 1] == QLatin1Char('\'')) {
            value += QLatin1Char('\'');
            i = quote + 2;
            continue;
        }
        i = quote + 1;
        return true;
    }
    value += QStringView(text).mid(i);
    i = n;
    return false;
}

std::optional<ParsedCall> ParseCall(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsBlank(text[i])) ++i;
    const qsizetype nameStart = i;
    while (i < n && IsIdentChar(text[i])) ++i;
    if (i == nameStart) return std::nullopt;
    ParsedCall call;
    call.name = text.mid(nameStart, i - nameStart);
    // The name must be followed by a blank, a quote or the end, so "Proc(1)" or "x=1" is not a
    // call.
    if (i < n && !IsBlank(text[i]) && text[i] != QLatin1Char('\'')) return std::nullopt;

    using Value = ProcArgs::Value;
    std::vector<Value>& values = call.args.m_values;
    values.reserve(16);   // the longest calls the program sends have about as many values
    // InSource values hold only offsets, so the source must be this very text for view() to find
    // them.
    call.args.m_source = text;
    bool expectValue = true;   // at the start, and after each comma
    bool first = true;
    while (true) {
        while (i < n && IsBlank(text[i])) ++i;
        if (i >= n) {
            if (!first && expectValue) SyntaxError(text, n);   // trailing comma
            break;
        }
        const QChar c = text[i];
        if (!expectValue) {
            // After a value only a comma may follow, so "P 'x' 'y'" throws.
            if (c != QLatin1Char(',')) SyntaxError(text, i);
            ++i;
            expectValue = true;
            continue;
        }
        if (c == QLatin1Char('\'') || ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && text[i + 1] == QLatin1Char('\''))) {
            if (c != QLatin1Char('\'')) ++i;
            ++i;
            // a value without doubled quotes stays where it stands
            const qsizetype quote = text.indexOf(QLatin1Char('\''), i);
            if (quote >= 0 && (quote + 1 >= n || text[quote + 1] != QLatin1Char('\''))) {
                // The stored offset is the first character after the opening quote, and the length
                // runs up to the closing quote.
                values.push_back(Value{Value::InSource, i, quote - i, {}});
                i = quote + 1;
            } else {
                QString value;
                const bool closed = ReadQuoted(text, i, value);
                if (!closed) throw ServerError(QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(value));
                values.push_back(Value{Value::Owned, 0, 0, std::move(value)});
            }
        } else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) {
            const qsizetype s = i;
            ++i;
            while (i < n && (text[i].isDigit() || text[i] == QLatin1Char('.'))) ++i;
            const QStringView number = QStringView(text).mid(s, i - s);
            if (!IsPlainNumber(number)) {
                bool ok = false;
                (void)number.toDouble(&ok);
                if (!ok) SyntaxError(text, s);
            }
            values.push_back(Value{Value::InSource, s, i - s, {}});
        } else if (QStringView(text).mid(i, 4).compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 &&
                   (i + 4 >= n || !IsIdentChar(text[i + 4]))) {
            // NULL matches in any case, but only as a whole word; "NULLX" falls through to the
            // syntax error.
            i += 4;
            values.push_back(Value{});
        } else if (first) {
            // A word after the name that is not a value: not a call at all ("Select x", "Delete T").
            return std::nullopt;
        } else {
            SyntaxError(text, i);
        }
        first = false;
        expectValue = false;
    }
    // A bare name such as "Proc" returns a call with no values, and each of its values then reads
    // as NULL.
    return call;
}

} // namespace tallora::server
