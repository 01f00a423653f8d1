#pragma once
// The T-SQL front end of the embedded server: the inline statements the program sends
// (Select, Insert, Update, Delete, Truncate Table) are rewritten into SQLite SQL, and the
// SQL functions the rewritten text calls are registered on each connection.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

struct sqlite3;

namespace tallora::server::tsql {

// A statement the front end does not understand. The message is in the server's own words,
// e.g. "Incorrect syntax near 'X'."
struct TranslateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One inline statement in the program's T-SQL dialect -> SQLite SQL text with the same meaning.
// Throws TranslateError for anything outside the supported dialect rather than guessing.
QString Translate(const QString& tsql);

// Translations kept by the shape of the statement: statements that differ only in the string
// literals that stand as values (the delete of one employee's rows, a log row) share one
// translation, with the parameter ?n in place of the n-th literal, and so one prepared
// statement. A statement whose literal stands where its text shapes the translation (an alias,
// a LIKE pattern or escape) has none: Translate serves it.
class StatementCache {
public:
    struct Parameterised {
        QString sql;          // the translation with ?1, ?2, ... in place of the literals
        QStringList values;   // the literals' values, date forms in their stored form
    };
    // Throws TranslateError as Translate does.
    std::optional<Parameterised> Parameterise(const QString& tsql);

private:
    std::optional<Parameterised> ParameteriseTokens(const QString& tsql);
    QHash<QString, std::optional<QString>> m_byShape;
    // The same translations by the statement's text with its literals emptied, for texts read
    // without the tokenizer (see Parameterise).
    QHash<QString, std::optional<QString>> m_byText;
};

// The SQL functions that translated texts call (tsql_add, tsql_getdate, tsql_varchar, ...);
// register once per sqlite3 connection.
void RegisterFunctions(sqlite3* db);

// Canonical stored form of a date-time: "yyyy-MM-dd HH:mm:ss" (fraction of a second kept when
// given: ".99"). Returns a null QString when text is not one of the program's month/day/year
// date forms ("mm/dd/yyyy", "m/d/yyyy", "mm/dd/yy", each optionally followed by "hh:mm",
// "hh:mm:ss" or "hh:mm:ss.ff" and trailing blanks).
QString CanonicalDateTime(const QString& text);

} // namespace tallora::server::tsql
