// The read-back of the staged punches for the import's preview, and the engine's row-at-a-time
// reading it is made with.
#include "server/PunchFile.h"
#include "server/Server.h"
#include "server/SqliteEngine.h"
#include "tests/support/TestDatabase.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::server;

namespace {

QStringList Texts(const QVariantList& row)
{
    QStringList out;
    for (const QVariant& v : row) out << (v.isNull() ? QStringLiteral("<NULL>") : v.toString());
    return out;
}

TEST(ImportReadBack, EachMachineNumbersPunchesTogetherInTimeOrderTheirTextsShared)
{
    test::TestDatabase t;
    Engine& e = t.server->engine();
    // staged out of order; "10" sorts before "2" as a text; 77 is no employee's; the 16th is
    // outside the range
    e.exec(QStringLiteral(
        "INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType) VALUES "
        "('2', '000002', '2027-01-05 17:00:00', 'O'), ('10', NULL, '2027-01-05 08:00:00', 'I'),"
        "('2', '000002', '2027-01-04 08:00:00', 'I'), ('77', NULL, '2027-01-04 08:00:00', 'I'),"
        "('2', '000002', '2027-01-04 08:00:00', 'O'), ('1', '000001', '2027-01-16 08:00:00', 'I'),"
        "('1', '000001', '2027-01-05 08:00:00', 'I')"));
    const auto rs = t.server->run(QStringLiteral("TIMEKEEPING_GetImportedData '01/01/2027', '01/15/2027'  "));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->columns, QStringList({"MACH. NO.", "EMPLOYEE NAME", "DATE", "TIME", "TYPE", "DATE TIME", "EMPNUM"}));
    std::vector<QStringList> rows;
    for (const QVariantList& r : rs->rows) rows.push_back(Texts(r));
    const std::vector<QStringList> expected = {
        {"1", "Reyes, Ana L.", "01/05/2027", "08:00:00", "I", "01/05/2027 08:00:00", "000001"},
        {"10", "UNKNOWN", "01/05/2027", "08:00:00", "I", "01/05/2027 08:00:00", ""},
        {"2", "Santos, Jose C.", "01/04/2027", "08:00:00", "I", "01/04/2027 08:00:00", "000002"},
        {"2", "Santos, Jose C.", "01/04/2027", "08:00:00", "O", "01/04/2027 08:00:00", "000002"},
        {"2", "Santos, Jose C.", "01/05/2027", "17:00:00", "O", "01/05/2027 17:00:00", "000002"},
        {"77", "UNKNOWN", "01/04/2027", "08:00:00", "I", "01/04/2027 08:00:00", ""},
    };
    EXPECT_EQ(rows, expected);
    // a text that repeats is held once, whatever the number of rows showing it
    ASSERT_EQ(rs->rows.size(), 6u);
    const auto text = [&](size_t row, int col) { return rs->rows[row][col].toString().constData(); };
    EXPECT_EQ(text(0, 2), text(1, 2));   // the same date
    EXPECT_EQ(text(0, 5), text(1, 5));   // the same date and time
    EXPECT_EQ(text(2, 3), text(5, 3));   // the same time on another machine number
    EXPECT_EQ(text(2, 0), text(4, 0));   // the same machine number
    EXPECT_EQ(text(0, 4), text(5, 4));   // the same type
}

// Many punches staged in a scrambled order: the read-back gives every punch of the range once,
// in the order the database itself would sort them (machine number as a text, then time, then
// the order they were staged in).
TEST(ImportReadBack, ManyPunchesComeInTheOrderOfTheirMachineNumbersTextsThenTheirTimes)
{
    test::TestDatabase t;
    Engine& e = t.server->engine();
    quint32 seed = 12345;
    auto next = [&](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    e.begin();
    for (int i = 0; i < 3000; ++i) {
        const QString machine = QString::number(next(40) * (next(2) ? 1 : 7) + 1);
        const QString when = QStringLiteral("2027-01-%1 %2:%3:00")
                                 .arg(next(16) + 1, 2, 10, QLatin1Char('0'))
                                 .arg(next(24), 2, 10, QLatin1Char('0'))
                                 .arg(next(60), 2, 10, QLatin1Char('0'));
        e.execute(QStringLiteral("INSERT OR IGNORE INTO tbtHandpunch (MachineNum, Transdate, PunchType) VALUES (?1, ?2, ?3)"),
                  {machine, when, next(3) ? QStringLiteral("I") : QStringLiteral("O")});
    }
    e.commit();
    const ResultSet expected = e.query(QStringLiteral(
        "SELECT MachineNum, Transdate || '', PunchType FROM tbtHandpunch WHERE Transdate >= '2027-01-02' AND Transdate < '2027-01-15' "
        "ORDER BY CAST(MachineNum AS TEXT) COLLATE BINARY, Transdate, HandpunchId"));
    ASSERT_GT(expected.rows.size(), 2000u);
    const auto rs = t.server->run(QStringLiteral("TIMEKEEPING_GetImportedData '01/02/2027', '01/14/2027'  "));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->rows.size(), expected.rows.size());
    for (size_t i = 0; i < expected.rows.size(); ++i) {
        const QString stored = expected.rows[i][1].toString();
        const QString shown = stored.mid(5, 2) + QLatin1Char('/') + stored.mid(8, 2) + QLatin1Char('/') + stored.left(4) +
                              QLatin1Char(' ') + stored.mid(11, 8);
        ASSERT_EQ(Texts({rs->rows[i][0], rs->rows[i][5], rs->rows[i][4]}),
                  Texts({expected.rows[i][0], shown, expected.rows[i][2]}))
            << "row " << i;
    }
}

