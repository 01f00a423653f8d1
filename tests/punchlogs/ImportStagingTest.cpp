// The server's file import as it stages punches: each punch once, in the staging table only (the
// clocks' table keeps the clocks' feed and the voids), a voided punch not staged again, also one a
// timekeeper deleted after the file was imported, and the import whole or not at all, inside the
// caller's transaction or in one of its own.
#include "tests/punchlogs/ImportFixture.h"
#include "platform/db/DbError.h"
#include "platform/db/ListSave.h"

namespace tallora::test {
namespace {

class ImportStaging : public ImportScreenTest {
protected:
    const QByteArray kFile = "        1\t2027-01-05 07:55:12\t1\t0\t1\t0\n"
                             "        1\t2027-01-05 17:02:00\t1\t1\t1\t0\n"
                             "        2\t2027-01-05 08:20:00\t1\t0\t1\t0\n"
                             "        3\t2027-01-05 08:30:00\t1\t0\t1\t0\n";
    QStringList Staged() { return Flat(Rows(QStringLiteral("SELECT MachineNum, Transdate, PunchType FROM tbtHandpunch ORDER BY 1, 2"))); }
    QStringList Clocked()
    {
        return Flat(Rows(QStringLiteral("SELECT MachineNum, TransDate, Direction, Voided FROM tbtClockTransaction ORDER BY 1, 2")));
    }
    static QStringList Flat(const std::vector<QStringList>& rows)
    {
        QStringList out;
        for (const QStringList& r : rows) out << r.join(QLatin1Char('|'));
        return out;
    }
};

TEST_F(ImportStaging, EachPunchIsStagedOnceAndAVoidedPunchIsNotStagedAgain)
{
    // a punch a timekeeper deleted (voided in the clocks' table), one staged already, and one of
    // the clocks' feed that the file holds too
    Sql(QStringLiteral("INSERT INTO tbtClockTransaction (MachineNum, TransDate, Direction, Voided) "
                       "VALUES ('1', '2027-01-05 07:55:12', 'I', '1'), ('3', '2027-01-05 08:30:00', 'I', '0')"));
    Sql(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType) VALUES ('2', '2027-01-05 08:20:00', 'I')"));
    const QStringList clocked = Clocked();
    const QString path = File(QStringLiteral("attlog.dat"), kFile);
    ImportDtrData data(Ctx().SQLConnection());
    PunchFileReport report;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        report = {};
        ASSERT_NE(data.ImportFile(path, QDate(2027, 1, 1), QDate(2027, 1, 16), true, false, report), nullptr);
        EXPECT_EQ(report.punches, 4);
        // the range's staged punches are deleted first: all but the voided one are staged again
        EXPECT_EQ(report.imported, 3);
        EXPECT_EQ(Staged(), (QStringList{"1|2027-01-05 17:02:00|O", "2|2027-01-05 08:20:00|I", "3|2027-01-05 08:30:00|I"}));
        EXPECT_EQ(Clocked(), clocked);   // a file is no clock: the clocks' table is as it was
    }

    // a staged punch of the file deleted by a timekeeper, a second one corrected: the file
    // imported again stages neither again (the correction's new punch is staged as uploaded)
    Connection& cn = Ctx().SQLConnection();
    cn.Execute(QStringLiteral(" proc_TIMEKEEPING_AlteredLog_Save '1','01/05/2027','17:02:00',3,'000010', "
                              "'01/05/2027','17:02:00',3,'2'"));
    cn.Execute(QStringLiteral(" proc_TIMEKEEPING_AlteredLog_Save '2','01/05/2027','08:15:00',1,'000010', "
                              "'01/05/2027','08:20:00',1,'1'"));
    EXPECT_EQ(Clocked(), (QStringList{"1|2027-01-05 07:55:12|I|1", "1|2027-01-05 17:02:00|O|1", "2|2027-01-05 08:20:00|I|1",
                                      "3|2027-01-05 08:30:00|I|0"}));
    ASSERT_NE(data.ImportFile(path, QDate(2027, 1, 1), QDate(2027, 1, 16), true, false, report), nullptr);
    EXPECT_EQ(report.imported, 1);
    EXPECT_EQ(Staged(), (QStringList{"3|2027-01-05 08:30:00|I"}));
    // (the range's delete took the correction's staged row too: it is in the log sheet)
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE MachineNum = '2' AND LogDate = '2027-01-05 08:15:00'")), 1);

