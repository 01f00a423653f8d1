// Procedures of start-up and the shared data objects: the login check, the current period,
// the company profile, the employee record and leave usage, the user's level and access rows,
// and the user's menu rights.
#include "server/PasswordHash.h"
#include "server/Clock.h"
#include "server/Server.h"

#include <QDate>
#include <QHash>

namespace tallora::server {

namespace {

// A one-row (or empty) result whose columns are `names`, in that order, each taken from the
// column of the same name in `source` (without regard to case) or, when `source` has no such
// column or no row, from `defaults`. Procedures return the columns the program reads by name and
// by position whatever the table holds.
ResultSet Project(const ResultSet& source, const QStringList& names, const QHash<QString, QVariant>& defaults,
                  const QHash<QString, QString>& renamed = {})
{
    ResultSet out;
    out.columns = names;
    QHash<QString, int> index;
    for (int i = 0; i < source.columns.size(); ++i) index.insert(source.columns[i].toUpper(), i);
    std::vector<int> from;
    for (const QString& name : names) {
        const QString key = renamed.value(name.toUpper(), name).toUpper();
        const int i = index.value(key, -1);
        from.push_back(i);
        out.dateColumns.push_back(i >= 0 && size_t(i) < source.dateColumns.size() && source.dateColumns[size_t(i)]);
    }
    for (const QVariantList& row : source.rows) {
        QVariantList values;
        for (int c = 0; c < names.size(); ++c) {
            const int i = from[size_t(c)];
            QVariant v = i >= 0 ? row[i] : QVariant();
            if (v.isNull() && !out.dateColumns[size_t(c)]) v = defaults.value(names[c].toUpper(), QString());
            values << v;
        }
        out.rows.push_back(values);
    }
    return out;
}

ResultSet Columns(const QStringList& names) { return Project({}, names, {}); }

// Login: the user's row when the id names an active user and the password verifies; no row
// otherwise. The password is compared with the stored salted hash here and goes nowhere else.
std::optional<ResultSet> LoginVerify(Server& s, const ProcArgs& a)
{
    const ResultSet users = s.engine().query(
        QStringLiteral("SELECT EmployeeID, Name, AccessGroup, PasswordHash FROM tbPasswordMain "
                       "WHERE EmployeeID = ? AND IsActive = '1'"),
        {a.code(0)});
    ResultSet out = Columns({QStringLiteral("EmployeeID"), QStringLiteral("Name"), QStringLiteral("AccessGroup")});
    // An unknown user id costs the same verification as a known one: the answer's time tells nothing.
    const bool verified = users.rows.size() == 1 ? VerifyPassword(a.text(1), users.rows[0][3].toString())
                                                 : VerifyAgainstNothing(a.text(1));
    if (verified) {
        // A hash of an older scheme or cost is replaced while the typed password is at hand.
        if (PasswordNeedsRehash(users.rows[0][3].toString()))
            s.engine().execute(QStringLiteral("UPDATE tbPasswordMain SET PasswordHash = ? WHERE EmployeeID = ?"),
                               {HashPassword(a.text(1)), users.rows[0][0]});
        out.rows.push_back({users.rows[0][0], users.rows[0][1].toString(), users.rows[0][2].toString()});
    }
    return out;
}

// The current payroll period: PayrollDate, PeriodStart, PeriodEnd, IsUploaded.
std::optional<ResultSet> GetSettings(Server& s, const ProcArgs&)
{
    return s.engine().query(QStringLiteral(
        "SELECT PayrollDate, PeriodStart, PeriodEnd, COALESCE(IsUploaded, 'N') AS IsUploaded "
        "FROM tbcPayrollPeriod WHERE IsCurrent = '1' ORDER BY PayrollDate DESC LIMIT 1"));
}

const QStringList& CompanyProfileColumns()
{
    static const QStringList names = [] {
        QStringList n = {"CutOffDate", "SchedDate", "CompanyName", "SalTableDate", "TaxTableDate", "OICPersonnel",
                         "PayrollDate", "PreviousDate", "AnnualYear", "AttendanceDate", "Street", "Barangay", "ZIPCode",
                         "Country", "PayrollMaster", "Administrator", "TIN", "GSIS", "Pagibig", "BankAccount", "TaxCycle",
                         "GSISCycle", "PagibigCycle", "BonusCycle", "BonusFirstDate", "BonusSecondDate", "BankCode",
                         "BankAddress", "YearDays", "DayHours", "PayrollDate2", "DataEntryStatus", "DataProcessStatus",
                         "AccumulationStatus", "YearEndStatus", "ATMDiskPath", "R3DiskPath", "PagibigDiskPath",
                         "SSSLoanDiskPath", "AlphalistDiskPath", "IsFirstHalf", "DataEntryStatus2", "DataProcessStatus2",
                         "AccumulationStatus2", "PreviousDate2", "IsSameHalf", "IsProjectedTax", "IsTaxDueActual"};
        for (int i = 1; i <= 10; ++i) n << QStringLiteral("ReportSignatory%1").arg(i);
        n << QStringList{"ContactNumber1", "ContactNumber2", "PHIC", "Others", "IsPagComputed", "AnnualStart", "AnnualEnd",
                         "MonthDays", "BonusMonths", "ProcessBonus", "MasteralRate", "RetroDaily", "RetroMonthly",
                         "RetroStart", "RetroEnd", "RetroApply", "RetroCount", "RetroAsWhole"};
        return n;
    }();
    return names;
}

// The company profile: the company of the given code, or the first company when no code is
// given. No row for an unknown code.
std::optional<ResultSet> GetCompanyProfile(Server& s, const ProcArgs& a)
{
    const ResultSet rows = a.count() == 0
        ? s.engine().query(QStringLiteral("SELECT * FROM tbcCompanySetup ORDER BY Code LIMIT 1"))
        : s.engine().query(QStringLiteral("SELECT * FROM tbcCompanySetup WHERE Code = ?"), {a.code(0)});
    const QHash<QString, QVariant> defaults = {
        {QStringLiteral("MASTERALRATE"), 0}, {QStringLiteral("RETRODAILY"), 0}, {QStringLiteral("RETROMONTHLY"), 0},
        {QStringLiteral("ISFIRSTHALF"), QStringLiteral("True")}, {QStringLiteral("ISSAMEHALF"), QStringLiteral("False")},
    };
    return Project(rows, CompanyProfileColumns(), defaults);
}

// Stores the status flags of the two halves of a company (the default company, first by code,
// when no code is given): data entered and processed of the first half, then of the second.
// Each flag is '0' or '1' (an empty one, as a profile whose flag was never set loads it, is
// stored as '0'); an unknown company is an error.
std::optional<ResultSet> SaveCompanyProfile(Server& s, const ProcArgs& a)
{
    QVariantList flags;
    for (int i = 1; i <= 4; ++i) {
        const QString flag = a.code(i).trimmed();
        if (!flag.isEmpty() && flag != QLatin1String("0") && flag != QLatin1String("1"))
            throw ServerError(QStringLiteral("A status flag of the company profile must be '0' or '1', not '%1'.").arg(flag));
        flags << (flag.isEmpty() ? QStringLiteral("0") : flag);
    }
    const int changed = s.engine().execute(
        QStringLiteral("UPDATE tbcCompanySetup SET DataEntryStatus = ?2, DataProcessStatus = ?3, DataEntryStatus2 = ?4, "
                       "DataProcessStatus2 = ?5 WHERE Code = CASE WHEN ?1 = '' THEN "
                       "(SELECT MIN(Code) FROM tbcCompanySetup) ELSE ?1 END"),
        QVariantList{a.code(0)} + flags);
    if (changed == 0) throw ServerError(QStringLiteral("There is no company '%1'.").arg(a.code(0)));
    return std::nullopt;
}

const QStringList& EmployeeColumns()
{
    // In the order the employee record reads them.
    static const QStringList names = {
        "EmpNum", "Lastname", "Firstname", "Middlename", "Street", "Barangay", "ZIPCode", "BirthDate", "BirthPlace",
        "GenderCode", "CivilStatusCode", "Height", "Weight", "NationalityCode", "ReligionCode", "PositionCode",
        "TaxStatus", "DateEmployed", "DepartmentCode", "EmploymentTypeCode", "SpouseName", "SpouseJob",
        "EmploymentMode", "BloodTypeCode", "IQRatingCode", "FatherName", "MotherName", "FatherJob", "MotherJob",
        "FatherAddress", "MotherAddress", "DateResigned", "ReasonResigned", "Commendation", "SalaryGrade",
        "SalGradeStep", "MaidenName", "FatherBirthPlace", "MotherBirthPlace", "EmployeeStatusCode", "MinuteRate",
        "HourRate", "DayRate", "MonthRate", "DMark", "Children", "ReportGroupCode", "SalarySchemeCode", "HomeNum",
        "BusinessNum", "MobileNum", "FaxNum", "EmailAdd", "Website", "OtherNum", "PersonName", "PersonNum",
        "GSNumber", "TIN", "PHICNumber", "PRCNumber", "PagNumber", "BankAccount", "Page", "NatureCode",
        "SalStepDate", "Item", "NextRate", "PrevRate", "EffectivityDate", "LongevityDate", "MasteralDate",
        "SectionCode", "ComputeTax", "ComputeSSS", "ComputePHIC", "ComputePAGIBIG", "Compute13thMonth",
        "ComputeUnion", "ComputePERA", "ComputeSkip", "MinuteRate2", "HourRate2", "DayRate2", "MonthRate2",
        "IsCash", "MinuteRate3", "HourRate3", "DayRate3", "MonthRate3", "LinkNum", "ComputeLongevity", "MI",
        "ContractStart", "ContractEnd", "Masteral", "Remarks", "YearDays", "VacationLeave", "SickLeave",
        "MachineNum", "Peraanumber", "NameTitle", "PositionTitle", "PRCExpiryDate", "CasualDate",
        "ProbationaryDate", "RegularizationDate"};
    return names;
}

// The employee record: every column in the record's read order; no row for an unknown code.
std::optional<ResultSet> GetEmployeeAllFields(Server& s, const ProcArgs& a)
{
    ResultSet rows = s.engine().query(
        QStringLiteral("SELECT *, SUBSTR(COALESCE(Middlename, ''), 1, 1) AS MI, DateHired AS DateEmployed "
                       "FROM tbcMaster WHERE Empnum = ?"),
        {a.text(0)});
    QHash<QString, QVariant> defaults;
    for (const char* n : {"MinuteRate", "HourRate", "DayRate", "MonthRate", "MinuteRate2", "HourRate2", "DayRate2",
                          "MonthRate2", "MinuteRate3", "HourRate3", "DayRate3", "MonthRate3", "Masteral", "YearDays",
                          "VacationLeave", "SickLeave"})
        defaults.insert(QString::fromLatin1(n).toUpper(), 0);
    return Project(rows, EmployeeColumns(), defaults);
}

// Leave days used by the employee this year: VLDays, SLDays; no row when none are recorded.
std::optional<ResultSet> GetEmployeeLeaveUsage(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral("SELECT Empnum, VLDays, SLDays FROM tbtLeaveUsage WHERE Empnum = ? AND LeaveYear = ?"),
                            {a.text(0), ClockToday().year()});
}

// The user's level and the comma lists of the departments and sections of the active access
// rows: one row, or none when the user has no active row.
std::optional<ResultSet> SearchPayrollUserLevel(Server& s, const ProcArgs& a)
{
    const ResultSet rows = s.engine().query(
        QStringLiteral("SELECT UserLevel, COALESCE(DepartmentCode, ''), COALESCE(SectionCode, '') FROM tbUserSettings "
                       "WHERE UserID = ? AND COALESCE(Status, '1') = '1' ORDER BY UserSettingId"),
        {a.code(0)});
    ResultSet out = Columns({QStringLiteral("UserLevel"), QStringLiteral("DepartmentCode"), QStringLiteral("SectionCode")});
    if (rows.rows.empty()) return out;
    QStringList departments, sections;
    for (const QVariantList& r : rows.rows) {
        const QString d = r[1].toString().trimmed(), sec = r[2].toString().trimmed();
        if (!d.isEmpty() && !departments.contains(d, Qt::CaseInsensitive)) departments << d;
        if (!sec.isEmpty() && !sections.contains(sec, Qt::CaseInsensitive)) sections << sec;
    }
    out.rows.push_back({rows.rows.front()[0].toString(), departments.join(QLatin1Char(',')), sections.join(QLatin1Char(','))});
    return out;
}

// The user's access rows with the descriptions of their codes.
std::optional<ResultSet> SearchUserSettings(Server& s, const ProcArgs& a)
{
    return s.engine().query(QStringLiteral(
        "SELECT COALESCE(U.UserLevel, '') AS UserLevel, COALESCE(U.DepartmentCode, '') AS DepartmentCode, "
        "COALESCE(D.Description, '') AS Department, COALESCE(U.RightCode1, '') AS RightCode1, "
        "COALESCE(R1.Description, '') AS Right1, COALESCE(U.RightCode2, '') AS RightCode2, "
        "COALESCE(R2.Description, '') AS Right2, COALESCE(U.Status, '1') AS Status, "
        "COALESCE(U.SectionCode, '') AS SectionCode, COALESCE(S.Description, '') AS Section "
        "FROM tbUserSettings U "
        "LEFT OUTER JOIN tbcDepartment D ON D.Code = U.DepartmentCode "
        "LEFT OUTER JOIN tbcSectionCode S ON S.Code = U.SectionCode "
        "LEFT OUTER JOIN tbcTimekeepingRights R1 ON R1.GroupNo = 3 AND R1.Code = U.RightCode1 "
        "LEFT OUTER JOIN tbcTimekeepingRights R2 ON R2.GroupNo = 3 AND R2.Code = U.RightCode2 "
        "WHERE U.UserID = ? ORDER BY U.UserSettingId"),
        {a.code(0)});
}

// One row per right of the group: a blank tick column, the user, the right's code, its
// description, the group and the status ("1" granted, else "0").
std::optional<ResultSet> GetUserSettings(Server& s, const ProcArgs& a)
{
    bool ok = false;
    const int group = a.code(1).toInt(&ok);
    if (!ok) throw ServerError(QStringLiteral("Error converting data type varchar to int."));
    return s.engine().query(QStringLiteral(
        "SELECT '' AS Tick, ? AS UserID, R.Code AS Code, R.Description AS Description, R.GroupNo AS GroupNo, "
        "COALESCE(G.Status, '0') AS Status "
        "FROM tbcTimekeepingRights R "
        "LEFT OUTER JOIN tbTimekeepingUserRights G ON G.GroupNo = R.GroupNo AND G.Code = R.Code AND G.UserID = ? "
        "WHERE R.GroupNo = ? ORDER BY R.SortOrder"),
        {a.code(0), a.code(0), group});
}

} // namespace

void RegisterStartupProcedures(Server& server)
{
    server.registerProcedure(QStringLiteral("proc_Login_Verify"), LoginVerify);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_Settings"), GetSettings);
    server.registerProcedure(QStringLiteral("sp_GetCompanyProfile"), GetCompanyProfile);
    server.registerProcedure(QStringLiteral("sp_SaveCompanyProfile"), SaveCompanyProfile);
    server.registerProcedure(QStringLiteral("sp_GetEmployeeAllFields"), GetEmployeeAllFields);
    server.registerProcedure(QStringLiteral("sp_GetEmployeeLeaveUsage"), GetEmployeeLeaveUsage);
    server.registerProcedure(QStringLiteral("sp_SearchPayrollUserLevel"), SearchPayrollUserLevel);
    server.registerProcedure(QStringLiteral("sp_SearchUserSettings"), SearchUserSettings);
    server.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_UserSettings"), GetUserSettings);
}

} // namespace tallora::server
