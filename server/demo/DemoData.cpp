/*
 * Fills an empty database with the demo organisation in one transaction. It refuses at once when
 * no administrator password is given or employees already exist. It then inserts the two
 * companies, the fixed reference tables and the employees, drawing names, positions and hire dates
 * from one mt19937 seeded by the options. Next come the administrator's login row and a
 * DemoContext that shares the same generator, handed to each feature area in a fixed order. A last
 * pass trims overtime that runs into working rows, the transaction commits, and only then is the
 * sample punch file written beside a database file.
 */
#include "server/demo/DemoData.h"
#include "server/demo/DemoAreas.h"
#include "server/PasswordHash.h"
#include "server/Server.h"

#include <QDate>
#include <random>

namespace tallora::server {

namespace {

// Thirty last names; the draws use std::size, so the list can grow or shrink without other
// changes.
const char* const kLastNames[] = {
    "Santos", "Reyes", "Cruz", "Bautista", "Ocampo", "Garcia", "Mendoza", "Torres", "Tomas", "Andrada",
    "Castillo", "Flores", "Villanueva", "Ramos", "Castro", "Rivera", "Aquino", "Navarro", "Salazar", "Mercado",
    "Dela Cruz", "Del Rosario", "Gonzales", "Lopez", "Hernandez", "Perez", "Aguilar", "Valdez", "Domingo", "Soriano",
};
const char* const kFirstNames[] = {
    "Maria", "Jose", "Juan", "Ana", "Mark", "Angelica", "Paolo", "Kristine", "Ramon", "Liza",
    "Carlo", "Jasmine", "Miguel", "Rowena", "Dennis", "Cristina", "Arnel", "Maricel", "Noel", "Grace",
    "Rodel", "Joy", "Allan", "Sheila", "Jerome", "Lorna", "Ariel", "Marites", "Romeo", "Teresita",
};
// Twenty middle names, drawn the same way as the other name lists.
const char* const kMiddleNames[] = {
    "Abad", "Bernal", "Cabrera", "Dizon", "Espino", "Fajardo", "Galang", "Ilagan", "Javier", "Lacson",
    "Macaraeg", "Nicolas", "Ortega", "Pascual", "Quiambao", "Roxas", "Sison", "Tan", "Umali", "Yap",
};

// A department's positions, staff positions repeated so that most employees hold them.
struct Department { const char* code; const char* name; const char* group; const char* positions; };
// The employee loop splits positions on commas and picks one entry uniformly: in ADM, P07 appears
// three times of five, so three draws in five give a clerk. group is the report group its
// employees get, except those of the second company.
const Department kDepartments[] = {
    {"ADM", "Administration", "RG1", "P01,P02,P07,P07,P07"},
    {"HRD", "Human Resources", "RG1", "P02,P08,P08,P08,P07"},
    {"FIN", "Finance", "RG1", "P02,P06,P06,P06,P07"},
    {"NUR", "Nursing Service", "RG2", "P03,P04,P04,P04,P04"},
    {"LAB", "Laboratory", "RG2", "P03,P05,P05,P05,P12"},
    {"ENG", "Engineering", "RG3", "P03,P09,P09,P09,P10"},
    {"SEC", "Security", "RG5", "P03,P11,P11,P11,P11"},   // a group of its own: support services are locked
};

// Each section's department must be a code of kDepartments, because the employee loop looks up the
// group and positions there by that code.
struct Section { const char* code; const char* name; const char* department; };
const Section kSections[] = {
    {"ADM1", "Office of the Director", "ADM"}, {"ADM2", "Records", "ADM"},
    {"HRD1", "Recruitment", "HRD"},            {"HRD2", "Timekeeping", "HRD"},
    {"FIN1", "Accounting", "FIN"},             {"FIN2", "Cashier", "FIN"},
    {"NUR1", "Ward A", "NUR"},                 {"NUR2", "Ward B", "NUR"},  {"NUR3", "Emergency Room", "NUR"},
    {"LAB1", "Clinical Laboratory", "LAB"},    {"LAB2", "Radiology", "LAB"},
    {"ENG1", "Maintenance", "ENG"},            {"ENG2", "Motor Pool", "ENG"},
    {"SEC1", "Main Gate", "SEC"},              {"SEC2", "Perimeter", "SEC"},
};

// The codes here are the ones the departments' position lists refer to.
const char* const kPositions[][2] = {
    {"P01", "Director"},       {"P02", "Manager"},          {"P03", "Supervisor"},   {"P04", "Staff Nurse"},
    {"P05", "Medical Technologist"}, {"P06", "Accountant"}, {"P07", "Clerk"},        {"P08", "HR Assistant"},
    {"P09", "Technician"},     {"P10", "Driver"},           {"P11", "Security Guard"}, {"P12", "Radiologic Technologist"},
};

// The settings rows every site starts with; the timekeeping screens read them by key.
const char* const kSettings[][2] = {
    {"ClientType", "1"},
    {"TKVersion", "1"},
    {"WithSelectionByReportGroup", "1"},
    {"IsMultipleCompany", "0"},
    {"WithUserLogs", "1"},
    {"WithProcessUploadLogs", "1"},
    {"LockTimekeepingAfterUploadToPayroll", "1"},
    {"AllowUploadWithoutRestriction", "0"},
    {"ComputeNightPremiumOnOT", "1"},
    {"NightPremiumStart", "0"},
    {"ShowSchedType", "1"},
    {"EnableTimeKeepingPassword", "0"},
    {"ImportBioscript", "0"},
    {"BioScriptFilter", "1"},
    {"AutoRefreshImportDTR", "1"},
    {"ViewTabularSchedEntry", "1"},
    {"ViewMultiSchedEntry", "1"},
    {"ViewFixedScheduleEntry", "1"},
    {"ViewFixedScheduleMultipleEntry", "1"},
    {"ViewLateFiledOT", "1"},
    {"ViewProcessLateFiledOT", "1"},
    {"ViewOutbaseDTR", "1"},
    {"ViewScheduleEntryForLatePayroll", "1"},
    {"ViewDTRComputerName", "1"},
    {"ViewExemptedToLog", "1"},
    {"ViewRetrieveSchedule", "1"},
    {"ViewDepartmentCutoff", "1"},
    {"ViewFailedLogsReport", "1"},
    {"ViewPostedSchedReport", "1"},
    {"ViewNotPostedSchedReport", "1"},
    {"ViewReportsIncompleteLogs", "1"},
    {"ViewReportsWithoutLogsForWholeDay", "1"},
    {"ViewSearchInTabularScheduleEntry", "1"},
    {"WithDepartmentInMultiSchedEntry", "1"},
    {"CopyFixedScheduleByDateRange", "0"},
    {"AutoCopyFixedSchedule", "0"},
    {"AllowPostAll", "0"},
    {"LockPostedSchedule", "1"},
};

} // namespace

bool IsEmptyDatabase(Server& server)
{
    // Counts employees of every status, so a database holding only inactive employees is not
    // empty.
    return server.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster")).toInt() == 0;
}

// A visiting pathologist of the diagnostics company works in the clinical laboratory from the
// next period on. He is exempted from logging, and the badge he was handed is a spare whose
// number the personnel office never took off the record of a radiology employee who still uses
// it: two active employees, of two sections, carry one machine number. The clock's punches of the
// number are the radiology employee's.
void AddSharedBadgeDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    // The badge comes from the first active radiology employee of company 01 who has a machine
    // number.
    const ResultSet holder = db.query(QStringLiteral(
        "SELECT MachineNum FROM tbcMaster WHERE SectionCode = 'LAB2' AND EmployeeStatusCode = '1' AND CompanyCode = '01' "
        "AND MachineNum IS NOT NULL ORDER BY Empnum LIMIT 1"));
    const ResultSet next = db.query(QStringLiteral(
        "SELECT PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
    // Without such an employee or a current period, nothing is added.
    if (holder.rows.empty() || next.rows.empty()) return;
    // New Empnum: the numeric maximum plus one, padded to six digits. The cast compares numbers
    // rather than text. With the defaults (67 employees, 001001 to 001067) this gives 001068.
    const QString empnum = QStringLiteral("%1").arg(db.scalar(QStringLiteral("SELECT MAX(CAST(Empnum AS INTEGER)) FROM tbcMaster")).toInt() + 1,
                                                    6, 10, QLatin1Char('0'));
    // Hired the day after the current period ends, so he appears only from the next period on.
    const QDate hired = NaiveDateTime(next.rows[0][0].toString()).date().addDays(1);
    db.execute(QStringLiteral(
        "INSERT INTO tbcMaster (Empnum, Lastname, Firstname, Middlename, DepartmentCode, SectionCode, PositionCode, "
        "GenderCode, EmployeeStatusCode, CompanyCode, ReportGroupCode, MachineNum, DateHired) "
        "VALUES (?, 'Lacson', 'Renato', 'Galang', 'LAB', 'LAB1', 'P05', 'M', '1', '02', 'RG4', ?, ?)"),
               {empnum, holder.rows[0][0], hired.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")});
    // On the exemption list, so his missing punches are not counted against him.
    db.execute(QStringLiteral("INSERT INTO tbtExemptedToLog (Empnum) VALUES (?)"), {empnum});
}

namespace {

// The areas draw their days apart, so overtime filed after one day's work may run into a working
// row another area wrote for the next day (a leave, a copied shift). The saves refuse a minute
// under both, which would be paid twice: such overtime ends where that row begins, and overtime
// a working row still covers goes.
void EndOvertimeWhereAShiftBegins(Engine& db)
{
    // A working row is one of the same employee with both times set, whose code is not R and whose
    // shift is not a rest day. The LEFT JOIN with ifnull also counts a code without a shift row as
    // working.
    const QString working = QStringLiteral(
        "FROM tbtMultiSched m LEFT JOIN tbcShifts sh ON sh.Code = m.Code WHERE m.Empnum = tbtOvertime.Empnum "
        "AND m.TimeIn IS NOT NULL AND m.TimeOut IS NOT NULL AND trim(ifnull(m.Code, '')) <> 'R' AND ifnull(sh.RestDay, 0) = 0 ");
    // Matches a row that begins strictly between the overtime's start and end.
    const QString startsInside = QStringLiteral("AND m.TimeIn > tbtOvertime.TimeFrom AND m.TimeIn < tbtOvertime.TimeTo");
    // Cuts the overtime back to the earliest such start: overtime from 17:00 to 20:00 with a leave
    // row from 19:00 becomes 17:00 to 19:00.
    db.execute(QStringLiteral("UPDATE tbtOvertime SET TimeTo = (SELECT MIN(m.TimeIn) ") + working + startsInside +
               QStringLiteral(") WHERE EXISTS (SELECT 1 ") + working + startsInside + QStringLiteral(")"));
    // Runs after the cut. A trimmed row now ends where the row begins, and the strict comparison
    // no longer matches, so only overtime that a working row still overlaps is deleted, such as
    // one beginning inside a shift.
    db.execute(QStringLiteral("DELETE FROM tbtOvertime WHERE EXISTS (SELECT 1 ") + working +
               QStringLiteral("AND m.TimeIn < tbtOvertime.TimeTo AND m.TimeOut > tbtOvertime.TimeFrom)"));
}

} // namespace

DemoPunchFile CreateDemoData(Server& server, const DemoOptions& options)
{
    // Both checks come before the transaction, so a refusal writes nothing.
    if (options.adminPassword.isEmpty()) throw ServerError(QStringLiteral("The administrator's password is required."));
    if (!IsEmptyDatabase(server)) throw ServerError(QStringLiteral("The database already holds employees."));

    Engine& db = server.engine();
    std::mt19937 rng(options.seed);
    // Uniform over 0..n-1 from the shared generator. Every draw advances it, so adding or moving a
    // draw changes all later data.
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };

    // Everything up to the commit is one transaction. Any exception rolls it back and is thrown
    // again, leaving the database as empty as it was.
    db.begin();
    try {
        const QString ins = QStringLiteral("INSERT INTO ");
        db.execute(ins + QStringLiteral("tbcCompanySetup (Code, CompanyName, Street, Barangay, ZIPCode, Country, TIN) VALUES (?,?,?,?,?,?,?)"),
                   {"01", "Corvane Medical Center", "1200 Rizal Avenue", "Barangay San Roque", "1100", "Philippines", "004-123-456-000"});
        db.execute(ins + QStringLiteral("tbcCompanySetup (Code, CompanyName, Street, Barangay, ZIPCode, Country, TIN) VALUES (?,?,?,?,?,?,?)"),
                   {"02", "Corvane Diagnostics Inc.", "45 Mabini Street", "Barangay Poblacion", "4000", "Philippines", "004-765-432-000"});

        for (const auto& d : kDepartments)
            db.execute(QStringLiteral("INSERT INTO tbcDepartment (Code, Description) VALUES (?,?)"), {d.code, d.name});
        for (const auto& s : kSections)
            db.execute(QStringLiteral("INSERT INTO tbcSectionCode (Code, Description, DepartmentCode) VALUES (?,?,?)"),
                       {s.code, s.name, s.department});
        for (const auto& p : kPositions)
            db.execute(QStringLiteral("INSERT INTO tbcPosition (Code, Description) VALUES (?,?)"), {p[0], p[1]});
        db.execute(QStringLiteral("INSERT INTO tbcGender (Code, Description) VALUES ('M','Male'),('F','Female')"));
        db.execute(QStringLiteral("INSERT INTO tbcEmployeeStatus (Code, Description) VALUES "
                                  "('1','Active'),('2','Resigned'),('3','Terminated'),('4','On Leave')"));
        // RG4 belongs to company 02; the second company's employees get it whatever their
        // department.
        db.execute(QStringLiteral("INSERT INTO tbcReportGroup (Code, Description, CompanyCode) VALUES "
                                  "('RG1','Administrative Staff','01'),('RG2','Medical Staff','01'),"
                                  "('RG3','Support Services','01'),('RG4','Diagnostics Staff','02'),"
                                  "('RG5','Security Services','01')"));
        for (const auto& s : kSettings)
            db.execute(QStringLiteral("INSERT INTO tbcPayrollSetup (Property, Value) VALUES (?,?)"), {s[0], s[1]});

        // With the default 60 employees: inactive is max(3, 3) = 3, second is max(4, 4) = 4, total
        // is 67. Indices 0-59 are active in company 01, 60-62 are inactive, and 63-66 belong to
        // company 02.
        const int inactive = std::max(3, options.employees / 20);
        const int second = std::max(4, options.employees / 15);   // employees of the second company
        const int total = options.employees + inactive + second;
        const QString insEmp = QStringLiteral(
            "INSERT INTO tbcMaster (Empnum, Lastname, Firstname, Middlename, DepartmentCode, SectionCode, PositionCode, "
            "GenderCode, EmployeeStatusCode, CompanyCode, ReportGroupCode, MachineNum, DateHired) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < total; ++i) {
            const bool secondCompany = i >= options.employees + inactive;
            const bool isInactive = !secondCompany && i >= options.employees;
            // Employees are dealt round-robin over the fifteen sections, and each takes its
            // department from its section.
            const auto& section = kSections[i % std::size(kSections)];
            QString department = QString::fromLatin1(section.department);
            QString group;
            QStringList positions;
            for (const auto& d : kDepartments)
                if (department == QLatin1String(d.code)) {
                    group = QString::fromLatin1(d.group);
                    positions = QString::fromLatin1(d.positions).split(QLatin1Char(','));
                }
            if (secondCompany) group = QStringLiteral("RG4");
            // The index is kept because gender follows its parity: odd gives F, even gives M.
            const int firstIdx = pick(int(std::size(kFirstNames)));
            // i = 0 gives Empnum 001001 and machine number 1001; each employee's machine number is
            // its Empnum without the padding.
            const QString empnum = QStringLiteral("%1").arg(1001 + i, 6, 10, QLatin1Char('0'));
            // Hire dates fall on any of the 6205 (365 × 17) days from 7 January 2008.
            const QDate hired = QDate(2008, 1, 7).addDays(pick(365 * 17));
            // The braced list is evaluated left to right, so the draws always come in the same
            // order: last name, middle name, position. Inactive employees alternate between status
            // 2 (odd i) and 3 (even i).
            db.execute(insEmp, {empnum, kLastNames[pick(int(std::size(kLastNames)))], kFirstNames[firstIdx],
                                kMiddleNames[pick(int(std::size(kMiddleNames)))], department, section.code,
                                positions.at(pick(int(positions.size()))), firstIdx % 2 ? "F" : "M",
                                isInactive ? (i % 2 ? "2" : "3") : "1", secondCompany ? "02" : "01", group,
                                QString::number(1001 + i), hired.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")});
        }

        // The administrator's row has access group 00 and stores only the hash of the given
        // password.
        db.execute(QStringLiteral("INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash, IsActive) VALUES (?,?,?,?,'1')"),
                   {options.adminId, QStringLiteral("System Administrator"), QStringLiteral("00"),
                    HashPassword(options.adminPassword)});

        // Later areas query what earlier ones wrote, such as the current period and the schedules.
        // All draw from the one generator, so this order fixes both the rows each area finds and
        // the numbers it draws.
        DemoContext ctx{db, options, rng};
        AddStartupDemo(ctx);
        AddProcessingDemo(ctx);
        AddShiftsDemo(ctx);
        AddPeriodsDemo(ctx);
        AddPunchLogFilingsDemo(ctx);
        AddPunchLogsDemo(ctx);
        AddScheduleEntryDemo(ctx);
        AddReportsDemo(ctx);
        AddSchoolYearDemo(ctx);
        AddScheduleGridDemo(ctx);
        AddSpecialPayrollDemo(ctx);
        AddChangeScheduleDemo(ctx);
        AddSharedBadgeDemo(ctx);
        // Runs after every area, because the clashes it removes come from rows written by
        // different areas.
        EndOvertimeWhereAShiftBegins(db);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    // The file is written only after the commit. A database without a path returns an empty answer
    // and writes nothing.
    const QString sample = DemoPunchFilePath(db.path());
    if (sample.isEmpty()) return {};
    // A file already at that path is left untouched; the answer says where the file goes and why
    // it was not written.
    return WriteDemoPunchFile(db, sample);
}

} // namespace tallora::server
