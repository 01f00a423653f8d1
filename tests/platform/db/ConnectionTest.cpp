/*
 * Exercises the database layer through a test database whose connections are built fresh in each
 * test: recordset field reading, date and number conversion, the quoting helpers, the guarded
 * writers and the user log. `t.cn` runs statements directly, `t.rec` is a connection whose `Sent`
 * list records what reached the server, and `t.server` reaches the engine beneath both. The
 * change-set and one-row writers take rows as loaded earlier, then compare them with what is
 * stored now before writing. The last test opens two connections on one file so a held write lock
 * makes the second one wait through the installed `LockWait`.
 */
#include "platform/db/DbError.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/db/UserLog.h"
#include "platform/db/LockWait.h"
#include "platform/ui/ServiceSlot.h"
#include "tests/support/TestDatabase.h"
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>

using namespace tallora;
using tallora::test::TestDatabase;

TEST(Recordset, ReadsFieldsWithoutRegardToCaseAndNullAsEmpty)
{
    TestDatabase t;
    auto rs = t.cn->OpenRecordset(QStringLiteral("Select Empnum, SectionCode, DateHired From tbcMaster Where Empnum = '000003'"),
                                  adOpenForwardOnly, adLockReadOnly);
    // The recordset is opened forward-only and read-only, yet `RecordCount` still gives the row
    // count, here 1.
    ASSERT_EQ(rs->State(), adStateOpen);
    ASSERT_FALSE(rs->AtEnd());
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields("EMPNUM").Text(), "000003");
    EXPECT_EQ(rs->Fields("sectioncode").Text(), "");      // NULL reads as empty text
    EXPECT_EQ(rs->Fields("SectionCode").Int(), 0);
    EXPECT_TRUE(rs->Fields("DateHired").IsNull());
    // An unknown column is an error rather than an empty field, so a misspelt name cannot quietly
    // read as blank.
    EXPECT_THROW(rs->Fields("NoSuchColumn"), DbError);
    rs->MoveNext();
    EXPECT_TRUE(rs->AtEnd());
    // Past the last row there is no current row, so reading any field throws instead of returning
    // the last row's value.
    EXPECT_THROW(rs->Fields("Empnum"), DbError);            // no current row
    rs->Close();
    EXPECT_EQ(rs->State(), adStateClosed);
}

TEST(Recordset, DateColumnsComeBackAsDateTimes)
{
    TestDatabase t;
    // The dates are written by two paths: month/day/year text through the connection, and ISO text
    // straight to the engine. Both must read back as date-times: '03/04/2015' is March 4.
    t.cn->Execute(QStringLiteral("Update tbcMaster Set DateHired = '03/04/2015' Where Empnum = '000001'"));
    t.server->engine().execute(QStringLiteral("UPDATE tbcMaster SET DateHired = '2016-05-06 07:08:09' WHERE Empnum = '000002'"));
    auto rs = t.cn->OpenRecordset(QStringLiteral("Select Empnum, DateHired From tbcMaster Where DateHired Is Not Null Order By Empnum"));
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields("DateHired").DateTime(), QDateTime(QDate(2015, 3, 4), QTime(0, 0)));
    // A date-time at midnight shows as a date alone; one with a time, as at 458, shows the time
    // too.
    EXPECT_EQ(rs->Fields("DateHired").Text(), "03/04/2015");
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("DateHired").Text(), "05/06/2016 07:08:09");
}

// A stored date-time is read as it stands, also one that the machine's zone skips (02:30 on the
// morning its clocks go forward); it never goes through local time.
TEST(Recordset, DateTimesAreReadWithoutTheLocalZone)
{
    // The zone is switched to one with a daylight-saving jump, and `tzset` makes the C library
    // take it. It is put back before any assertion, so a failing `ASSERT` cannot leave the zone
    // changed for later tests.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    tzset();
    const QDateTime dt = Field("t", QStringLiteral("03/11/2007 02:30:00")).DateTime();
    const QDateTime iso = Field("t", QStringLiteral("2007-03-11 02:30")).DateTime();
    // `isNull` tells an unset TZ from one set to empty; an unset one is unset again rather than
    // set to empty.
    if (oldTz.isNull()) qunsetenv("TZ");
    else qputenv("TZ", oldTz);
    tzset();
    ASSERT_TRUE(dt.isValid());
    EXPECT_EQ(dt.time(), QTime(2, 30));
    // A UTC spec shows the text was never read as local time; in the New York zone, 02:30 on that
    // morning does not exist.
    EXPECT_EQ(dt.timeSpec(), Qt::UTC);
    EXPECT_EQ(iso, dt);
}

