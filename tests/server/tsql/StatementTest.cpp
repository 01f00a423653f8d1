// The inline statements the program sends, exactly as it builds them (blanks included, values
// spliced in), run through the translator against small fixtures. Each case compares rows: those
// the statement returns, or for a write those that checkSql reads afterwards.
//
// To add a statement: append a StatementCase to the table that fits (setupSql is plain SQLite;
// dates are stored in the server's form "yyyy-MM-dd HH:mm:ss").

#include "tests/server/tsql/TsqlTestDb.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tallora::server::tsql::test {
namespace {

// One row of a test table. GetParam hands the same struct to the shared test body for every row of
// both tables, so a new case is only a new aggregate initializer.
struct StatementCase {
    // Becomes the suffix of the test's name through CaseName. GoogleTest accepts only letters,
    // digits and underscores there, and each name must be unique within its table.
    const char* name;
    // Runs before translation, through db.exec. SQLite treats table names without regard to case,
    // so DeleteLateFiledOvertime and TimekeepingPasswordSwitch create their tables in lower case
    // and fill them in mixed case. Several fixtures are macro literals joined by the compiler to
    // more SQL.
    const char* setupSql;
    // The statement as the program sends it, with doubled single quotes for embedded quotes
    // ('O''BRIEN'). Date literals in month/day/year form must meet stored values of the form
    // yyyy-MM-dd HH:mm:ss. For example, '01/15/2027' in LastProcessedDate has to select the rows
    // stored as '2027-01-15 00:00:00'.
    const char* tsql;
    // When set, the translated statement still runs first and its own rows are thrown away. This
    // is how writes are checked: the check reads the table back, mostly with ORDER BY rowid, a
    // column, or count(*), because the comparison is positional.
    const char* checkSql;  // nullptr: the rows of the statement itself
    // Compared row by row and cell by cell in order, so the order must be the one the query
    // yields. An empty list means no rows at all, as in AllowedSectCodeRefused. Cells are text, so
    // numbers are written as strings such as "15" or "0".
    Rows expectedRows;
};

// Expected cells that stand for a value of the clock: any date-time in the stored form, or any
// month/day/year date.
const QString kAnyDateTime = QStringLiteral("<datetime>");
// CellMatches only recognises a placeholder when the expected cell equals one of these strings
// exactly. Any other expected cell is compared literally. The actual cell is never checked against
// them, so only the expected side may carry a placeholder.
const QString kAnyDate101 = QStringLiteral("<mm/dd/yyyy>");

// Compares one expected cell with one actual cell. The expected side chooses the rule: a
// placeholder selects a pattern check, anything else must equal the actual text.
bool CellMatches(const QString& expected, const QString& actual)
{
    // Anchored at both ends, so "2027-01-15 10:00:00" matches. A bare date "2027-01-15", a 'T'
    // separator or trailing fractional seconds fail. Cases use this for values produced by
    // GetDate(), such as TransDate in UserLogRow or ServerDate in NextRequestNumber.
    if (expected == kAnyDateTime)
        return QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)")).match(actual).hasMatch();
    // Needs two-digit month and day and a four-digit year, so "01/10/2027" matches and "1/10/2027"
    // does not. CompanyCutOffDate uses it for the company whose NULL CutOffDate is replaced by
    // getdate() before formatting with style 101.
    if (expected == kAnyDate101) return QRegularExpression(QStringLiteral(R"(^\d\d/\d\d/\d{4}$)")).match(actual).hasMatch();
    // Exact, case-sensitive comparison in which blanks count. E2's Employee Name in
    // ActiveEmployees ends with a blank because Isnull turns its NULL Middlename into '' after the
    // ' ' separator.
    return expected == actual;
}

// Renders rows for the failure message only. Each row becomes one line of bracketed cells joined
// by " | ". For example {{"E1","7"},{"E2","2"}} gives "[E1 | 7]\n[E2 | 2]\n", and an empty Rows
// gives an empty string.
QString Show(const Rows& rows)
{
    QString out;
    // Copies the row's cells into a QStringList only so that join can place the separators. A row
    // with no cells prints as "[]".
    for (const auto& r : rows) out += QStringLiteral("[") + QStringList(r.begin(), r.end()).join(QStringLiteral(" | ")) + QStringLiteral("]\n");
    return out;
}

// Carries no state of its own. Each case reaches the body only through GetParam, and both
// INSTANTIATE_TEST_SUITE_P lines below feed this one fixture.
class StatementTest : public ::testing::TestWithParam<StatementCase> {};

// Sets up fixtures, translates, runs the translated statement, optionally reads back with
// checkSql, then compares the result with expectedRows. A case fails either when translation
// throws or when the rows differ.
TEST_P(StatementTest, GivesTheExpectedRows)
{
    // A reference into the static case table, valid for the whole test.
    const StatementCase& c = GetParam();
    // Local to the test body. Several cases CREATE the same table (both company cases create
    // tbcCompanySetup), so a case's setup must never meet tables left by another case.
    TestDb db;
    // Fixtures go in before Translate is called. A setup problem is therefore not reported as a
    // translation failure.
    db.exec(QString::fromUtf8(c.setupSql));
    // Declared outside the try so that the run and the failure message below can use it.
    QString translated;
    // Only Translate sits in the try. Errors raised later by db.rows are not caught here and are
    // not turned into a "not translated" message.
    try {
        translated = Translate(QString::fromUtf8(c.tsql));
    } catch (const TranslateError& e) {
        // FAIL() is fatal and returns from the test body. The empty translated string is therefore
        // never run, and the message carries the translator's own explanation.
        FAIL() << "not translated: " << e.what();
    }
    // A write runs through rows too, so inserts, deletes, updates and TRUNCATE all go through this
    // one call. For a select, its rows are what gets compared.
    Rows actual = db.rows(translated);
    // Replaces the statement's rows with the read-back. In PurgeSchedules the delete's own rows
    // are discarded, and count(*) over tbtMultiSched must then give "6".
    if (c.checkSql) actual = db.rows(QString::fromUtf8(c.checkSql));

    // Row counts decide first. In AllowedSectCodeRefused both sides are empty, so the loop never
    // runs and the case passes on size alone.
    bool same = actual.size() == c.expectedRows.size();
    // The `same &&` in the condition stops the scan at the first mismatching row. Only the overall
    // verdict matters, since the message prints both whole sets anyway.
    for (size_t r = 0; same && r < actual.size(); ++r) {
        // A missing or extra column fails the row before any cell is compared. Expected rows must
        // list every selected column: for example, all eleven tbcMaster columns for Select * in
        // EmployeeRow.
        same = actual[r].size() == c.expectedRows[r].size();
        // Expected goes first because CellMatches looks for placeholders only in its first
        // argument.
        for (size_t i = 0; same && i < actual[r].size(); ++i) same = CellMatches(c.expectedRows[r][i], actual[r][i]);
    }
    // Non-fatal. It shows the translated SQL next to both row sets, so a mismatch can be traced to
    // what SQLite actually received.
    EXPECT_TRUE(same) << "translated: " << translated.toStdString() << "\nexpected:\n"
                      << Show(c.expectedRows).toStdString() << "actual:\n"
                      << Show(actual).toStdString();
}

// Returns the case's name unchanged, giving test names like
// Program/StatementTest.GivesTheExpectedRows/CutOffLine. A duplicate or non-alphanumeric name
// makes GoogleTest reject the instantiation.
std::string CaseName(const ::testing::TestParamInfo<StatementCase>& info) { return info.param.name; }

// ---- fixtures --------------------------------------------------------------------------------

