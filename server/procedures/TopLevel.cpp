// The main window's own commands: the upload of the current period and of a special payroll to
// payroll, the pass-slip upload, the period mark, lock and unlock of timekeeping, the menu
// password and its switch, the users' access rows and menu rights, and the live logs.
#include "server/PasswordHash.h"
#include "server/Server.h"
#include "server/procedures/PaidOnce.h"

#include <QDate>
#include <QDateTime>

namespace tallora::server {

// PunchLogFilings.cpp: the period's personal pass slips into payroll; the number moved.
int MovePassSlipsToPayroll(Engine& db, const QString& payrollDate, const QString& start, const QString& end);
// SpecialPayroll.cpp: removes the special payroll's rows whose late filing is gone; the number removed.
int RemoveRowsWithoutFilings(Engine& db, const QString& payrollDate);

namespace {

using Result = std::optional<ResultSet>;

const char* const kMenuPasswordProperty = "TimekeepingMenuPassword";
const char* const kMenuSwitchProperty = "EnableTimeKeepingPassword";


// A date value that must be given.
QString RequiredDate(const ProcArgs& a, int i, const char* what)
{
    const QVariant v = DateArg(a, i);
    if (v.isNull())
        throw ServerError(QStringLiteral("The %1 is required.").arg(QLatin1String(what)));
    return v.toString();
}

// The day after a stored date, at midnight: the exclusive end of a period.
QString DayAfter(const QString& stored)
{
    const QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
    return d.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

QString Stored(const QVariant& v) { return StoredDateTime(v).toString(); }

// The columns every copy of a processed row carries.
const char* const kDataMonthColumns =
    "Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, Type, ShiftCode, NPMin, Kind, "
    "HolidayMin, Holiday2Min, NP2Min, NP3Min";

// The one-row answer of an upload: how many rows it moved.
ResultSet MovedRows(qint64 count)
{
    ResultSet out;
    out.columns = QStringList{QStringLiteral("Uploaded")};
    out.dateColumns.assign(1, false);
    out.rows.push_back(QVariantList{count});
    return out;
}

// Moves the current period's processed rows into payroll: the rows already uploaded for its
// payroll date (of the company's employees, when a company is given) are replaced. Answers the
// number of rows moved; a period without processed rows changes nothing (an earlier upload of
// the date stays).
Result UploadToPayroll(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const ResultSet period = db.query(QStringLiteral(
        "SELECT PayrollDate, PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1' "
        "ORDER BY PayrollDate DESC LIMIT 1"));
    if (period.rows.empty()) throw ServerError(QStringLiteral("There is no current payroll period to upload."));
    const QString payrollDate = Stored(period.rows[0][0]);
    const QString start = Stored(period.rows[0][1]);
    const QString endExclusive = DayAfter(Stored(period.rows[0][2]));
    const QString company = a.code(0);

    const qint64 processed =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE TransDate >= ?1 AND TransDate < ?2 "
                                 "AND (?3 = '' OR Empnum IN (SELECT Empnum FROM tbcMaster WHERE CompanyCode = ?3))"),
                  {start, endExclusive, company})
            .toLongLong();
    if (processed == 0) return MovedRows(0);
    const QString ofCompany = QStringLiteral(" AND (?2 = '' OR Empnum IN (SELECT Empnum FROM tbcMaster WHERE CompanyCode = ?2))");
    // what payroll received under another payroll is not handed over again
    paidonce::RefuseReceivedAgain(db, QStringLiteral("tbtDataMonth"),
                                  QStringLiteral("src.TransDate >= ?3 AND src.TransDate < ?4 AND (?2 = '' OR src.Empnum IN "
                                                 "(SELECT Empnum FROM tbcMaster WHERE CompanyCode = ?2))"),
                                  {payrollDate, company, start, endExclusive}, 1, QStringLiteral("R"),
                                  QStringLiteral("the processed row"), QStringLiteral("Nothing was uploaded."));
    db.execute(QStringLiteral("DELETE FROM tbpPayrollDTR WHERE PayrollDate = ?1 AND PayrollType = 'R'") + ofCompany,
               {payrollDate, company});
    const int moved = db.execute(QStringLiteral("INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, %1, UploadedDate) "
                                                "SELECT ?1, 'R', %1, ?5 FROM tbtDataMonth WHERE TransDate >= ?3 AND TransDate < ?4")
                                         .arg(QLatin1String(kDataMonthColumns)) +
                                     ofCompany,
                                 {payrollDate, company, start, endExclusive, StoredNow()});
    paidonce::StoreReceivedSpans(db, payrollDate, QStringLiteral("R"));
    return MovedRows(moved);
}

// Moves the processed rows of a special payroll date into payroll, replacing an earlier upload
// of that date; answers the number of rows moved (Uploaded) and the employees left out (Refused:
// one text per employee, naming him, on lines of their own; empty when none). The special
// payroll's rows follow its filings: a row whose late filing is gone is removed first (and goes
// from payroll with the earlier upload the others replace). An employee whose rows would pay minutes payroll received
// under another payroll is left out, and what payroll holds of him for the date stays as it
// was; the others are uploaded. A date without processed rows changes nothing.
Result UploadToPayrollLatePayroll(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString payrollDate = RequiredDate(a, 0, "payroll date");
    RemoveRowsWithoutFilings(db, payrollDate);
    const qint64 count =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth_LatePayroll WHERE PayrollDate = ?1"), {payrollDate})
            .toLongLong();
    const auto answer = [](qint64 moved, const QStringList& refused) {
        ResultSet out = MovedRows(moved);
        out.columns << QStringLiteral("Refused");
        out.dateColumns.push_back(false);
        out.rows[0].push_back(refused.join(QStringLiteral("\r\n")));
        return out;
    };
    if (count == 0) return answer(0, {});
    const auto refused = paidonce::ReceivedAgain(db, QStringLiteral("tbtDataMonth_LatePayroll"), QStringLiteral("src.PayrollDate = ?1"),
                                                 {payrollDate}, 1, QStringLiteral("S"), QStringLiteral("the special payroll's row"),
                                                 QStringLiteral("Nothing of employee %1 was uploaded."));
    QStringList texts;
    QString leftOut;
    QVariantList params{payrollDate};
    for (const auto& [empnum, text] : refused) {
        texts << QString(text).replace(QStringLiteral("%1"), empnum);
        leftOut += (leftOut.isEmpty() ? QStringLiteral(" AND Empnum NOT IN (?") : QStringLiteral(", ?")) +
                   QString::number(params.size() + 1);
        params << empnum;
    }
    if (!leftOut.isEmpty()) leftOut += QLatin1Char(')');
    db.execute(QStringLiteral("DELETE FROM tbpPayrollDTR WHERE PayrollDate = ?1 AND PayrollType = 'S'") + leftOut, params);
    params << StoredNow();
    const int moved = db.execute(QStringLiteral("INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, %1, UploadedDate) "
                                                "SELECT PayrollDate, 'S', %1, ?%2 FROM tbtDataMonth_LatePayroll WHERE PayrollDate = ?1")
                                         .arg(QLatin1String(kDataMonthColumns), QString::number(params.size())) +
                                     leftOut,
                                 params);
    paidonce::StoreReceivedSpans(db, payrollDate, QStringLiteral("S"));
    return answer(moved, texts);
}

// Hands the period's personal pass slips to payroll (payroll date, start, end), records the
// upload and answers how many slips moved. A slip moves once: a second upload of the period moves
// only slips filed since; an upload that moves nothing records nothing.
Result UploadPassSlipToPayroll(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString payrollDate = RequiredDate(a, 0, "payroll date");
    const QString start = RequiredDate(a, 1, "period start");
    const QString end = RequiredDate(a, 2, "period end");
    if (end < start) throw ServerError(QStringLiteral("The period ends before it starts."));
    const int moved = MovePassSlipsToPayroll(db, payrollDate, start, end);
    if (moved == 0) return MovedRows(0);
    db.execute(QStringLiteral("DELETE FROM tbpPassSlipUpload WHERE PayrollDate = ?"), {payrollDate});
    db.execute(QStringLiteral("INSERT INTO tbpPassSlipUpload (PayrollDate, PeriodStart, PeriodEnd, UploadedDate) "
                              "VALUES (?, ?, ?, ?)"),
               {payrollDate, start, end, StoredNow()});
    return MovedRows(moved);
}

// Stores a payroll period (payroll date, start, end, uploaded flag 'N' or 'Y') and makes it the
// current one.
Result SaveSettings(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString payrollDate = RequiredDate(a, 0, "payroll date");
    const QString start = RequiredDate(a, 1, "period start");
    const QString end = RequiredDate(a, 2, "period end");
    const QString flag = a.code(3).toUpper();
    if (flag != QLatin1String("Y") && flag != QLatin1String("N"))
        throw ServerError(QStringLiteral("The uploaded flag must be 'Y' or 'N'."));
    if (end < start) throw ServerError(QStringLiteral("The period ends before it starts."));
    const int changed = db.execute(QStringLiteral("UPDATE tbcPayrollPeriod SET PeriodStart = ?2, PeriodEnd = ?3, IsUploaded = ?4, "
                                                  "IsCurrent = '1' WHERE PayrollDate = ?1"),
                                   {payrollDate, start, end, flag});
    if (changed == 0)
        db.execute(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                                  "VALUES (?, ?, ?, ?, '1')"),
                   {payrollDate, start, end, flag});
    db.execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsCurrent = '0' WHERE PayrollDate <> ?"), {payrollDate});
    return std::nullopt;
}