TEST(Recordset, NumbersPastTheReadersRangeAreRefusedNotCut)
{
    // 2^40 is 1099511627776, which fits a 64-bit integer but not a 32-bit one.
    const qint64 big = qint64(1) << 40;
    EXPECT_EQ(Field("n", big).Int64(), big);
    EXPECT_THROW(Field("n", big).Int(), DbError);                 // would read as 0
    EXPECT_THROW(Field("n", qint64(-2147483649LL)).Int(), DbError);
    // -2147483648 is the lowest 32-bit value and still reads; one below it throws. It is written
    // as -2147483647 - 1 because the literal 2147483648 itself does not fit an int.
    EXPECT_EQ(Field("n", qint64(-2147483648LL)).Int(), -2147483647 - 1);
    EXPECT_EQ(Field("n", 2147483647.0).Int(), 2147483647);
    // 1e300 and -1e19 both lie outside the 64-bit range, about ±9.22e18, so they are refused
    // rather than wrapped.
    EXPECT_THROW(Field("n", 1e300).Int64(), DbError);
    EXPECT_THROW(Field("n", -1e19).Int64(), DbError);
    EXPECT_THROW(Field("n", QString("1e300")).Int64(), DbError);
    // Text holding a fraction within range is cut toward zero: "2.5" reads as 2.
    EXPECT_EQ(Field("n", QString("2.5")).Int64(), 2);
    // As text, a double keeps an exponent only where plain digits would not do: 1e300 shows one,
    // 3e9 does not.
    EXPECT_EQ(Field("n", 1e300).Text(), "1e+300");
    EXPECT_EQ(Field("n", 3e9).Text(), "3000000000");
    try {
        Field("n", big).Int();
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), "Arithmetic overflow error converting expression to data type int.");
    }
}

TEST(Connection, AQuotedValueRoundTripsIntact)
{
    TestDatabase t;
    // The values hold lone quotes, only quotes, an always-true condition, and non-ASCII characters
    // with backticks and double quotes.
    for (const QString value : {QStringLiteral("D'Souza"), QStringLiteral("''"), QStringLiteral("a' Or '1'='1"),
                                QStringLiteral("Ñiño `x` \"q\"")}) {
        t.cn->Execute(QStringLiteral("Update tbcMaster Set Lastname = ") + sql::Quote(value) +
                      QStringLiteral(" Where Empnum = '000002'"));
        // `Esc` only doubles quotes, unlike `Quote` at 505, so the surrounding quotes are written
        // here by hand.
        auto rs = t.cn->OpenRecordset(QStringLiteral("Select Lastname From tbcMaster Where Lastname = '") + sql::Esc(value) + "'");
        ASSERT_FALSE(rs->AtEnd()) << value.toStdString();
        EXPECT_EQ(rs->Fields("Lastname").Text(), value);
        // A count of 1 shows the condition compared the whole text; the injected `Or` did not
        // widen the match.
        EXPECT_EQ(rs->RecordCount(), 1);   // the injection attempt matched nothing else
    }
}

TEST(Connection, ServerErrorsArriveAsDbErrorWithTheServersText)
{
    TestDatabase t;
    try {
        // The first word is looked up as a stored procedure; the `DbError` carries the server's
        // own message and a non-empty source.
        t.cn->Execute(QStringLiteral("proc_NoSuchThing 'x'"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), "Could not find stored procedure 'proc_NoSuchThing'.");
        EXPECT_FALSE(e.Source().isEmpty());
    }
}