#define ORGANISATION                                                                                          \
    "CREATE TABLE tbcMaster (Empnum VARCHAR(10) PRIMARY KEY, Lastname VARCHAR(50), Firstname VARCHAR(50),"    \
    " Middlename VARCHAR(50), DepartmentCode VARCHAR(10), PositionCode VARCHAR(10), GenderCode VARCHAR(10),"  \
    " SectionCode VARCHAR(10), EmployeeStatusCode VARCHAR(2), CompanyCode VARCHAR(10),"                      \
    " ReportGroupCode VARCHAR(10));"                                                                          \
    "INSERT INTO tbcMaster VALUES ('E1','CRUZ','ANA','BAUTISTA','D1','P1','F','S1','1','C1','G1'),"           \
    " ('E2','DELA PAZ','JOSE',NULL,'D2','P9','M','S2','1','C2','G2'),"                                        \
    " ('E3','ABAD','LUIS','','D1','P1','M','S1','0','C1','G1'),"                                              \
    " ('E4','O''BRIEN','MARK','T','D1',NULL,NULL,NULL,'1','C1','G1');"                                        \
    "CREATE TABLE tbcDepartment (Code VARCHAR(10), Description VARCHAR(100));"                                \
    "INSERT INTO tbcDepartment VALUES ('D1','ACCOUNTING'), ('D2','ADMIN'), ('D3', NULL);"                     \
    "CREATE TABLE tbcPosition (Code VARCHAR(10), Description VARCHAR(100));"                                  \
    "INSERT INTO tbcPosition VALUES ('P1','CLERK');"                                                          \
    "CREATE TABLE tbcGender (Code VARCHAR(10), Description VARCHAR(50));"                                     \
    "INSERT INTO tbcGender VALUES ('F','FEMALE'), ('M','MALE');"                                              \
    "CREATE TABLE tbcSectionCode (Code VARCHAR(10), Description VARCHAR(100), DepartmentCode VARCHAR(10));"   \
    "INSERT INTO tbcSectionCode VALUES ('S1','PAYABLES','D1');"

// Three access rows. U1 has D1 with section S1 and D2 with an empty section; U2 has D1 with a NULL
// section. DeleteAccessRow reaches the NULL row only through ISNULL(SectionCode,'0').
// AllowedSectCodeWholeDepartment finds the '' row for D2. Like every fixture macro, it ends with
// ';' so it can follow another macro or literal.
#define USER_SETTINGS                                                                                   \
    "CREATE TABLE tbUserSettings (UserID VARCHAR(10), UserLevel VARCHAR(10), DepartmentCode VARCHAR(10)," \
    " SectionCode VARCHAR(10));"                                                                        \
    "INSERT INTO tbUserSettings VALUES ('U1','01','D1','S1'), ('U1','01','D2',''), ('U2','02','D1',NULL);"

// Two periods: the first half of January marked uploaded 'Y', the second with NULL IsUploaded,
// which PeriodList shows as 'N'. In PeriodOverlapCount, '01/15/2027' lies between 2027-01-01 and
// 2027-01-15 inclusive, so Ctr is 1. In PeriodOverlapNone, neither February date lies in a period,
// so Ctr is 0.
#define PERIODS                                                                                                    \
    "CREATE TABLE tbcPayrollPeriod (PayrollDate DATETIME, PeriodStart DATETIME, PeriodEnd DATETIME,"               \
    " IsUploaded VARCHAR(1));"                                                                                     \
    "INSERT INTO tbcPayrollPeriod VALUES ('2027-01-15 00:00:00','2027-01-01 00:00:00','2027-01-15 00:00:00','Y'),"  \
    " ('2027-01-31 00:00:00','2027-01-16 00:00:00','2027-01-31 00:00:00',NULL);"

// Creates the table without rows. Cases that need history append their own INSERTs right after the
// macro, as LastProcessedDate does. Written cases read back columns left unset by their insert,
// such as ProcessedDate in UploadLogRow.
#define UPLOAD_LOGS                                                                                             \
    "CREATE TABLE tbcProcessUploadLogs (PayrollDate DATETIME, PeriodStart DATETIME, PeriodEnd DATETIME,"        \
    " ProcessedDate DATETIME, ProcessedBy VARCHAR(10), UploadedDate DATETIME, UploadedBy VARCHAR(10));"

// Empty. The only row the check finds is the one the translated INSERT adds, so its TransDate is
// compared through kAnyDateTime.
#define USER_LOGS \
    "CREATE TABLE tbtUserLogs (UserId VARCHAR(10), TransDate DATETIME, Empnum VARCHAR(10), Remarks VARCHAR(200));"

// Seven schedules. E1 has two on 2027-01-05 (S1 type '1', S2 type '9'), one on 2027-01-06 and one
// on 2026-12-28. E2 has one normal row, one with sDate '' and one with Type ''.
// PurgeSchedulesWithType removes two rows and leaves 5; PurgeSchedules removes one and leaves 6.
// Type '9' has no tbcSchedType row, so ScheduleForChange shows '' for S2. The NULL-coded type row
// sorts first in ScheduleTypes.
#define SCHEDULES                                                                                              \
    "CREATE TABLE tbtMultiSched (Empnum VARCHAR(10), sDate DATETIME, Code VARCHAR(10), TimeIn DATETIME,"       \
    " TimeOut DATETIME, Type VARCHAR(2));"                                                                     \
    "INSERT INTO tbtMultiSched VALUES"                                                                         \
    " ('E1','2027-01-05 00:00:00','S1','2027-01-05 08:00:00','2027-01-05 17:00:00','1'),"                      \
    " ('E1','2027-01-05 00:00:00','S2','2027-01-05 18:00:00','2027-01-05 22:30:00','9'),"                      \
    " ('E1','2027-01-06 00:00:00','S1','2027-01-06 08:00:00','2027-01-06 17:00:00','1'),"                      \
    " ('E1','2026-12-28 00:00:00','S1','2026-12-28 08:00:00','2026-12-28 17:00:00','1'),"                      \
    " ('E2','2027-01-05 00:00:00','S1','2027-01-05 08:00:00','2027-01-05 17:00:00','1'),"                      \
    " ('E2','','S1',NULL,NULL,'1'), ('E2','2027-01-07 00:00:00','S1',NULL,NULL,'');"                           \
    "CREATE TABLE tbcSchedType (Code VARCHAR(2), Description VARCHAR(50));"                                    \
    "INSERT INTO tbcSchedType VALUES ('2','REST DAY'), ('1','REGULAR'), (NULL,'ORPHAN');"

// Four shifts: S1 with every time set, R all NULL, OC with PayType '3', and N1 from 22 to 6 with
// NULL minutes. ShiftTimes turns N1's NULL minutes into 0. ShiftPayType gets '2' for OC because
// the CASE branch wins before Isnull(PayType) is reached. S1's NULL PayType falls to '1'.
#define SHIFTS                                                                                                   \
    "CREATE TABLE tbcShifts (Code VARCHAR(10), InHH INT, InMM INT, OutHH INT, OutMM INT, BinHH INT, BinMM INT,"  \
    " BoutHH INT, BoutMM INT, PayType VARCHAR(1));"                                                              \
    "INSERT INTO tbcShifts VALUES ('S1',8,0,17,0,12,0,13,0,NULL), ('R',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL),"  \
    " ('OC',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'3'), ('N1',22,NULL,6,NULL,NULL,NULL,NULL,NULL,'3');"

// Five overtime rows. E1 has 2026-12-31, 2027-01-01 and 2027-01-09. E2 has one row with Type ''
// and one with OTDate ''. PurgeOvertimeWithType deletes two and leaves 3; PurgeOvertime deletes
// one and leaves 4. DeleteOvertimeOfPeriod keeps only E1's 2026-12-31 row. Only E1 passes Having
// Count(*) > 2, with Sum(Len(Type)) = 3.
#define OVERTIME                                                                                                  \
    "CREATE TABLE tbtOvertime (Empnum VARCHAR(10), OTDate DATETIME, TimeIn DATETIME, Type VARCHAR(2));"         \
    "INSERT INTO tbtOvertime VALUES ('E1','2026-12-31 00:00:00','2026-12-31 18:00:00','1'),"                      \
    " ('E1','2027-01-01 00:00:00','2027-01-01 18:00:00','1'), ('E1','2027-01-09 00:00:00','2027-01-09 18:00:00','1'),"  \
    " ('E2','2027-01-03 00:00:00',NULL,''), ('E2','',NULL,'1');"

// ---- the program's statements ------------------------------------------------------------------