// Lock ('A', mode '1') or release ('I', mode '2') of a report group's timekeeping for a payroll
// date: payroll date, report group, user, user, status, mode. A lock leaves one status 'A' row
// (opened by the first user); a release turns the group's 'A' rows to 'I' (by the second user).
Result SaveLockSettings(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString payrollDate = RequiredDate(a, 0, "payroll date");
    const QString group = a.code(1);
    const QString status = a.code(4).toUpper();
    const QString mode = a.code(5);
    if (mode == QLatin1String("1") && status == QLatin1String("A")) {
        const int locked = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbtlocksettings WHERE Payrolldate = ? AND "
                                                    "ReportGroupCode = ? AND Status = 'A'"),
                                     {payrollDate, group}).toInt();
        if (locked == 0)
            db.execute(QStringLiteral("INSERT INTO tbtlocksettings (Payrolldate, ReportGroupCode, Status, OpenedBy, OpenedDate) "
                                      "VALUES (?, ?, 'A', ?, ?)"),
                       {payrollDate, group, a.code(2), StoredNow()});
        return std::nullopt;
    }
    if (mode == QLatin1String("2") && status == QLatin1String("I")) {
        db.execute(QStringLiteral("UPDATE tbtlocksettings SET Status = 'I', LockedBy = ?, LockedDate = ? "
                                  "WHERE Payrolldate = ? AND ReportGroupCode = ? AND Status = 'A'"),
                   {a.code(3), StoredNow(), payrollDate, group});
        return std::nullopt;
    }
    throw ServerError(QStringLiteral("Unknown lock mode '%1' with status '%2'.").arg(mode, status));
}

