// The screens and the database judge the reach by one rule. For each user of a table of access
// rows (codes with blanks and in other letter case, an empty department, inactive rows, a level
// read from active rows only) the employees he reaches are written out here, and each of the
// program's judges must name exactly them: the screens' reach (its test of a record's codes, the
// condition the lists and the employee check read by, the reports' bound condition) and the
// database's own (its refusal of a write of a row of the employee, of another table and of the
// employees' own).
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/modStartUp.h"
#include "server/EmployeeReach.h"
#include "tests/core/CoreFixture.h"

namespace tallora::test {
namespace {

class ReachRule : public CoreTest {
protected:
    // What the server says to the command; "" when it ran.
    QString Refusal(const QString& sql)
    {
        try {
            db.server->run(sql);
            return {};
        } catch (const server::ServerError& e) {
            return e.text();
        }
    }
};

TEST_F(ReachRule, TheScreensAndTheDatabaseReachTheSameEmployees)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcMaster (Empnum, Lastname, Firstname, DepartmentCode, SectionCode, EmployeeStatusCode, CompanyCode) VALUES
          ('R00001', 'Lab', 'One', 'LAB', 'LAB1', '1', '01'),
          ('R00002', 'Lab', 'Two', 'LAB', 'LAB2', '1', '01'),
          ('R00003', 'Sec', 'One', 'SEC', 'SEC1', '1', '01'),
          ('R00004', 'Sec', 'Two', 'SEC', 'SEC2', '1', '01'),
          ('R00005', 'No', 'Department', '', '', '1', '01'),
          ('R00006', 'Nur', 'One', 'NUR', 'NUR1', '1', '01'),
          ('R00007', 'Nur', 'Blank', 'NUR ', '', '1', '01');
        INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, Status) VALUES
          ('UBLANK', '02', 'LAB ', 'LAB1', '1'), ('UBLANK', '02', 'SEC', ' SEC1', '1'),
          ('UCASE', '02', 'lab', 'lab2 ', '1'),
          ('UEMPTY', '02', '', '', '1'), ('UEMPTY', '02', 'NUR', NULL, '1'),
          ('UOFF', '02', 'LAB', '', '0'), ('UOFF', '02', 'SEC', 'SEC2', '1'),
          ('ULEVEL', '04', 'LAB', '', '0'), ('ULEVEL', '02', 'SEC', 'SEC1', '1'),
          ('UALL', '04', 'NUR', 'NUR1', '1'),
          ('UGONE', '02', 'LAB', '', '0'),
          ('USPACES', '02', '   ', '', '1'), ('USPACES', '02', NULL, 'LAB1', '1');
    )"));
    // codes that differ by more than blanks and a-z's case: a tab after the department, a
    // no-break space after the section (the database trims blanks and folds A-Z only)
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, Status) VALUES "
                       "('UWIDE', '02', 'LAB%1', '', '1'), ('UWIDE', '02', 'SEC', 'SEC1%2', '1')")
            .arg(QChar(0x09), QChar(0xA0)));
    const QStringList employees{"R00001", "R00002", "R00003", "R00004", "R00005", "R00006", "R00007"};
    struct Case {
        const char* user;
        QStringList reached;
    };
    const Case cases[] = {
        {"UBLANK", {"R00001", "R00003"}},             // blanks around a code; LAB2 and SEC2 are other sections
        {"UCASE", {"R00002"}},                        // another letter case
        {"UEMPTY", {"R00006", "R00007"}},             // an empty department reaches nobody, not the empty one
        {"UOFF", {"R00004"}},                         // an inactive row reaches nothing
        {"ULEVEL", {"R00003"}},                       // the level of active rows: 02, not the inactive row's 04
        {"UALL", employees},                          // level 04 reaches everyone, the empty department too
        {"UGONE", {}},                                // only inactive rows: nobody
        {"USPACES", {}},                              // departments of blanks or none: nobody
        {"NOBODY", {}},                               // no access row
        {"UWIDE", {}},                                // a tab or a no-break space is part of the code
    };
    // the employees' codes as stored
    std::map<QString, std::pair<QString, QString>> codes;
    for (const QStringList& r : Rows(QStringLiteral("SELECT Empnum, COALESCE(DepartmentCode, ''), COALESCE(SectionCode, '') "
                                                    "FROM tbcMaster WHERE Empnum LIKE 'R%'")))
        codes[r.value(0)] = {r.value(1), r.value(2)};
    ASSERT_EQ(codes.size(), size_t(employees.size()));

    // the screens
    for (const Case& c : cases) {
        const QString user = QString::fromLatin1(c.user);
        SCOPED_TRACE(user.toStdString());
        Ctx().gUserId = user;
        Ctx().gUserLevel.clear();
        LoadUserLevel();
        const UserReach reach = UserReach::Current();
        // (the whole organisation's roads and the employees' commands let through whoever reaches anyone)
        // (UWIDE's rows name departments, of no employee here)
        EXPECT_EQ(reach.ReachesAnyone(), !c.reached.isEmpty() || user == QLatin1String("UWIDE"));
        QString bound = UserReach::BoundEmployeeCondition(QStringLiteral("m"));
        const QStringList values = reach.ReachValues();
        bound.replace(QStringLiteral(":ReachAll"), QStringLiteral("?1")).replace(QStringLiteral(":ReachUser"), QStringLiteral("?2"));
        for (const QString& e : employees) {
            SCOPED_TRACE(e.toStdString());
            const bool expected = c.reached.contains(e);
            EXPECT_EQ(reach.Reaches(codes[e].first, codes[e].second), expected);
            EXPECT_EQ(reach.ReachesEmployee(e), expected);
            const auto report = Engine().query(QStringLiteral("SELECT COUNT(*) FROM tbcMaster m WHERE m.Empnum = ?3 AND ") + bound,
                                               {values.value(1), values.value(3), e});
            EXPECT_EQ(report.rows.front().value(0).toInt(), expected ? 1 : 0) << "the reports' condition";
        }
    }

    // rows as given, untrimmed: a department of blanks is none
    EXPECT_FALSE(UserReach(false, QStringLiteral("USPACES"), {{QStringLiteral("   "), QString()}}).ReachesAnyone());
    EXPECT_TRUE(UserReach(false, QStringLiteral("UBLANK"), {{QStringLiteral(" LAB "), QString()}}).ReachesAnyone());

    // the database, in the session of each user (a punch staged, a record written as it is)
    for (const Case& c : cases) {
        const QString user = QString::fromLatin1(c.user);
        SCOPED_TRACE(user.toStdString());
        db.server->holdReachOf(user);
        for (const QString& e : employees) {
            SCOPED_TRACE(e.toStdString());
            const QString refused = c.reached.contains(e) ? QString() : server::NotReachedText(e);
            for (const QString& write :
                 {QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType) "
                                 "VALUES ('%2%1', '%1', '2020-01-02 08:00:00', 'I')"),
                  QStringLiteral("UPDATE tbcMaster SET Lastname = Lastname WHERE Empnum = '%1' AND '%2' <> ''")}) {
                EXPECT_EQ(Refusal(write.arg(e, user)).toStdString(), refused.toStdString()) << write.toStdString();
            }
        }
    }
}

} // namespace
} // namespace tallora::test
