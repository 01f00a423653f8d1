/*
 * Builds command texts by splicing values into literal SQL. Quoted values get each single quote
 * doubled (Esc, AppendEsc, WriteEsc). Bare values must pass the decimal-number test (IsNumber,
 * Number). Fill replaces {n} and {#n} placeholders, sending the first through AppendEsc and the
 * second through Number, and Cmd in the header turns its arguments into text before calling Fill.
 */
#include "platform/db/SqlText.h"
#include <QRegularExpression>
#include <optional>

namespace tallora::sql {

QString Esc(const QString& value)
{
    // With no quote to double, the value is returned as it came. "O'Brien" becomes "O''Brien".
    if (!value.contains(QLatin1Char('\''))) return value;
    QString out;
    AppendEsc(out, value);
    return out;
}

void AppendEsc(QString& text, QStringView value)
{
    // Each pass copies up to and including the next quote, then adds a second quote. "a'b'"
    // appends "a''b''".
    for (;;) {
        const qsizetype quote = value.indexOf(QLatin1Char('\''));
        if (quote < 0) break;
        text += value.first(quote + 1);
        text += QLatin1Char('\'');
        value = value.sliced(quote + 1);
    }
    text += value;
}

QChar* WriteEsc(QChar* out, QStringView value)
{
    for (const QChar c : value) {
        *out++ = c;
        // Every quote is written twice, so the returned end lies value.size() plus the number of
        // quotes past `out`.
        if (c == u'\'') *out++ = c;
    }
    return out;
}

QString Quote(const QString& value) { return QLatin1Char('\'') + Esc(value) + QLatin1Char('\''); }

namespace {

// [+-]? (digits [. digits?] | . digits) over ASCII text; nullopt when the text holds other
// characters, which the full pattern decides.
std::optional<bool> AsciiNumber(QStringView v)
{
    qsizetype i = 0;
    const qsizetype n = v.size();
    for (qsizetype k = 0; k < n; ++k)
        if (v[k].unicode() > 127) return std::nullopt;
    // One leading sign is allowed. "+", "." and "-." fail the final test because they have no
    // digits. "5." and ".5" pass, and "1e5" fails because 'e' is left unread.
    if (i < n && (v[i] == u'+' || v[i] == u'-')) ++i;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && v[i] >= u'0' && v[i] <= u'9') ++i;
        return i - from;
    };
    const qsizetype whole = digits();
    qsizetype fraction = 0;
    if (i < n && v[i] == u'.') {
        ++i;
        fraction = digits();
    }
    return i == n && (whole > 0 || fraction > 0);
}

} // namespace

bool IsNumber(const QString& value)
{
    const QStringView v = QStringView(value).trimmed();
    // Pure-ASCII text is decided by the scan alone; the pattern is only compiled and run for text
    // with other characters.
    if (const auto ascii = AsciiNumber(v)) return *ascii;
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    return re.match(value.trimmed()).hasMatch();
}

// " 42 " gives "42" and "4x" gives a null QString, which Fill and other callers treat as a
// refusal.
QString Number(const QString& value) { return IsNumber(value) ? value.trimmed() : QString(); }

QString InList(const QString& commaList)
{
    QStringList parts;
    // Empty elements are kept: "A,,B" gives "A','','B", and an empty list gives "".
    for (const QString& p : commaList.split(QLatin1Char(','))) parts << Esc(p.trimmed());
    return parts.join(QStringLiteral("','"));
}

QString Fill(QStringView text, const QStringList& values)
{
    QString out;
    out.reserve(text.size() + 16 * values.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // A placeholder is '{', an optional '#', one or more digits and '}'. Anything else, such
        // as "{x}" or an unclosed "{1", is copied as it stands.
        if (c == QLatin1Char('{')) {
            qsizetype j = i + 1;
            const bool bare = j < text.size() && text[j] == QLatin1Char('#');
            if (bare)
                ++j;
            const qsizetype digits = j;
            while (j < text.size() && text[j].isDigit())
                ++j;
            if (j > digits && j < text.size() && text[j] == QLatin1Char('}')) {
                const int n = text.mid(digits, j - digits).toInt();
                // A digit run too long for int reads as 0 through toInt and is refused here as
                // {0}.
                if (n < 1 || n > values.size())
                    throw std::out_of_range("command text placeholder {" + std::to_string(n) + "} has no value");
                const QString& value = values[n - 1];
                if (bare) {
                    const QString number = Number(value);
                    if (number.isNull())
                        throw BadValue(QLatin1Char('"') + value + QStringLiteral("\" is not a number."));
                    out += number;
                } else {
                    AppendEsc(out, value);
                }
                // Scanning resumes after the '}' in the template, so a value holding "{2}" is
                // never filled in turn. For example, "M = '{1}' And N > {#2}" with "O'Neil" and
                // "15" gives "M = 'O''Neil' And N > 15".
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace tallora::sql
