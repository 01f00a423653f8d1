#include "platform/db/DbError.h"
#include "processing/DataMonthSave.h"
#include "tests/support/RefuseWrites.h"
#include "tests/support/TestDatabase.h"
#include <gtest/gtest.h>

using namespace tallora;

namespace {

DtrResultRow Row(const QString& date, const QString& in, const QString& out, QStringList minutes = {"480", "0", "0", "480"})
{
    DtrResultRow r;
    r[kDtrTimeIn] = in;
    r[kDtrTimeOut] = out;
    r[kDtrScheduledMin] = minutes[0];
    r[kDtrTardy] = minutes[1];
    r[kDtrUndertime] = minutes[2];
    r[kDtrWorkMin] = minutes[3];
    r[kDtrType] = "1";
    r[kDtrTransDate] = date;
    r[kDtrTest] = "A";
    r[kDtrCode] = "D8";
    r[kDtrNp] = "0";
    r[kDtrHoliday] = "0";
    r[kDtrHoliday2] = "0";
    r[kDtrNp2] = "0";
    r[kDtrNp3] = "0";
    return r;
}

const DataMonthPeriod kPeriod{"01/20/2027", "01/01/2027", "01/15/2027"};

} // namespace

TEST(DataMonthSave, StatementTextsAreExact)
{
    DtrResultRow w = Row("01/05/2027", "01/05/2027 08:00", "01/05/2027 17:00", {"540", "5", "10", "525"});
    w[kDtrNp2] = "";   // a day schedule's "D " row leaves NP2 and NP3 empty: sent as 0
    w[kDtrNp3] = "";
    EXPECT_EQ(SaveDataMonthStatement("000001", w, false),
              " proc_TIMEKEEPING_Save_DataMonth '000001','01/05/2027', '01/05/2027 08:00', '01/05/2027 17:00',  540, 5, 10, 525,'1', 'D8', 0,'W', 0,  0,  0,  0 ");
    DtrResultRow o = Row("01/05/2027", "01/05/2027 17:00", "01/05/2027 19:00", {"120", "0", "0", "120"});
    o[kDtrHoliday2] = "";
    EXPECT_EQ(SaveDataMonthStatement("O'Neil", o, true),
              " proc_TIMEKEEPING_Save_DataMonth 'O''Neil','01/05/2027', '01/05/2027 17:00', '01/05/2027 19:00',  120, 0, 0, 120,'1', 'D8', 0,'O', 0,  0, 0,  0 ");
    // a work row needs its minutes: an empty or foreign cell is refused, never sent
    DtrResultRow bad = w;
    bad[kDtrHoliday2] = "";
    EXPECT_THROW(SaveDataMonthStatement("000001", bad, false), DataMonthRowError);
    bad = w;
    bad[kDtrTardy] = "5; Delete tbcMaster";
    EXPECT_THROW(SaveDataMonthStatement("000001", bad, false), DataMonthRowError);
}

TEST(DataMonthSave, OnlyWorkRowsInsideThePeriodAreSent)
{
    const QList<DtrResultRow> work{Row("12/31/2026", "12/31/2026 08:00", "12/31/2026 17:00"),
                                   Row("01/01/2027", "01/01/2027 08:00", "01/01/2027 17:00"),
                                   Row("01/15/2027", "01/15/2027 22:00", "01/16/2027 06:00"),
                                   Row("01/16/2027", "01/16/2027 08:00", "01/16/2027 17:00"),
                                   DtrResultRow{}};
    DtrResultRow numbersOnly{};
    numbersOnly[kDtrNp] = "30";   // key cells empty: skipped although other cells hold numbers
    const QList<DtrResultRow> overtime{Row("01/16/2027", "01/16/2027 17:00", "01/16/2027 19:00"), numbersOnly};
    const QStringList s = DataMonthSaveStatements("000001", work, overtime, kPeriod, {"1", "1", "000010"});
    ASSERT_EQ(s.size(), 1 + 2 + 1 + 1 + 2);
    EXPECT_EQ(s[0], " Delete tbtDataMonth where Empnum = '000001'");
    EXPECT_TRUE(s[1].contains("'01/01/2027', '01/01/2027 08:00'"));
    EXPECT_TRUE(s[2].contains("'01/15/2027', '01/15/2027 22:00'"));
    EXPECT_TRUE(s[3].contains("'01/16/2027', '01/16/2027 17:00'") && s[3].contains(",'O', "));
    EXPECT_EQ(s[4], " proc_TIMEKEEPING_Finalized_ProcessDTR  '000001'");
    EXPECT_EQ(s[5], "Insert Into tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, ProcessedDate, ProcessedBy) "
                    "Values ('01/20/2027', '01/01/2027', '01/15/2027', GetDate(), '000010')");
    EXPECT_EQ(s[6], "Insert into tbtUserLogs (UserId, TransDate, Empnum, Remarks)Values ('000010', GetDate() , '000001', "
                    "'Processed DTR for the cutoff 01/01/2027 and 01/15/2027' )");
    EXPECT_EQ(DataMonthSaveStatements("000001", work, {}, kPeriod, {"0", "0", "000010"}).size(), 4);
}