// The menu password: new password, "1", user. Only a salted slow hash is stored. A password
// that is empty or begins or ends with a blank could never be typed at the prompt, which trims
// what is typed, and is refused.
Result SaveNewMenuPassword(Server& s, const ProcArgs& a)
{
    const QString password = a.text(0);
    if (password.trimmed().isEmpty() || password != password.trimmed())
        throw ServerError(QStringLiteral("The password must not be empty or begin or end with a blank."));
    Engine& db = s.engine();
    const QString property = QString::fromLatin1(kMenuPasswordProperty);
    db.execute(QStringLiteral("DELETE FROM tbcsecuritypassword WHERE Property = ?"), {property});
    db.execute(QStringLiteral("INSERT INTO tbcsecuritypassword (Property, Value, UpdatedBy, UpdatedDate) VALUES (?, ?, ?, ?)"),
               {property, HashPassword(password), a.code(2), StoredNow()});
    return std::nullopt;
}

// Checks a typed menu password against the stored hash: one row, `Stored` "1" when a password
// row exists, `Verified` "1" when the text matches. A row without a value matches only the
// empty text.
Result VerifyMenuPassword(Server& s, const ProcArgs& a)
{
    const ResultSet rows = s.engine().query(QStringLiteral("SELECT Value FROM tbcsecuritypassword WHERE Property = ?"),
                                            {QString::fromLatin1(kMenuPasswordProperty)});
    const QString typed = a.text(0);
    bool stored = !rows.rows.empty();
    bool verified = false;
    if (!stored) {
        verified = typed.isEmpty();
    } else {
        const QString hash = rows.rows[0][0].toString();
        verified = hash.isEmpty() ? typed.isEmpty() : VerifyPassword(typed, hash);
        if (verified && !hash.isEmpty() && PasswordNeedsRehash(hash))
            s.engine().execute(QStringLiteral("UPDATE tbcsecuritypassword SET Value = ? WHERE Property = ?"),
                               {HashPassword(typed), QString::fromLatin1(kMenuPasswordProperty)});
    }
    ResultSet out;
    out.columns = {QStringLiteral("Stored"), QStringLiteral("Verified")};
    out.dateColumns = {false, false};
    out.rows.push_back({stored ? QStringLiteral("1") : QStringLiteral("0"), verified ? QStringLiteral("1") : QStringLiteral("0")});
    return out;
}