TEST(SqlText, QuotesNumbersAndLists)
{
    // `Quote` doubles each inner quote and adds the outer pair: it's becomes 'it''s'.
    EXPECT_EQ(sql::Quote(QStringLiteral("it's")), "'it''s'");
    EXPECT_EQ(sql::Esc(QStringLiteral("''")), "''''");
    // written into a buffer, the same as appended
    for (const char* v : {"", "it's", "''", "a'b'c'"}) {
        const QString value = QString::fromLatin1(v);
        // Each character escapes to at most two, since only a quote doubles, so twice the size
        // always fits. `WriteEsc` returns the end of what it wrote, and the buffer is cut there:
        // "a'b'c'" has 6 characters and becomes 9.
        QString buffer(2 * value.size(), Qt::Uninitialized);
        buffer.truncate(sql::WriteEsc(buffer.data(), value) - buffer.constData());
        EXPECT_EQ(buffer, sql::Esc(value)) << v;
    }
    EXPECT_EQ(sql::Number(QStringLiteral(" 480 ")), "480");
    EXPECT_EQ(sql::Number(QStringLiteral("-1.5")), "-1.5");
    // `Number` trims spaces but takes only plain decimals; exponents, inner spaces, extra text and
    // doubled signs give a null string.
    for (const char* bad : {"", "1e3", "4 80", "1;drop", "abc", "--1"}) EXPECT_TRUE(sql::Number(QString::fromLatin1(bad)).isNull()) << bad;
    // `InList` splits on commas, trims each item and escapes it, then joins them with ',' and
    // leaves the outermost quotes to the caller.
    EXPECT_EQ(sql::InList(QStringLiteral("D01, D02,X'Y")), "D01','D02','X''Y");
}

// The change-set writer: the statements land whole or not at all, and not when another user
// changed a row it watches since the screen loaded it.
TEST(ListSave, AChangeSetLandsWholeAndOnlyOnRowsAsLoaded)
{
    TestDatabase t;
    // The procedure fails for the code BAD, so a set of statements breaks partway and the rollback
    // can be checked.
    t.server->registerProcedure(QStringLiteral("sp_SaveDepartment"), [](server::Server& s, const server::ProcArgs& a) {
        if (a.text(0) == QLatin1String("BAD")) throw server::ServerError(QStringLiteral("String or binary data would be truncated."));
        s.engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code, Description) VALUES (?, ?)"), {a.text(0), a.text(1)});
        return std::optional<server::ResultSet>();
    });
    const QString list = QStringLiteral("SELECT Code, Description FROM tbcDepartment ORDER BY Code");
    const auto read = [&] {
        const RecordsetPtr rs = t.cn->OpenRecordset(list);
        return LoadedRows::Of(rs.get(), QStringLiteral("Code"), QStringLiteral("Description"));
    };
    // This snapshot of the stored rows is the mark that the failed set must leave untouched.
    const auto before = t.rows(list);
    const LoadedRows loaded = read();
    try {
        // The set goes through `t.rec`, so the statements that reached the server can be counted.
        // The third fails, the first two are undone, and the fourth is never sent.
        SaveChanges(*t.rec, loaded, read,
                    {QStringLiteral("sp_SaveDepartment 'N1','One'"), QStringLiteral("sp_SaveDepartment 'N2','Two'"),
                     QStringLiteral("sp_SaveDepartment 'BAD','Three'"), QStringLiteral("sp_SaveDepartment 'N4','Four'")});
        FAIL() << "the save should have failed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), "String or binary data would be truncated.");
    }
    EXPECT_EQ(t.rows(list), before);
    EXPECT_EQ(t.rec->Sent.size(), 3);   // the fourth row was never sent

    // another user adds N3 and changes a stored row: a save watching that row writes nothing and
    // names it; one watching only its own new row lands
    ASSERT_FALSE(before.empty());
    const QString stored = before.front().at(0);
    t.cn->Execute(QStringLiteral("sp_SaveDepartment 'N3','Three'"));
    t.cn->Execute(QStringLiteral("UPDATE tbcDepartment SET Description = 'Changed' WHERE Code = '%1'").arg(stored));
    const auto afterOther = t.rows(list);
    // With no rows named, the loaded rows are watched. The other user's N3 comes back as added and
    // the changed row as changed, and the check at 585 shows nothing was written.
    RowsChange stale = SaveChanges(*t.cn, loaded, read, {QStringLiteral("sp_SaveDepartment 'N1','One'")});
    EXPECT_EQ(stale.added, QStringList{"N3"});
    EXPECT_EQ(stale.changed, QStringList{stored});
    EXPECT_EQ(stale.dates, (QStringList{before.front().at(1), "Changed", "Three"}));
    stale = SaveChanges(*t.cn, loaded, read, {QStringLiteral("Delete tbcDepartment Where Code = '%1'").arg(stored)},
                        QStringList{stored});
    EXPECT_EQ(stale.changed, QStringList{stored});
    EXPECT_EQ(t.rows(list), afterOther);
    // When only N1 is named, a row no one else touched, the check finds nothing stale and the
    // insert lands.
    stale = SaveChanges(*t.cn, loaded, read, {QStringLiteral("sp_SaveDepartment 'N1','One'")}, QStringList{"N1"});
    EXPECT_TRUE(stale.None());
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Description FROM tbcDepartment WHERE Code = 'N1'")),
              (std::vector<QStringList>{{"One"}}));
}