TEST(DataMonthSave, AFailedSaveKeepsTheEmployeesPreviousRows)
{
    test::TestDatabase t;
    SaveDataMonth(*t.cn, DataMonthSaveStatements("000001", {Row("01/05/2027", "01/05/2027 08:00", "01/05/2027 17:00")}, {},
                                                 kPeriod, {"0", "0", "U"}));
    const auto before = t.rows("SELECT Empnum, TransDate, WorkMin, Finalized FROM tbtDataMonth");
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0][3], "1");
    QStringList statements = DataMonthSaveStatements(
        "000001", {Row("01/06/2027", "01/06/2027 08:00", "01/06/2027 17:00"), Row("01/07/2027", "01/07/2027 08:00", "01/07/2027 17:00")},
        {}, kPeriod, {"0", "0", "U"});
    statements[2].replace(",'W', ", ",'Z', ");   // the server refuses the second row
    EXPECT_THROW(SaveDataMonth(*t.cn, statements), DbError);
    EXPECT_EQ(t.rows("SELECT Empnum, TransDate, WorkMin, Finalized FROM tbtDataMonth"), before);
}

// Every write of a save may be refused by the server, each at its own place in the save (the
// screen's delete, a row, the finalisation's update, the two logs): the save fails with the
// server's reason wherever the failure is reported, and every row of every employee and both
// logs are as they were.
TEST(DataMonthSave, AWriteRefusedAnywhereFailsTheSaveWithItsReasonAndChangesNothing)
{
    struct Case {
        const char* table;
        test::Write write;
        const char* when;
    };
    const Case cases[] = {
        {"tbtDataMonth", test::Write::Delete, "OLD.Empnum = '000001'"},
        {"tbtDataMonth", test::Write::Insert, "NEW.TransDate = '2027-01-07 00:00:00'"},
        // the finalisation's write: the row is stored finalised at once
        {"tbtDataMonth", test::Write::Insert, "NEW.Finalized = '1' AND NEW.TransDate = '2027-01-06 00:00:00'"},
        {"tbcProcessUploadLogs", test::Write::Insert, "NEW.ProcessedBy = 'U'"},
        {"tbtUserLogs", test::Write::Insert, "NEW.Empnum = '000001'"},
    };
    const DataMonthLogSwitches logs{"1", "1", "U"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.when);
        test::TestDatabase t;
        SaveDataMonth(*t.cn, DataMonthSaveStatements("000001", {Row("01/05/2027", "01/05/2027 08:00", "01/05/2027 17:00")}, {},
                                                     kPeriod, logs));
        SaveDataMonth(*t.cn, DataMonthSaveStatements("000002", {Row("01/05/2027", "01/05/2027 08:00", "01/05/2027 17:00")}, {},
                                                     kPeriod, logs));
        const auto dump = [&] {
            return std::vector{t.rows("SELECT * FROM tbtDataMonth ORDER BY DataMonthID"),
                               t.rows("SELECT * FROM tbcProcessUploadLogs ORDER BY ProcessedDate, PeriodStart"),
                               t.rows("SELECT UserId, Empnum, Remarks FROM tbtUserLogs ORDER BY Empnum, Remarks")};
        };
        const auto before = dump();
        test::RefuseWrites(t.server->engine(), QString::fromLatin1(c.table), QString::fromLatin1(c.when),
                           QStringLiteral("the server refused the write"), c.write);
        const QStringList statements = DataMonthSaveStatements(
            "000001", {Row("01/06/2027", "01/06/2027 08:00", "01/06/2027 17:00"), Row("01/07/2027", "01/07/2027 08:00", "01/07/2027 17:00")},
            {}, kPeriod, logs);
        try {
            SaveDataMonth(*t.cn, statements);
            ADD_FAILURE() << "the save went through";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(QLatin1String("the server refused the write"))) << e.Description().toStdString();
        }
        EXPECT_EQ(dump(), before);

        // Inside a run's transaction, answered later: the failure comes at the latest with the
        // confirmation, and only this save is undone; the save before it stays.
        const auto rowsOf = [&](const char* empnum) {
            return t.rows(QStringLiteral("SELECT * FROM tbtDataMonth WHERE Empnum = '%1' ORDER BY DataMonthID").arg(empnum));
        };
        const auto first = rowsOf("000001");
        t.cn->BeginTrans();
        SaveDataMonth(*t.cn,
                      DataMonthSaveStatements("000002", {Row("01/08/2027", "01/08/2027 08:00", "01/08/2027 17:00")}, {}, kPeriod, {}),
                      true);
        EXPECT_NO_THROW(t.cn->ConfirmCommits());
        try {
            SaveDataMonth(*t.cn, statements, true);
            t.cn->ConfirmCommits();
            ADD_FAILURE() << "the save went through";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(QLatin1String("the server refused the write"))) << e.Description().toStdString();
        }
        t.cn->CommitTrans();
        EXPECT_EQ(rowsOf("000001"), first);
        EXPECT_EQ(t.rows("SELECT substr(TransDate, 1, 10) FROM tbtDataMonth WHERE Empnum = '000002'"),
                  (std::vector<QStringList>{{"2027-01-08"}}));

        // and the connection goes on: the same save lands once the server takes it
        test::AllowWrites(t.server->engine(), QString::fromLatin1(c.table), c.write);
        SaveDataMonth(*t.cn, statements);
        EXPECT_EQ(t.rows("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '000001'").at(0).at(0), "2");
    }
}

