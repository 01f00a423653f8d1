#pragma once
// An error of the report engine (a missing or unreadable report file, a bad definition, a table
// location without a database): described like a database error, with the engine as its source.
#include "platform/db/DbError.h"

namespace tallora::reports {

class ReportError : public DbError {
public:
    explicit ReportError(QString description) : DbError(std::move(description), QStringLiteral("Tallora Reports")) {}
};

} // namespace tallora::reports
