#pragma once
// The cut-off of a department (scope "1") or of a department's section (scope "2"): the range
// the cut-off screen edits and the department schedule grid proposes. Read once here for both.
#include "platform/db/Connection.h"
#include <QDate>
#include <QString>
#include <optional>

namespace tallora {

struct CutOff {
    QDate start;
    QDate end;
};

// The command text that reads it.
QString DepartmentCutOffText(const QString& department, const QString& section, const QString& scope);

// The stored cut-off, read with `connection`; none when no row is stored.
std::optional<CutOff> ReadDepartmentCutOff(Connection& connection, const QString& department, const QString& section,
                                           const QString& scope);

} // namespace tallora
