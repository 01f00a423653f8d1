#pragma once
#include "platform/db/DbError.h"
#include <QString>
#include <QStringList>

namespace tallora::sql {

// The one way a value enters a command text. Command texts are written out by the caller
// exactly as the server expects them, blanks included, e.g.
//     "proc_TIMEKEEPING_LoadLogs '" + sql::Esc(empnum) + "','" + sql::Esc(from) + "'"
// or, equivalently, "proc_TIMEKEEPING_LoadLogs " + sql::Quote(empnum) + "," + sql::Quote(from).

// The value with every single quote doubled, for splicing between two quotes of the text.
QString Esc(const QString& value);
// The same, appended to a text being built.
void AppendEsc(QString& text, QStringView value);
// Esc written into a buffer with room for twice the value's length; returns the end written.
QChar* WriteEsc(QChar* out, QStringView value);

// The value as a quoted literal: ', the escaped value, '.
QString Quote(const QString& value);

// A number sent bare: the trimmed text when it is a decimal number (an optional sign, digits,
// an optional fraction), else a null QString. Callers refuse the input when this is null.
QString Number(const QString& value);
bool IsNumber(const QString& value);

// A comma list ("D01,D02") as the inside of an IN list: each element trimmed and escaped,
// joined by "','" (the caller supplies the outer quotes).
QString InList(const QString& commaList);

// A value that cannot go into a command text (a bare number that is no number). Nothing is sent.
class BadValue : public DbError {
public:
    using DbError::DbError;
};

// The command-text template: a literal command text with numbered placeholders, filled with
// values that all go through Esc. Use it wherever a text carries more than one value.
//
//   sql::Cmd("proc_TIMEKEEPING_LoadSchedule '{1}', '{2}', '{3}' ", empnum, from, to)
//   sql::Cmd("Select * From tbcShifts Where ShiftCode = '{1}' And Minutes > {#2}", code, minutes)
//
// {n} stands for value n (from 1) escaped; the text itself supplies the quotes around it.
// {#n} stands for value n sent bare: it must be a number (Number), else BadValue is thrown.
// Any other brace stands for itself. A placeholder without a value is a programming error
// (std::out_of_range).
QString Fill(QStringView text, const QStringList& values);

inline QString ValueText(const QString& v) { return v; }
inline QString ValueText(const char* v) { return QString::fromUtf8(v); }
inline QString ValueText(QStringView v) { return v.toString(); }
inline QString ValueText(int v) { return QString::number(v); }
inline QString ValueText(long v) { return QString::number(v); }
inline QString ValueText(long long v) { return QString::number(v); }
inline QString ValueText(double v) { return QString::number(v, 'g', 15); }

template <class... V> QString Cmd(QStringView text, const V&... values)
{
    return Fill(text, QStringList{ValueText(values)...});
}

} // namespace tallora::sql
