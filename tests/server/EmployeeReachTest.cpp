// The database itself holds a limited user's writes to his reach: every table that has an
// employee number refuses, in the session of a user below the level that reaches everyone, a row
// of an employee his access rows do not reach, whichever road sends it.
#include "server/EmployeeReach.h"
#include "server/Server.h"
#include "tests/support/TestDatabase.h"
#include <QRegularExpression>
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

// The registered procedures that write one employee's rows, each called for an employee out of
// the timekeeper's reach while his reach is held: refused by the database, and none of them on
// the list of the whole organisation's roads (which names registered procedures only).
TEST_F(DatabaseReach, EveryProcedureThatWritesAnEmployeesRowsRefusesOneOutOfReach)
{
    const QString user = Timekeeper(), outside = Employee(user, false);
    ASSERT_FALSE(outside.isEmpty());
    const QString day = QStringLiteral("01/06/2027");
    struct Call {
        const char* procedure;
        QString text;        // %1 the employee, %2 the day
        QString arranged;    // run first without the reach: the row the call changes
    };
    const std::vector<Call> writers = {
        {"sp_SaveOvertimeEntry", "sp_SaveOvertimeEntry '%1','%2','D8','%2 17:00','%2 20:00','1','after shift','ADMIN'", {}},
        {"proc_TIMEKEEPING_Save_OutbaseDTR", "proc_TIMEKEEPING_Save_OutbaseDTR '%1','%2 08:00','I'", {}},
        {"proc_TIMEKEEPING_Update_OutbaseDTR", "proc_TIMEKEEPING_Update_OutbaseDTR '%1','%2 08:30','I','%2 08:00:00'",
         "proc_TIMEKEEPING_Save_OutbaseDTR '%1','%2 08:00','I'"},
        {"proc_TIMEKEEPING_Delete_OutbaseDTR", "proc_TIMEKEEPING_Delete_OutbaseDTR '%1', '%2 08:00:00' , 'I'",
         "proc_TIMEKEEPING_Save_OutbaseDTR '%1','%2 08:00','I'"},
        {"sp_SaveMultipleSchedEntry", "sp_SaveMultipleSchedEntry '%1','%2','D8','%2 08:00','%2 17:00','1','','ADMIN'", {}},
        {"proc_TIMEKEEPING_Save_ScheduleEntry", "proc_TIMEKEEPING_Save_ScheduleEntry '%1', '%2', 'D8', '1', '0','ADMIN'", {}},
        {"proc_TIMEKEEPING_Save_FixedSchedule", "proc_TIMEKEEPING_Save_FixedSchedule '%1', 1, 'D8', '1', 'ADMIN'", {}},
        {"proc_TIMEKEEPING_Delete_FixedSchedule", "proc_TIMEKEEPING_Delete_FixedSchedule '%1'",
         "proc_TIMEKEEPING_Save_FixedSchedule '%1', 1, 'D8', '1', 'ADMIN'"},
        {"proc_TIMEKEEPING_Save_DataMonth",
         "proc_TIMEKEEPING_Save_DataMonth '%1','%2', '%2 08:00', '%2 17:00', 480, 0, 0, 480,'1', 'D8', 0,'W', 0, 0, 0, 0", {}},    };
    const auto named = [](const QStringList& list, const QString& name) { return list.contains(name, Qt::CaseInsensitive); };
    QStringList writerNames;
    for (const Call& c : writers) writerNames << QString::fromLatin1(c.procedure);
    for (const QString& name : db.server->procedureNames())
        EXPECT_FALSE(named(writerNames, name) && named(OrganisationWideProcedures(), name))
            << name.toStdString() << " writes one employee's rows and is on the organisation's list";
    for (const QString& name : OrganisationWideProcedures()) EXPECT_TRUE(db.server->hasProcedure(name)) << name.toStdString();
    const auto fill = [&](QString text) {
        return text.replace(QLatin1String("%1"), outside).replace(QLatin1String("%2"), day);
    };
    for (const Call& c : writers) {
        SCOPED_TRACE(c.procedure);
        ASSERT_TRUE(db.server->hasProcedure(QString::fromLatin1(c.procedure)));
        db.server->holdReachOf(QStringLiteral("ADMIN"));
        if (!c.arranged.isEmpty()) EXPECT_EQ(Refusal(fill(c.arranged)).toStdString(), "") << "arranged";
        db.server->holdReachOf(user);
        EXPECT_EQ(Refusal(fill(c.text)).toStdString(), NotReachedText(outside).toStdString());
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
