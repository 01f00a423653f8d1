#include "server/demo/DemoAreas.h"
#include "server/Clock.h"
#include "server/Engine.h"
#include "server/PasswordHash.h"

#include <QDate>

namespace tallora::server {

namespace {

QString Stored(const QDate& d) { return d.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"); }

} // namespace

DemoPeriod HalfMonthOf(const QDate& day)
{
    const QDate first(day.year(), day.month(), 1);
    if (day.day() <= 15) return {first.addDays(19), first, first.addDays(14)};
    return {first.addMonths(1).addDays(4), first.addDays(15), first.addMonths(1).addDays(-1)};
}

DemoPeriod DemoCurrentPeriod(const QDate& today)
{
    const DemoPeriod holding = HalfMonthOf(today);
    const DemoPeriod before = HalfMonthOf(holding.start.addDays(-1));
    return today <= before.payroll ? before : holding;
}

QDateTime DemoNow() { return QDateTime(ClockToday(), QTime(0, 0)); }

QString DemoUserPasswordHash(const DemoOptions& options)
{
    return HashPassword(options.usersShareAdminPassword ? options.adminPassword : GeneratePassword(32));
}

// The periods (the current one, DemoCurrentPeriod, and the one before, already uploaded), the company's
// payroll halves and signatories, postal codes, the users' access rows and menu rights, a
// lock row, a processing run and some leave usage.
void AddStartupDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    const QDate today = ClockToday();
    const DemoPeriod current = DemoCurrentPeriod(today);
    const DemoPeriod previous = HalfMonthOf(current.start.addDays(-1));

    const QString insPeriod = QStringLiteral(
        "INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) VALUES (?,?,?,?,?)");
    db.execute(insPeriod, {Stored(previous.payroll), Stored(previous.start), Stored(previous.end), "Y", "0"});
    db.execute(insPeriod, {Stored(current.payroll), Stored(current.start), Stored(current.end), "N", "1"});

    const QDate firstOfMonth(current.start.year(), current.start.month(), 1);
    db.execute(QStringLiteral("UPDATE tbcCompanySetup SET CutOffDate = ?, PayrollDate = ?, PayrollDate2 = ?, IsFirstHalf = ?, "
                              "IsSameHalf = 'False', ReportSignatory1 = ?, ReportSignatory2 = ?, ReportSignatory3 = ?"),
               {Stored(current.end), Stored(firstOfMonth.addDays(19)), Stored(firstOfMonth.addMonths(1).addDays(4)),
                current.start.day() == 1 ? "True" : "False", "ROWENA M. CASTILLO", "DENNIS A. NAVARRO", "TERESITA L. AQUINO"});

    db.execute(QStringLiteral("INSERT INTO tbcZIPCode (Code, Description) VALUES ('1100','Quezon City'),('1000','Manila'),"
                              "('4000','Calamba City'),('4026','Santa Rosa City'),('1600','Pasig City')"));

    // Users: the administrator reaches every department; the nursing timekeeper (level "02")
    // reaches the nursing service and the clinical laboratory (her password: DemoUserPasswordHash).
    // Each access row carries its two right codes (activities of the user-rights list), as the
    // User Settings screen requires of a row it saves.
    const QString admin = ctx.options.adminId;
    const QString insAccess = QStringLiteral(
        "INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, RightCode1, RightCode2, Status) "
        "VALUES (?,?,?,?,?,?,'1')");
    for (const QVariantList& d : db.query(QStringLiteral("SELECT Code FROM tbcDepartment ORDER BY Code")).rows)
        db.execute(insAccess, {admin, "04", d[0], "", "keyProcessDTR", "keyUploadToPayroll"});

    const ResultSet nurse = db.query(QStringLiteral(
        "SELECT Empnum, Firstname, Lastname FROM tbcMaster WHERE DepartmentCode = 'NUR' AND EmployeeStatusCode = '1' "
        "ORDER BY Empnum LIMIT 1"));
    QString timekeeper;
    if (!nurse.rows.empty()) {
        timekeeper = nurse.rows[0][0].toString();
        db.execute(QStringLiteral("INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash, IsActive) "
                                  "VALUES (?,?,?,?,'1')"),
                   {timekeeper, nurse.rows[0][1].toString() + QLatin1Char(' ') + nurse.rows[0][2].toString(),
                    QStringLiteral("07"), DemoUserPasswordHash(ctx.options)});
        db.execute(insAccess, {timekeeper, "02", "NUR", "", "keyDTRInquiry", "keyImportDTR"});
        db.execute(insAccess, {timekeeper, "02", "LAB", "LAB1", "keyDTRInquiry", "keyImportDTR"});
    }

    // Menu rights: everything for the administrator; the timekeeper neither locks nor unlocks
    // and has no maintenance rights.
    db.execute(QStringLiteral("INSERT INTO tbTimekeepingUserRights (UserID, GroupNo, Code, Status) "
                              "SELECT ?, GroupNo, Code, '1' FROM tbcTimekeepingRights"),
               {admin});
    if (!timekeeper.isEmpty())
        db.execute(QStringLiteral("INSERT INTO tbTimekeepingUserRights (UserID, GroupNo, Code, Status) "
                                  "SELECT ?, GroupNo, Code, CASE WHEN GroupNo = 5 OR Code IN "
                                  "('keyLockTimekeeping','keyUnLockTimekeeping','keyMenuPassSettings') THEN '0' ELSE '1' END "
                                  "FROM tbcTimekeepingRights"),
                   {timekeeper});

    // Support services are locked for the current payroll date; the medical staff were locked
    // and released again.
    const QString insLock = QStringLiteral(
        "INSERT INTO tbtlocksettings (Payrolldate, ReportGroupCode, Status, OpenedBy, OpenedDate, LockedBy, LockedDate) "
        "VALUES (?,?,?,?,?,?,?)");
    db.execute(insLock, {Stored(current.payroll), "RG3", "A", admin, Stored(today), QVariant(), QVariant()});
    db.execute(insLock, {Stored(current.payroll), "RG2", "I", QVariant(), QVariant(), admin, Stored(today)});

    // The last processing run of the current period, and the upload of the previous one.
    db.execute(QStringLiteral("INSERT INTO tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, ReportGroupCode, "
                              "ProcessedDate, ProcessedBy) VALUES (?,?,?,?,?,?)"),
               {Stored(current.payroll), Stored(current.start), Stored(current.end), "RG1",
                today.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 17:42:10"), admin});
    db.execute(QStringLiteral("INSERT INTO tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, UploadedDate, "
                              "UploadedBy) VALUES (?,?,?,?,?)"),
               {Stored(previous.payroll), Stored(previous.start), Stored(previous.end),
                previous.payroll.addDays(-2).toString(Qt::ISODate) + QStringLiteral(" 09:15:00"), admin});

    // Leave credits and this year's usage for a few employees.
    db.execute(QStringLiteral("UPDATE tbcMaster SET VacationLeave = 15, SickLeave = 15 WHERE EmployeeStatusCode = '1'"));
    const ResultSet some = db.query(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum LIMIT 12"));
    for (const QVariantList& e : some.rows)
        db.execute(QStringLiteral("INSERT INTO tbtLeaveUsage (Empnum, LeaveYear, VLDays, SLDays) VALUES (?,?,?,?)"),
                   {e[0], current.start.year(), ctx.pick(6) + (ctx.pick(2) ? 0.5 : 0.0), ctx.pick(4)});
}

} // namespace tallora::server
