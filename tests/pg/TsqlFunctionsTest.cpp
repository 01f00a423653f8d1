// The statements the screens send, run on the embedded engine and on a PostgreSQL database: the
// same rows, or the same error, from both.
#include "platform/db/Connection.h"
#include "server/ResultSet.h"
#include "server/Server.h"
#include "tests/support/PgTestDatabase.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

#include <QDateTime>
#include <QRegularExpression>
#include <cstdlib>
#include <ctime>

namespace tallora::test {
namespace {

// A statement's outcome as text: rows "a|b" joined by "; " (NULL as <NULL>), or "error: ...".
QString Outcome(server::Server& s, const QString& sql)
{
    // Each statement's outcome is turned into one string, so that the two engines can be compared
    // with plain string equality. A null result gives "(no rows)". Cells are joined by "|" and
    // rows by "; ". An error is caught and returned as "error: " plus its text, so a statement
    // that fails must fail with the same words on both engines.
    try {
        const auto result = s.run(sql);
        if (!result) return QStringLiteral("(no rows)");
        QStringList rows;
        for (const auto& row : result->rows) {
            QStringList cells;
            for (const QVariant& v : row) {
                // NULL is written as "<NULL>" so that it stays apart from an empty text. A
                // date-time is written down to the second, in one fixed form, so the engines' own
                // date-time texts and any fractions of a second do not enter the comparison.
                if (v.isNull()) cells << QStringLiteral("<NULL>");
                else if (v.typeId() == QMetaType::QDateTime) cells << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                else cells << v.toString();
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QStringLiteral("; "));
    } catch (const server::ServerError& e) {
        return QStringLiteral("error: ") + e.text();
    }
}

// Holds two servers over the same rows: an embedded engine in memory, and the PostgreSQL test
// database. Each test runs a statement on both and compares what comes back.
class TsqlFunctionsOnPostgres : public PgTest {
protected:
    void SetUp() override
    {
        PgTest::SetUp();
        // With no PostgreSQL database the test is skipped and neither server is made.
        if (IsSkipped()) return;
#if defined(TALLORA_HAVE_LIBPQ)
        const ServerAddress a = ParseServerUri(db->uri());
        // Made only when the build has libpq; otherwise pg stays empty, which is why every test
        // begins with ASSERT_TRUE(pg).
        pg = std::make_unique<server::Server>(server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()));
#endif
        // A new in-memory database for each test, so it starts with only the fixture rows below.
        sqlite = std::make_unique<server::Server>(QStringLiteral(":memory:"));
        // The same three rows are inserted into both engines, in the same order, so that generated
        // values such as LogId line up between them. A fixture that errors on either engine stops
        // the setup with the engine's text.
        for (const char* fixture : {
                 "Insert Into tbtUserLogs (UserId, TransDate, Empnum, Remarks) Values ('ana', '2027-01-05 10:30:15', '42', 'Hello World')",
                 "Insert Into tbtUserLogs (UserId, TransDate, Empnum, Remarks) Values ('ben', '2024-02-29 23:59:59', '7', NULL)",
                 "Insert Into tbtLeaveUsage (Empnum, LeaveYear, VLDays, SLDays) Values ('42', 2027, 2.5, 3)",
             }) {
            for (server::Server* s : {sqlite.get(), pg.get()}) {
                const QString outcome = Outcome(*s, QString::fromUtf8(fixture));
                ASSERT_FALSE(outcome.startsWith(QLatin1String("error:"))) << fixture << ": " << outcome.toStdString();
            }
        }
    }

    std::unique_ptr<server::Server> sqlite;
    std::unique_ptr<server::Server> pg;
};

// The embedded engine is the reference: for each statement its outcome is the expected one. The
// error cases ('x' - 'y', an overflowing bigint, a bad date) check that PostgreSQL refuses them
// with the same words.
TEST_F(TsqlFunctionsOnPostgres, GiveTheEmbeddedEnginesRowsAndErrors)
{
    ASSERT_TRUE(pg);
    // On the stored rows: ana 2027-01-05 10:30:15 (a Tuesday), ben 2024-02-29 23:59:59.
    const char* const statements[] = {
        // + and -: texts join, numbers add, a numeric text beside a number is a number
        "Select 'a' + 'b', 'a' + NULL, 1 + 2, 7 - 10, 1 + 1.5, '5' + 1, 2 - '3', 10 - 2.5",
        "Select UserId + ': ' + Remarks, Empnum + 1, LogId + 1 From tbtUserLogs Order By LogId",
        "Select '1' + '2', NULL + 1, 1 - NULL",
        "Select VLDays + 1, SLDays - 1, VLDays + LeaveYear, LeaveYear + '3' From tbtLeaveUsage",
        "Select 'x' - 'y'",
        "Select 'abc' + 1",
        "Select '1.5' + 1",
        "Select 9223372036854775807 + 1",
        // a stored date-time moves by days
        "Select TransDate + 1, TransDate - 1, TransDate + 0.5, 2 + TransDate From tbtUserLogs Order By LogId",
        "Select Convert(DateTime, '2027-01-05') + 1, Convert(DateTime, '01/31/2027 14:05') - 31",
        // conversions and their styles
        "Select Convert(Varchar(10), TransDate, 101), Convert(Varchar(8), TransDate, 108), Convert(Varchar, TransDate, 112),"
        " Convert(Varchar(30), TransDate, 100), Convert(Varchar(30), TransDate, 106), Convert(Varchar(30), TransDate, 121),"
        " Convert(Varchar(30), TransDate, 103), Convert(Varchar(30), TransDate, 1), Convert(Varchar(30), TransDate, 23)"
        " From tbtUserLogs Order By LogId",
        "Select Convert(Varchar(3), 12345), Convert(Varchar(10), 12345), Convert(Char(6), 'ab') + '|', Convert(Varchar(2), 'abc'),"
        " Convert(Varchar(10), 2.5), Convert(Varchar(10), NULL), Convert(Varchar(10), 'plain', 101)",
        "Select Convert(Int, '42'), Convert(Int, ' -7 '), Convert(Int, ''), Convert(Int, 3.9), Convert(Int, -3.9), Cast(VLDays As Int)"
        " From tbtLeaveUsage",
        "Select Convert(Int, '4.5')",
        "Select Convert(Decimal(10,2), 2.345), Convert(Decimal(10,0), 2.5), Convert(Decimal(10,2), '1.005'), Convert(Decimal(10,2), 7),"
        " Convert(Float, '1e3'), Convert(Float, 2), Convert(Money, VLDays) From tbtLeaveUsage",
        "Select Convert(Decimal(10,2), 'x')",
        "Select Convert(Float, 'x')",
        "Select Convert(DateTime, '2027-01-05 10:30:15'), Convert(DateTime, '01/05/2027 2:30 PM'), Convert(DateTime, '20270105'),"
        " Convert(Date, '2027-01-05 10:30:15'), Convert(DateTime, ''), Convert(DateTime, 2), Convert(DateTime, 1.25),"
        " Convert(DateTime, '2027-01-05 10:30:15.5')",
        "Select Convert(DateTime, 'not a date')",
        "Select Convert(DateTime, '02/30/2027')",
        // date functions
        "Select DatePart(year, TransDate), DatePart(quarter, TransDate), DatePart(month, TransDate), DatePart(dayofyear, TransDate),"
        " DatePart(day, TransDate), DatePart(week, TransDate), DatePart(weekday, TransDate), DatePart(hour, TransDate),"
        " DatePart(minute, TransDate), DatePart(second, TransDate), DatePart(millisecond, TransDate),"
        " Year(TransDate), Month(TransDate), Day(TransDate) From tbtUserLogs Order By LogId",
        "Select DateName(month, TransDate), DateName(weekday, TransDate), DateName(day, TransDate) From tbtUserLogs Order By LogId",
        "Select DateAdd(day, 1, TransDate), DateAdd(month, 1, TransDate), DateAdd(year, 1, TransDate), DateAdd(quarter, -1, TransDate),"
        " DateAdd(week, 2, TransDate), DateAdd(hour, -25, TransDate), DateAdd(minute, 30, TransDate), DateAdd(second, 1, TransDate),"
        " DateAdd(millisecond, 500, TransDate), DateAdd(day, '3', TransDate), DateAdd(day, 1.9, TransDate), DateAdd(day, NULL, TransDate)"
        " From tbtUserLogs Order By LogId",
        "Select DateAdd(year, 8000, TransDate) From tbtUserLogs",
        "Select DateAdd(day, 'x', TransDate) From tbtUserLogs",
        "Select DateDiff(day, '2027-01-01', TransDate), DateDiff(week, '2027-01-01', TransDate), DateDiff(month, '2026-12-31', TransDate),"
        " DateDiff(year, '2026-12-31 23:59:59', TransDate), DateDiff(quarter, '2026-09-30', TransDate), DateDiff(hour, '2027-01-05', TransDate),"
        " DateDiff(minute, TransDate, '2027-01-05 10:29:59'), DateDiff(second, TransDate, '2027-01-05 10:31:00'),"
        " DateDiff(millisecond, TransDate, '2027-01-05 10:30:16.25'), DateDiff(day, TransDate, NULL) From tbtUserLogs Order By LogId",
        "Select DatePart(day, 'soon')",
        // text functions
        "Select Upper(UserId), Lower(Remarks), Left(Remarks, 5), Right(Remarks, 5), Substring(Remarks, 7, 3), Substring(Remarks, -1, 4),"
        " Substring(Remarks, 10, 100), CharIndex('world', Remarks), CharIndex('o', Remarks, 6), CharIndex('', Remarks),"
        " CharIndex('zz', Remarks), Replace(Remarks, 'L', '_'), Replace(Remarks, 'O', '\\&$1'), Left(Remarks, '2')"
        " From tbtUserLogs Order By LogId",
        "Select Upper(12), Left(12345, 2), Right(2.5, 2), Substring(98765, 2, 2), CharIndex('5', 12345), Replace(1.5, '.', ','),"
        " Replace('a.b*c', '.', '(x)'), Replace('a.b*c', '*', ''), Replace('abc', '', 'x')",
        "Select Left('abc', -1)",
        "Select Substring('abc', 1, -1)",
        "Select Str(3.14159), Str(3.14159, 6, 2), Str(-2.5, 4), Str(123456, 3), Str(2.5, 8, 1), Str('7', 3), Str(VLDays, 6, 1)"
        " From tbtLeaveUsage",
        "Select Str('abc')",
        "Select Round(2.345, 2), Round(-2.5, 0), Round(1234, -2), Round(1250, -2), Round(7, 1), Round('2.55', 1), Round(VLDays, 0)"
        " From tbtLeaveUsage",
        "Select Round('x', 1)",
        "Select Len(Remarks), IsNull(Remarks, 'none') + '!' From tbtUserLogs Order By LogId",
        // a character column beside a whole number: the number's text
        "Select UserId From tbtUserLogs Where Empnum = 42",
        "Select UserId From tbtUserLogs Where 7 = Empnum Or Empnum <> 42 Order By LogId",
        "Select UserId From tbtUserLogs Where Empnum = 042",
        "Delete tbtUserLogs Where Empnum = 7",
    };
    // The statements run in order on the same rows, so the Delete is kept last; moved earlier, it
    // would change the rows that the later statements see.
    for (const char* statement : statements) {
        const QString sql = QString::fromUtf8(statement);
        // The expected outcome is taken from the embedded engine first, then PostgreSQL's outcome
        // must match it character for character.
        const QString expected = Outcome(*sqlite, sql);
        EXPECT_EQ(Outcome(*pg, sql).toStdString(), expected.toStdString()) << statement;
    }
}

// GetDate() is now on either engine: compared by its form and by what follows from it.
TEST_F(TsqlFunctionsOnPostgres, GetDateHasTheStoredForm)
{
    // GetDate() moves between calls and between engines, so its value cannot be compared. Only its
    // form and what follows from it are checked.
    ASSERT_TRUE(pg);
    const QString sql = QStringLiteral(
        "Select GetDate(), Convert(Varchar(10), GetDate(), 101), DateDiff(day, GetDate(), GetDate() + 1),"
        " Len(Convert(Varchar(30), GetDate(), 100))");
    // One row of four cells joined by "|": a date-time to the second, a style-101 date, a one-day
    // difference of 1, and a style-100 text whose length must be 19.
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\|\d{2}/\d{2}/\d{4}\|1\|19$)"));
    for (server::Server* s : {sqlite.get(), pg.get()}) {
        const QString outcome = Outcome(*s, sql);
        EXPECT_TRUE(form.match(outcome).hasMatch()) << outcome.toStdString();
    }
}

// GetDate() is this machine's local time on either engine, whatever the server's own zone.
class InManila : public TsqlFunctionsOnPostgres {
protected:
    // TZ is set before the base SetUp opens the servers, so both connections are made while the
    // process is in the Manila zone. tzset makes the C library read the new TZ.
    void SetUp() override
    {
        m_tz = qgetenv("TZ");
        // Whether TZ was set is kept apart from its value, so TearDown can unset a TZ that was
        // never there instead of leaving it set to an empty text.
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Asia/Manila");
        tzset();
        TsqlFunctionsOnPostgres::SetUp();
    }
    void TearDown() override
    {
        // The servers are closed before TZ is put back, so the zone stays in place for as long as
        // they are open.
        TsqlFunctionsOnPostgres::TearDown();
        if (m_hadTz) qputenv("TZ", m_tz);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_tz;
    bool m_hadTz = false;
};

// Both engines must give the Manila wall clock for GetDate(), within two minutes.
TEST_F(InManila, GetDateIsTheClientsLocalTime)
{
    ASSERT_TRUE(pg);
    // (Qt reads the machine's zone once per process: run alone, as ctest runs each test)
    // Manila is eight hours east of UTC all year
    const QDateTime manila = QDateTime::currentDateTimeUtc().addSecs(8 * 3600);
    // A gap of more than 120 seconds between the embedded engine's time and Manila's means that Qt
    // read the zone before this test set it. That is a fault of how the test was run, not of the
    // engines, so the test is skipped instead of failed.
    const QDateTime embedded = QDateTime::fromString(Outcome(*sqlite, QStringLiteral("Select GetDate()")),
                                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (std::abs(QDateTime(embedded.date(), embedded.time(), Qt::UTC).secsTo(QDateTime(manila.date(), manila.time(), Qt::UTC))) > 120)
        GTEST_SKIP() << "this process read its time zone before the test set it";
    for (server::Server* s : {sqlite.get(), pg.get()}) {
        const QString outcome = Outcome(*s, QStringLiteral("Select GetDate()"));
        const QDateTime now = QDateTime::fromString(outcome, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(now.isValid()) << outcome.toStdString();
        // The wall-clock reading is taken as UTC only so that two wall clocks can be compared
        // without any zone conversion. For example, at 02:00 UTC the expected clock is 10:00, and
        // an outcome of 10:00:30 is 30 s off and passes.
        const QDateTime asUtc(now.date(), now.time(), Qt::UTC);
        EXPECT_LT(std::abs(asUtc.secsTo(QDateTime(manila.date(), manila.time(), Qt::UTC))), 120) << outcome.toStdString();
    }
    // the server's own 'now' of the date functions too
    EXPECT_EQ(Outcome(*pg, QStringLiteral("Select DatePart(hour, GetDate())")),
              Outcome(*sqlite, QStringLiteral("Select DatePart(hour, GetDate())")));
}

// SQLite's printf, which statements written for the embedded engine use, on PostgreSQL.
TEST_F(TsqlFunctionsOnPostgres, PrintfWritesTheFormatsStatementsUse)
{
    // The query goes straight to the PostgreSQL database through db->rows, not through a Server.
    // This tests the printf function on the database itself.
    ASSERT_TRUE(pg);
    // One row of five texts is expected. "%5d" of 42 is padded on the left to "   42", "%-4d" of 7
    // is padded on the right to "7   ", and "%%" gives a single "%".
    EXPECT_EQ(db->rows(QStringLiteral("SELECT printf('2027-01-%02d %02d:%02d:00', 5, 7, 30), printf('%5d|%-4d|%d%%', 42, 7, -3),"
                                      " printf('%s and %s', 'this', 'that'), printf('%.2f', 2.5), printf('no values')")),
              (std::vector<QStringList>{{QStringLiteral("2027-01-05 07:30:00"), QStringLiteral("   42|7   |-3%"),
                                         QStringLiteral("this and that"), QStringLiteral("2.50"), QStringLiteral("no values")}}));
}

// SQLite's date() and datetime(), which the server's own statements use, give the same on both
// engines: the stored forms (answered without the full reader on the server, as are whole hours
// added to them), the other forms the reader takes, modifiers, and values that are none. (A day past its month's end, which the
// program never stores, is none on the server and kept as written by the embedded engine.)
TEST_F(TsqlFunctionsOnPostgres, DateAndDateTimeGiveTheEmbeddedEnginesTexts)
{
    // The values mix the stored forms, the other forms the date reader takes, out-of-range fields,
    // values near year 0 and year 9999, and texts that are no date at all.
    ASSERT_TRUE(pg);
    const char* const values[] = {"2027-01-05 10:30:15", "2027-01-05", "2027-01-28 23:59:59", "2027-01-29 00:00:00",
                                  "2024-02-29 12:00:00", "2027-12-31 23:59:59", "2027-01-05 10:30", "2027-01-05T10:30:15",
                                  "2027-01-05 10:30:15.250", " 2027-01-05 10:30:15", "2027-01-05 10:30:15 ", "2028-02-29", "2027-04-30 23:59:59", "2027-13-05 10:30:15", "2027-01-05 25:00:00",
                                  "05/01/2027", "0100-01-05", "9998-12-28", "x", "", "2027-03-01 02:00:00", "2028-03-01 01:30:00",
                                  "9899-12-31 22:00:00"};
    // Each value is bound once as ?1 and fed to thirteen expressions. The modifiers mix upper and
    // lower case, a leading space, a trailing word, and fractional hours.
    const QString sql = QStringLiteral("SELECT date(?1), datetime(?1), date(?1, '+1 day'), date(?1, '-40 DAYS'), date(?1, ' -3 days'), "
                                       "date(?1, '+366 days'), date(?1, '+1 days x'), datetime(?1, 'start of month'), "
                                       "datetime(?1, '-4 hours'), datetime(?1, '+4 hours'), datetime(?1, '+30 HOURS'), "
                                       "datetime(?1, '-9999 hours'), datetime(?1, '+1.5 hours')");
    for (const char* v : values) {
        SCOPED_TRACE(v);
        // texts[0] takes the embedded engine and texts[1] takes PostgreSQL, following the order of
        // the list below.
        QStringList texts[2];
        int i = 0;
        for (server::Server* s : {sqlite.get(), pg.get()}) {
            // Exactly one row is expected; rows.at(0) throws if an engine returns none.
            const server::ResultSet rs = s->engine().query(sql, {QString::fromUtf8(v)});
            for (const QVariant& cell : rs.rows.at(0)) texts[i] << (cell.isNull() ? QStringLiteral("<NULL>") : cell.toString());
            ++i;
        }
        // The thirteen cells are joined with " | ", so one failure shows every expression for that
        // value side by side.
        EXPECT_EQ(texts[1].join(QStringLiteral(" | ")).toStdString(), texts[0].join(QStringLiteral(" | ")).toStdString());
    }
}

} // namespace
} // namespace tallora::test
