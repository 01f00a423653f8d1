#pragma once
#include <QString>
#include <stdexcept>

namespace tallora {

// An error raised by a database command (or by any operation that reports the same way):
// the description is the server's own text, the source names who raised it.
class DbError : public std::runtime_error {
public:
    DbError(QString description, QString source = QStringLiteral("Tallora Database"))
        : std::runtime_error(description.toStdString()),
          m_description(std::move(description)), m_source(std::move(source)) {}
    const QString& Description() const { return m_description; }
    const QString& Source() const { return m_source; }

private:
    QString m_description;
    QString m_source;
};

} // namespace tallora
