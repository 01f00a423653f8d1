// A special (late) payroll on the current payroll date: days of the previous period that were
// scheduled late for some employees, with their punches, and overtime filed late for two of
// them, so that "Process DTR (Special Payroll)" has employees to process at once.
#include "server/Engine.h"
#include "server/demo/DemoAreas.h"

#include <QDateTime>

namespace tallora::server {

namespace {

QString At(const QDate& d, int h, int m) { return StoredText(QDateTime(d, QTime(h, m), Qt::UTC)); }

// The day shift's times: in, break out, break in, out (08:00, 12:00, 13:00, 17:00 unless the
// shift list says otherwise).
struct DayShift {
    int in[2] = {8, 0}, breakOut[2] = {12, 0}, breakIn[2] = {13, 0}, out[2] = {17, 0};
};

DayShift ReadDayShift(Engine& db)
{
    DayShift d;
    const ResultSet rs = db.query(QStringLiteral(
        "SELECT InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM FROM tbcShifts WHERE Code = 'D8'"));
    if (rs.rows.empty()) return d;
    const QVariantList& r = rs.rows[0];
    const auto v = [&](int i) { return r[i].toInt(); };
    // (a shift without a break would be one row; the day shift has one)
    if (v(2) == 0 && v(3) == 0 && v(4) == 0 && v(5) == 0) return d;
    d = DayShift{{v(0), v(1)}, {v(2), v(3)}, {v(4), v(5)}, {v(6), v(7)}};
    return d;
}

} // namespace

void AddSpecialPayrollDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    const ResultSet period = db.query(QStringLiteral(
        "SELECT PayrollDate, PeriodStart FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
    if (period.rows.empty()) return;
    const QString payrollDate = StoredDateTime(period.rows[0][0]).toString();
    const QDate start = QDate::fromString(StoredDateTime(period.rows[0][1]).toString().left(10), Qt::ISODate);
    // Overtime is filed late only once its day's period went to payroll: the morning after the
    // previous period's upload (days before today).
    const QVariant uploaded = db.scalar(QStringLiteral("SELECT MAX(UploadedDate) FROM tbcProcessUploadLogs WHERE PeriodEnd < ?"),
                                        {StoredText(start)});
    const QDate uploadDay = uploaded.isNull() ? start : NaiveDateTime(StoredDateTime(uploaded).toString()).date();
    const QString filedLate = At(uploadDay.addDays(1), 9, 0);

    // The day shift is stored as Late Schedule Entry stores it: split at its break into two rows,
    // the second without a code.
    const DayShift shift = ReadDayShift(db);
    const auto secondHalf = [&](const QString& empnum, const QDate& day, const QString& remarks) {
        db.execute(QStringLiteral("INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, "
                                  "Type, Remarks) VALUES (?, ?, ?, '', ?, ?, '1', ?)"),
                   {empnum, StoredText(day), payrollDate, At(day, shift.breakIn[0], shift.breakIn[1]),
                    At(day, shift.out[0], shift.out[1]), remarks});
    };

    // the late rows other areas left without times get the day shift
    const ResultSet bare = db.query(QStringLiteral(
        "SELECT rowid, sDate, Empnum FROM tbtMultiSched_LatePayroll WHERE PayrollDate = ? AND TimeIn IS NULL"), {payrollDate});
    for (const QVariantList& r : bare.rows) {
        const QDate d = QDate::fromString(StoredDateTime(r[1]).toString().left(10), Qt::ISODate);
        db.execute(QStringLiteral("UPDATE tbtMultiSched_LatePayroll SET Code = 'D8', TimeIn = ?, TimeOut = ?, Type = '1', "
                                  "Remarks = 'Filed late' WHERE rowid = ?"),
                   {At(d, shift.in[0], shift.in[1]), At(d, shift.breakOut[0], shift.breakOut[1]), r[0]});
        secondHalf(r[2].toString(), d, QStringLiteral("Filed late"));
    }

    // the last four working days of the previous period's second week: each employee is late for
    // three of them, so the two late overtime filings fall on a working day whatever weekday the
    // period starts on
    QList<QDate> workdays;
    for (QDate d = start.addDays(-7); workdays.size() < 4; d = d.addDays(-1))
        if (d.dayOfWeek() <= 5) workdays.prepend(d);

    const ResultSet employees = db.query(QStringLiteral(
        "SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum LIMIT 4 OFFSET 4"));
    for (size_t i = 0; i < employees.rows.size(); ++i) {
        const QString empnum = employees.rows[i][0].toString();
        for (int k = 0; k < 3; ++k) {
            const QDate day = workdays[k + 1 - int(i % 2)];
            db.execute(QStringLiteral("INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate, Code, TimeIn, TimeOut, "
                                      "Type, Remarks) VALUES (?, ?, ?, 'D8', ?, ?, '1', 'Schedule filed late')"),
                       {empnum, StoredText(day), payrollDate, At(day, shift.in[0], shift.in[1]),
                        At(day, shift.breakOut[0], shift.breakOut[1])});
            secondHalf(empnum, day, QStringLiteral("Schedule filed late"));
            const bool overtime = i < 2 && k == 1;
            if (overtime)
                db.execute(QStringLiteral("INSERT INTO tbtOvertime_LateFiled (Empnum, PayrollDate, OTDate, Code, TimeIn, TimeOut, "
                                          "Type, Remarks, EncodedBy, EncodedDate) VALUES (?, ?, ?, 'D8', ?, ?, '1', "
                                          "'Inventory count', 'ADMIN', ?)"),
                           {empnum, payrollDate, StoredText(day), At(day, 17, 0), At(day, 19, 0), filedLate});
            const bool punched = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = ? AND date(LogDate) = ?"),
                                           {empnum, day.toString(Qt::ISODate)}).toInt() > 0;
            if (punched) continue;
            const bool late = ctx.pick(4) == 0;
            db.execute(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction, EntryMode, Source) VALUES "
                                      "(?, ?, 'I', 'C', 'Main gate'), (?, ?, 'O', 'C', 'Main gate')"),
                       {empnum, late ? At(day, 8, 12) : At(day, 7, 50 + ctx.pick(8)), empnum,
                        overtime ? At(day, 19, 5) : At(day, 17, 2 + ctx.pick(6))});
        }
    }
}

} // namespace tallora::server