// Turns the menu-password requirement to its other state (on when it has no row yet).
Result SaveMenuStatus(Server& s, const ProcArgs&)
{
    Engine& db = s.engine();
    const QString property = QString::fromLatin1(kMenuSwitchProperty);
    const ResultSet rows = db.query(QStringLiteral("SELECT Value FROM tbcPayrollSetup WHERE Property = ?"), {property});
    if (rows.rows.empty()) {
        db.execute(QStringLiteral("INSERT INTO tbcPayrollSetup (Property, Value) VALUES (?, '1')"), {property});
        return std::nullopt;
    }
    const bool on = rows.rows[0][0].toString().trimmed() == QLatin1String("1");
    db.execute(QStringLiteral("UPDATE tbcPayrollSetup SET Value = ? WHERE Property = ?"),
               {on ? QStringLiteral("0") : QStringLiteral("1"), property});
    return std::nullopt;
}

// The suite's users: employee code, the three parts of the name (last, first, middle; the login
// name when the user is no employee), access group and active flag. The first value narrows the
// list to codes or last names beginning with it; "1" as the second keeps active users only.
Result SearchUsers(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral(
        "SELECT P.EmployeeID AS \"Employee #\", COALESCE(M.Lastname, P.Name, '') AS \"Last Name\", "
        "COALESCE(M.Firstname, '') AS \"First Name\", COALESCE(M.Middlename, '') AS \"Middle Name\", "
        "COALESCE(P.AccessGroup, '') AS AccessGroup, COALESCE(P.IsActive, '1') AS IsActive "
        "FROM tbPasswordMain P LEFT OUTER JOIN tbcMaster M ON M.Empnum = P.EmployeeID "
        "WHERE (?1 = '' OR P.EmployeeID LIKE ?1 || '%' OR COALESCE(M.Lastname, P.Name, '') LIKE ?1 || '%') "
        "AND (?2 <> '1' OR COALESCE(P.IsActive, '1') = '1') "
        "ORDER BY 2, 3, 1"),
        {a.code(0), a.code(1)});
}

