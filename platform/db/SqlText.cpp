#include "platform/db/SqlText.h"
#include <QRegularExpression>

namespace tallora::sql {

QString Esc(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString Quote(const QString& value) { return QLatin1Char('\'') + Esc(value) + QLatin1Char('\''); }

bool IsNumber(const QString& value)
{
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    return re.match(value.trimmed()).hasMatch();
}

QString Number(const QString& value) { return IsNumber(value) ? value.trimmed() : QString(); }

QString InList(const QString& commaList)
{
    QStringList parts;
    for (const QString& p : commaList.split(QLatin1Char(','))) parts << Esc(p.trimmed());
    return parts.join(QStringLiteral("','"));
}

} // namespace tallora::sql
