#pragma once
// The reader of the punch files the time clocks write, behind TIMEKEEPING_ImportDTR.
//
// Two shapes are read, told apart by the first line that is not blank:
// - attlog, the USB export of the common fingerprint terminals: one punch a line, fields
//   separated by TAB: badge (digits, maybe padded with blanks on the left), date-time
//   "yyyy-MM-dd HH:mm:ss", device number, status, then optionally verify mode and work code;
// - CSV: a first line naming the columns badge, datetime and status (any order, any letter
//   case, other columns ignored), comma-separated, fields optionally in double quotes; date-time
//   "yyyy-MM-dd HH:mm[:ss]" or "MM/dd/yyyy HH:mm[:ss]"; status a number or the letters I/O.
// UTF-8 with or without a byte-order mark; lines end in LF, CRLF or CR alone (the old Mac form). Status 0, 3, 4 give "I"; 1, 2, 5
// give "O"; any other number "X". Blank lines are skipped; a line that cannot be read is counted
// and skipped; a line equal to an earlier punch of the file (badge, date-time, status) is a
// duplicate, counted and left out.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace tallora::server {

struct FilePunch {
    QString badge;
    QString when;     // "yyyy-MM-dd HH:mm:ss"
    QString type;     // "I", "O" or "X"
};

struct PunchFileContents {
    std::vector<FilePunch> punches;   // in file order
    int duplicates = 0;
    int unreadable = 0;
};

PunchFileContents ReadPunchFile(const QByteArray& content);

// The same reader fed piece by piece: a line may be split anywhere between two pieces (a CRLF
// too). A line longer than any punch line is counted unreadable without being kept whole.
class PunchFileReader {
public:
    void Feed(QByteArrayView piece);
    // The last line, when the file does not end with a line end; then the contents.
    PunchFileContents Finish();
    // The punches read so far, which the contents then no longer hold (their counts stay), put
    // into `into`; what `into` held is dropped, and its room serves the punches read next (a large
    // file's pieces are read into the same memory, not each into memory of its own).
    void TakePunches(std::vector<FilePunch>& into)
    {
        into.clear();
        std::swap(into, m_out.punches);
    }

    // A status's key: a letter, or the number written (two statuses that read as the same
    // number are the same).
    struct StatusKey {
        char letter = 0;   // 'I', 'O' or 0 for a number
        qlonglong number = 0;
        bool operator==(const StatusKey&) const = default;
    };

private:
    void Scan(QByteArrayView piece);
    void EndLine();
    void ReadLine(const QString& line);
    // A line of the attlog shape in the form the clocks write it (the badge's digits with blanks
    // before them, the date-time "yyyy-MM-dd HH:mm:ss", a one-digit status) read from its bytes,
    // as ReadLine would read it; false, nothing read, for any other line, which ReadLine then takes.
    bool ReadUsualLine(QByteArrayView line);
    // The machine number of the punches read next, when it is another than the last one's.
    void TakeBadge(const QString& number);
    // A punch of the last machine number: kept, or counted as a duplicate.
    void Keep(const QString& when, qint64 whenNumber, const QString& type, const StatusKey& key);

    PunchFileContents m_out;
    QByteArray m_head;        // the first bytes while they may be the byte-order mark
    QByteArray m_line;
    QString m_text;           // the line as text, when it is ASCII
    bool m_tooLong = false;
    bool m_afterCr = false;
    bool m_start = true;      // the byte-order mark not yet passed
    bool m_first = true;      // no line read yet (the CSV header)
    bool m_csv = false;
    int m_badge = -1, m_dateTime = -1, m_status = -1;
    // each machine number's text, shared by its punches, and its number in the order first read
    QHash<QString, quint32> m_badges;
    QString m_lastBadge;      // the last punch's machine number (null before the first) and its number
    quint32 m_lastBadgeNumber = 0;
    // each status read, numbered in the order first read (a file has a few)
    std::vector<StatusKey> m_kinds;
    // True the first time a punch (machine number's and kind's numbers, date-time as
    // yyyyMMddHHmmss) is read; it is remembered.
    bool FirstReading(quint32 badge, quint32 kind, qint64 when);
    // The punches read, as the duplicates are told, in 16 bytes each (a large file holds a
    // million). A clock writes its file in time order: each machine number's punches are kept in
    // the order read while their date-times do not go back, so that a new punch is compared with
    // the last few of its own machine number only (a set of all of them has every line read a
    // place anywhere in memory, far slower once it outgrows the processor's cache); a punch
    // earlier than its machine number's latest goes into a set of its own.
    struct InOrder {
        qint64 when = 0;
        quint32 kind = 0;
    };
    std::vector<std::vector<InOrder>> m_inOrder;   // by the machine number's number
    struct SeenPunch {
        quint32 badge = 0;
        quint32 kind = 0;
        qint64 when = 0;
        bool operator==(const SeenPunch&) const = default;
        friend size_t qHash(const SeenPunch& p, size_t seed = 0) { return qHashMulti(seed, p.badge, p.kind, p.when); }
    };
    QSet<SeenPunch> m_outOfOrder;
};

// The largest punch file read, in bytes.
inline constexpr qint64 kLargestPunchFile = 512LL * 1024 * 1024;

// The file a path names, after the checks: an absolute path (either separator) of an existing,
// regular, readable file. Throws ServerError with the reason otherwise. No command is ever
// built from the path.
QString CheckedPunchFilePath(const QString& path);
// Reads the checked file in pieces, counting the bytes as they come (a file whose size the file
// system gives wrong, 0 or growing, still stops at `largest`). Throws ServerError when it cannot
// be read or is larger. With `take`, the punches of each piece are given to it as they are read
// and the contents hold none of them: a large file is never held whole.
using PunchTaker = std::function<void(std::vector<FilePunch>&& punches)>;
PunchFileContents ReadPunchFileAt(const QString& path, qint64 largest = kLargestPunchFile, const PunchTaker& take = {});

} // namespace tallora::server