// A machine number's punches of one second (two types) come in the order they were staged in,
// whatever order the date index holds them in; a date-time with a fraction of a second beside
// them keeps its place in time.
TEST(ImportReadBack, OneMachineNumbersPunchesOfOneSecondComeInTheOrderTheyWereStaged)
{
    struct Case {
        const char* name;
        std::vector<QStringList> staged;     // machine number, date-time, type; in this order
        std::vector<QStringList> expected;   // machine number, date and time, type
    };
    const std::vector<Case> cases = {
        {"out before in", {{"2", "2027-01-04 08:00:00", "O"}, {"2", "2027-01-04 08:00:00", "I"}},
         {{"2", "01/04/2027 08:00:00", "O"}, {"2", "01/04/2027 08:00:00", "I"}}},
        {"in before out", {{"2", "2027-01-04 08:00:00", "I"}, {"2", "2027-01-04 08:00:00", "O"}},
         {{"2", "01/04/2027 08:00:00", "I"}, {"2", "01/04/2027 08:00:00", "O"}}},
        {"three types, another machine number between",
         {{"2", "2027-01-04 08:00:00", "X"}, {"1", "2027-01-04 08:00:00", "O"}, {"2", "2027-01-04 08:00:00", "O"},
          {"1", "2027-01-04 08:00:00", "I"}, {"2", "2027-01-04 08:00:00", "I"}},
         {{"1", "01/04/2027 08:00:00", "O"}, {"1", "01/04/2027 08:00:00", "I"}, {"2", "01/04/2027 08:00:00", "X"},
          {"2", "01/04/2027 08:00:00", "O"}, {"2", "01/04/2027 08:00:00", "I"}}},
        {"a fraction of a second",
         {{"2", "2027-01-04 08:00:00.5", "I"}, {"2", "2027-01-04 08:00:00", "O"}, {"2", "2027-01-04 07:00:00", "I"}},
         {{"2", "01/04/2027 07:00:00", "I"}, {"2", "01/04/2027 08:00:00", "O"}, {"2", "01/04/2027 08:00:00", "I"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestDatabase t;
        Engine& e = t.server->engine();
        for (const QStringList& p : c.staged)
            e.execute(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType) VALUES (?1, ?2, ?3)"),
                      {p[0], p[1], p[2]});
        const auto rs = t.server->run(QStringLiteral("TIMEKEEPING_GetImportedData '01/01/2027', '01/15/2027'  "));
        ASSERT_TRUE(rs);
        std::vector<QStringList> rows;
        for (const QVariantList& r : rs->rows) rows.push_back(Texts({r[0], r[5], r[4]}));
        EXPECT_EQ(rows, c.expected);
    }
}

TEST(PunchFileReader, APunchFilesMachineNumbersAreKeptOnceAndItsDuplicatesToldApart)
{
    const PunchFileContents c = ReadPunchFile("  7\t2027-01-05 07:55:12\t1\t0\n"
                                              "7\t2027-01-05 17:02:00\t1\t1\n"
                                              " 7 \t2027-01-05 07:55:12\t1\t00\n"   // the first again: status 00 is 0
                                              "7\t2027-01-05 07:55:12\t1\t3\n"      // another status, another punch
                                              "70\t2027-01-05 07:55:12\t1\t0\n");
    ASSERT_EQ(c.punches.size(), 4u);
    EXPECT_EQ(c.duplicates, 1);
    EXPECT_EQ(c.punches[0].badge, "7");
    EXPECT_EQ(c.punches[0].badge.constData(), c.punches[1].badge.constData());
    EXPECT_EQ(c.punches[0].badge.constData(), c.punches[2].badge.constData());
    EXPECT_EQ(c.punches[3].badge, "70");
}

TEST(PunchFileReader, ALargeFileIsGivenPieceByPieceItsDuplicatesToldAcrossPieces)
{
    // 2 MiB and more of punches, the first one again at the end
    QByteArray content;
    int lines = 0;
    while (content.size() < 2 * 1024 * 1024) {
        content += QStringLiteral("%1\t2027-01-05 %2:%3:00\t1\t0\r\n")
                       .arg(lines / 1440 + 1)
                       .arg(lines / 60 % 24, 2, 10, QLatin1Char('0'))
                       .arg(lines % 60, 2, 10, QLatin1Char('0'))
                       .toUtf8();
        ++lines;
    }
    content += "1\t2027-01-05 00:00:00\t1\t0";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("attlog.dat"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    int pieces = 0;
    std::vector<FilePunch> given;
    const PunchFileContents c = ReadPunchFileAt(path, kLargestPunchFile, [&](std::vector<FilePunch>&& punches) {
        ++pieces;
        given.insert(given.end(), punches.begin(), punches.end());
    });
    EXPECT_TRUE(c.punches.empty());
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(c.duplicates, 1);
    const PunchFileContents whole = ReadPunchFileAt(path);
    ASSERT_EQ(given.size(), size_t(lines));
    ASSERT_EQ(whole.punches.size(), given.size());
    for (size_t i = 0; i < given.size(); i += 997)
        EXPECT_EQ(QStringList({given[i].badge, given[i].when, given[i].type}),
                  QStringList({whole.punches[i].badge, whole.punches[i].when, whole.punches[i].type}));
}

TEST(PunchFileReader, ALineLongerThanAnyPunchLineIsUnreadableWholeOrInPieces)
{
    // a punch line padded with blanks to 4096 characters is read; one more makes it unreadable
    for (const int length : {4096, 4097}) {
        SCOPED_TRACE(length);
        QByteArray line = "1\t2027-01-05 07:55:12\t1\t0";
        line += QByteArray(length - line.size(), ' ');
        const QByteArray content = line + "\r\n2\t2027-01-05 08:00:00\t1\t0\n";
        for (const qsizetype piece : {content.size(), qsizetype(1000), qsizetype(1)}) {
            PunchFileReader reader;
            for (qsizetype i = 0; i < content.size(); i += piece) reader.Feed(QByteArrayView(content).sliced(i, std::min(piece, content.size() - i)));
            const PunchFileContents c = reader.Finish();
            EXPECT_EQ(c.punches.size(), length == 4096 ? 2u : 1u);
            EXPECT_EQ(c.unreadable, length == 4096 ? 0 : 1);
        }
    }
}

TEST(EngineRows, ReadsEachRowInPlaceAndStaysUsableAfterACallbackFails)
{
    SqliteEngine e(QStringLiteral(":memory:"));
    e.exec(QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER, d DATETIME); "
                          "INSERT INTO t VALUES ('x', 1, '2027-01-04 08:00:00'), (NULL, 2, NULL), ('ü', 3, 'soon');"));
    const QString sql = QStringLiteral("SELECT a, b, d FROM t WHERE b >= ?1 ORDER BY b");
    QStringList seen;
    const qint64 n = e.forEachRow(sql, {1}, [&](const Engine::Row& r) {
        seen << (r.isNull(0) ? QStringLiteral("<NULL>") : QString::fromUtf8(r.utf8(0))) + QLatin1Char('|') +
                    QString::fromUtf8(r.utf8(1)) + QLatin1Char('|') +
                    (r.value(2).typeId() == QMetaType::QDateTime ? QStringLiteral("date") : r.value(2).toString());
    });
    EXPECT_EQ(n, 3);
    EXPECT_EQ(seen, QStringList({"x|1|date", "<NULL>|2|", QStringLiteral("ü|3|soon")}));

    // a callback that throws stops the reading; the statement is reset and runs again
    EXPECT_THROW(e.forEachRow(sql, {1}, [](const Engine::Row&) { throw ServerError(QStringLiteral("stop")); }), ServerError);
    EXPECT_EQ(e.forEachRow(sql, {2}, [](const Engine::Row&) {}), 2);
    EXPECT_FALSE(e.inTransaction());
}

} // namespace
