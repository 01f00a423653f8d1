// The demo's punch logs as the clocks hold them: every punch from the current period's start in the
// clocks' transactions; the punches of the last three days worked (the period's last three, or
// the three before today when the period runs on past today) and after them, up to now, not yet
// uploaded to the log sheet, waiting to be imported. The same
// punches go, once the demo is made, into a sample file beside the database, as a clock's USB
// export gives them (WriteDemoPunchFile).
#include "server/Engine.h"
#include "server/demo/DemoAreas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tallora::server {

namespace {

constexpr int kWaitingDays = 3;

// The current period's first and last day, as the start-up data defined it.
bool CurrentPeriod(Engine& db, QString& start, QString& end)
{
    const ResultSet rs = db.query(QStringLiteral("SELECT PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1' "
                                                 "ORDER BY PeriodStart DESC LIMIT 1"));
    if (rs.rows.empty()) return false;
    start = StoredDateTime(rs.rows[0][0]).toString();
    end = StoredDateTime(rs.rows[0][1]).toString();
    return !start.isEmpty() && !end.isEmpty();
}

} // namespace

QDate DemoWaitingFrom(const QDate& periodEnd)
{
    return std::min(periodEnd, DemoNow().date().addDays(-1)).addDays(1 - kWaitingDays);
}

// The first day whose punches wait to be imported.
static QDate WaitingFrom(const QString& periodEnd) { return DemoWaitingFrom(NaiveDateTime(periodEnd).date()); }

void AddPunchLogsDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    QString start, end;
    if (!CurrentPeriod(db, start, end)) return;
    const QString waitingFrom = StoredText(WaitingFrom(end));

    db.execute(QStringLiteral("INSERT INTO tbtClockTransaction (MachineNum, TransDate, Direction, Status, DeviceNo, Source, ImportedDate) "
                              "SELECT MachineNum, LogDate, Direction, CASE Direction WHEN 'I' THEN '0' ELSE '1' END, "
                              "CASE Source WHEN 'Time clock 2' THEN '2' ELSE '1' END, Source, NULL FROM tbtLogSheet "
                              "WHERE EntryMode = 'C' AND LogDate >= ?1 AND MachineNum IS NOT NULL "
                              // (in the log sheet's order: the new rows' numbers do not depend
                              // on how the server chooses to read the log sheet)
                              "ORDER BY LogId"),
               {start});
    db.execute(QStringLiteral("DELETE FROM tbtLogSheet WHERE EntryMode = 'C' AND LogDate >= ?1"), {waitingFrom});
}

QString DemoPunchFilePath(const QString& databasePath)
{
    // (a server's database, named by its address, has no folder of its own to put the file in)
    if (databasePath.isEmpty() || databasePath == QLatin1String(":memory:") || databasePath.contains(QLatin1String("://")))
        return QString();
    return QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("tallora-demo-attlog.dat"));
}

DemoPunchFile WriteDemoPunchFile(Engine& db, const QString& path)
{
    QString start, end;
    if (!CurrentPeriod(db, start, end)) return {path, QStringLiteral("the demo has no current period")};
    const ResultSet waiting = db.query(QStringLiteral("SELECT MachineNum, TransDate, Status, DeviceNo FROM tbtClockTransaction "
                                                      "WHERE TransDate >= ?1 ORDER BY TransDate, MachineNum"),
                                       {StoredText(WaitingFrom(end))});
    QByteArray out;
    for (const QVariantList& r : waiting.rows)
        out += QStringLiteral("%1\t%2\t%3\t%4\t1\t0\r\n")
                   .arg(r[0].toString(), 9)
                   .arg(StoredText(r[1].toDateTime()), r[3].toString(), r[2].toString())
                   .toUtf8();
    // A new file only, readable by its owner alone (badges and their punch times, like the
    // database beside it): a file already there, a clock's own export perhaps, stays untouched.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return {path, QStringLiteral("a file of that name is already there")};
        return {path, QString::fromLocal8Bit(strerror(errno))};
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) || file.write(out) != out.size()) {
        const QString why = file.errorString();
        file.close();
        QFile::remove(path);
        return {path, why};
    }
    file.close();
    return {path, QString()};
}

} // namespace tallora::server
