#pragma once
// Readable Qt values in test failure messages: the one home of the GoogleTest printers of Qt
// types (they stand in the global namespace, where argument-dependent lookup finds them).
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("; ")).toStdString() << ']'; }
