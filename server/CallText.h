#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace tallora::server {

// The values of a stored-procedure call, by position. A value is a text (quoted values with
// their doubled quotes undone, bare numbers as written) or NULL (std::nullopt).
class ProcArgs {
public:
    ProcArgs() = default;
    explicit ProcArgs(std::vector<std::optional<QString>> values) : m_values(std::move(values)) {}

    int count() const { return int(m_values.size()); }
    // Missing trailing values read as NULL.
    bool isNull(int i) const { return i >= count() || !m_values[size_t(i)].has_value(); }
    // Text of value i; "" when missing or NULL.
    QString text(int i) const { return isNull(i) ? QString() : *m_values[size_t(i)]; }
    // Text trimmed, as a code or key.
    QString code(int i) const { return text(i).trimmed(); }
    const std::vector<std::optional<QString>>& values() const { return m_values; }

private:
    std::vector<std::optional<QString>> m_values;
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
