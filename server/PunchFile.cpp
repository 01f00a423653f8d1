#include "server/PunchFile.h"
#include "server/Engine.h"
#include "server/ResultSet.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <QSet>
#include <QStringList>
#include <optional>
#include <utility>

namespace tallora::server {

namespace {

// No punch line of either shape comes near this; a longer one is unreadable.
constexpr qsizetype kLongestLine = 4096;
// The piece read at a time.
constexpr qint64 kPiece = 1024 * 1024;

bool AllDigits(QStringView s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Digits at [from, from + n) of the text as a number; -1 when one of them is no digit.
int Digits(QStringView t, qsizetype from, int n)
{
    if (from + n > t.size()) return -1;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = t[from + i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// "yyyy-MM-dd HH:mm:ss", and for CSV also "yyyy-MM-dd HH:mm", "MM/dd/yyyy HH:mm:ss" and
// "MM/dd/yyyy HH:mm"; two-digit fields throughout.
std::optional<QString> ReadDateTime(QStringView text, bool isoWithSecondsOnly)
{
    const QStringView t = text.trimmed();
    int y, mo, d;
    if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        y = Digits(t, 0, 4), mo = Digits(t, 5, 2), d = Digits(t, 8, 2);
    } else if (!isoWithSecondsOnly && t.size() >= 10 && t[2] == QLatin1Char('/') && t[5] == QLatin1Char('/')) {
        mo = Digits(t, 0, 2), d = Digits(t, 3, 2), y = Digits(t, 6, 4);
    } else {
        return std::nullopt;
    }
    if (t.size() < 16 || t[10] != QLatin1Char(' ') || t[13] != QLatin1Char(':')) return std::nullopt;
    const int h = Digits(t, 11, 2), mi = Digits(t, 14, 2);
    int sec = 0;
    if (t.size() == 19 && t[16] == QLatin1Char(':'))
        sec = Digits(t, 17, 2);
    else if (t.size() != 16 || isoWithSecondsOnly)
        return std::nullopt;
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0) return std::nullopt;
    if (!QDate::isValid(y, mo, d) || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    QString out(19, QLatin1Char('0'));
    const int fields[] = {y / 100, y % 100, mo, d, h, mi, sec};
    const int at[] = {0, 2, 5, 8, 11, 14, 17};
    for (int i = 0; i < 7; ++i) {
        out[at[i]] = QChar(u'0' + fields[i] / 10);
        out[at[i] + 1] = QChar(u'0' + fields[i] % 10);
    }
    out[4] = out[7] = QLatin1Char('-');
    out[10] = QLatin1Char(' ');
    out[13] = out[16] = QLatin1Char(':');
    return out;
}

using StatusKey = PunchFileReader::StatusKey;

// The punch type of a status written as a number.
QString TypeOfStatus(qlonglong n)
{
    return (n == 0 || n == 3 || n == 4) ? QStringLiteral("I") : (n == 1 || n == 2 || n == 5) ? QStringLiteral("O") : QStringLiteral("X");
}

// The status as a punch type and the key it is compared under; nothing when it is unreadable.
std::optional<std::pair<QString, StatusKey>> ReadStatus(QStringView text)
{
    const QStringView s = text.trimmed();
    if (s.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0) return std::pair{QStringLiteral("I"), StatusKey{'I', 0}};
    if (s.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0) return std::pair{QStringLiteral("O"), StatusKey{'O', 0}};
    bool ok = false;
    const qlonglong n = s.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return std::pair{TypeOfStatus(n), StatusKey{0, n}};
}

// "yyyy-MM-dd HH:mm:ss" as the number yyyyMMddHHmmss.
qint64 DateTimeNumber(QStringView stored)
{
    qint64 n = 0;
    for (QChar c : stored)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) n = n * 10 + (c.unicode() - '0');
    return n;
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
    PunchFileReader reader;
    reader.Feed(content);
    return reader.Finish();
}

void PunchFileReader::Feed(QByteArrayView piece)
{
    if (m_start) {
        // the byte-order mark, which may come split over pieces
        static const QByteArrayView mark("\xEF\xBB\xBF");
        qsizetype i = 0;
        while (i < piece.size() && m_head.size() < mark.size() && piece[i] == mark[m_head.size()]) m_head.append(piece[i++]);
        if (m_head.size() < mark.size() && i == piece.size()) return;   // still its beginning
        m_start = false;
        const QByteArray head = std::exchange(m_head, QByteArray());
        if (head.size() < mark.size()) Scan(head);   // no mark: its bytes are the file's
        piece = piece.sliced(i);
    }
    Scan(piece);
}

void PunchFileReader::Scan(QByteArrayView piece)
{
    const qsizetype n = piece.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = piece[i];
        if (c == '\r' || c == '\n') {
            ++i;
            if (c == '\n' && m_afterCr) {   // the LF of a CRLF: the line ended at the CR
                m_afterCr = false;
                continue;
            }
            m_afterCr = c == '\r';
            EndLine();
            continue;
        }
        m_afterCr = false;
        // the rest of the line in this piece, added at once
        const char* const from = piece.data() + i;
        const char* const pieceEnd = piece.data() + n;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', size_t(pieceEnd - from)));
        if (!lf) lf = pieceEnd;
        const auto* cr = static_cast<const char*>(std::memchr(from, '\r', size_t(lf - from)));
        const qsizetype end = (cr ? cr : lf) - piece.data();
        if (!m_tooLong) {
            if (m_line.size() + (end - i) > kLongestLine) {
                m_tooLong = true;
                m_line.clear();
            } else {
                m_line.append(piece.data() + i, end - i);
            }
        }
        i = end;
    }
}

PunchFileContents PunchFileReader::Finish()
{
    if (m_start) {
        m_start = false;
        Scan(std::exchange(m_head, QByteArray()));
    }
    if (!m_line.isEmpty() || m_tooLong) EndLine();
    return std::move(m_out);
}

void PunchFileReader::EndLine()
{
    if (m_tooLong) {
        ++m_out.unreadable;
        m_first = false;
    } else if (!m_first && !m_csv && ReadUsualLine(m_line)) {
        // (read from its bytes)
    } else if (std::all_of(m_line.cbegin(), m_line.cend(), [](char c) { return uchar(c) < 0x80; })) {
        // a line of ASCII (a punch file's usual) is widened into the same text as the line
        // before, without memory of its own
        m_text.resize(m_line.size());
        std::transform(m_line.cbegin(), m_line.cend(), reinterpret_cast<char16_t*>(m_text.data()),
                       [](char c) { return char16_t(uchar(c)); });
        ReadLine(m_text);
    } else {
        ReadLine(QString::fromUtf8(m_line));
    }
    // (emptied, not cleared: the next line goes into the same memory)
    m_line.resize(0);
    m_tooLong = false;
}

void PunchFileReader::ReadLine(const QString& line)
{
    if (QStringView(line).trimmed().isEmpty()) return;
    if (m_first) {
        m_first = false;
        if (const auto header = CsvHeader(line)) {
            m_csv = true;
            m_badge = header->badge;
            m_dateTime = header->dateTime;
            m_status = header->status;
            return;
        }
    }
    QStringList csv;   // a CSV line's fields, which the views below read
    QStringView badge, dateTime, status;
    if (m_csv) {
        csv = CsvFields(line);
        const int need = std::max({m_badge, m_dateTime, m_status});
        if (csv.size() <= need) {
            ++m_out.unreadable;
            return;
        }
        badge = csv[m_badge];
        dateTime = csv[m_dateTime];
        status = csv[m_status];
    } else {
        // the first, second and fourth fields of those separated by TAB
        QStringView fields[4];
        qsizetype from = 0;
        int n = 0;
        for (; n < 4; ++n) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'), from);
            fields[n] = QStringView(line).sliced(from, (tab < 0 ? line.size() : tab) - from);
            if (tab < 0) break;
            from = tab + 1;
        }
        if (n < 3) {
            ++m_out.unreadable;
            return;
        }
        badge = fields[0];
        dateTime = fields[1];
        status = fields[3];
    }
    badge = badge.trimmed();
    const auto when = ReadDateTime(dateTime, !m_csv);
    const auto type = ReadStatus(status);
    if (!AllDigits(badge) || !when || !type) {
        ++m_out.unreadable;
        return;
    }
    // the machine number's text is kept once for all its punches; a file comes machine number by
    // machine number, and most lines carry the one of the line before
    if (m_lastBadge.isNull() || badge != m_lastBadge) TakeBadge(badge.toString());
    Keep(*when, DateTimeNumber(*when), type->first, type->second);
}

bool PunchFileReader::ReadUsualLine(QByteArrayView line)
{
    const char* const p = line.data();
    const char* const end = p + line.size();
    const auto tab = [end](const char* from) { return static_cast<const char*>(std::memchr(from, '\t', size_t(end - from))); };
    const char* const tab1 = tab(p);
    const char* const tab2 = tab1 ? tab(tab1 + 1) : nullptr;
    const char* const tab3 = tab2 ? tab(tab2 + 1) : nullptr;
    if (!tab3) return false;
    const char* const tab4 = tab(tab3 + 1);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // the badge: digits, blanks before them
    const char* badge = p;
    while (badge < tab1 && *badge == ' ') ++badge;
    if (badge == tab1 || !std::all_of(badge, tab1, digit)) return false;
    // the date-time in its stored form, its digits a real date and time
    const char* const t = tab1 + 1;
    const auto f = StoredFormParts(QByteArrayView(t, tab2 - t));
    if (!f) return false;
    const qint64 number =
        ((((qint64(f->year) * 100 + f->month) * 100 + f->day) * 100 + f->hour) * 100 + f->minute) * 100 + f->second;
    // the status: one digit
    const char* const status = tab3 + 1;
    if ((tab4 ? tab4 : end) - status != 1 || !digit(*status)) return false;

    if (m_lastBadge.isNull() || QLatin1StringView(badge, tab1) != m_lastBadge) TakeBadge(QString::fromLatin1(badge, tab1 - badge));
    const int kind = *status - '0';
    Keep(QString::fromLatin1(t, 19), number, TypeOfStatus(kind), StatusKey{0, kind});
    return true;
}

void PunchFileReader::TakeBadge(const QString& number)
{
    auto known = m_badges.constFind(number);
    if (known == m_badges.constEnd()) known = m_badges.insert(number, quint32(m_badges.size()));
    m_lastBadge = known.key();
    m_lastBadgeNumber = *known;
}

void PunchFileReader::Keep(const QString& when, qint64 whenNumber, const QString& type, const StatusKey& key)
{
    const auto kindNumber = quint32(std::find(m_kinds.begin(), m_kinds.end(), key) - m_kinds.begin());
    if (kindNumber == m_kinds.size()) m_kinds.push_back(key);
    if (!FirstReading(m_lastBadgeNumber, kindNumber, whenNumber)) {
        ++m_out.duplicates;
        return;
    }
    m_out.punches.push_back(FilePunch{m_lastBadge, when, type});
}

bool PunchFileReader::FirstReading(quint32 badge, quint32 kind, qint64 when)
{
    if (badge >= m_inOrder.size()) m_inOrder.resize(badge + 1);
    std::vector<InOrder>& read = m_inOrder[badge];
    if (read.empty() || when >= read.back().when) {
        // Only the punches at the latest date-time can be the same: one read out of order came
        // before a later one, and so before this one.
        for (auto it = read.rbegin(); it != read.rend() && it->when == when; ++it)
            if (it->kind == kind) return false;
        read.push_back({when, kind});
        return true;
    }
    const auto [first, last] = std::equal_range(read.begin(), read.end(), InOrder{when, 0},
                                                [](const InOrder& a, const InOrder& b) { return a.when < b.when; });
    if (std::any_of(first, last, [&](const InOrder& p) { return p.kind == kind; })) return false;
    const qsizetype before = m_outOfOrder.size();
    m_outOfOrder.insert(SeenPunch{badge, kind, when});
    return m_outOfOrder.size() != before;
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
    if (info.size() > kLargestPunchFile) throw ServerError(QStringLiteral("The punch file %1 is too large.").arg(given));
    return info.absoluteFilePath();
}

PunchFileContents ReadPunchFileAt(const QString& path, qint64 largest, const PunchTaker& take)
{
    // Only a regular file of a disk is read. The open itself never waits (a pipe without a
    // writer, a terminal), and what is opened is judged, not what the name showed a moment
    // before: a device, a pipe, or a file of the kernel's (/proc, /sys, such as /proc/kmsg, which
    // waits for the kernel's next message and takes it from others) is refused.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw ServerError(QStringLiteral("The punch file %1 cannot be read.").arg(path));
    struct stat st{};
    struct statfs fs{};
    constexpr decltype(fs.f_type) kProc = 0x9fa0, kSysfs = 0x62656572;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fstatfs(fd, &fs) != 0 || fs.f_type == kProc || fs.f_type == kSysfs) {
        ::close(fd);
        throw ServerError(QStringLiteral("%1 is not a file.").arg(path));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw ServerError(QStringLiteral("The punch file %1 cannot be read.").arg(path));
    }
    PunchFileReader reader;
    std::vector<FilePunch> punches;   // a piece's, handed to `take`
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(piece.data(), std::min<qint64>(kPiece, largest - total + 1));
        if (n < 0) throw ServerError(QStringLiteral("The punch file %1 cannot be read.").arg(path));
        if (n == 0) break;
        total += n;
        if (total > largest) throw ServerError(QStringLiteral("The punch file %1 is too large.").arg(path));
        reader.Feed(QByteArrayView(piece.constData(), n));
        if (take) {
            reader.TakePunches(punches);
            take(std::move(punches));
        }
    }
    PunchFileContents out = reader.Finish();
    if (take && !out.punches.empty()) take(std::exchange(out.punches, {}));
    return out;
}

} // namespace tallora::server
