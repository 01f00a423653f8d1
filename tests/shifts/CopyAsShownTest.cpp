// The copies of the weekly fixed schedule and of the school-year timetable write an employee's
// dated schedules only from the week the screen showed: another program changes the week (or
// the timetable) of one marked employee while the copy's question is open; the copy names him,
// writes nothing and logs nothing for him, and copies the others.
#include "core/clsPayrollSetup.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "tests/shifts/SchoolYearTimetable.h"
#include "tests/shifts/ShiftsFixture.h"
#include "tests/support/WhileAsked.h"

#include <QCheckBox>

using namespace tallora;

namespace {

// The question the copy asks before it writes anything. WhileAsked runs the other program's change
// while this box is open, so the change lands after the screen showed the weeks and before the
// copy writes.
const QString kQuestion = QStringLiteral("Schedules entered in the schedule entry will be overwritten.\r\nAre you sure you want to "
                                         "copy the fixed schedule of the selected employee for the current cutoff?\r\n");

// Uses the small organisation on a file database. SetUp adds `other`, a second client connection
// that plays the other program.
class CopyAsShown : public test::ShiftsTest {
protected:
    CopyAsShown() : ShiftsTest(test::Organisation::Small, test::TestDatabase::OnFile{}) {}
    void SetUp() override
    {
        ShiftsTest::SetUp();
        // With user logs on, each copied employee gets a tbtUserLogs row. The test checks those
        // rows per employee.
        Setting("WithUserLogs", "1");
        Ctx().gPayrollSetup().PayrollSetup();
        other = db.SecondClient();
    }
    // Returns the distinct employee numbers of a table in order, taking each row's first column.
    // Comparing the result with a one-element list proves that exactly that employee, and nobody
    // else, has rows.
    QStringList Written(const char* table)
    {
        QStringList out;
        for (const QStringList& r : Rows(QStringLiteral("SELECT DISTINCT Empnum FROM %1 ORDER BY Empnum").arg(QLatin1String(table))))
            out << r.front();
        return out;
    }
    std::unique_ptr<Connection> other;
};

TEST_F(CopyAsShown, ACopyWritesNothingForAMarkedEmployeeWhoseWeekAnotherUserChanged)
{
    // The expected summary: one schedule copied, and %1 filled with the changed employee as
    // Road::changed names him.
    const QString said = QStringLiteral("1 schedule(s) have been successfully copied.\r\nNothing was copied for 1 employee(s):"
                                        "\r\n%1: another user changed the fixed schedule since it was shown.");
    // One copy screen under test, with the other program's change and the clicks that lead to the
    // copy question.
    struct Road {
        const char* name;
        const char* changed;   // the employee whose week the other program changes, as the message names him
        const char* theirs;    // their change
        std::function<void()> run;   // opens the screen, shows and marks 000001 and 000002, copies
    };
    // The weekly road changes 000001's day 3. The timetable road changes every timetable entry of
    // 000002.
    const Road roads[] = {
        {"weekly", "000001 Reyes, Ana L.",
         "UPDATE tbtFixedSchedule SET ShiftCode = 'N' WHERE Empnum = '000001' AND DayNum = 3",
         [this] {
             // Gives each employee days 2 to 6 as DS with type 1, so both have a stored week the
             // screen can list and show.
             for (const char* e : {"000001", "000002"})
                 for (int day = 2; day <= 6; ++day)
                     Sql(QStringLiteral("INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType) VALUES ('%1', %2, "
                                        "'DS', '1')").arg(QLatin1String(e)).arg(day));
             auto* f = Open<frmBuildFixedSchedule>();
             for (const char* e : {"000001", "000002"}) {
                 // Lighting the row and double-clicking it marks the employee for the copy.
                 f->mshlist->setRow(RowOf(f->mshlist, kFixedEmpnum, QString::fromLatin1(e)));
                 f->mshlist_DblClick();
             }
             Click(f, "cmdCopy");
         }},
        {"school-year timetable", "000002 Santos, Jose C.",
         "UPDATE tbtFixedSchedule_Multiple SET Code = 'N', TimeIn = '2026-01-02 22:00:00', TimeOut = '2026-01-03 06:00:00' "
         "WHERE Empnum = '000002'",
         [this] {
             // Gives each employee one timetable entry for term "1" of 2026-2027 on day 2, so both
             // can be picked.
             for (const char* e : {"000001", "000002"})
                 test::StoreTimetable(Engine(), e, "2026-2027", "1", {{2, "DS", "2026-01-02 08:00:00", "2026-01-02 17:00:00", "1"}});
             auto* f = Open<frmFixedScheduleMultiple>();
             test::Choose(f, QStringLiteral("2026-2027"), QStringLiteral("1st Semester"));
             for (const char* e : {"000002", "000001"}) ASSERT_TRUE(test::Pick(f, QString::fromLatin1(e)));
             f->chkSelectAll->click();
             Click(f, "cmdCopy");
         }},
    };
    // Each road starts with no screens open and empty tables, so rows left by the earlier road
    // cannot satisfy its checks.
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Screens().UnloadAll();
        Sql("DELETE FROM tbtFixedSchedule; DELETE FROM tbtFixedSchedule_Multiple; DELETE FROM tbtMultiSched; DELETE FROM tbtUserLogs");
        // The first six characters of the message name are the employee number: "000001 Reyes, Ana
        // L." gives "000001", so `copied` is 000002.
        const QString changed = QString::fromLatin1(road.changed).left(6);
        const QString copied = changed == QLatin1String("000001") ? QStringLiteral("000002") : QStringLiteral("000001");
        test::WhileAsked theirs(msgs, kQuestion, [&] { other->Execute(QString::fromLatin1(road.theirs)); });
        // Yes to the copy question, then the summary naming the changed employee.
        msgs.Expect(kQuestion, vbYes).Expect(said.arg(QLatin1String(road.changed)));
        road.run();
        // Ran() proves the other program's change actually happened while the question was open.
        EXPECT_TRUE(theirs.Ran());
        EXPECT_EQ(msgs.Pending(), 0);
        // Only the employee nobody else touched got dated schedules and a log row.
        EXPECT_EQ(Written("tbtMultiSched"), QStringList{copied});
        EXPECT_EQ(Written("tbtUserLogs"), QStringList{copied});
    }
    // Message failures from both roads are checked once at the end.
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

} // namespace
