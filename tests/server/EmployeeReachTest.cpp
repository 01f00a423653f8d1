// The database itself holds a limited user's writes to his reach: every table that has an
// employee number refuses, in the session of a user below the level that reaches everyone, a row
// of an employee his access rows do not reach, whichever road sends it.
#include "server/EmployeeReach.h"
#include "server/Server.h"
#include "tests/support/TestDatabase.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::server;
using tallora::test::Organisation;
using tallora::test::TestDatabase;

namespace {

class DatabaseReach : public ::testing::Test {
protected:
    TestDatabase db{Organisation::Demo};

    QString Scalar(const QString& sql)
    {
        const auto rows = db.rows(sql);
        return rows.empty() ? QString() : rows.front().value(0);
    }
    // What the server says to the command; "" when it ran.
    QString Refusal(const QString& sql)
    {
        try {
            db.server->run(sql);
            return {};
        } catch (const ServerError& e) {
            return e.text();
        }
    }
    // The demo's nursing timekeeper (level 02: NUR whole, of LAB the section LAB1).
    QString Timekeeper() { return Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '02' AND DepartmentCode = 'NUR'")); }
    // The first employee whom `user`'s access rows reach (or not).
    QString Employee(const QString& user, bool reached)
    {
        return Scalar(QStringLiteral("SELECT Empnum FROM tbcMaster m WHERE %1 EXISTS (SELECT 1 FROM tbUserSettings u "
                                     "WHERE u.UserID = '%2' AND u.DepartmentCode = m.DepartmentCode "
                                     "AND (COALESCE(u.SectionCode, '') = '' OR u.SectionCode = m.SectionCode)) ORDER BY Empnum")
                          .arg(reached ? QString() : QStringLiteral("NOT"), user));
    }
};

TEST_F(DatabaseReach, EveryTableWithAnEmployeeNumberRefusesAnEmployeeOutOfTheUsersReach)
{
    const QString user = Timekeeper(), outside = Employee(user, false), inside = Employee(user, true);
    ASSERT_FALSE(user.isEmpty());
    ASSERT_FALSE(outside.isEmpty());
    ASSERT_FALSE(inside.isEmpty());
    // the tables that have an employee number, as the database itself holds them
    QStringList tables;
    for (const QStringList& row : db.rows(TestDatabase::OnPostgres()
                                              ? QStringLiteral("SELECT c.table_name FROM information_schema.columns c "
                                                               "JOIN information_schema.tables t ON t.table_schema = c.table_schema "
                                                               "AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE' "
                                                               "WHERE c.table_schema = ANY (current_schemas(false)) "
                                                               "AND c.column_name = 'empnum' ORDER BY 1")
                                              : QStringLiteral("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                                               "WHERE m.type = 'table' AND lower(p.name) = 'empnum' ORDER BY 1")))
        tables << row.value(0);
    for (QString& table : tables)   // (as the scripts spell them)
        for (const QString& known : EmployeeTables())
            if (known.compare(table, Qt::CaseInsensitive) == 0) table = known;
    ASSERT_TRUE(tables.contains(QStringLiteral("tbtLogSheet")) && tables.contains(QStringLiteral("tbtMultiSched")) &&
                tables.contains(QStringLiteral("tbcMaster")));
    // (the stored rows of each, read before the reach is held)
    QStringList withRows;
    for (const QString& table : tables)
        if (Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Empnum = '%2'").arg(table, outside)).toInt() > 0) withRows << table;
    EXPECT_TRUE(withRows.contains(QStringLiteral("tbtLogSheet")));

    db.server->holdReachOf(user);
    const QString refused = NotReachedText(outside);
    EXPECT_TRUE(refused.contains(outside));
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const bool own = table.compare(QLatin1String("tbcMaster"), Qt::CaseInsensitive) == 0;
        // (an insert that names the employee alone: the reach is judged before anything else)
        EXPECT_EQ(Refusal(QStringLiteral("INSERT INTO %1 (Empnum) VALUES ('%2')").arg(table, own ? QStringLiteral("999999") : outside)),
                  NotReachedText(own ? QStringLiteral("999999") : outside));
        if (!own)
            EXPECT_NE(Refusal(QStringLiteral("INSERT INTO %1 (Empnum) VALUES ('%2')").arg(table, inside)), NotReachedText(inside));
        if (withRows.contains(table)) {
            EXPECT_EQ(Refusal(QStringLiteral("UPDATE %1 SET Empnum = Empnum WHERE Empnum = '%2'").arg(table, outside)), refused);
            EXPECT_EQ(Refusal(QStringLiteral("DELETE FROM %1 WHERE Empnum = '%2'").arg(table, outside)), refused);
        }
    }
    for (const QString& table : std::as_const(withRows))
        EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Empnum = '%2'").arg(table, outside)).toInt(), 0) << table.toStdString();
    // a row of a reached employee given to one out of reach, and an employee moved out of reach
    EXPECT_EQ(Refusal(QStringLiteral("UPDATE tbtLogSheet SET Empnum = '%1' WHERE Empnum = '%2'").arg(outside, inside)), refused);
    EXPECT_EQ(Refusal(QStringLiteral("UPDATE tbcMaster SET DepartmentCode = (SELECT DepartmentCode FROM tbcMaster WHERE Empnum = '%1') "
                                     "WHERE Empnum = '%2'")
                          .arg(outside, inside)),
              NotReachedText(inside));
}

// The timekeeper holds of the laboratory the section LAB1 alone: an employee of another of its
// sections is refused, one of LAB1 passes (the department alone is not the reach).
TEST_F(DatabaseReach, AnEmployeeOfAReachedDepartmentInAnotherSectionIsRefused)
{
    const QString user = Timekeeper();
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserSettings WHERE UserID = '%1' AND DepartmentCode = 'LAB' "
                                    "AND SectionCode = 'LAB1'").arg(user)),
              QStringLiteral("1"));
    const QString otherSection = Scalar(QStringLiteral("SELECT MIN(Empnum) FROM tbcMaster WHERE DepartmentCode = 'LAB' AND SectionCode <> 'LAB1'"));
    const QString ownSection = Scalar(QStringLiteral("SELECT MIN(Empnum) FROM tbcMaster WHERE DepartmentCode = 'LAB' AND SectionCode = 'LAB1'"));
    ASSERT_FALSE(otherSection.isEmpty());
    ASSERT_FALSE(ownSection.isEmpty());
    db.server->holdReachOf(user);
    const QString write = QStringLiteral("UPDATE tbtLogSheet SET Direction = Direction WHERE Empnum = '%1'");
    const QString record = QStringLiteral("UPDATE tbcMaster SET Lastname = Lastname WHERE Empnum = '%1'");
    EXPECT_EQ(Refusal(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType) "
                                     "VALUES ('99998', '%1', '2020-01-02 08:00:00', 'I')").arg(otherSection)),
              NotReachedText(otherSection));
    EXPECT_EQ(Refusal(record.arg(otherSection)), NotReachedText(otherSection));
    EXPECT_EQ(Refusal(write.arg(ownSection)), QString());
    EXPECT_EQ(Refusal(record.arg(ownSection)), QString());
}