// The one-row writer compares every column of the row: a crawl over the columns of the shift and
// the holiday as the table gives them, each changed in turn by another user (given the value of a
// second row that differs from the first in every column), refuses the save, names that column
// and writes nothing; the key changed is the row gone. Put back, the row saves.
TEST(ListSave, EveryColumnChangedByAnotherUserRefusesTheOneRowSave)
{
    TestDatabase t;
    struct Table {
        QString name;
        QString rowA, rowB;   // the values of every column, the second row's each another
    };
    // Each column of rowB holds another value than rowA's, which the check at 621 enforces, so
    // each column can be changed in turn from the second row.
    const Table tables[] = {
        {"tbcShifts", "'ZA', 'Day', 8, 0, 12, 0, 13, 0, 17, 0, '1', 8, 0, 60, '1', 0, 0, 'S01'",
         "'ZB', 'Night', 22, 30, 2, 15, 3, 15, 6, 45, '0', 7.5, 1, 30, '2', 1, 15, 'S02'"},
        {"tbcHoliday", "'ZA', 'Founding', 'Happy founding', '0', '2026-04-09', '0', '1'",
         "'ZB', 'Labour', 'Rest well', '1', '2026-05-01', '1', '0'"},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name.toStdString());
        t.cn->Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table.name, table.rowA));
        t.cn->Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table.name, table.rowB));
        const QString rowText = QStringLiteral("SELECT * FROM %1 WHERE Code = 'ZA'").arg(table.name);
        auto rs = t.cn->OpenRecordset(rowText);
        const QStringList columns = rs->FieldNames();
        rs->Close();
        const auto stored = [&] { return t.rows(QStringLiteral("SELECT * FROM %1 WHERE Code IN ('ZA', 'ZB') ORDER BY Code").arg(table.name)); };
        const std::vector<QStringList> both = stored();
        ASSERT_EQ(both.size(), 2u);
        ASSERT_EQ(both[0].size(), columns.size()) << "every column of the table has a value in the rows above";
        for (int i = 0; i < columns.size(); ++i)
            ASSERT_NE(both[0][i], both[1][i]) << "the second row differs in " << columns[i].toStdString();

        // The loaded copy is taken once, before any change, and serves for every column tried
        // below.
        const LoadedRow loaded = LoadedRow::Read(*t.cn, table.name, {{QStringLiteral("Code"), QStringLiteral("ZA")}});
        const QString mine = QStringLiteral("DELETE FROM %1 WHERE Code = 'ZA'").arg(table.name);
        for (const QString& column : columns) {
            SCOPED_TRACE(column.toStdString());
            const bool key = column.compare(QStringLiteral("Code"), Qt::CaseInsensitive) == 0;
            // The new value is read from ZB's same column by a subquery, so it has that column's
            // type and differs from ZA's.
            const QString was = QStringLiteral("(SELECT %2 FROM %1 WHERE Code = 'ZB')").arg(table.name, column);
            // Changing the key moves the row away from Code ZA, so the writer must report it
            // removed rather than a changed field.
            t.cn->Execute(key ? QStringLiteral("UPDATE %1 SET Code = 'ZC' WHERE Code = 'ZA'").arg(table.name)
                              : QStringLiteral("UPDATE %1 SET %2 = %3 WHERE Code = 'ZA'").arg(table.name, column, was));
            const auto theirs = stored();
            const RowSaved r = WriteIfUnchanged(*t.cn, loaded, {mine});
            EXPECT_FALSE(r.written);
            EXPECT_TRUE(r.Stale());
            if (key) EXPECT_TRUE(r.removed);
            else EXPECT_EQ(r.fields, QStringList{column});
            EXPECT_EQ(stored(), theirs);
            // put back as it was loaded
            if (key) t.cn->Execute(QStringLiteral("UPDATE %1 SET Code = 'ZA' WHERE Code = 'ZC'").arg(table.name));
            else
                t.cn->Execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE Code = 'ZA'")
                                  .arg(table.name, column, QStringLiteral("'") + both[0][columns.indexOf(column)] + "'"));
            // Every column must match the loaded state again before the next one is tried, or a
            // leftover change would be blamed on it.
            ASSERT_EQ(stored(), both);
        }
        // With every column back as loaded, the delete lands, leaving only ZB.
        EXPECT_TRUE(WriteIfUnchanged(*t.cn, loaded, {mine}).written);
        EXPECT_EQ(stored().size(), 1u);
    }
}

