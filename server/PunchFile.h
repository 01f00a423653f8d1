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
// UTF-8 with or without a byte-order mark, LF or CRLF line ends. Status 0, 3, 4 give "I"; 1, 2, 5
// give "O"; any other number "X". Blank lines are skipped; a line that cannot be read is counted
// and skipped; a line equal to an earlier punch of the file (badge, date-time, status) is a
// duplicate, counted and left out.
#include <QByteArray>
#include <QString>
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

// The file a path names, after the checks: an absolute path (either separator) of an existing,
// regular, readable file. Throws ServerError with the reason otherwise. No command is ever
// built from the path.
QString CheckedPunchFilePath(const QString& path);
// Reads the checked file. Throws ServerError when it cannot be read.
PunchFileContents ReadPunchFileAt(const QString& path);

} // namespace tallora::server