TEST_F(DatabaseReach, OnlyTheLevelThatReachesEveryoneReachesEveryoneAndNoAccessRowReachesNobody)
{
    const QString user = Timekeeper(), inside = Employee(user, true), outside = Employee(user, false);
    const QString admin = Scalar(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel = '04'"));
    const QString write = QStringLiteral("UPDATE tbtLogSheet SET Direction = Direction WHERE Empnum = '%1'");
    db.server->holdReachOf(admin);
    EXPECT_EQ(Refusal(write.arg(outside)), QString());
    // his rows all deleted (his level and password stay): nobody, not everybody
    db.rows(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = '%1'").arg(user));
    db.server->holdReachOf(user);
    EXPECT_EQ(Refusal(write.arg(inside)), NotReachedText(inside));
    db.server->holdReachOf(QStringLiteral("NOSUCHUSER"));
    EXPECT_EQ(Refusal(write.arg(inside)), NotReachedText(inside));
}

TEST_F(DatabaseReach, TheRoadsOfTheWholeOrganisationAndRowsOfNoEmployeeAreLetThroughByNameAlone)
{
    const QString user = Timekeeper(), outside = Employee(user, false);
    const QString machine = Scalar(QStringLiteral("SELECT MachineNum FROM tbcMaster WHERE Empnum = '%1'").arg(outside));
    ASSERT_FALSE(machine.isEmpty());
    const QString punches = QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = '%1'").arg(outside);
    const int before = Scalar(punches).toInt();
    // two punches of the clock pull, staged by the import
    db.rows(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) VALUES "
                           "('%1', '%2', '2020-01-02 07:58:00', 'I', '0'), ('%1', '%2', '2020-01-02 16:58:00', 'O', '0')")
                .arg(machine, outside));
    db.server->holdReachOf(user);
    // the upload of the clock pull to the log sheet, and the pull's clearing of its days
    EXPECT_EQ(Refusal(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '%1', '01/02/2020 07:58:00', 'I'").arg(machine)), QString());
    EXPECT_EQ(Scalar(punches).toInt(), before + 1);
    if (!TestDatabase::OnPostgres())   // (on the file the road ran without the guard's triggers)
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'trigger' AND name LIKE 'tallora_reach%'")),
                  QStringLiteral("0"));
    // a row of no employee
    EXPECT_EQ(Refusal(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType) "
                                     "VALUES ('99999', '', '2020-01-02 08:00:00', 'I')")),
              QString());
    // any other road after them is held again, also after a transaction that held it was undone
    const QString other = QStringLiteral("DELETE FROM tbtLogSheet WHERE Empnum = '%1' AND LogDate = '2020-01-02 07:58:00'").arg(outside);
    EXPECT_EQ(Refusal(other), NotReachedText(outside));
    EXPECT_EQ(Refusal(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '%1', '01/02/2020 16:58:00', 'O'").arg(machine)), QString());
    db.server->beginTransaction();
    EXPECT_EQ(Refusal(QStringLiteral("DELETE FROM tbtLogSheet WHERE Empnum = ''")), QString());
    db.server->rollbackTransaction();
    EXPECT_EQ(Refusal(other), NotReachedText(outside));
    EXPECT_EQ(Scalar(punches).toInt(), before + 2);
    // the pull's clearing of the days it stages again
    EXPECT_EQ(Refusal(QStringLiteral("DELETE FROM tbtHandpunch WHERE Empnum = '%1'").arg(outside)), NotReachedText(outside));
    EXPECT_EQ(Refusal(QStringLiteral("Delete tbtHandpunch where Transdate between '01/01/2020' and '01/03/2020 23:59:59.99' ")),
              QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtHandpunch WHERE Empnum = '%1'").arg(outside)), QStringLiteral("0"));
}

// Every registered procedure is classified here: one that writes the rows of employees it is
// told (called for an employee out of the timekeeper's reach while his reach is held: refused by
// the database), a road of the whole organisation (on the list, and shown to write the rows of
// an employee out of the limited user's reach without being refused), or one that writes no
// employee's row. A procedure registered later and not classified fails here.
class RegisteredProcedures : public DatabaseReach {
protected:
    QString user, outside, department, machine, periodStart;
    const QString day = QStringLiteral("01/06/2027"), payrollDate = QStringLiteral("01/15/2027");

    void SetUp() override
    {
        user = Timekeeper();
        outside = Employee(user, false);
        ASSERT_FALSE(outside.isEmpty());
        department = Scalar(QStringLiteral("SELECT DepartmentCode FROM tbcMaster WHERE Empnum = '%1'").arg(outside));
        machine = Scalar(QStringLiteral("SELECT MachineNum FROM tbcMaster WHERE Empnum = '%1'").arg(outside));
        periodStart = Scalar(QStringLiteral("SELECT PeriodStart FROM tbcPayrollPeriod WHERE IsCurrent = '1'")).left(10);
        ASSERT_FALSE(machine.isEmpty());
        ASSERT_FALSE(periodStart.isEmpty());
    }
    // %1 the employee, %2 the day, %3 a payroll date, %4 his department, %5 his machine number,
    // %6 the first day of the current period
    // The calls' days are written in 2027 (and the December before it); they are moved to the
    // year two after the demo's period, which holds no row of the demo whenever it was made.
    QString Fill(QString text) const
    {
        return Moved(text)
            .replace(QLatin1String("%1"), outside)
            .replace(QLatin1String("%2"), Moved(day))
            .replace(QLatin1String("%3"), Moved(payrollDate))
            .replace(QLatin1String("%4"), department)
            .replace(QLatin1String("%5"), machine)
            .replace(QLatin1String("%6"), periodStart);
    }
    QString Moved(QString text) const
    {
        const int year = QDate::fromString(periodStart, Qt::ISODate).year() + 2;
        return text.replace(QLatin1String("2026-2027"), QLatin1String("%S"))   // (a school year's name)
            .replace(QLatin1String("2027"), QString::number(year))
            .replace(QLatin1String("2026"), QString::number(year - 1))
            .replace(QLatin1String("%S"), QLatin1String("2026-2027"));
    }
    // Every stored row of the employee, in every table with an employee number.
    QStringList RowsOfTheEmployee()
    {
        QStringList all;
        for (const QString& table : EmployeeTables())
            for (const QStringList& row : db.rows(QStringLiteral("SELECT * FROM %1 WHERE Empnum = '%2'").arg(table, outside)))
                all << table + QLatin1Char('|') + row.join(QLatin1Char('|'));
        all.sort();
        return all;
    }
    // A clock's file in `dir` with one punch of the employee (the import's %8); "" when it could
    // not be written.
    QString ClockFile(const QTemporaryDir& dir) const
    {
        QFile file(dir.filePath(QStringLiteral("attlog.dat")));
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) return {};
        file.write(Fill(QStringLiteral("        %5\t2027-01-06 07:51:00\t1\t0\t1\t0\n")).toUtf8());
        return file.fileName();
    }
    // Runs the arranging commands with the reach of everyone.
    void Arrange(const QStringList& commands)
    {
        db.server->holdReachOf(QStringLiteral("ADMIN"));
        for (const QString& c : commands) ASSERT_EQ(Refusal(Fill(c)).toStdString(), "") << "arranged: " << Fill(c).toStdString();
    }
};

struct ProcedureCall {
    const char* procedure;
    QString text;           // the call (RegisteredProcedures::Fill)
    QStringList arranged;   // run first with the reach of everyone
};

// The procedures that write the rows of the employees they are told.
const std::vector<ProcedureCall>& EmployeeWriters()
{
    static const QString schedule = QStringLiteral("sp_SaveMultipleSchedEntry '%1','%2','D8','%2 08:00','%2 17:00','1','','ADMIN'");
    static const QString lateOvertime =
        QStringLiteral("proc_TIMEKEEPING_Save_OvertimeLateFiled '%1','%2','D8','%2 17:00','%2 20:00','1','late','%3','ADMIN'");
    static const QString passSlip = QStringLiteral("proc_TIMEKEEPING_Save_PassSlip '%1','%2','Bank','Errand','%2 10:00','%2 11:00','%2 11:30','1'");
    static const QString timetable = QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule_Multiple '%1',%7,'D8','%2 08:00','%2 17:00','1','','2026-2027','1'");
    static const QStringList week = [] {
        QStringList l;
        for (int d = 1; d <= 7; ++d) l << QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule '%1', ") + QString::number(d) + QStringLiteral(", 'D8', '1', 'ADMIN'");
        return l;
    }();
    static const QStringList timetableWeek = [] {
        QStringList l;
        for (int d = 1; d <= 7; ++d) l << QString(timetable).replace(QLatin1String("%7"), QString::number(d));
        return l;
    }();
    static const std::vector<ProcedureCall> calls = {
        {"sp_SaveOvertimeEntry", "sp_SaveOvertimeEntry '%1','%2','D8','%2 17:00','%2 20:00','1','after shift','ADMIN'", {}},
        {"proc_TIMEKEEPING_Save_OutbaseDTR", "proc_TIMEKEEPING_Save_OutbaseDTR '%1','%2 08:00','I'", {}},
        {"proc_TIMEKEEPING_Update_OutbaseDTR", "proc_TIMEKEEPING_Update_OutbaseDTR '%1','%2 08:30','I','%2 08:00:00'",
         {"proc_TIMEKEEPING_Save_OutbaseDTR '%1','%2 08:00','I'"}},
        // (a log of its own: the server refuses a second punch of the same minute and type)
        {"proc_TIMEKEEPING_Delete_OutbaseDTR", "proc_TIMEKEEPING_Delete_OutbaseDTR '%1', '%2 08:15:00' , 'I'",
         {"proc_TIMEKEEPING_Save_OutbaseDTR '%1','%2 08:15','I'"}},
        {"sp_SaveMultipleSchedEntry", schedule, {}},
        // (on an empty day: a day that already holds the shift keeps its rows, and the demo may
        // have planned that day)
        {"proc_TIMEKEEPING_Save_ScheduleEntry", "proc_TIMEKEEPING_Save_ScheduleEntry '%1', '%2', 'D8', '1', '0','ADMIN'",
         {"DELETE FROM tbtMultiSched WHERE Empnum = '%1' AND sDate >= '2027-01-06' AND sDate < '2027-01-07'"}},
        {"proc_TIMEKEEPING_Save_FixedSchedule", "proc_TIMEKEEPING_Save_FixedSchedule '%1', 1, 'D8', '1', 'ADMIN'", {}},
        {"proc_TIMEKEEPING_Delete_FixedSchedule", "proc_TIMEKEEPING_Delete_FixedSchedule '%1'",
         {"proc_TIMEKEEPING_Save_FixedSchedule '%1', 1, 'D8', '1', 'ADMIN'"}},
        {"proc_TIMEKEEPING_Save_DataMonth",
         "proc_TIMEKEEPING_Save_DataMonth '%1','%2', '%2 08:00', '%2 17:00', 480, 0, 0, 480,'1', 'D8', 0,'W', 0, 0, 0, 0", {}},
        {"proc_TIMEKEEPING_Save_OvertimeLateFiled", lateOvertime, {}},
        {"proc_TIMEKEEPING_Update_OvertimeLateFiled",
         "proc_TIMEKEEPING_Update_OvertimeLateFiled '%1','%2','D8','%2 17:00','%2 21:00','1','late','%3','%2','%2 17:00','%2 20:00','ADMIN'",
         {lateOvertime}},
        {"proc_TIMEKEEPING_Delete_OvertimeLateFiled", "proc_TIMEKEEPING_Delete_OvertimeLateFiled '%1','%2','%2 17:00','%2 20:00'",
         {lateOvertime}},
        {"proc_TIMEKEEPING_Save_PassSlip", passSlip, {}},
        {"proc_TIMEKEEPING_Update_PassSlip",
         "proc_TIMEKEEPING_Update_PassSlip '%1','%2','Bank','Errand','%2 10:00','%2 11:15','%2 11:30','1','%2','%2 10:00','%2 11:00','%2 11:30'",
         {passSlip}},
        {"proc_TIMEKEEPING_Delete_PassSlip", "proc_TIMEKEEPING_Delete_PassSlip '%1','%2','%2 10:00','%2 11:00','%2 11:30'", {passSlip}},
        {"proc_TIMEKEEPING_Save_MultipleSchedEntry_LatePayroll",
         "proc_TIMEKEEPING_Save_MultipleSchedEntry_LatePayroll '%1','%2','D8','%2 08:00','%2 17:00','1','','%3','ADMIN'", {}},
        {"proc_TIMEKEEPING_Save_BatchUpdateSchedule", "proc_TIMEKEEPING_Save_BatchUpdateSchedule '%1','%2','D8','1','ADMIN','0'", {}},
        {"proc_TIMEKEEPING_Upload_to_Payroll_Individual", "proc_TIMEKEEPING_Upload_to_Payroll_Individual '%1'",
         {"INSERT INTO tbtDataMonth (Empnum, TransDate, Kind) VALUES ('%1', '%6 00:00:00', 'W')"}},
        {"proc_TIMEKEEPING_Save_DataMonth_LatePayroll",
         "proc_TIMEKEEPING_Save_DataMonth_LatePayroll '%1','%2','%2 08:00','%2 17:00',480,0,0,480,'1','D8',0,'W',0,'%3'", {}},
        {"proc_TIMEKEEPING_Save_NewSchedule", "proc_TIMEKEEPING_Save_NewSchedule '77','%1','%2','D8','%2 08:00','%2 17:00','1','','0'", {}},
        {"proc_TIMEKEEPING_Save_ExemptedToLog", "proc_TIMEKEEPING_Save_ExemptedToLog '%1'", {"DELETE FROM tbtExemptedToLog WHERE Empnum = '%1'"}},
        {"proc_TIMEKEEPING_Save_WithoutHolidayPrivilege", "proc_TIMEKEEPING_Save_WithoutHolidayPrivilege '%1'",
         {"DELETE FROM tbtWithoutHolidayPrivilege WHERE Empnum = '%1'"}},
        {"proc_TIMEKEEPING_AlteredLog_Save", "proc_TIMEKEEPING_AlteredLog_Save '%1','%2','08:00','1','ADMIN','%2','08:00','1','0','added','0'", {}},
        {"proc_TIMEKEEPING_Save_FixedSchedule_Multiple", QString(timetable).replace(QLatin1String("%7"), QStringLiteral("1")), {}},
        {"proc_TIMEKEEPING_Copy_FixedSchedule", "proc_TIMEKEEPING_Copy_FixedSchedule '%1','%2','01/12/2027'", week},
        {"proc_TIMEKEEPING_Copy_FixedSchedule_Multiple", "proc_TIMEKEEPING_Copy_FixedSchedule_Multiple '%1','2026-2027','1'", timetableWeek},
        {"proc_Timekeeping_RetrievePreviousMonthSchedule", "proc_Timekeeping_RetrievePreviousMonthSchedule '%2','','ADMIN','0','%1'",
         {"sp_SaveMultipleSchedEntry '%1','12/09/2026','D8','12/09/2026 08:00','12/09/2026 17:00','1','','ADMIN'"}},
        {"proc_TIMEKEEPING_Finalized_ProcessDTR", "proc_TIMEKEEPING_Finalized_ProcessDTR '%1'",
         {"INSERT INTO tbtDataMonth (Empnum, TransDate, TimeIn, TimeOut, SchedMin, WorkMin, Kind) "
          "VALUES ('%1', '2027-01-06 00:00:00', '2027-01-06 08:00:00', '2027-01-06 17:00:00', 480, 480, 'W')"}},
        {"proc_TIMEKEEPING_Update_SchedulePostStatus", "proc_TIMEKEEPING_Update_SchedulePostStatus '%4','','%2','%2','1'", {schedule}},
    };
    return calls;
}

// The roads of the whole organisation, each with what it finds to write for the employee.
const std::vector<ProcedureCall>& OrganisationRoads()
{
    static const std::vector<ProcedureCall> calls = {
        {"proc_TIMEKEEPING_Initialized_Import_DTR", "proc_TIMEKEEPING_Initialized_Import_DTR '%2','%2',''",
         {"INSERT INTO tbtClockTransaction (MachineNum, TransDate, Direction, Voided) VALUES ('%5', '2027-01-06 07:50:00', 'I', '0')"}},
        {"TIMEKEEPING_ImportDTR", "TIMEKEEPING_ImportDTR '%8'", {}},
        {"TIMEKEEPING_InitializedImportedData", "TIMEKEEPING_InitializedImportedData '%2','%2'",
         {"INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType, Uploaded) VALUES ('%5', '2027-01-06 07:52:00', 'I', '0')"}},
        {"proc_TIMEKEEPING_InitHandPunch", "proc_TIMEKEEPING_InitHandPunch '%2','%2'",
         {"INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) VALUES ('%5', '%1', '2027-01-06 07:53:00', 'I', '1')"}},
        {"proc_TIMEKEEPING_Import_SaveToLogSheetNEW", "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '%5', '%2 07:54:00', 'I'",
         {"INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) VALUES ('%5', '%1', '2027-01-06 07:54:00', 'I', '0')"}},
        {"proc_TIMEKEEPING_Upload_to_Payroll", "proc_TIMEKEEPING_Upload_to_Payroll ''",
         {"INSERT INTO tbtDataMonth (Empnum, TransDate, Kind) VALUES ('%1', '%6 00:00:00', 'W')"}},
        {"proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll", "proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '%3'",
         {"proc_TIMEKEEPING_Save_MultipleSchedEntry_LatePayroll '%1','%2','D8','%2 08:00','%2 17:00','1','','%3','ADMIN'",
          "proc_TIMEKEEPING_Save_DataMonth_LatePayroll '%1','%2','%2 08:00','%2 17:00',480,0,0,480,'1','D8',0,'W',0,'%3'"}},
        {"proc_TIMEKEEPING_Delete_LatePayroll_WithoutFilings", "proc_TIMEKEEPING_Delete_LatePayroll_WithoutFilings '%3'",
         {"DELETE FROM tbtMultiSched_LatePayroll WHERE Empnum = '%1'", "DELETE FROM tbtDataMonth_LatePayroll WHERE Empnum = '%1'",
          "proc_TIMEKEEPING_Save_DataMonth_LatePayroll '%1','%2','%2 08:00','%2 17:00',480,0,0,480,'1','D8',0,'W',0,'%3'"}},
        {"proc_TIMEKEEPING_Upload_PassSlip_to_Payroll", "proc_TIMEKEEPING_Upload_PassSlip_to_Payroll '%3','%2','%2'",
         {"proc_TIMEKEEPING_Save_PassSlip '%1','%2','Bank','Errand','%2 10:00','%2 11:00','%2 11:30','1'"}},
        {"proc_TIMEKEEPING_AutoCopy_FixedSchedule", "proc_TIMEKEEPING_AutoCopy_FixedSchedule",
         {"DELETE FROM tbtMultiSched WHERE Empnum = '%1' AND sDate >= '%6'", "proc_TIMEKEEPING_Save_FixedSchedule '%1', 1, 'D8', '1', 'ADMIN'", "proc_TIMEKEEPING_Save_FixedSchedule '%1', 2, 'D8', '1', 'ADMIN'",
          "proc_TIMEKEEPING_Save_FixedSchedule '%1', 3, 'D8', '1', 'ADMIN'"}},
    };
    return calls;
}

// The procedures that write no employee's row, by what they do.
const std::vector<std::pair<const char*, std::vector<const char*>>>& NoEmployeesRows()
{
    static const std::vector<std::pair<const char*, std::vector<const char*>>> procedures = {
        {"read only",
         {"proc_Login_Verify", "proc_TIMEKEEPING_BatchScheduleUpdate_EmployeeList", "proc_TIMEKEEPING_Get_AbsentForCheck",
          "proc_TIMEKEEPING_Get_ChangeShiftSchedule", "proc_TIMEKEEPING_Get_DepartmentCutOff", "proc_TIMEKEEPING_Get_DTRLogs",
          "proc_TIMEKEEPING_Get_MultipleScheduleEntry_LatePayroll", "proc_TIMEKEEPING_Get_OvertimeLateFiled", "proc_TIMEKEEPING_Get_PassSlip",
          "proc_TIMEKEEPING_Get_Process_Employee", "proc_TIMEKEEPING_Get_Settings", "proc_TIMEKEEPING_Get_UserSettings",
          "proc_TIMEKEEPING_LoadLogs", "proc_TIMEKEEPING_LoadLogs_LateFiled", "proc_TIMEKEEPING_LoadOT", "proc_TIMEKEEPING_LoadSchedule",
          "proc_TIMEKEEPING_Load_ChangeSchedule", "proc_TIMEKEEPING_Load_ComputerName", "proc_TIMEKEEPING_Load_ExemptedToLog",
          "proc_TIMEKEEPING_Load_FixedSchedule", "proc_TIMEKEEPING_Load_FixedSchedule_Multiple", "proc_TIMEKEEPING_Load_OvertimeLateFile",
          "proc_TIMEKEEPING_Load_Processed_DTR", "proc_TIMEKEEPING_Load_Processed_LatePayroll", "proc_TIMEKEEPING_Load_ScheduleEntry",
          "proc_TIMEKEEPING_Load_Schedule_LatePayroll", "proc_TIMEKEEPING_Load_WithoutHolidayPrivilege", "proc_TIMEKEEPING_Report_Query",
          "proc_TIMEKEEPING_Search_Logs", "proc_TIMEKEEPING_Search_OvertimeLateFiled", "proc_TIMEKEEPING_Search_PassSlip",
          "proc_TIMEKEEPING_Search_ScheduleEntryStatus", "proc_TIMEKEEPING_Shifts_MainList", "proc_TIMEKEEPING_Verify_MenuPassword",
          "spSearch_Users", "sp_GetCompanyProfile", "sp_GetEmployeeAllFields", "sp_GetEmployeeLeaveUsage", "sp_GetHolidayFile",
          "sp_GetHolidayNewCode", "sp_GetMachineNumber", "sp_GetMultipleScheduleEntry", "sp_GetOvertimeEntry", "sp_GetUserDepartment",
          "sp_SearchPayrollUserLevel", "sp_SearchUserSettings", "sp_TimeKeeping_GetLiveLogs",
          // the clock pull's preview and its check of the company before the upload
          "proc_TIMEKEEPING_Import_DTR", "TIMEKEEPING_GetImportedData", "proc_TIMEKEEPING_Import_SaveToLogSheet_Initialize",
          // what payroll received, asked before a filing or an upload
          "proc_TIMEKEEPING_Get_ReceivedOverlap", "proc_TIMEKEEPING_Get_LateFilingRefusal", "proc_TIMEKEEPING_Get_UploadedDays"}},
        {"writes settings, codes, users, cut-offs or logs of the organisation (no employee number)",
         {"proc_TIMEKEEPING_Delete_ComputerName", "proc_TIMEKEEPING_Save_ComputerName", "proc_TIMEKEEPING_SavePostSchedLogs",
          "proc_TIMEKEEPING_Save_AllDepartmentCutoff", "proc_TIMEKEEPING_Save_ChangeShiftSchedule", "proc_TIMEKEEPING_Save_DepartmentCutoff",
          "proc_TIMEKEEPING_Save_LockSettings", "PROC_TIMEKEEPING_SAVE_MENUSTATUS", "proc_TIMEKEEPING_Save_Settings",
          "proc_TIMEKEEPING_Save_UserSettings", "proc_TIMEKEEPING_Shift_Delete", "proc_TIMEKEEPING_Shift_Save",
          "SHAREDSP_SAVE_NEWMENUPASSWORD", "sp_SaveCompanyProfile", "sp_SaveHolidayFile", "sp_SaveUserSettings", "sp_UpdateUserSettings"}},
        {"fills the session's own report tables",
         {"proc_TIMEKEEPING_Report_DTR_New_Intialized", "proc_TIMEKEEPING_ReportFailedLogs_Initialized",
          "proc_TIMEKEEPING_ReportPunchDays_Initialized", "proc_TIMEKEEPING_ReportPunchDayCounts_Initialized"}},
    };
    return procedures;
}

std::string Lines(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

TEST_F(RegisteredProcedures, EveryOneIsClassifiedAndTheOrganisationsListHoldsItsRoadsAlone)
{
    QStringList writers, roads, others;
    for (const ProcedureCall& c : EmployeeWriters()) writers << QString::fromLatin1(c.procedure).toUpper();
    for (const ProcedureCall& c : OrganisationRoads()) roads << QString::fromLatin1(c.procedure).toUpper();
    for (const auto& [why, names] : NoEmployeesRows())
        for (const char* name : names) others << QString::fromLatin1(name).toUpper();
    for (const QString& name : db.server->procedureNames()) {
        const int classes = int(writers.contains(name.toUpper())) + int(roads.contains(name.toUpper())) + int(others.contains(name.toUpper()));
        EXPECT_EQ(classes, 1) << name.toStdString() << ": classify it as a writer of employees' rows (with a call), a road of the "
                                                      "whole organisation, or a procedure that writes no employee's row";
    }
    for (const QString& name : writers + roads + others) EXPECT_TRUE(db.server->hasProcedure(name)) << name.toStdString();
    QStringList listed;
    for (const QString& name : OrganisationWideProcedures()) listed << name.toUpper();
    listed.sort();
    roads.sort();
    EXPECT_EQ(Lines(listed), Lines(roads));
}

TEST_F(RegisteredProcedures, EachThatWritesAnEmployeesRowsRefusesOneOutOfReach)
{
    for (const ProcedureCall& c : EmployeeWriters()) {
        SCOPED_TRACE(c.procedure);
        Arrange(c.arranged);
        const QStringList before = RowsOfTheEmployee();
        db.server->holdReachOf(user);
        EXPECT_EQ(Refusal(Fill(c.text)).toStdString(), NotReachedText(outside).toStdString());
        db.server->holdReachOf(QStringLiteral("ADMIN"));
        EXPECT_EQ(Lines(RowsOfTheEmployee()), Lines(before));
    }
}

TEST_F(RegisteredProcedures, EachRoadOfTheWholeOrganisationWritesTheRowsOfAnEmployeeOutOfReach)
{
    QTemporaryDir dir;
    const QString clockFile = ClockFile(dir);
    ASSERT_FALSE(clockFile.isEmpty());
    for (const ProcedureCall& c : OrganisationRoads()) {
        SCOPED_TRACE(c.procedure);
        Arrange(c.arranged);
        const QStringList before = RowsOfTheEmployee();
        db.server->holdReachOf(user);
        EXPECT_EQ(Refusal(Fill(c.text).replace(QLatin1String("%8"), clockFile)).toStdString(), "");
        db.server->holdReachOf(QStringLiteral("ADMIN"));
        EXPECT_NE(Lines(RowsOfTheEmployee()), Lines(before));
    }
}

// No access row is nobody, not everybody: a user below the level that reaches everyone without an
// active access row that names a department runs no road of the whole organisation, also when his
// rows were taken after his login, and nothing is written.
TEST_F(RegisteredProcedures, EachRoadOfTheWholeOrganisationRefusesAUserWithoutAnAccessRow)
{
    db.rows(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, Status) VALUES "
                           "('NOROWSB', '02', '%1', '', '0'), ('NOROWSC', '02', '', '', '1'), ('NOROWSD', '02', '%1', '', '1'), "
                           "('NOROWSE', '02', '   ', '', '1'), ('NOROWSE', '02', NULL, '', '1')")
                .arg(department));
    QTemporaryDir dir;
    const QString clockFile = ClockFile(dir);
    ASSERT_FALSE(clockFile.isEmpty());
    std::vector<QString> roads;
    for (const ProcedureCall& c : OrganisationRoads()) roads.push_back(Fill(c.text).replace(QLatin1String("%8"), clockFile));
    // the clock pull's clearing of the days it stages again
    roads.push_back(QStringLiteral("Delete tbtHandpunch where Transdate between '01/01/2020' and '01/03/2020 23:59:59.99' "));
    const struct {
        const char* who;
        const char* user;
        const char* afterLogin;   // run once his reach is held
    } cases[] = {{"no row at all", "NOROWSA", ""},
                 {"his only row inactive", "NOROWSB", ""},
                 {"his only row without a department", "NOROWSC", ""},
                 {"his rows' departments blanks or none", "NOROWSE", ""},
                 {"his rows deleted after his login", "NOROWSD", "DELETE FROM tbUserSettings WHERE UserID = 'NOROWSD'"}};
    for (size_t i = 0; i < roads.size(); ++i) {
        SCOPED_TRACE(roads[i].toStdString());
        if (i < OrganisationRoads().size()) Arrange(OrganisationRoads()[i].arranged);
        const QStringList before = RowsOfTheEmployee();
        const QString staged = Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtHandpunch"));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.who);
            db.server->holdReachOf(QString::fromLatin1(c.user));
            if (*c.afterLogin) db.rows(QString::fromLatin1(c.afterLogin));
            EXPECT_EQ(Refusal(roads[i]).toStdString(), NoAccessRowText().toStdString());
            // sent in a batch too, where the calls of one procedure in a row run together
            try {
                db.server->runBatch({roads[i], roads[i]});
                ADD_FAILURE() << "the batch ran";
            } catch (const ServerError& e) {
                EXPECT_EQ(e.text().toStdString(), NoAccessRowText().toStdString());
            }
            db.server->holdReachOf(QStringLiteral("ADMIN"));
            if (*c.afterLogin)
                db.rows(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, Status) "
                                       "VALUES ('NOROWSD', '02', '%1', '', '1')")
                            .arg(department));
        }
        EXPECT_EQ(Lines(RowsOfTheEmployee()), Lines(before));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtHandpunch")), staged);
    }
}

