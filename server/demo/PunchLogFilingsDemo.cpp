// The demo's punch-log filings: a day of outbase work for three employees (their clock punches of
// that day replaced by an outbase pair, with its journal rows), the DTR computers, pass slips of
// both types in the current period and enrolled fingers for two employees.
#include "server/Engine.h"
#include "server/demo/DemoAreas.h"

#include <algorithm>

namespace tallora::server {

namespace {

struct Day {
    QString date, timeIn, timeOut;
};

// The employee's n-th scheduled day-time working day of the period before `until` (his last
// one when he has fewer: a period only days old).
bool ScheduledDay(Engine& db, const QString& empnum, const QString& start, const QString& until, int n, Day& day)
{
    const ResultSet rs = db.query(QStringLiteral("SELECT sDate || '', TimeIn || '', TimeOut || '' FROM tbtMultiSched WHERE Empnum = ?1 "
                                                 "AND sDate >= ?2 AND sDate < ?3 AND TimeIn IS NOT NULL AND TimeIn < TimeOut "
                                                 "AND CAST(strftime('%H', TimeIn) AS INTEGER) BETWEEN 6 AND 13 "
                                                 "ORDER BY sDate LIMIT ?4"),
                                  {empnum, start, until, n + 1});
    if (rs.rows.empty()) return false;
    const QVariantList& r = rs.rows.back();
    day = {r[0].toString(), r[1].toString(), r[2].toString()};
    return true;
}

QString Shifted(const QString& stored, int minutes) { return StoredText(NaiveDateTime(stored).addSecs(minutes * 60)); }

} // namespace

void AddPunchLogFilingsDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    db.exec(QStringLiteral("INSERT INTO tbcComputerName (ComputerName, SaveAs) VALUES ('GATE-PC1', 'MAIN GATE'), "
                           "('HR-PC', 'HUMAN RESOURCES'), ('WAREHOUSE-PC', 'WAREHOUSE')"));

    const ResultSet period = db.query(QStringLiteral("SELECT PeriodStart || '', PeriodEnd || '' FROM tbcPayrollPeriod WHERE IsCurrent = '1' "
                                                     "ORDER BY PeriodStart DESC LIMIT 1"));
    if (period.rows.empty()) return;
    const QString start = period.rows[0][0].toString();
    // (days whose clock punches are on the log sheet: an outbase pair or a pass slip's arrival
    // is not filed ahead, and the days still in the clocks are the clocks' alone)
    const QDate end = NaiveDateTime(period.rows[0][1].toString()).date();
    const QString until = StoredText(std::min(end.addDays(-3), DemoWaitingFrom(end)));
    const ResultSet staff = db.query(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum "
                                                    "LIMIT 4 OFFSET 4"));
    QStringList employees;
    for (const QVariantList& r : staff.rows) employees << r[0].toString();

    // Outbase work: the whole scheduled day spent off site.
    for (int i = 0; i < employees.size() && i < 3; ++i) {
        Day day;
        if (!ScheduledDay(db, employees[i], start, until, 2 + i, day)) continue;
        const QString next = StoredText(NaiveDateTime(day.date).date().addDays(1));
        db.execute(QStringLiteral("DELETE FROM tbtLogSheet WHERE Empnum = ?1 AND LogDate >= ?2 AND LogDate < ?3"),
                   {employees[i], day.date, next});
        const QString in = Shifted(day.timeIn, -5), out = day.timeOut;
        for (const auto& [when, direction] : {std::pair{in, QStringLiteral("I")}, std::pair{out, QStringLiteral("O")}}) {
            db.execute(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source, EncodedBy, "
                                      "EncodedDate) SELECT MachineNum, Empnum, ?2, ?3, 'B', 'OUTBASED DTR', 'ADMIN', ?2 "
                                      "FROM tbcMaster WHERE Empnum = ?1"),
                       {employees[i], when, direction});
            db.execute(QStringLiteral("INSERT INTO tbtAlteredLog (MachineNum, Empnum, LogDate, Direction, OldLogDate, OldDirection, Mode, "
                                      "Remarks, WithPassSlip, AlteredBy, AlteredDate) SELECT MachineNum, Empnum, ?2, ?3, ?2, ?3, '0', "
                                      "'OUTBASED DTR', '0', 'ADMIN', ?2 FROM tbcMaster WHERE Empnum = ?1"),
                       {employees[i], when, direction});
        }
    }

    // Pass slips: an official errand and a personal one, mid-morning and mid-afternoon.
    const char* const errands[][3] = {{"City Hall", "Business permit renewal", "0"}, {"Bank", "Personal loan papers", "1"},
                                      {"Clinic", "Medical check-up", "1"}, {"Supplier office", "Delivery follow-up", "0"}};
    for (int i = 0; i < employees.size(); ++i) {
        Day day;
        if (!ScheduledDay(db, employees[i], start, until, 5 + i, day)) continue;
        const QString departure = Shifted(day.timeIn, i % 2 == 0 ? 120 : 360);
        db.execute(QStringLiteral("INSERT INTO tbtPassSlip (Empnum, PassDate, Destination, Purpose, Departure, ExpectedArrival, "
                                  "ActualArrival, PassType, FiledDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?2)"),
                   {employees[i], day.date, QString::fromLatin1(errands[i][0]), QString::fromLatin1(errands[i][1]), departure,
                    Shifted(departure, 60), Shifted(departure, 60 + 10 * i), QString::fromLatin1(errands[i][2])});
    }

    // Enrolled fingers: both thumbs of the first, the right index of the second.
    const char* const fingers[][2] = {{"0", "LT"}, {"0", "RT"}, {"1", "RI"}};
    for (const auto& f : fingers) {
        const int who = QString::fromLatin1(f[0]).toInt();
        if (who >= employees.size()) continue;
        QByteArray bytes(64, '\0');
        for (char& b : bytes) b = char(ctx.pick(256));
        db.execute(QStringLiteral("INSERT INTO tbcFingerPrint (Empnum, Finger, FingerPrint) VALUES (?1, ?2, ?3)"),
                   {employees[who], QString::fromLatin1(f[1]), QString::fromLatin1(bytes.toHex())});
    }
}

} // namespace tallora::server