// The rows of a save go to the server as one batch, which stores an employee's rows together:
// the stored rows are those the calls one after another store, in the same order, finalised
// alike (leave, rest days, the exempted employee, the period exempt from undertime, holidays),
// also beyond the rows one insert takes and with a row the server refuses.
TEST(DataMonthSave, TheRowsOfABatchAreStoredAsTheCallsOneByOneStoreThem)
{
    const auto setUp = [](test::TestDatabase& t) {
        t.server->engine().exec(QStringLiteral(R"(
            INSERT INTO tbcShifts (Code, Description, PayType, RestDay) VALUES ('D8', 'Day', '1', 0), ('VL', 'Leave', '2', 0),
              ('R', 'Rest Day', '1', 1);
            INSERT INTO tbtExemptedToLog (Empnum) VALUES ('000002');
            INSERT INTO tbtWithoutHolidayPrivilege (Empnum) VALUES ('000003');
            INSERT INTO tbtUndertimeExemption (DateStart, DateEnd) VALUES ('2027-01-03 15:00:00', '2027-01-03 18:00:00');
            INSERT INTO tbtMultiSched (Empnum, sDate, Code) VALUES ('000001', '2027-01-09 00:00:00', 'R');
        )"));
    };
    QStringList statements;
    for (const char* empnum : {"000001", "000002", "000003"}) {
        QList<DtrResultRow> work, overtime;
        // 61 rows for the first employee: more than one insert takes
        for (int i = 0; i < (QLatin1String(empnum) == QLatin1String("000001") ? 61 : 7); ++i) {
            const QString day = QStringLiteral("01/%1/2027").arg(1 + i % 15, 2, 10, QLatin1Char('0'));
            DtrResultRow r = Row(day, day + " 08:00", day + " 17:00", {"480", QString::number(i % 3 * 5), QString::number(i % 4 * 10), "450"});
            r[kDtrCode] = i % 5 == 1 ? "VL" : i % 7 == 2 ? "r " : "D8";
            r[kDtrHoliday] = i % 6 == 0 ? "480" : "0";
            r[kDtrNp2] = i % 6 == 0 ? "30" : "";
            work << r;
        }
        overtime << Row("01/09/2027", "01/09/2027 17:00", "01/09/2027 19:00", {"0", "0", "0", "120"});
        statements << DataMonthSaveStatements(empnum, work, overtime, kPeriod, {"1", "0", "U"});
    }
    const QString all = QStringLiteral("SELECT * FROM tbtDataMonth ORDER BY DataMonthID");

    test::TestDatabase oneByOne;
    setUp(oneByOne);
    oneByOne.cn->BeginTrans();
    for (const QString& s : statements) oneByOne.cn->Execute(s);
    oneByOne.cn->CommitTrans();
    test::TestDatabase batch;
    setUp(batch);
    SaveDataMonth(*batch.cn, statements);
    const auto stored = batch.rows(all);
    EXPECT_EQ(stored.size(), 61u + 7 + 7 + 3);
    EXPECT_EQ(stored, oneByOne.rows(all));

    // a row the server refuses in the middle of an insert: the calls before it are stored, the
    // failure is that row's, as one by one
    QStringList bad = statements.mid(0, 62);
    bad[40].replace(",'W', ", ",'Z', ");
    for (test::TestDatabase* t : {&oneByOne, &batch}) t->server->engine().exec(QStringLiteral("DELETE FROM tbtDataMonth"));
    QString oneByOneError, batchError;
    oneByOne.cn->BeginTrans();
    try {
        for (const QString& s : bad) oneByOne.cn->Execute(s);
    } catch (const DbError& e) {
        oneByOneError = e.Description();
    }
    batch.cn->BeginTrans();
    try {
        batch.cn->ExecuteBatch(bad);
    } catch (const DbError& e) {
        batchError = e.Description();
    }
    EXPECT_FALSE(batchError.isEmpty());
    EXPECT_EQ(batchError, oneByOneError);
    EXPECT_EQ(batch.rows(all), oneByOne.rows(all));
    EXPECT_EQ(batch.rows(all).size(), 39u);
    oneByOne.cn->RollbackTrans();
    batch.cn->RollbackTrans();
}