const StatementCase kProgramStatements[] = {
    {"PayrollReportGroupCode", "", "Select Payroll.dbo.fn_GetReportGroupCode() as Codes", nullptr, {{"G1"}}},
    {"PayrollReportGroupDescription", "", "Select Payroll.dbo.fn_GetReportGroupDescription() as Description", nullptr,
     {{"MAIN OFFICE"}}},

    {"UserLogRow", USER_LOGS,
     "Insert into tbtUserLogs (UserId, TransDate, Empnum, Remarks)Values ('U1', GetDate() , 'E1', 'Processed DTR for the "
     "cutoff 01/01/2027 and 01/15/2027' )",
     "SELECT UserId, TransDate, Empnum, Remarks FROM tbtUserLogs",
     {{"U1", kAnyDateTime, "E1", "Processed DTR for the cutoff 01/01/2027 and 01/15/2027"}}},
    {"UserLogRowWholePeriod", USER_LOGS,
     "Insert into tbtUserLogs (UserId, TransDate, Empnum, Remarks)Values ('U1', GetDate() , '', 'Upload to Payroll for "
     "the cutoff 01/01/2027 and 01/15/2027' )",
     "SELECT UserId, TransDate, Empnum, Remarks FROM tbtUserLogs",
     {{"U1", kAnyDateTime, "", "Upload to Payroll for the cutoff 01/01/2027 and 01/15/2027"}}},

    {"PayrollSetupProperties",
     "CREATE TABLE tbcPayrollSetup (Property VARCHAR(50), Value VARCHAR(50));"
     "INSERT INTO tbcPayrollSetup VALUES ('WithUserLogs','1'), ('TKVersion',NULL), (NULL,'x');",
     "Select Isnull(Property,'') [Property], Isnull(Value,'') [Value] From tbcPayrollSetup ", nullptr,
     {{"WithUserLogs", "1"}, {"TKVersion", ""}, {"", "x"}}},

    {"LatePayrollDates",
     "CREATE TABLE tbtMultiSched_LatePayroll (Empnum VARCHAR(10), sDate DATETIME, PayrollDate DATETIME, TimeIn DATETIME,"
     " Type VARCHAR(2));"
     "INSERT INTO tbtMultiSched_LatePayroll VALUES ('E1','2027-01-03 00:00:00','2027-01-15 00:00:00',NULL,'1'),"
     " ('E1','2027-01-09 00:00:00','2027-01-15 00:00:00',NULL,'1'), ('E1','2027-01-20 00:00:00','2027-01-31 00:00:00',NULL,'1');",
     "Select Min(sDate) StartDate, Max(sDate) EndDate From tbtMultiSched_LatePayroll  Where payrolldate = '01/15/2027' ",
     nullptr, {{"2027-01-03 00:00:00", "2027-01-09 00:00:00"}}},

    {"CutOffLine", PERIODS,
     "Select Top 1 'Payroll Date: ' + CONVERT(VArchar(11), PayrollDate, 106) + '  ' + ' Cut Off: ' + CONVERT(VArchar(10), "
     "PeriodStart, 101) + ' - ' + CONVERT(VArchar(10), PeriodEnd, 101) As CurrentCutOff From tbcPayrollPeriod Order By "
     "PayrollDate Desc",
     nullptr, {{"Payroll Date: 31 Jan 2027   Cut Off: 01/16/2027 - 01/31/2027"}}},

    {"LastProcessedDate",
     UPLOAD_LOGS
     "INSERT INTO tbcProcessUploadLogs (PayrollDate, ProcessedDate) VALUES ('2027-01-15 00:00:00','2027-01-14 09:00:00'),"
     " ('2027-01-15 00:00:00','2027-01-15 10:00:00'), ('2027-01-31 00:00:00','2027-01-30 10:00:00');"
     "INSERT INTO tbcProcessUploadLogs (PayrollDate, UploadedDate) VALUES ('2027-01-15 00:00:00','2027-01-16 08:00:00');",
     "Select Top 1 ProcessedDate From tbcProcessUploadLogs Where Payrolldate = '01/15/2027' Order By processeddate Desc",
     nullptr, {{"2027-01-15 10:00:00"}}},

    {"AllowedDeptCode", USER_SETTINGS,
     "Select DepartmentCode From tbUserSettings Where DepartmentCode =  'D1' And UserID = 'U1'", nullptr, {{"D1"}}},
    {"AllowedSectCodeWholeDepartment", USER_SETTINGS,
     "Select SectionCode From tbUserSettings Where (SectionCode =  'S7' Or SectionCode = '') And DepartmentCode =  'D2'  "
     "And UserID = 'U1'",
     nullptr, {{""}}},
    {"AllowedSectCodeRefused", USER_SETTINGS,
     "Select SectionCode From tbUserSettings Where (SectionCode =  'S7' Or SectionCode = '') And DepartmentCode =  'D1'  "
     "And UserID = 'U1'",
     nullptr, {}},

    {"CompanyCutOffDate",
     "CREATE TABLE tbcCompanySetup (Code VARCHAR(10), CompanyName VARCHAR(100), CutOffDate DATETIME);"
     "INSERT INTO tbcCompanySetup VALUES ('C1','NORTH','2027-01-10 00:00:00'), ('C2','SOUTH',NULL);",
     "Select Convert(Varchar(10), ISNULL(CutOffDate, getdate()), 101) [CutOffDate] From tbcCompanySetup ", nullptr,
     {{"01/10/2027"}, {kAnyDate101}}},
    {"CompanyList",
     "CREATE TABLE tbcCompanySetup (Code VARCHAR(10), CompanyName VARCHAR(100), CutOffDate DATETIME);"
     "INSERT INTO tbcCompanySetup VALUES ('C2','SOUTH',NULL), ('C1','NORTH',NULL), ('C3',NULL,NULL);",
     "SELECT ISNULL(Code, '') [CODE], ISNULL(CompanyName, '') [COMPANY NAME] FROM TBCCOMPANYSETUP ORDER BY [COMPANY NAME]",
     nullptr, {{"C3", ""}, {"C1", "NORTH"}, {"C2", "SOUTH"}}},

    {"UploadLogRow", UPLOAD_LOGS,
     "Insert Into tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, UploadedDate, UploadedBy) Values ('01/15/2027', "
     "'01/01/2027', '01/15/2027', GetDate(), 'U1')",
     "SELECT PayrollDate, PeriodStart, PeriodEnd, UploadedDate, UploadedBy, ProcessedDate FROM tbcProcessUploadLogs",
     {{"2027-01-15 00:00:00", "2027-01-01 00:00:00", "2027-01-15 00:00:00", kAnyDateTime, "U1", kNull}}},
    {"ProcessLogRow", UPLOAD_LOGS,
     "Insert Into tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, ProcessedDate, ProcessedBy) Values "
     "('01/15/2027', '01/01/2027', '01/15/2027', GetDate(), 'U1')",
     "SELECT PayrollDate, ProcessedDate, ProcessedBy, UploadedDate FROM tbcProcessUploadLogs",
     {{"2027-01-15 00:00:00", kAnyDateTime, "U1", kNull}}},

    {"DeleteAccessRow", USER_SETTINGS,
     "Delete From tbUserSettings Where UserID = 'U2' And UserLevel = '02' And DepartmentCode = 'D1' And ISNULL(SectionCode, "
     "'0') = '0' ",
     "SELECT UserID, DepartmentCode FROM tbUserSettings ORDER BY rowid", {{"U1", "D1"}, {"U1", "D2"}}},

    {"Holidays",
     "CREATE TABLE tbcHoliday (HolidayDate DATETIME, HolidayType VARCHAR(2), Status VARCHAR(1));"
     "INSERT INTO tbcHoliday VALUES ('2027-01-01 00:00:00','R','1'), ('2027-02-25 00:00:00','S','0');",
     "Select HolidayDate, HolidayType from tbcHoliday Where Status = '1'", nullptr, {{"2027-01-01 00:00:00", "R"}}},

    {"GracePeriod",
     "CREATE TABLE tbpBuildPayroll (Code VARCHAR(10), Minimum INT);"
     "INSERT INTO tbpBuildPayroll VALUES ('010', NULL), ('011', 5);",
     "Select Isnull(minimum,0)[GracePeriod] From tbpBuildPayroll Where Code = '010'", nullptr, {{"0"}}},
    {"GracePeriodMinimum",
     "CREATE TABLE tbpBuildPayroll (Code VARCHAR(10), Minimum INT);"
     "INSERT INTO tbpBuildPayroll VALUES ('010', 15);",
     "Select isnull( Minimum, 0) as Minimum From tbpBuildPayroll Where Code = '010'", nullptr, {{"15"}}},

    {"TruncateDataMonth",
     "CREATE TABLE tbtDataMonth (Empnum VARCHAR(10), TransDate DATETIME);"
     "INSERT INTO tbtDataMonth VALUES ('E1','2027-01-05 00:00:00'), ('E2','2027-01-05 00:00:00');",
     "Truncate Table tbtDataMonth", "SELECT count(*) FROM tbtDataMonth", {{"0"}}},
    {"DeleteDataMonthOfCompany",
     ORGANISATION
     "CREATE TABLE tbtDataMonth (Empnum VARCHAR(10), TransDate DATETIME);"
     "INSERT INTO tbtDataMonth VALUES ('E1','2027-01-05 00:00:00'), ('E2','2027-01-05 00:00:00'),"
     " ('E4','2027-01-06 00:00:00'), ('E9','2027-01-06 00:00:00');",
     "Delete A From tbtDataMonth A Inner Join tbcMaster B On A.Empnum = B.Empnum Where B.CompanyCode = 'C1' ",
     "SELECT Empnum FROM tbtDataMonth ORDER BY Empnum", {{"E2"}, {"E9"}}},
    {"DeleteDataMonthOfEmployee",
     "CREATE TABLE tbtDataMonth (Empnum VARCHAR(10), TransDate DATETIME);"
     "INSERT INTO tbtDataMonth VALUES ('E1','2027-01-05 00:00:00'), ('E2','2027-01-05 00:00:00');",
     " Delete tbtDataMonth where Empnum = 'E1'", "SELECT Empnum FROM tbtDataMonth", {{"E2"}}},

    {"LatePayrollLogStart",
     "CREATE TABLE tbtOvertime_LateFiled (Empnum VARCHAR(10), PayrollDate DATETIME, TimeIn DATETIME);"
     "CREATE TABLE tbtMultiSched_LatePayroll (Empnum VARCHAR(10), PayrollDate DATETIME, TimeIn DATETIME);"
     "INSERT INTO tbtOvertime_LateFiled VALUES ('E1','2027-01-15 00:00:00','2027-01-04 18:00:00'),"
     " ('E1','2027-01-31 00:00:00','2026-12-01 18:00:00');"
     "INSERT INTO tbtMultiSched_LatePayroll VALUES ('E1','2027-01-15 00:00:00','2027-01-03 08:00:00'),"
     " ('E2','2027-01-15 00:00:00','2027-01-07 08:00:00');",
     "select Min (TimeIn) [TimeIn] From ( Select Isnull( Min(TimeIn), GetDate()) [TimeIn] From tbtOvertime_LateFiled Where  "
     "Payrolldate = '01/15/2027 '  Union  Select Isnull( Min(TimeIn), GetDate()) [TimeIn] From tbtMultiSched_LatePayroll "
     "Where  Payrolldate = '01/15/2027 ' ) TB ",
     nullptr, {{"2027-01-03 08:00:00"}}},

    {"EmployeesOfReportGroup", ORGANISATION,
     "Select '', Empnum , Lastname + ', ' + Firstname + ' ' + Isnull(Middlename,'') [Employee Name], '' Tag, ReportGroupCode "
     "From tbcMaster Where EmployeeStatusCode = '1' and ( ReportGroupCode = 'G1'  OR 'G1' = '') Order By Lastname, Firstname",
     nullptr, {{"", "E1", "CRUZ, ANA BAUTISTA", "", "G1"}, {"", "E4", "O'BRIEN, MARK T", "", "G1"}}},
    {"EmployeesOfEveryGroupOfCompany", ORGANISATION,
     "Select '', Empnum , Lastname + ', ' + Firstname + ' ' + Isnull(Middlename,'') [Employee Name], '' Tag, ReportGroupCode "
     "From tbcMaster Where EmployeeStatusCode = '1' and ( ReportGroupCode = ''  OR '' = '' ) And (CompanyCode = 'C2') Order "
     "By Lastname, Firstname",
     nullptr, {{"", "E2", "DELA PAZ, JOSE ", "", "G2"}}},
    {"ActiveEmployees", ORGANISATION,
     "Select '', Empnum , Lastname + ', ' + Firstname + ' ' + Isnull(Middlename,'') [Employee Name], '' Tag, ReportGroupCode "
     "From tbcMaster Where EmployeeStatusCode = '1' Order By Lastname, Firstname",
     nullptr,
     {{"", "E1", "CRUZ, ANA BAUTISTA", "", "G1"}, {"", "E2", "DELA PAZ, JOSE ", "", "G2"}, {"", "E4", "O'BRIEN, MARK T", "", "G1"}}},

    {"DeleteHandpunchRange",
     "CREATE TABLE tbtHandpunch (Empnum VARCHAR(10), Transdate DATETIME);"
     "INSERT INTO tbtHandpunch VALUES ('E1','2027-01-04 23:59:59'), ('E1','2027-01-05 00:00:00'),"
     " ('E1','2027-01-06 23:59:59'), ('E1','2027-01-07 00:00:00');",
     "Delete tbtHandpunch where Transdate between '01/05/2027' and '01/06/2027 23:59:59.99' ",
     "SELECT Transdate FROM tbtHandpunch ORDER BY Transdate", {{"2027-01-04 23:59:59"}, {"2027-01-07 00:00:00"}}},

    {"RegisteredFingers",
     "CREATE TABLE tbcFingerPrint (Empnum VARCHAR(10), Finger VARCHAR(2));"
     "INSERT INTO tbcFingerPrint VALUES ('E1','2'), ('E1','7'), ('E2','2');",
     "Select * from tbcFingerPrint where Empnum = 'E1' ", nullptr, {{"E1", "2"}, {"E1", "7"}}},
    {"DeleteFinger",
     "CREATE TABLE tbcFingerPrint (Empnum VARCHAR(10), Finger VARCHAR(2));"
     "INSERT INTO tbcFingerPrint VALUES ('E1','2'), ('E1','7'), ('E2','2');",
     "Delete tbcFingerPrint where Empnum = 'E1' and Finger = '2'", "SELECT Empnum, Finger FROM tbcFingerPrint ORDER BY rowid",
     {{"E1", "7"}, {"E2", "2"}}},

    {"ScheduleOfDay", SCHEDULES, "Select * from tbtMultiSched Where Empnum = 'E1' and sDate = '01/05/2027' ", nullptr,
     {{"E1", "2027-01-05 00:00:00", "S1", "2027-01-05 08:00:00", "2027-01-05 17:00:00", "1"},
      {"E1", "2027-01-05 00:00:00", "S2", "2027-01-05 18:00:00", "2027-01-05 22:30:00", "9"}}},
    {"ScheduleTypes", SCHEDULES, "SELECT  Isnull(Description,'')[TYPE], isnull(Code,'')[Code]  From tbcSchedType Order by Code ",
     nullptr, {{"ORPHAN", ""}, {"REGULAR", "1"}, {"REST DAY", "2"}}},

    {"ClearFixedSchedule",
     "CREATE TABLE tbtFixedSchedule (Empnum VARCHAR(10), DayNo INT);"
     "INSERT INTO tbtFixedSchedule VALUES ('E1',1), ('E2',1);",
     "Delete tbtFixedSchedule Where Empnum = 'E1' ", "SELECT Empnum FROM tbtFixedSchedule", {{"E2"}}},
    {"ClearFixedScheduleMultiple",
     "CREATE TABLE tbtFixedSchedule_Multiple (Empnum VARCHAR(10), SchoolYear VARCHAR(9), Semester VARCHAR(1));"
     "INSERT INTO tbtFixedSchedule_Multiple VALUES ('E1','2026-2027','1'), ('E1','2026-2027','2'), ('E2','2026-2027','1');",
     "Delete tbtFixedSchedule_Multiple Where Empnum = 'E1' And SchoolYear = '2026-2027' And Semester = '1' ",
     "SELECT Empnum, Semester FROM tbtFixedSchedule_Multiple ORDER BY rowid", {{"E1", "2"}, {"E2", "1"}}},
    {"FixedScheduleEmployees",
     ORGANISATION
     "CREATE TABLE tbtFixedSchedule_Multiple (Empnum VARCHAR(10), SchoolYear VARCHAR(9), Semester VARCHAR(1));"
     "INSERT INTO tbtFixedSchedule_Multiple VALUES ('E4','2026-2027','1'), ('E1','2026-2027','1'), ('E1','2026-2027','2'),"
     " ('E2','2026-2027','1');",
     "Select Distinct '  ', A.Empnum,  Lastname + ', ' + Firstname + ' ' + Case When Isnull(Middlename,'') = '' Then '' Else "
     "Left(Middlename,1)+ '.' End [Employee Name] , '' [Tag2] From tbcMaster A  Inner Join tbtFixedSchedule_Multiple B On "
     "A.Empnum = B.Empnum  Order By [Employee Name]",
     nullptr,
     {{"  ", "E1", "CRUZ, ANA B.", ""}, {"  ", "E2", "DELA PAZ, JOSE ", ""}, {"  ", "E4", "O'BRIEN, MARK T.", ""}}},
    {"FixedScheduleEmployeesOfCompany",
     ORGANISATION
     "CREATE TABLE tbtFixedSchedule_Multiple (Empnum VARCHAR(10), SchoolYear VARCHAR(9), Semester VARCHAR(1));"
     "INSERT INTO tbtFixedSchedule_Multiple VALUES ('E4','2026-2027','1'), ('E1','2026-2027','1'), ('E2','2026-2027','1');",
     "Select Distinct '  ', A.Empnum,  Lastname + ', ' + Firstname + ' ' + Case When Isnull(Middlename,'') = '' Then '' Else "
     "Left(Middlename,1)+ '.' End [Employee Name] , '' [Tag2] From tbcMaster A  Inner Join tbtFixedSchedule_Multiple B On "
     "A.Empnum = B.Empnum  Where A.CompanyCode = 'C1'  Order By [Employee Name]",
     nullptr, {{"  ", "E1", "CRUZ, ANA B.", ""}, {"  ", "E4", "O'BRIEN, MARK T.", ""}}},

    {"ShiftTimes", SHIFTS,
     "SELECT Isnull(InHH,0) as InHH, Isnull(InMM,0) as InMM,OutHH, Isnull(OutMM, 0) as OutMM, Isnull(BinHH, 0) as BinHH, "
     "Isnull(BinMM, 0) as BinMM, Isnull(BoutHH, 0) as BoutHH, Isnull(BoutMM, 0) as BoutMM From tbcShifts Where Code = 'N1'",
     nullptr, {{"22", "0", "6", "0", "0", "0", "0", "0"}}},
    {"ShiftTimesRaw", SHIFTS,
     "SELECT InHH,InMM,OutHH,OutMM,BinHH,BinMM,BoutHH,BoutMM from tbcShifts Where code = 'S1'", nullptr,
     {{"8", "0", "17", "0", "12", "0", "13", "0"}}},
    {"ShiftPayType", SHIFTS,
     "Select Case When Code = 'R' Then '1' When Code = 'OC' Then '2' Else Isnull(PayType, '1') End PayType From tbcShifts "
     "Where Code = 'OC'",
     nullptr, {{"2"}}},
    {"ShiftPayTypeDefault", SHIFTS,
     "Select Case When Code = 'R' Then '1' When Code = 'OC' Then '2' Else Isnull(PayType, '1') End PayType From tbcShifts "
     "Where Code = 'S1'",
     nullptr, {{"1"}}},

    {"DepartmentsOfUser", ORGANISATION,
     "SELECT Isnull(Description,'') Description from tbcDepartment Where code in ('D3','D1')", nullptr, {{"ACCOUNTING"}, {""}}},
    {"DepartmentDescription", ORGANISATION, "SELECT Description from tbcDepartment Where code = 'D2'", nullptr, {{"ADMIN"}}},
    {"DepartmentDescriptionIn", ORGANISATION, "SELECT Description from tbcDepartment Where code in ('D2')", nullptr,
     {{"ADMIN"}}},

    {"EmployeeListByGroup", ORGANISATION,
     "SELECT  Empnum [EMPNUM],  Lastname + ', ' + FirstName [EMPLOYEE NAME]  ,  Isnull(A.DepartmentCode, 'UNKNOWN') [DEPTCODE] "
     ",  Isnull(B.Description, 'UNKNOWN') [DEPARTMENT] ,  Isnull(A.PositionCode, 'UNKNOWN') [POSITIONCODE] ,  "
     "Isnull(C.Description, 'UNKNOWN') [POSITION] ,  Isnull(D.Description, 'UNKNOWN') [GENDER],  Isnull(E.Description, "
     "'UNKNOWN') [SECTION]  From tbcMaster A  left outer join tbcDepartment B On A.DepartmentCode = B.Code  left outer join "
     "tbcPosition C On A.PositionCode = C.Code  left outer Join tbcGender D On A.GenderCode = D.Code  left outer Join "
     "tbcSectionCode E On A.SectionCode = E.Code  Where A.Employeestatuscode = '1' and (A.ReportGroupCode = '' OR '' = '')  "
     "And A.DepartmentCode in ('D1','D2')  Order by Lastname, Firstname ",
     nullptr,
     {{"E1", "CRUZ, ANA", "D1", "ACCOUNTING", "P1", "CLERK", "FEMALE", "PAYABLES"},
      {"E2", "DELA PAZ, JOSE", "D2", "ADMIN", "P9", "UNKNOWN", "MALE", "UNKNOWN"},
      {"E4", "O'BRIEN, MARK", "D1", "ACCOUNTING", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"}}},
    {"EmployeeListByDepartment", ORGANISATION USER_SETTINGS,
     "SELECT  Empnum [EMPNUM],  Lastname + ', ' + FirstName [EMPLOYEE NAME]  ,  Isnull(A.DepartmentCode, 'UNKNOWN') [DEPTCODE] "
     ",  Isnull(B.Description, 'UNKNOWN') [DEPARTMENT] ,  Isnull(A.PositionCode, 'UNKNOWN') [POSITIONCODE] ,  "
     "Isnull(C.Description, 'UNKNOWN') [POSITION] ,  Isnull(D.Description, 'UNKNOWN') [GENDER],  Isnull(E.Description, "
     "'UNKNOWN') [SECTION]  From tbcMaster A  left outer join tbcDepartment B On A.DepartmentCode = B.Code  left outer join "
     "tbcPosition C On A.PositionCode = C.Code  left outer Join tbcGender D On A.GenderCode = D.Code  left outer Join "
     "tbcSectionCode E On A.SectionCode = E.Code  Where A.Employeestatuscode = '1' and A.CompanyCode = 'C1'  And  "
     "A.Departmentcode in ( 'D1')  And A.SectionCode  In (select SectionCode from tbUserSettings where UserID = 'U1') Order by "
     "Lastname, FirstName ",
     nullptr, {{"E1", "CRUZ, ANA", "D1", "ACCOUNTING", "P1", "CLERK", "FEMALE", "PAYABLES"}}},
    {"EmployeeListWithoutSection", ORGANISATION,
     "SELECT  Empnum [EMPNUM],  Lastname + ', ' + FirstName [EMPLOYEE NAME]  ,  Isnull(A.DepartmentCode, 'UNKNOWN') [DEPTCODE] "
     ",  Isnull(B.Description, 'UNKNOWN') [DEPARTMENT] ,  Isnull(A.PositionCode, 'UNKNOWN') [POSITIONCODE] ,  "
     "Isnull(C.Description, 'UNKNOWN') [POSITION] ,  Isnull(D.Description, 'UNKNOWN') [GENDER]  From tbcMaster A  left outer "
     "join tbcDepartment B On A.DepartmentCode = B.Code  left outer join tbcPosition C On A.PositionCode = C.Code  left outer "
     "Join tbcGender D On A.GenderCode = D.Code  Where A.Employeestatuscode = '1' and (A.ReportGroupCode = 'G2' or 'G2' = '') ",
     nullptr, {{"E2", "DELA PAZ, JOSE", "D2", "ADMIN", "P9", "UNKNOWN", "MALE"}}},

    {"DeleteScheduleRange", SCHEDULES,
     "DELETE tbtMultiSched where Empnum = 'E1' and sdate between '01/01/2027' and '01/05/2027' ",
     "SELECT Empnum, sDate, Code FROM tbtMultiSched WHERE Empnum = 'E1' ORDER BY sDate",
     {{"E1", "2026-12-28 00:00:00", "S1"}, {"E1", "2027-01-06 00:00:00", "S1"}}},
    {"PurgeSchedulesWithType", SCHEDULES, "DELETE tbtMultiSched where sDate = '' or type = ''",
     "SELECT count(*) FROM tbtMultiSched", {{"5"}}},
    {"PurgeSchedules", SCHEDULES, "DELETE tbtMultiSched where sDate = ''", "SELECT count(*) FROM tbtMultiSched", {{"6"}}},
    {"PurgeOvertimeWithType", OVERTIME, "DELETE tbtOvertime where OTdate = '' or type = ''",
     "SELECT count(*) FROM tbtOvertime", {{"3"}}},
    {"PurgeOvertime", OVERTIME, "DELETE tbtOvertime where OTdate = ''", "SELECT count(*) FROM tbtOvertime", {{"4"}}},
    {"PurgeLatePayrollSchedules",
     "CREATE TABLE tbtMultiSched_LatePayroll (Empnum VARCHAR(10), sDate DATETIME, Type VARCHAR(2));"
     "INSERT INTO tbtMultiSched_LatePayroll VALUES ('E1','2027-01-05 00:00:00','1'), ('E1',NULL,'1'), ('E1','','1'),"
     " ('E2','2027-01-05 00:00:00','');",
     "DELETE tbtMultiSched_LatePayroll where isnull(sDate,'') = ''", "SELECT Empnum, Type FROM tbtMultiSched_LatePayroll",
     {{"E1", "1"}, {"E2", ""}}},
    {"PurgeLatePayrollSchedulesWithType",
     "CREATE TABLE tbtMultiSched_LatePayroll (Empnum VARCHAR(10), sDate DATETIME, Type VARCHAR(2));"
     "INSERT INTO tbtMultiSched_LatePayroll VALUES ('E1','2027-01-05 00:00:00','1'), ('E1','','1'), ('E2','2027-01-05 00:00:00','');",
     "DELETE tbtMultiSched_LatePayroll where sDate = '' or type = ''", "SELECT Empnum FROM tbtMultiSched_LatePayroll",
     {{"E1"}}},
    {"DeleteLatePayrollSchedulesOfEmployee",
     "CREATE TABLE tbtMultiSched_LatePayroll (Empnum VARCHAR(10), sDate DATETIME);"
     "INSERT INTO tbtMultiSched_LatePayroll VALUES ('E1','2027-01-05 00:00:00'), ('E2','2027-01-05 00:00:00');",
     "DELETE tbtMultiSched_LatePayroll where Empnum = 'E1' ", "SELECT Empnum FROM tbtMultiSched_LatePayroll", {{"E2"}}},

    {"DeleteOvertimeOfPeriod", OVERTIME, "DELETE tbtOvertime where Empnum = 'E1' and OTDate >=  '01/01/2027'",
     "SELECT OTDate FROM tbtOvertime WHERE Empnum = 'E1'", {{"2026-12-31 00:00:00"}}},
    {"DeleteOvertimeOfPeriodAgain", OVERTIME, "DELETE tbtOvertime where Empnum = 'E1' and OTDate >= '01/09/2027'",
     "SELECT OTDate FROM tbtOvertime WHERE Empnum = 'E1' ORDER BY OTDate", {{"2026-12-31 00:00:00"}, {"2027-01-01 00:00:00"}}},
    {"DeleteLateFiledOvertime",
     "CREATE TABLE tbtovertime_latefiled (Empnum VARCHAR(10), OTDate DATETIME);"
     "INSERT INTO tbtOvertime_LateFiled VALUES ('E1','2027-01-05 00:00:00'), ('E1','2027-01-06 00:00:00');",
     "Delete From tbtovertime_latefiled Where Empnum = 'E1' And OTDate = '01/05/2027' ",
     "SELECT OTDate FROM tbtOvertime_LateFiled", {{"2027-01-06 00:00:00"}}},

    {"NextRequestNumber",
     "CREATE TABLE tbtChangeScheduleRequest (Refnum VARCHAR(10));"
     "INSERT INTO tbtChangeScheduleRequest VALUES ('9'), ('10'), ('2');",
     "select isnull(max(cast(refnum as integer)),0) as Refnum, GetDate() as ServerDate from tbtChangeScheduleRequest ",
     nullptr, {{"10", kAnyDateTime}}},
    {"FirstRequestNumber", "CREATE TABLE tbtChangeScheduleRequest (Refnum VARCHAR(10));",
     "select isnull(max(cast(refnum as integer)),0) as Refnum, GetDate() as ServerDate from tbtChangeScheduleRequest ",
     nullptr, {{"0", kAnyDateTime}}},
    {"DeleteRequestedRows",
     "CREATE TABLE tbtNewSchedule (Refnum VARCHAR(10), Code VARCHAR(10));"
     "INSERT INTO tbtNewSchedule VALUES ('12','S1'), ('12','S2'), ('13','S1');",
     "Delete tbtNewSchedule Where Refnum = 12", "SELECT Refnum FROM tbtNewSchedule", {{"13"}}},
    {"ScheduleDatesForChange", SCHEDULES,
     "Select Distinct Convert(Varchar(10), sDate, 101) [DATE], sDate from tbtMultiSched  Where Empnum = 'E1' And sDate >= "
     "'01/01/2027' Order by [sDate] Asc ",
     nullptr, {{"01/05/2027", "2027-01-05 00:00:00"}, {"01/06/2027", "2027-01-06 00:00:00"}}},
    {"ScheduleForChange", SCHEDULES,
     " Select  A.Code, Convert(Varchar(10), TimeIn, 101) + ' ' + Convert(Varchar(5), TimeIn, 108) as TimeIn,  "
     "Convert(Varchar(10), TimeOut, 101) + ' ' + Convert(Varchar(5), TimeOut, 108) as TimeOut, Isnull(B.Description,'') "
     "[Type]  From tbtMultiSched A  Left Outer Join tbcSchedType B On A.Type = B.Code  Where Empnum = 'E1' And sDate = "
     "'01/05/2027'   Order by [sDate] Asc ",
     nullptr, {{"S1", "01/05/2027 08:00", "01/05/2027 17:00", "REGULAR"}, {"S2", "01/05/2027 18:00", "01/05/2027 22:30", ""}}},

    {"PeriodDaysTruncate",
     "CREATE TABLE tmpPayrollPeriod (TransDate DATETIME); INSERT INTO tmpPayrollPeriod VALUES ('2026-12-01 00:00:00');",
     "Truncate Table tmpPayrollPeriod ", "SELECT count(*) FROM tmpPayrollPeriod", {{"0"}}},
    {"PeriodDayInsert", "CREATE TABLE tmpPayrollPeriod (TransDate DATETIME);",
     "Insert into tmpPayrollPeriod (TransDate) Values ('01/05/2027') ", "SELECT TransDate FROM tmpPayrollPeriod",
     {{"2027-01-05 00:00:00"}}},
    {"DeleteEditedPeriod", PERIODS,
     "Delete tbcPayrollPeriod Where PayrollDate = '01/15/2027' and PeriodStart = '01/01/2027' and PeriodEnd = '01/15/2027' ",
     "SELECT PayrollDate FROM tbcPayrollPeriod", {{"2027-01-31 00:00:00"}}},
    {"PeriodOverlapCount", PERIODS,
     " Select count(*) [Ctr]  From tbcPayrollPeriod  Where ( '02/01/2027' between PeriodStart and PeriodEnd ) OR ( "
     "'01/15/2027' between PeriodStart and PeriodEnd ) OR Payrolldate = '02/15/2027'",
     nullptr, {{"1"}}},
    {"PeriodOverlapNone", PERIODS,
     " Select count(*) [Ctr]  From tbcPayrollPeriod  Where ( '02/01/2027' between PeriodStart and PeriodEnd ) OR ( "
     "'02/15/2027' between PeriodStart and PeriodEnd ) OR Payrolldate = '02/15/2027'",
     nullptr, {{"0"}}},
    {"PeriodList", PERIODS,
     " Select Convert( Varchar(10) , PayrollDate, 101 ) [Payroll Date],  Convert( Varchar(10) , PeriodStart, 101 ) [Start "
     "Date],  Convert( Varchar(10) , PeriodEnd, 101 ) [End Date],  ISNULL(IsUploaded,'N') [Is Uploaded] From "
     "tbcPayrollPeriod  Order By PayrollDate Desc",
     nullptr, {{"01/31/2027", "01/16/2027", "01/31/2027", "N"}, {"01/15/2027", "01/01/2027", "01/15/2027", "Y"}}},

    {"UndertimeExemptionList",
     "CREATE TABLE tbtUndertimeExemption (DateStart DATETIME, DateEnd DATETIME, Remarks VARCHAR(100));"
     "INSERT INTO tbtUndertimeExemption VALUES ('2027-01-05 08:00:00','2027-01-05 17:00:00','STORM'),"
     " ('2027-02-01 13:30:00','2027-02-01 17:00:00','PARADE');",
     "Select convert(varchar(10), DateStart,101) + ' ' + Convert(Varchar(5), DateStart,108) [DATE START], "
     "convert(varchar(10), DateEnd,101) + ' ' + Convert(Varchar(5), DateEnd,108)[DATE END],  Remarks From "
     "tbtUndertimeExemption Order By DateStart DESC",
     nullptr, {{"02/01/2027 13:30", "02/01/2027 17:00", "PARADE"}, {"01/05/2027 08:00", "01/05/2027 17:00", "STORM"}}},
    {"UndertimeExemptionInsert", "CREATE TABLE tbtUndertimeExemption (DateStart DATETIME, DateEnd DATETIME, Remarks VARCHAR(100));",
     "Insert Into tbtUndertimeExemption (DateStart, DateEnd, Remarks) Values ( '01/05/2027 08:00','01/05/2027 17:00','O''NEIL "
     "DAY')",
     "SELECT DateStart, DateEnd, Remarks FROM tbtUndertimeExemption",
     {{"2027-01-05 08:00:00", "2027-01-05 17:00:00", "O'NEIL DAY"}}},
    {"UndertimeExemptionUpdate",
     "CREATE TABLE tbtUndertimeExemption (DateStart DATETIME, DateEnd DATETIME, Remarks VARCHAR(100));"
     "INSERT INTO tbtUndertimeExemption VALUES ('2027-01-05 08:00:00','2027-01-05 17:00:00','STORM'),"
     " ('2027-01-05 08:00:00','2027-01-05 12:00:00','OTHER');",
     "Update tbtUndertimeExemption Set DateStart = '01/06/2027 08:00', DateEnd = '01/06/2027 12:00', Remarks = 'HALF DAY'  "
     "Where DateStart = '01/05/2027 08:00' And DateEnd = '01/05/2027 17:00' ",
     "SELECT DateStart, DateEnd, Remarks FROM tbtUndertimeExemption ORDER BY rowid",
     {{"2027-01-06 08:00:00", "2027-01-06 12:00:00", "HALF DAY"}, {"2027-01-05 08:00:00", "2027-01-05 12:00:00", "OTHER"}}},
    {"UndertimeExemptionDelete",
     "CREATE TABLE tbtUndertimeExemption (DateStart DATETIME, DateEnd DATETIME, Remarks VARCHAR(100));"
     "INSERT INTO tbtUndertimeExemption VALUES ('2027-01-05 08:00:00','2027-01-05 17:00:00','STORM'),"
     " ('2027-01-05 08:00:00','2027-01-05 12:00:00','OTHER');",
     "Delete tbtUndertimeExemption Where DateStart = '01/05/2027 08:00' And DateEnd = '01/05/2027 17:00' ",
     "SELECT Remarks FROM tbtUndertimeExemption", {{"OTHER"}}},

    {"LockStateOpenedBy",
     "CREATE TABLE tbtlocksettings (Payrolldate DATETIME, ReportGroupCode VARCHAR(10), Status VARCHAR(1),"
     " OpenedBy VARCHAR(10), OpenedDate DATETIME);"
     "CREATE TABLE tbPasswordMain (EmployeeID VARCHAR(10), Name VARCHAR(100));"
     "INSERT INTO tbPasswordMain VALUES ('U1','ANA CRUZ');"
     "INSERT INTO tbtlocksettings VALUES ('2027-01-15 00:00:00','G1','A','U1','2027-01-14 08:00:00'),"
     " ('2027-01-15 00:00:00','G1','A','U0',NULL), ('2027-01-15 00:00:00','G1','I','U9',NULL),"
     " ('2027-01-31 00:00:00','G1','A','U9',NULL);",
     " Select top 1 Isnull(B.[Name],'') + ' (' +  Isnull(A.OpenedBy,'') + ')' [OpenedBy], Isnull(A.OpenedDate,'') [OpenedDate] "
     " From tbtlocksettings A      Left Outer Join Password..tbPasswordMain B On A.OpenedBy = B.EmployeeID  Where Payrolldate "
     "= '01/15/2027' And ReportGroupCode = 'G1' And Status = 'A'  Order By OpenedBy Desc ",
     nullptr, {{"ANA CRUZ (U1)", "2027-01-14 08:00:00"}}},
    {"LockStateUnknownUser",
     "CREATE TABLE tbtlocksettings (Payrolldate DATETIME, ReportGroupCode VARCHAR(10), Status VARCHAR(1),"
     " OpenedBy VARCHAR(10), OpenedDate DATETIME);"
     "CREATE TABLE tbPasswordMain (EmployeeID VARCHAR(10), Name VARCHAR(100));"
     "INSERT INTO tbtlocksettings VALUES ('2027-01-15 00:00:00','G1','A','U0',NULL);",
     " Select top 1 Isnull(B.[Name],'') + ' (' +  Isnull(A.OpenedBy,'') + ')' [OpenedBy], Isnull(A.OpenedDate,'') [OpenedDate] "
     " From tbtlocksettings A      Left Outer Join Password..tbPasswordMain B On A.OpenedBy = B.EmployeeID  Where Payrolldate "
     "= '01/15/2027' And ReportGroupCode = 'G1' And Status = 'A'  Order By OpenedBy Desc ",
     nullptr, {{" (U0)", ""}}},
    {"EmployeeRow", ORGANISATION, " Select * From tbcMaster Where Empnum = 'E4' ", nullptr,
     {{"E4", "O'BRIEN", "MARK", "T", "D1", kNull, kNull, kNull, "1", "C1", "G1"}}},
    {"TimekeepingPasswordSwitch",
     "CREATE TABLE tbcpayrollsetup (Property VARCHAR(50), Value VARCHAR(50));"
     "INSERT INTO tbcPayrollSetup VALUES ('EnableTimeKeepingPassword','1'), ('Other','0');",
     " Select value From tbcpayrollsetup where property = 'EnableTimeKeepingPassword'", nullptr, {{"1"}}},
    {"TimekeepingMenuPassword",
     "CREATE TABLE tbcsecuritypassword (Property VARCHAR(50), Value VARCHAR(50));"
     "INSERT INTO tbcSecurityPassword VALUES ('TimekeepingMenuPassword','Secret''s');",
     " Select value From tbcsecuritypassword where property = 'TimekeepingMenuPassword'", nullptr, {{"Secret's"}}},
};

// Runs each program statement as its own test under the Program prefix. In DeleteHandpunchRange,
// BETWEEN '01/05/2027' and '01/06/2027 23:59:59.99' deletes the two middle punches and keeps
// 2027-01-04 23:59:59 and 2027-01-07 00:00:00. In LatePayrollLogStart, the smaller of the two
// minimums, 2027-01-04 18:00 and 2027-01-03 08:00, gives 2027-01-03 08:00:00. The 2026-12-01 row
// is excluded because its payroll date is 01/31.
INSTANTIATE_TEST_SUITE_P(Program, StatementTest, ::testing::ValuesIn(kProgramStatements), CaseName);

// ---- the dialect around them: forms the translator takes beyond the statements above --------------

const StatementCase kDialect[] = {
    {"TopInSubquery", ORGANISATION,
     "Select Code From tbcDepartment Where Code In (Select Top 1 Code From tbcDepartment Order By Code Desc)", nullptr,
     {{"D3"}}},
    {"TopInUnionPart", ORGANISATION,
     "Select Top 1 Code From tbcGender Union All Select Code From tbcPosition Order By 1", nullptr, {{"F"}, {"P1"}}},
    {"TopInParentheses", ORGANISATION, "Select Top (2) Empnum From tbcMaster Order By Empnum Desc", nullptr, {{"E4"}, {"E3"}}},
    {"UnionRemovesDuplicates", ORGANISATION,
     "Select DepartmentCode From tbcMaster Union Select Code From tbcDepartment Order By DepartmentCode", nullptr,
     {{"D1"}, {"D2"}, {"D3"}}},
    {"GroupByHavingAggregates", OVERTIME,
     "Select Empnum, Count(*) [N], Count(TimeIn) WithTime, Max(OTDate) Latest, Min(OTDate) Earliest, Sum(Len(Type)) Typed "
     "From tbtOvertime Group By Empnum Having Count(*) > 2",
     nullptr, {{"E1", "3", "3", "2027-01-09 00:00:00", "2026-12-31 00:00:00", "3"}}},
    {"CountDistinct", SCHEDULES, "Select Count(Distinct Empnum) From tbtMultiSched", nullptr, {{"2"}}},
    {"ComparisonOperators", ORGANISATION,
     "Select Empnum From tbcMaster Where Empnum != 'E1' And Empnum <> 'E2' And Empnum !< 'E3' And Empnum !> 'E4' Order By "
     "Empnum",
     nullptr, {{"E3"}, {"E4"}}},
    {"LikeNotLike", ORGANISATION,
     "Select Empnum From tbcMaster Where Lastname Like '%r%' And Lastname Not Like 'O%' Order By Empnum", nullptr,
     {{"E1"}}},
    {"NotInNotBetweenIsNotNull", ORGANISATION,
     "Select Empnum From tbcMaster Where Empnum Not In ('E1') And Empnum Not Between 'E2' And 'E2' And Middlename Is Not "
     "Null And GenderCode Is Null",
     nullptr, {{"E4"}}},
    {"ExistsAndNotExists", ORGANISATION USER_SETTINGS,
     "Select Code From tbcDepartment D Where Exists (Select * From tbUserSettings S Where S.DepartmentCode = D.Code) And Not "
     "Exists (Select 1 From tbcMaster M Where M.DepartmentCode = D.Code And M.EmployeeStatusCode = '0')",
     nullptr, {{"D2"}}},
    {"SimpleCase", SHIFTS,
     "Select Code, Case Code When 'R' Then 'REST' When 'OC' Then 'ON CALL' Else 'WORK' End Kind From tbcShifts Order By Code",
     nullptr, {{"N1", "WORK"}, {"OC", "ON CALL"}, {"R", "REST"}, {"S1", "WORK"}}},
    {"CommaJoinAndDerivedTable", ORGANISATION,
     "Select A.Code, B.N From tbcDepartment A, (Select DepartmentCode, Count(*) N From tbcMaster Group By DepartmentCode) As "
     "B Where A.Code = B.DepartmentCode Order By A.Code",
     nullptr, {{"D1", "3"}, {"D2", "1"}}},
    {"AliasForms", ORGANISATION,
     "Select [Code Name] = Code, Description 'Text', Code As [x] From tbcGender Where Code = 'F'", nullptr,
     {{"F", "FEMALE", "F"}}},
    {"DatabaseAndOwnerPrefixes", ORGANISATION,
     "Select G.Code From Payroll..tbcGender G Inner Join dbo.tbcMaster M On M.GenderCode = G.Code Inner Join "
     "Payroll.dbo.tbcDepartment D On D.Code = M.DepartmentCode Where M.Empnum = 'E1'",
     nullptr, {{"F"}}},
    {"NationalLiteralAndComments", ORGANISATION,
     "Select Empnum /* the code */ From tbcMaster -- active ones only\n Where Lastname = N'O''BRIEN'", nullptr, {{"E4"}}},
    {"InsertSelect",
     ORGANISATION "CREATE TABLE tbtCopy (Empnum VARCHAR(10), Name VARCHAR(100), CopiedOn DATETIME);",
     "Insert Into tbtCopy (Empnum, Name, CopiedOn) Select Empnum, Lastname + ', ' + Firstname, '1/5/27' From tbcMaster Where "
     "DepartmentCode = 'D2'",
     "SELECT * FROM tbtCopy", {{"E2", "DELA PAZ, JOSE", "2027-01-05 00:00:00"}}},
    {"InsertWithoutColumnsOrInto", "CREATE TABLE T (a VARCHAR(10), b INT);", "Insert T Values ('x', 1 + 2), ('y', 3)",
     "SELECT * FROM T", {{"x", "3"}, {"y", "3"}}},
    {"UpdateFromInnerJoin", ORGANISATION,
     "Update A Set A.Middlename = B.Description + '-' + A.Middlename From tbcMaster A Inner Join tbcDepartment B On "
     "A.DepartmentCode = B.Code Where A.CompanyCode = 'C1' And A.Middlename <> ''",
     "SELECT Empnum, Middlename FROM tbcMaster ORDER BY Empnum",
     {{"E1", "ACCOUNTING-BAUTISTA"}, {"E2", kNull}, {"E3", ""}, {"E4", "ACCOUNTING-T"}}},
    {"UpdateWithExpressions", OVERTIME,
     "Update dbo.tbtOvertime Set TimeIn = DateAdd(hh, 1, TimeIn), Type = Isnull(Type, '') + 'X' Where Empnum = 'E1' And "
     "OTDate <= '01/01/2027 23:59:59.99'",
     "SELECT TimeIn, Type FROM tbtOvertime WHERE Empnum = 'E1' ORDER BY OTDate",
     {{"2026-12-31 19:00:00", "1X"}, {"2027-01-01 19:00:00", "1X"}, {"2027-01-09 18:00:00", "1"}}},
    {"DeleteJoinByTableName", ORGANISATION USER_SETTINGS,
     "Delete tbUserSettings From tbUserSettings Left Outer Join tbcSectionCode S On S.Code = tbUserSettings.SectionCode "
     "Where S.Code Is Null",
     "SELECT UserID, DepartmentCode FROM tbUserSettings", {{"U1", "D1"}}},
    {"QuoteRoundTrip", "CREATE TABLE T (Name VARCHAR(50));",
     "Insert into T (Name) Values ('It''s a ''quoted'' + text')", "SELECT Name, length(Name) FROM T",
     {{"It's a 'quoted' + text", "22"}}},
    {"DateLiteralComparisons",
     "CREATE TABLE tbtHandpunch (Id INT, Transdate DATETIME);"
     "INSERT INTO tbtHandpunch VALUES (1,'2027-01-04 23:59:59'), (2,'2027-01-05 00:00:00'), (3,'2027-01-05 10:30:00'),"
     " (4,'2027-01-05 23:59:59'), (5,'2027-01-06 00:00:00');",
     "Select Id From tbtHandpunch Where Transdate >= '01/05/2027' And Transdate <= '01/05/2027 23:59:59.99' And Transdate <> "
     "'1/5/2027 10:30' Order By Id",
     nullptr, {{"2"}, {"4"}}},
    {"DateLiteralForms",
     "CREATE TABLE T (Id INT, d DATETIME);"
     "INSERT INTO T VALUES (1,'2027-01-05 00:00:00'), (2,'2027-01-05 10:30:00'), (3,'2027-01-05 10:30:15');",
     "Select Id From T Where d In ('01/05/27', '01/05/2027 10:30 ', '1/5/2027 10:30:15') Order By Id", nullptr,
     {{"1"}, {"2"}, {"3"}}},
};

// Same body and names, under the Dialect prefix, so a name may repeat across the two tables but
// not within one. In ComparisonOperators, !< means not less and !> means not greater, leaving E3
// and E4. In DateLiteralForms, the two-digit year in '01/05/27' has to reach 2027-01-05, and the
// trailing blank in '01/05/2027 10:30 ' still matches id 2.
INSTANTIATE_TEST_SUITE_P(Dialect, StatementTest, ::testing::ValuesIn(kDialect), CaseName);

} // namespace
} // namespace tallora::server::tsql::test