// The one-row writer compares the row whole: a change of any column by another user (not only
// its deletion) refuses the save and names that column; a row loaded as not stored refuses when
// one was stored since; a row left as loaded is written. A save can give it no weaker test: the
// row as loaded is all it takes.
TEST(ListSave, AOneRowSaveComparesTheStoredRowWholeWithTheRowAsLoaded)
{
    TestDatabase t;
    t.cn->Execute(QStringLiteral("INSERT INTO tbcHoliday (Code, Description, HolidayDate, HolidayType) "
                                 "VALUES ('ZZ1', 'Founding', '2026-04-09 00:00:00', '0')"));
    const QString table = QStringLiteral("tbcHoliday");
    const LoadedRow::Key key{{QStringLiteral("Code"), QStringLiteral("ZZ1")}};
    const LoadedRow loaded = LoadedRow::Read(*t.cn, table, key);
    ASSERT_TRUE(loaded.Stored());
    // `ReadAll` keys rows by the named column. A row untouched since loading gives an empty list
    // of changed columns.
    EXPECT_EQ(LoadedRow::ReadAll(*t.cn, table, QStringLiteral("Code")).at(QStringLiteral("ZZ1")).ChangedColumns(loaded),
              QStringList());
    const QString mine = QStringLiteral("UPDATE tbcHoliday SET Description = 'Mine' WHERE Code = 'ZZ1'");
    const QString rowText = QStringLiteral("SELECT Description, HolidayType FROM tbcHoliday WHERE Code = 'ZZ1'");

    // another user makes it a special holiday on another date: nothing written, both named
    t.cn->Execute(QStringLiteral("UPDATE tbcHoliday SET HolidayType = '1', HolidayDate = '2026-04-10 00:00:00' WHERE Code = 'ZZ1'"));
    // Two columns changed by the other user, so two fields are named and the description stays as
    // theirs left it.
    RowSaved r = WriteIfUnchanged(*t.cn, loaded, {mine});
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.Stale());
    EXPECT_EQ(r.fields.size(), 2);
    // The pairs map column names to the labels shown, in the order of the fields found.
    EXPECT_EQ(StaleRowText(QStringLiteral("holiday"), r, {{"HolidayDate", "Date"}, {"HolidayType", "Holiday Type"}}),
              "Nothing was saved: another user changed this holiday since it was shown (Date, Holiday Type).");
    EXPECT_EQ(t.rows(rowText), (std::vector<QStringList>{{"Founding", "1"}}));

    // the row read again is the row as loaded now: the save lands
    r = WriteIfUnchanged(*t.cn, loaded.ReadAgain(*t.cn), {mine});
    EXPECT_TRUE(r.written);
    EXPECT_EQ(t.rows(rowText), (std::vector<QStringList>{{"Mine", "1"}}));

    // deleted meanwhile; and a new row another user stored first
    const LoadedRow now = loaded.ReadAgain(*t.cn);
    t.cn->Execute(QStringLiteral("DELETE FROM tbcHoliday WHERE Code = 'ZZ1'"));
    // The row was deleted after `now` was read, so the save reports it removed, and the insert is
    // never run, as 689 shows.
    r = WriteIfUnchanged(*t.cn, now, {QStringLiteral("INSERT INTO tbcHoliday (Code, HolidayDate) VALUES ('ZZ1', '2026-01-01')")});
    EXPECT_TRUE(r.removed);
    EXPECT_TRUE(t.rows(rowText).empty());
    // `NotStored` records that the screen saw no row. A row stored since then is reported as
    // added, and the other user's text stays.
    const LoadedRow fresh = LoadedRow::NotStored(table, {{QStringLiteral("Code"), QStringLiteral("ZZ2")}});
    t.cn->Execute(QStringLiteral("INSERT INTO tbcHoliday (Code, Description, HolidayDate) VALUES ('ZZ2', 'Theirs', '2026-05-01')"));
    r = WriteIfUnchanged(*t.cn, fresh, {QStringLiteral("UPDATE tbcHoliday SET Description = 'Mine' WHERE Code = 'ZZ2'")});
    EXPECT_TRUE(r.added);
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Description FROM tbcHoliday WHERE Code = 'ZZ2'")), (std::vector<QStringList>{{"Theirs"}}));

    // a check of its own in the same transaction refuses too, with its reason
    QString why;
    // The row is unchanged, yet the extra check returns a reason, so nothing is written and the
    // reason comes back through `why`.
    r = WriteIfUnchanged(*t.cn, LoadedRow::Read(*t.cn, table, {{QStringLiteral("Code"), QStringLiteral("ZZ2")}}),
                         {QStringLiteral("DELETE FROM tbcHoliday WHERE Code = 'ZZ2'")}, [] { return QStringLiteral("locked"); }, &why);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(why, "locked");
    EXPECT_EQ(t.rows(QStringLiteral("SELECT Code FROM tbcHoliday WHERE Code = 'ZZ2'")).size(), 1u);
    // A default `LoadedRow` has no table or key to compare, and using it is a programming error.
    EXPECT_THROW(WriteIfUnchanged(*t.cn, LoadedRow(), {mine}), std::logic_error);
}

