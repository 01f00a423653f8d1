#pragma once
// Splits a T-SQL statement into tokens. Comments and blanks are dropped; string literals keep
// their value with doubled quotes undone; bracketed and double-quoted names keep their name.

#include <QString>
#include <vector>

namespace tallora::server::tsql::detail {

enum class TokenKind { End, Word, QuotedName, String, Number, Symbol };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;    // as written (for messages)
    QString value;   // Word: the word; QuotedName: the name; String: the value; Symbol: the symbol
    bool national = false;  // N'...'
};

// Throws TranslateError for characters and literals outside the dialect.
std::vector<Token> Tokenize(const QString& sql);

} // namespace tallora::server::tsql::detail
