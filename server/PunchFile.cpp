#include "server/PunchFile.h"
#include "server/ResultSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <optional>

namespace tallora::server {

namespace {

constexpr qint64 kLargestFile = 512LL * 1024 * 1024;

bool AllDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

std::optional<QDateTime> ReadDateTime(const QString& text, bool isoWithSecondsOnly)
{
    const QString t = text.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0) return std::nullopt;
    const QString datePart = t.left(blank), timePart = t.mid(blank + 1).trimmed();
    QDate d = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() && !isoWithSecondsOnly) d = QDate::fromString(datePart, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid()) return std::nullopt;
    QTime tm = QTime::fromString(timePart, QStringLiteral("HH:mm:ss"));
    if (!tm.isValid() && !isoWithSecondsOnly) tm = QTime::fromString(timePart, QStringLiteral("HH:mm"));
    if (!tm.isValid()) return std::nullopt;
    return QDateTime(d, tm, Qt::UTC);
}

// The status as a punch type and the key it is compared under; nothing when it is unreadable.
std::optional<std::pair<QString, QString>> ReadStatus(const QString& text)
{
    const QString s = text.trimmed();
    if (s.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0) return std::pair{QStringLiteral("I"), QStringLiteral("I")};
    if (s.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0) return std::pair{QStringLiteral("O"), QStringLiteral("O")};
    bool ok = false;
    const qlonglong n = s.toLongLong(&ok);
    if (!ok) return std::nullopt;
    const QString type = (n == 0 || n == 3 || n == 4) ? QStringLiteral("I")
                         : (n == 1 || n == 2 || n == 5) ? QStringLiteral("O")
                                                        : QStringLiteral("X");
    return std::pair{type, QString::number(n)};
}

// One CSV line into fields; double quotes enclose a field, "" inside them is one quote.
QStringList CsvFields(const QString& line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    out << field;
    return out;
}

struct CsvColumns { int badge = -1, dateTime = -1, status = -1; };

std::optional<CsvColumns> CsvHeader(const QString& line)
{
    if (!line.contains(QLatin1Char(','))) return std::nullopt;
    CsvColumns c;
    const QStringList names = CsvFields(line);
    for (int i = 0; i < names.size(); ++i) {
        const QString n = names[i].trimmed().toLower();
        if (n == QLatin1String("badge")) c.badge = i;
        else if (n == QLatin1String("datetime")) c.dateTime = i;
        else if (n == QLatin1String("status")) c.status = i;
    }
    if (c.badge < 0 || c.dateTime < 0 || c.status < 0) return std::nullopt;
    return c;
}

} // namespace

PunchFileContents ReadPunchFile(const QByteArray& content)
{
    QByteArray bytes = content;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));

    PunchFileContents out;
    QSet<QString> seen;
    std::optional<CsvColumns> csv;
    bool first = true;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        if (first) {
            first = false;
            csv = CsvHeader(line);
            if (csv) continue;
        }
        QString badge, dateTime, status;
        if (csv) {
            const QStringList f = CsvFields(line);
            const int need = std::max({csv->badge, csv->dateTime, csv->status});
            if (f.size() <= need) {
                ++out.unreadable;
                continue;
            }
            badge = f[csv->badge];
            dateTime = f[csv->dateTime];
            status = f[csv->status];
        } else {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < 4) {
                ++out.unreadable;
                continue;
            }
            badge = f[0];
            dateTime = f[1];
            status = f[3];
        }
        badge = badge.trimmed();
        const auto when = ReadDateTime(dateTime, !csv.has_value());
        const auto type = ReadStatus(status);
        if (!AllDigits(badge) || !when || !type) {
            ++out.unreadable;
            continue;
        }
        const QString key = badge + QLatin1Char('\t') + when->toString(Qt::ISODate) + QLatin1Char('\t') + type->second;
        if (seen.contains(key)) {
            ++out.duplicates;
            continue;
        }
        seen.insert(key);
        out.punches.push_back(FilePunch{badge, *when, type->first});
    }
    return out;
}

QString CheckedPunchFilePath(const QString& path)
{
    const QString given = path.trimmed();
    if (given.isEmpty()) throw ServerError(QStringLiteral("No punch file was named."));
    QString local = given;
    if (!QFileInfo::exists(local) && local.contains(QLatin1Char('\\')))
        local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(local);
    if (!info.isAbsolute())
        throw ServerError(QStringLiteral("The punch file must be named by its full path: %1").arg(given));
    if (!info.exists()) throw ServerError(QStringLiteral("The punch file %1 does not exist.").arg(given));
    if (!info.isFile()) throw ServerError(QStringLiteral("%1 is not a file.").arg(given));
    if (!info.isReadable()) throw ServerError(QStringLiteral("The punch file %1 cannot be read.").arg(given));
    if (info.size() > kLargestFile) throw ServerError(QStringLiteral("The punch file %1 is too large.").arg(given));
    return info.absoluteFilePath();
}

PunchFileContents ReadPunchFileAt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ServerError(QStringLiteral("The punch file %1 cannot be read.").arg(path));
    return ReadPunchFile(file.readAll());
}

} // namespace tallora::server