    // the table itself refuses a second copy of a punch
    EXPECT_THROW(Sql(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType) VALUES ('3', '2027-01-05 08:30:00', 'I')")),
                 server::ServerError);
    EXPECT_THROW(Sql(QStringLiteral("INSERT INTO tbtClockTransaction (MachineNum, TransDate, Direction) "
                                    "VALUES ('3', '2027-01-05 08:30:00', 'I')")),
                 server::ServerError);
}

TEST_F(ImportStaging, AFailingImportLeavesNothingInsideOrOutsideATransaction)
{
    Clock("1", "2027-01-04 07:00:00", "I");
    Sql(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType) VALUES ('1', '2027-01-04 07:00:00', 'I')"));
    RefuseWrites(Engine(), QStringLiteral("tbtHandpunch"), QStringLiteral("NEW.MachineNum = '3'"), QStringLiteral("The staging table is full."));
    const QStringList staged = Staged(), clocked = Clocked();
    const QString path = File(QStringLiteral("attlog.dat"), kFile);
    Connection& cn = Ctx().SQLConnection();

    ImportDtrData data(cn);
    PunchFileReport report;
    EXPECT_THROW(data.ImportFile(path, QDate(2027, 1, 1), QDate(2027, 1, 16), true, false, report), DbError);
    EXPECT_EQ(Staged(), staged);   // the delete before the import is undone with it
    EXPECT_EQ(Clocked(), clocked);

    EXPECT_THROW(cn.Execute(sql::Cmd(u"TIMEKEEPING_ImportDTR '{1}'", path)), DbError);
    EXPECT_EQ(Staged(), staged);
    EXPECT_EQ(Clocked(), clocked);
    EXPECT_FALSE(Engine().inTransaction());

    // the connection goes on: a transaction after the failures lands
    AllowWrites(Engine(), QStringLiteral("tbtHandpunch"));
    ASSERT_NE(data.ImportFile(path, QDate(2027, 1, 1), QDate(2027, 1, 16), true, false, report), nullptr);
    EXPECT_EQ(Staged().size(), 4);
    EXPECT_FALSE(Engine().inTransaction());
}

// The import holds the lengths of what it stages itself: the staging table's own checks are set
// aside for its inserts (on a file, the connection's triggers: one of the connection's own that
// refuses machine number 3's rows is not run) and are back for every other writer, after a
// refused import too.
TEST_F(ImportStaging, TheImportHoldsItsLengthsItselfAndEveryOtherWriterIsStillRefused)
{
    const bool onFile = !TestDatabase::OnPostgres();
    if (onFile)
        Sql(QStringLiteral("CREATE TEMP TRIGGER refuse_machine_3 BEFORE INSERT ON main.tbtHandpunch WHEN NEW.MachineNum = '3' "
                           "BEGIN SELECT RAISE(ABORT, 'A row check ran.'); END"));
    const auto triggers = [&] { return onFile ? Rows(QStringLiteral("SELECT name, sql FROM sqlite_temp_master ORDER BY name")) : std::vector<QStringList>{}; };
    const auto before = triggers();
    Connection& cn = Ctx().SQLConnection();
    ImportDtrData data(cn);
    PunchFileReport report;
    const QString longest(20, QLatin1Char('9')), tooLong(21, QLatin1Char('9'));
    const QString refused =
        QStringLiteral("A text longer than the MachineNum of tbtHandpunch holds (20 characters) was refused; nothing was saved.");
    const auto expectRefused = [&](const std::function<void()>& write) {
        try {
            write();
            ADD_FAILURE() << "taken";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(refused)) << e.Description().toStdString();
        }
        EXPECT_TRUE(Staged().isEmpty());
        EXPECT_EQ(triggers(), before);
        EXPECT_FALSE(Engine().inTransaction());
    };

    const QString path = File(QStringLiteral("long.dat"), kFile + tooLong.toLatin1() + "\t2027-01-06 08:00:00\t1\t0\t1\t0\n");
    expectRefused([&] { data.ImportFile(path, QDate(2027, 1, 1), QDate(2027, 1, 16), true, false, report); });
    expectRefused([&] { cn.Execute(sql::Cmd(u"TIMEKEEPING_ImportDTR '{1}'", path)); });
    // every other writer: a statement, inside a transaction or not
    const QString insert = QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType) VALUES ('%1', '2027-01-06 08:00:00', 'I')");
    expectRefused([&] { cn.Execute(insert.arg(tooLong)); });
    expectRefused([&] { InTransaction(cn, [&] { cn.Execute(insert.arg(tooLong)); }); });

    // as long as the column holds is staged, without the connection's row checks
    const QString fits = File(QStringLiteral("fits.dat"), kFile + longest.toLatin1() + "\t2027-01-06 08:00:00\t1\t0\t1\t0\n");
    ASSERT_NE(data.ImportFile(fits, QDate(2027, 1, 1), QDate(2027, 1, 16), true, false, report), nullptr);
    EXPECT_EQ(Staged().size(), 5);
    EXPECT_EQ(triggers(), before);
    if (onFile) {
        try {
            cn.Execute(insert.arg(QStringLiteral("3")));
            ADD_FAILURE() << "the connection's row check did not run";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("A row check ran."))) << e.Description().toStdString();
        }
    }
}

} // namespace
} // namespace tallora::test