TEST(UserLog, StatementTextAndSwitch)
{
    // The remark is built as the action, then "for the cutoff", then the two dates, and the
    // date-time is left to `GetDate()`.
    EXPECT_EQ(UserLogStatement(QStringLiteral("000010"), QStringLiteral("000001"), QStringLiteral("Processed DTR"),
                               QStringLiteral("01/01/2027"), QStringLiteral("01/15/2027")),
              "Insert into tbtUserLogs (UserId, TransDate, Empnum, Remarks)Values ('000010', GetDate() , '000001', "
              "'Processed DTR for the cutoff 01/01/2027 and 01/15/2027' )");
    EXPECT_EQ(UserLogStatement("U", "", "Upload to Payroll", "a", "b"),
              "Insert into tbtUserLogs (UserId, TransDate, Empnum, Remarks)Values ('U', GetDate() , '', 'Upload to Payroll for the cutoff a and b' )");

    TestDatabase t;
    // With the switch "0" nothing is sent; with "1" the row is written and the quote in O'Neil
    // survives.
    WriteUserLog(*t.rec, QStringLiteral("0"), "U", "E", "Processed DTR", "01/01/2027", "01/15/2027");
    EXPECT_TRUE(t.rec->Sent.isEmpty());
    WriteUserLog(*t.rec, QStringLiteral("1"), "U", "O'Neil", "Processed DTR", "01/01/2027", "01/15/2027");
    const auto logged = t.rows(QStringLiteral("SELECT UserId, Empnum, Remarks, length(TransDate) FROM tbtUserLogs"));
    ASSERT_EQ(logged.size(), 1u);
    // `TransDate` holds a 19-character date-time filled by the server.
    EXPECT_EQ(logged[0], (QStringList{"U", "O'Neil", "Processed DTR for the cutoff 01/01/2027 and 01/15/2027", "19"}));
}

namespace {
// It keeps waiting on the first call and cancels on the second, recording the elapsed times and
// how often the wait ended.
struct RecordedWait : LockWait {
    QList<int> waited;
    int ended = 0;
    bool Waiting(int elapsedMs) override
    {
        waited << elapsedMs;
        return waited.size() < 2;
    }
    void Ended() override { ++ended; }
};
} // namespace

TEST(Connection, AWaitForTheWriteLockGoesThroughTheInstalledLockWait)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.db");
    // Both connections open the same file, so a transaction on `holder` keeps the write lock from
    // `cn`.
    auto holder = OpenEmbeddedConnection(path);
    auto cn = OpenEmbeddedConnection(path);
    RecordedWait wait;
    // The wait stays installed through `SetLockWait` only for this test's scope.
    const ScopedService<LockWait> installed(&SetLockWait, &wait);
    holder->BeginTrans();
    holder->Execute("Delete From tbcDepartment Where Code = 'none'");
    try {
        cn->Execute("Delete From tbcDepartment Where Code = 'none'");
        FAIL() << "the lock was had";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains("the wait for it was cancelled")) << e.Description().toStdString();
    }
    // Two calls are made: the first keeps waiting and the second cancels, which ends the statement
    // with the cancel message.
    EXPECT_EQ(wait.waited.size(), 2);
    EXPECT_EQ(wait.ended, 1);
    holder->RollbackTrans();
    cn->Execute("Delete From tbcDepartment Where Code = 'none'");
    // After the rollback the lock is free, so there is no wait and `Ended` is not called again.
    EXPECT_EQ(wait.ended, 1);
}
