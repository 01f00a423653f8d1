#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace tallora::server {

struct ParsedCall;

// The values of a stored-procedure call, by position. A value is a text (quoted values with
// their doubled quotes undone, bare numbers as written) or NULL (std::nullopt). The values read
// from a call text stay in that text where they stand in it as they are, and are copied out only
// when asked for as a QString.
class ProcArgs {
public:
    ProcArgs() = default;
    explicit ProcArgs(std::vector<std::optional<QString>> values)
    {
        m_values.reserve(values.size());
        for (std::optional<QString>& v : values)
            m_values.push_back(v ? Value{Value::Owned, 0, 0, std::move(*v)} : Value{});
    }

    int count() const { return int(m_values.size()); }
    // Missing trailing values read as NULL.
    bool isNull(int i) const { return i >= count() || m_values[size_t(i)].kind == Value::Null; }
    // The text of value i, where it stands; empty when missing or NULL.
    QStringView view(int i) const
    {
        if (isNull(i)) return {};
        const Value& v = m_values[size_t(i)];
        return v.kind == Value::Owned ? QStringView(v.owned) : QStringView(m_source).mid(v.from, v.size);
    }
    // Text of value i; "" when missing or NULL.
    QString text(int i) const
    {
        if (isNull(i)) return QString();
        const Value& v = m_values[size_t(i)];
        return v.kind == Value::Owned ? v.owned : view(i).toString();
    }
    // Text trimmed, as a code or key.
    QString code(int i) const { return text(i).trimmed(); }

private:
    friend std::optional<ParsedCall> ParseCall(const QString& text);
    struct Value {
        enum Kind { Null, InSource, Owned } kind = Null;
        qsizetype from = 0;   // InSource: where the value stands in the call text
        qsizetype size = 0;
        QString owned;        // Owned: the value itself
    };
    QString m_source;
    std::vector<Value> m_values;
};

struct ParsedCall {
    QString name;
    ProcArgs args;
};

// Reads the quoted text whose opening quote is just before text[i], a doubled quote standing
// for one, into `value`; `i` moves past the closing quote. False when no quote closes it (i is
// then at the end and `value` holds what was read). Call texts and T-SQL literals read alike.
bool ReadQuoted(const QString& text, qsizetype& i, QString& value);

// Reads "name 'v1','v2', 3, NULL" in every blank and separator form the program sends.
// Returns std::nullopt when the text is not a call (does not start with an identifier followed
// by blanks, a quote or the end); throws ServerError for a malformed value list.
std::optional<ParsedCall> ParseCall(const QString& text);

} // namespace tallora::server
