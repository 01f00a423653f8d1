// The demo's punch logs as the clocks hold them: every punch from the current period's start in the
// clocks' transactions; the punches from the period's last three days on (the morning after the
// period's end included) not yet uploaded to the log sheet, waiting to be imported, and the same
// punches in a sample "attlog.dat" beside the database, as a clock's USB export gives them.
#include "server/Engine.h"
#include "server/demo/DemoAreas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

void AddPunchLogsDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    QString start, end;
    if (!CurrentPeriod(db, start, end)) return;
    const QDate last = NaiveDateTime(end).date();
    const QString waitingFrom = StoredText(last.addDays(1 - kWaitingDays));

    db.execute(QStringLiteral("INSERT INTO tbtClockTransaction (MachineNum, TransDate, Direction, Status, DeviceNo, Source, ImportedDate) "
                              "SELECT MachineNum, LogDate, Direction, CASE Direction WHEN 'I' THEN '0' ELSE '1' END, "
                              "CASE Source WHEN 'Time clock 2' THEN '2' ELSE '1' END, Source, NULL FROM tbtLogSheet "
                              "WHERE EntryMode = 'C' AND LogDate >= ?1 AND MachineNum IS NOT NULL"),
               {start});
    db.execute(QStringLiteral("DELETE FROM tbtLogSheet WHERE EntryMode = 'C' AND LogDate >= ?1"), {waitingFrom});

    if (db.path().isEmpty() || db.path() == QLatin1String(":memory:")) return;
    WriteDemoPunchFile(db, QFileInfo(db.path()).absoluteDir().filePath(QStringLiteral("attlog.dat")));
}

bool WriteDemoPunchFile(Engine& db, const QString& path)
{
    QString start, end;
    if (!CurrentPeriod(db, start, end)) return false;
    const QDate last = NaiveDateTime(end).date();
    const ResultSet waiting = db.query(QStringLiteral("SELECT MachineNum, TransDate, Status, DeviceNo FROM tbtClockTransaction "
                                                      "WHERE TransDate >= ?1 ORDER BY TransDate, MachineNum"),
                                       {StoredText(last.addDays(1 - kWaitingDays))});
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;   // the sample is a convenience only
    QByteArray out;
    for (const QVariantList& r : waiting.rows)
        out += QStringLiteral("%1\t%2\t%3\t%4\t1\t0\r\n")
                   .arg(r[0].toString(), 9)
                   .arg(StoredText(r[1].toDateTime()), r[3].toString(), r[2].toString())
                   .toUtf8();
    return file.write(out) == out.size();
}

} // namespace tallora::server