// A new access row: user, level, department, right 1, right 2, status, section.
Result SaveUserSettings(Server& s, const ProcArgs& a)
{
    if (a.code(0).isEmpty()) throw ServerError(QStringLiteral("The user is required."));
    s.engine().execute(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, RightCode1, RightCode2, "
                                      "Status, SectionCode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {a.code(0), a.code(1), a.code(2), a.code(3), a.code(4), a.code(5), a.code(6)});
    return std::nullopt;
}

// A changed access row: the seven new values as for a new row, then the row's former level,
// department, right 1, right 2, status and section, which find it. A row that is no longer
// there is an error, so that the change is not reported as saved.
Result UpdateUserSettings(Server& s, const ProcArgs& a)
{
    const int changed = s.engine().execute(
        QStringLiteral("UPDATE tbUserSettings SET UserLevel = ?2, DepartmentCode = ?3, RightCode1 = ?4, RightCode2 = ?5, "
                       "Status = ?6, SectionCode = ?7 "
                       "WHERE UserID = ?1 AND COALESCE(UserLevel, '') = ?8 AND COALESCE(DepartmentCode, '') = ?9 "
                       "AND COALESCE(RightCode1, '') = ?10 AND COALESCE(RightCode2, '') = ?11 "
                       "AND COALESCE(Status, '1') = ?12 AND COALESCE(SectionCode, '') = ?13"),
        {a.code(0), a.code(1), a.code(2), a.code(3), a.code(4), a.code(5), a.code(6), a.code(7), a.code(8), a.code(9),
         a.code(10), a.code(11), a.code(12)});
    if (changed == 0) throw ServerError(QStringLiteral("The access row to change was not found."));
    return std::nullopt;
}

// One menu right of a user: user, right code, status. A code that two groups share is set in
// both, so the right reads the same from either.
Result SaveTimekeepingUserRight(Server& s, const ProcArgs& a)
{
    Engine& db = s.engine();
    const QString user = a.code(0), code = a.code(1), status = a.code(2);
    if (user.isEmpty()) throw ServerError(QStringLiteral("The user is required."));
    const ResultSet groups = db.query(QStringLiteral("SELECT GroupNo, Code FROM tbcTimekeepingRights WHERE Code = ?"), {code});
    if (groups.rows.empty()) throw ServerError(QStringLiteral("Unknown menu right '%1'.").arg(code));
    for (const QVariantList& g : groups.rows) {
        const int changed = db.execute(QStringLiteral("UPDATE tbTimekeepingUserRights SET Status = ? "
                                                      "WHERE UserID = ? AND GroupNo = ? AND Code = ?"),
                                       {status, user, g[0], g[1]});
        if (changed == 0)
            db.execute(QStringLiteral("INSERT INTO tbTimekeepingUserRights (UserID, GroupNo, Code, Status) VALUES (?, ?, ?, ?)"),
                       {user, g[0], g[1], status});
    }
    return std::nullopt;
}

// The live logs: the last punch of every employee on the latest day the log sheet holds, the
// newest first: time, employee name, IN or OUT, department.
Result GetLiveLogs(Server& s, const ProcArgs&)
{
    Engine& db = s.engine();
    const QVariant latest = db.scalar(QStringLiteral("SELECT MAX(LogDate) FROM tbtLogSheet"));
    QString day = latest.isNull() ? QString() : Stored(latest).left(10) + QStringLiteral(" 00:00:00");
    const QString next = day.isEmpty() ? QString() : DayAfter(day);
    return db.query(QStringLiteral(
        "SELECT SUBSTR(L.LogDate, 12, 5) AS \"Time\", "
        "COALESCE(M.Lastname, '') || ', ' || COALESCE(M.Firstname, '') AS \"Employee Name\", "
        "CASE L.Direction WHEN 'I' THEN 'IN' WHEN 'O' THEN 'OUT' ELSE '?' END AS \"Status\", "
        "COALESCE(D.Description, '') AS \"Department\", L.Empnum AS \"Empnum\" "
        "FROM tbtLogSheet L "
        "LEFT OUTER JOIN tbcMaster M ON M.Empnum = L.Empnum "
        "LEFT OUTER JOIN tbcDepartment D ON D.Code = M.DepartmentCode "
        "WHERE L.LogDate >= ?1 AND L.LogDate < ?2 "
        "AND L.LogId = (SELECT MAX(L2.LogId) FROM tbtLogSheet L2 WHERE L2.Empnum = L.Empnum AND L2.LogDate = "
        "(SELECT MAX(L3.LogDate) FROM tbtLogSheet L3 WHERE L3.Empnum = L.Empnum AND L3.LogDate >= ?1 AND L3.LogDate < ?2)) "
        "ORDER BY L.LogDate DESC, 2"),
        {day, next});
}

} // namespace

void RegisterTopLevelProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll"), UploadToPayroll);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll"), UploadToPayrollLatePayroll);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Upload_PassSlip_to_Payroll"), UploadPassSlipToPayroll);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_Settings"), SaveSettings);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_LockSettings"), SaveLockSettings);
    server.registerProcedure(QStringLiteral("SHAREDSP_SAVE_NEWMENUPASSWORD"), SaveNewMenuPassword);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Verify_MenuPassword"), VerifyMenuPassword);
    server.registerProcedure(QStringLiteral("PROC_TIMEKEEPING_SAVE_MENUSTATUS"), SaveMenuStatus);
    server.registerProcedure(QStringLiteral("spSearch_Users"), SearchUsers);
    server.registerProcedure(QStringLiteral("sp_SaveUserSettings"), SaveUserSettings);
    server.registerProcedure(QStringLiteral("sp_UpdateUserSettings"), UpdateUserSettings);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Save_UserSettings"), SaveTimekeepingUserRight);
    server.registerProcedure(QStringLiteral("sp_TimeKeeping_GetLiveLogs"), GetLiveLogs);
}

} // namespace tallora::server