// Only the clock pull's own clearing of the days it stages again passes as a road of the whole
// organisation: a statement like it that reaches further (another table, a wider condition, no
// condition) is held to the reach.
TEST_F(DatabaseReach, OnlyThePullsClearingOfItsDaysPassesAsTheOrganisations)
{
    const QString user = Timekeeper(), outside = Employee(user, false);
    const QString machine = Scalar(QStringLiteral("SELECT MachineNum FROM tbcMaster WHERE Empnum = '%1'").arg(outside));
    db.rows(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) VALUES "
                           "('%1', '%2', '2020-01-02 07:58:00', 'I', '0')")
                .arg(machine, outside));
    db.rows(QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, Kind) VALUES ('%1', '2020-01-02 00:00:00', 'W')").arg(outside));
    db.server->holdReachOf(user);
    for (const char* statement :
         {"Delete tbtDataMonth where Transdate between '01/01/2020' and '01/03/2020 23:59:59.99'",
          "Delete From tbtDataMonth where Transdate between '01/01/2020' and '01/03/2020'",
          "Delete tbtHandpunch where Transdate between '01/01/2020' and '01/03/2020' or Empnum <> ''",
          "Delete tbtHandpunch where Transdate between '01/01/2020' and '01/03/2020'; Delete tbtDataMonth",
          "Delete tbtHandpunch where Empnum <> '' or Transdate between '01/01/2020' and '01/03/2020'",
          "Delete tbtHandpunch"}) {
        SCOPED_TRACE(statement);
        const QString refusal = Refusal(QString::fromLatin1(statement));
        EXPECT_NE(refusal, QString());
        if (!refusal.contains(QLatin1String("syntax"), Qt::CaseInsensitive)) EXPECT_EQ(refusal, NotReachedText(outside));
    }
    db.server->holdReachOf(QStringLiteral("ADMIN"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '%1' AND TransDate < '2020-01-03'").arg(outside)),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tbtHandpunch WHERE Empnum = '%1'").arg(outside)), QStringLiteral("1"));
    db.server->holdReachOf(user);
    EXPECT_EQ(Refusal(QStringLiteral("Delete tbtHandpunch where Transdate between '01/01/2020' and '01/03/2020 23:59:59.99'")), QString());
}

} // namespace
