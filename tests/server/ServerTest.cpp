/*
 * Checks the rules every call to the server goes through: how a procedure name is matched, that a
 * failing call undoes its writes, how text compares, how dates are stored, how statements
 * differing only in literals are run, and how password hashes are made, checked and renewed. The
 * later tests cover a transaction a trigger rolled back, waits for another writer's lock on a
 * shared file, an even verification cost for known and unknown users, the engine's two scalar
 * roads, and the refusal of over-long texts and NUL. Most tests open a fresh Server on ":memory:"
 * or a temporary file, so none depends on another's data.
 */
#include "server/PasswordHash.h"
#include "server/SchemaScripts.h"
#include "server/Server.h"
#include "server/SqliteEngine.h"
#include "server/TextLengths.h"
#include "server/demo/DemoData.h"
#include "tests/support/TestDatabase.h"
#include <QTemporaryDir>
#include <sodium.h>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::server;

TEST(Server, CallsReachTheRegisteredProcedureWhateverTheCaseAndBlanks)
{
    Server srv(QStringLiteral(":memory:"));
    QStringList seen;
    // The handler records how many arguments each call passed; both calls below carry none,
    // whatever blanks and case surround the name.
    srv.registerProcedure(QStringLiteral("proc_TIMEKEEPING_Get_Settings"), [&](Server&, const ProcArgs& a) {
        seen << QString::number(a.count());
        ResultSet rs;
        rs.columns << QStringLiteral("PayrollDate");
        // One dateColumns entry is pushed for the one column, false, so PayrollDate comes back as
        // the text the handler gave.
        rs.dateColumns.push_back(false);
        rs.rows.push_back({QStringLiteral("01/15/2027")});
        return std::optional<ResultSet>(rs);
    });
    auto rs = srv.run(QStringLiteral("proc_TIMEKEEPING_Get_Settings "));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->rows.at(0).at(0).toString(), "01/15/2027");
    srv.run(QStringLiteral(" PROC_timekeeping_get_settings"));
    EXPECT_EQ(seen, QStringList({"0", "0"}));
    try {
        srv.run(QStringLiteral("proc_Missing 'a'"));
        FAIL();
    } catch (const ServerError& e) {
        // The message names only the procedure, not the arguments that followed it.
        EXPECT_EQ(e.text(), "Could not find stored procedure 'proc_Missing'.");
    }
}

TEST(Server, AFailingProcedureLeavesNothingHalfWritten)
{
    Server srv(QStringLiteral(":memory:"));
    srv.registerProcedure(QStringLiteral("proc_TwoRows"), [](Server& s, const ProcArgs& a) {
        s.engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code, Description) VALUES (?, 'first')"), {a.text(0)});
        s.engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code, Description) VALUES (?, 'second')"), {a.text(1)});
        return std::optional<ResultSet>();
    });
    // The first insert succeeds and the second hits the duplicate code, so the call fails halfway
    // through its work.
    EXPECT_THROW(srv.run(QStringLiteral("proc_TwoRows 'D1','D1'")), ServerError);   // duplicate key on the 2nd insert
    // A count of 0 shows the first insert was undone along with the failing call.
    EXPECT_EQ(srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")).toInt(), 0);
    srv.run(QStringLiteral("proc_TwoRows 'D1','D2'"));
    EXPECT_EQ(srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")).toInt(), 2);
}

TEST(Server, TextComparesWithoutCaseAndTrailingBlanks)
{
    test::TestDatabase t;
    auto& e = t.server->engine();
    // The lower-case code matches the organisation's employees of D01.
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE DepartmentCode = 'd01'")).toInt(), 4);
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE Lastname = 'REYES'")).toInt(), 1);
    // Equality is whole-text: a prefix of a stored name matches nothing.
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE Lastname = 'Reye'")).toInt(), 0);
    // The unique code of tbcDepartment refuses 'd01' because it equals the stored D01 apart from
    // case.
    EXPECT_THROW(e.execute(QStringLiteral("INSERT INTO tbcDepartment (Code) VALUES ('d01')")), ServerError);
    if (test::TestDatabase::OnPostgres())
        GTEST_SKIP() << "trailing blanks: PostgreSQL's citext ignores case but not trailing blanks, and an equality that "
                        "also trims would need an index operator class (superuser only) or expression indexes on every "
                        "character key";
    // On the embedded engine trailing blanks are ignored as well, so 'd01  ' finds the same four
    // employees.
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE DepartmentCode = 'd01  '")).toInt(), 4);
    // the key is unique in the same sense
    EXPECT_THROW(e.execute(QStringLiteral("INSERT INTO tbcDepartment (Code) VALUES ('d01 ')")), ServerError);
}

TEST(Server, SchemaIsAppliedOnceAndVersionKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.db"));
    // The version read back is the number before the first underscore of the newest script's name:
    // 041_x.sql gives 41.
    int version = 0;
    {
        Server srv(file);
        version = srv.schemaVersion();
        EXPECT_EQ(version, QString::fromLatin1(SchemaScripts().back().name).section('_', 0, 0).toInt());
        srv.engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code) VALUES ('X')"));
    }
    Server again(file);   // reopening must not re-run the scripts (they would fail on existing tables)
    EXPECT_EQ(again.schemaVersion(), version);
    EXPECT_EQ(again.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")).toInt(), 1);
}

TEST(Server, DateArgumentsAreStoredInOneForm)
{
    // The cases cover the accepted shapes: a two-digit year (07 becomes 2007), one-digit month and
    // day, an optional time with or without seconds and fractions, a trailing blank, AM/PM, an
    // already stored form, leap days and the years 0001 and 9999 at either end.
    struct { const char* in; const char* stored; } cases[] = {
        {"08/21/2007", "2007-08-21 00:00:00"},
        {"8/1/2007", "2007-08-01 00:00:00"},
        {"08/21/07", "2007-08-21 00:00:00"},
        {"08/21/2007 10:05", "2007-08-21 10:05:00"},
        {"08/21/2007 22:05:09", "2007-08-21 22:05:09"},
        {"08/21/2007 23:59:59.99", "2007-08-21 23:59:59.99"},
        {"08/21/2007 ", "2007-08-21 00:00:00"},
        {"08/21/2007 10:05 PM", "2007-08-21 22:05:00"},
        {"2007-08-21 10:05:00", "2007-08-21 10:05:00"},
        {"02/29/2028 23:59", "2028-02-29 23:59:00"},
        {"02/29/2000", "2000-02-29 00:00:00"},
        {"12/31/9999 23:59:59", "9999-12-31 23:59:59"},
        {"01/01/0001 00:00", "0001-01-01 00:00:00"},
    };
    // The stored form is yyyy-MM-dd hh:mm:ss, with a fraction only when the argument had one.
    for (const auto& c : cases)
        EXPECT_EQ(DateArg(ProcArgs({QString::fromLatin1(c.in)}), 0).toString(), c.stored) << c.in;
    // An empty text and an absent argument both give a null date, not an error.
    EXPECT_TRUE(DateArg(ProcArgs({QString()}), 0).isNull());
    EXPECT_TRUE(DateArg(ProcArgs({std::nullopt}), 0).isNull());
    // Refused: impossible days (02/30, 04/31, 02/29 in 2027 and in 1900, a century year not
    // divisible by 400, while 2000 passes), month 00 or 13, year 0000, hours 24 and 25, minute or
    // second 60, and dashes.
    for (const char* bad : {"02/30/2007", "13/01/2007", "hello", "08/21/2007 25:00", "02/29/2027", "02/29/1900",
                            "00/10/2007", "04/31/2007", "01/01/0000", "08/21/2007 24:00", "08/21/2007 10:60",
                            "08/21/2007 10:05:60", "08-21-2007"})
        EXPECT_THROW(DateArg(ProcArgs({QString::fromLatin1(bad)}), 0), ServerError) << bad;
}

// Statements that differ only in their literals share one translation with the literals bound;
// each must still do what its own text says, and a literal that shapes the translation (a LIKE
// pattern) is never served from another statement's translation.
TEST(Server, StatementsOfOneShapeKeepTheirOwnLiterals)
{
    Server srv(QStringLiteral(":memory:"));
    // TransDate || '' reads the date column as its stored text, so the expectations compare the
    // exact stored form.
    const auto rows = [&] {
        QStringList out;
        for (const QVariantList& r :
             srv.engine().query(QStringLiteral("SELECT Empnum, TransDate || '', Remarks FROM tbtUserLogs ORDER BY Empnum")).rows)
            out << r[0].toString() + '|' + r[1].toString() + '|' + r[2].toString();
        return out;
    };
    // Doubled quotes are SQL's escape for a quote; the stored remarks hold one quote each.
    const QString insert = QStringLiteral("Insert into tbtUserLogs (UserId, TransDate, Empnum, Remarks) Values ('U1', '%1', '%2', '%3')");
    srv.run(insert.arg("01/05/2027 08:00", "000001", "O''Neil"));
    // A date already in year-month-day form without a time is stored as given, while 01/05/2027
    // 08:00 and 01/07/2027 are rewritten with seconds.
    srv.run(insert.arg("2027-01-06", "000002", ""));
    srv.run(insert.arg("01/07/2027", "000003", "a ''quoted'' remark"));
    EXPECT_EQ(rows(), (QStringList{"000001|2027-01-05 08:00:00|O'Neil", "000002|2027-01-06|",
                                   "000003|2027-01-07 00:00:00|a 'quoted' remark"}));

    // The statement has no FROM after Delete, and is still run.
    srv.run(QStringLiteral(" Delete tbtUserLogs where Empnum = '000002'"));
    // A delete that matches no row is not an error.
    srv.run(QStringLiteral(" Delete tbtUserLogs where Empnum = '000009'"));
    // The literal 01/07/2027 is compared after the same conversion as the stored date, so it finds
    // 2027-01-07 00:00:00.
    srv.run(QStringLiteral(" Update tbtUserLogs Set Remarks = 'seen' where TransDate = '01/07/2027'"));
    EXPECT_EQ(rows(), (QStringList{"000001|2027-01-05 08:00:00|O'Neil", "000003|2027-01-07 00:00:00|seen"}));

    srv.run(QStringLiteral(" Delete tbtUserLogs where Remarks Like 'O%'"));
    EXPECT_EQ(rows(), (QStringList{"000003|2027-01-07 00:00:00|seen"}));
    // Run twice, so the refusal also holds once a statement of this shape has been seen.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(srv.run(QStringLiteral(" Delete tbtUserLogs where Remarks Like '[a-z]%'")), ServerError);
}

// PBKDF2-HMAC-SHA256 of "password" with the salt "salt" (the published test vectors), in the
// stored form of the earlier scheme.
const QString kLegacyHash1 = QStringLiteral("pbkdf2-sha256$1$c2FsdA==$") +
    QString::fromLatin1(QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b").toBase64());
// The stored form is scheme, iteration count, Base64 salt and Base64 derived key, joined by $.
const QString kLegacyHash4096 = QStringLiteral("pbkdf2-sha256$4096$c2FsdA==$") +
    QString::fromLatin1(QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a").toBase64());

TEST(Server, PasswordsAreHashedWithArgon2idAndOlderHashesStillVerify)
{
    const QString h = HashPassword(QStringLiteral("s3cret pass"));
    // In the Argon2 string m is in KiB, so 65536 is 64 MiB, with two passes and one lane.
    EXPECT_TRUE(h.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << qPrintable(h);
    EXPECT_FALSE(h.contains(QStringLiteral("s3cret")));
    EXPECT_NE(h, HashPassword(QStringLiteral("s3cret pass")));   // salted
    EXPECT_TRUE(VerifyPassword(QStringLiteral("s3cret pass"), h));
    // A trailing blank is part of the password.
    EXPECT_FALSE(VerifyPassword(QStringLiteral("s3cret pass "), h));
    // A stored value that is no hash, even the password itself, never verifies.
    EXPECT_FALSE(VerifyPassword(QStringLiteral("s3cret pass"), QStringLiteral("s3cret pass")));
    EXPECT_FALSE(PasswordNeedsRehash(h));

    for (const QString& legacy : {kLegacyHash1, kLegacyHash4096}) {
        EXPECT_TRUE(VerifyPassword(QStringLiteral("password"), legacy)) << qPrintable(legacy);
        EXPECT_FALSE(VerifyPassword(QStringLiteral("Password"), legacy)) << qPrintable(legacy);
        EXPECT_TRUE(PasswordNeedsRehash(legacy));
    }
    // An Argon2id hash at another cost verifies, and is due for a new one.
    char weaker[crypto_pwhash_STRBYTES];
    // crypto_pwhash_str returns 0 on success; the minimum limits give a valid hash at a lower cost
    // than HashPassword's.
    ASSERT_EQ(crypto_pwhash_str(weaker, "password", 8, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("password"), QString::fromLatin1(weaker)));
    EXPECT_TRUE(PasswordNeedsRehash(QString::fromLatin1(weaker)));
}

// The login and the menu password: a hash of the earlier scheme is replaced by an Argon2id one at
// the first successful check, and only then.
TEST(Server, AnOlderPasswordHashIsReplacedAtTheNextSuccessfulCheck)
{
    struct Case {
        const char* name;
        const char* store;   // puts the legacy hash (?) in place
        const char* read;    // the stored hash
        const char* wrong;
        const char* right;
        const char* verifiedColumn;
    };
    const Case cases[] = {
        {"login",
         "INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash, IsActive) VALUES ('ADMIN', 'Administrator', '00', ?, '1')",
         "SELECT PasswordHash FROM tbPasswordMain WHERE EmployeeID = 'ADMIN'", "proc_Login_Verify 'ADMIN','Password'",
         "proc_Login_Verify 'ADMIN','password'", nullptr},
        {"menu",
         "INSERT INTO tbcsecuritypassword (Property, Value, UpdatedBy, UpdatedDate) VALUES ('TimekeepingMenuPassword', ?, 'ADMIN', '2027-01-01')",
         "SELECT Value FROM tbcsecuritypassword WHERE Property = 'TimekeepingMenuPassword'",
         "proc_TIMEKEEPING_Verify_MenuPassword 'Password'", "proc_TIMEKEEPING_Verify_MenuPassword 'password'", "Verified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server srv(QStringLiteral(":memory:"));
        // The legacy hash is bound as the one parameter of the store statement.
        srv.engine().execute(QString::fromLatin1(c.store), {kLegacyHash4096});
        const auto stored = [&] { return srv.engine().scalar(QString::fromLatin1(c.read)).toString(); };
        // A login counts as passed when the call returns any row; the menu check must also carry
        // "1" in its Verified column.
        const auto verified = [&](const char* call) {
            const auto rs = srv.run(QString::fromLatin1(call));
            if (!rs || rs->rows.empty()) return false;
            if (!c.verifiedColumn) return true;
            return rs->rows[0][rs->columns.indexOf(QString::fromLatin1(c.verifiedColumn))].toString() == QLatin1String("1");
        };

        EXPECT_FALSE(verified(c.wrong));
        // A failed check leaves the legacy hash untouched.
        EXPECT_EQ(stored(), kLegacyHash4096);
        EXPECT_TRUE(verified(c.right));
        // The successful check has replaced the hash with an Argon2id one at today's cost.
        const QString renewed = stored();
        EXPECT_TRUE(renewed.startsWith(QStringLiteral("$argon2id$"))) << qPrintable(renewed);
        EXPECT_FALSE(PasswordNeedsRehash(renewed));
        EXPECT_TRUE(verified(c.right));
        EXPECT_FALSE(verified(c.wrong));
        EXPECT_EQ(stored(), renewed);   // a current hash is kept
    }
}

TEST(DemoData, CreatesARealisticOrganisationOnlyOnce)
{
    Server srv(QStringLiteral(":memory:"));
    DemoOptions o;
    o.employees = 60;
    // Without adminPassword the demo data is refused before anything is created.
    EXPECT_THROW(CreateDemoData(srv, o), ServerError);   // no built-in password
    o.adminPassword = QStringLiteral("Demo-pass-1");
    CreateDemoData(srv, o);
    auto& e = srv.engine();
    // 60 active employees of company 01 are made as asked; the next two checks require others that
    // are inactive or of company 02.
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE EmployeeStatusCode = '1' AND CompanyCode = '01'")).toInt(), 60);
    EXPECT_GT(e.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE EmployeeStatusCode <> '1'")).toInt(), 0);
    EXPECT_GT(e.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE CompanyCode = '02'")).toInt(), 0);
    // every employee's codes resolve
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM tbcMaster m LEFT JOIN tbcDepartment d ON m.DepartmentCode = d.Code "
                                      "LEFT JOIN tbcSectionCode s ON m.SectionCode = s.Code LEFT JOIN tbcReportGroup g ON m.ReportGroupCode = g.Code "
                                      "WHERE d.Code IS NULL OR s.Code IS NULL OR g.Code IS NULL")).toInt(), 0);
    const QString hash = e.scalar(QStringLiteral("SELECT PasswordHash FROM tbPasswordMain WHERE EmployeeID = 'ADMIN'")).toString();
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Demo-pass-1"), hash));
    EXPECT_THROW(CreateDemoData(srv, o), ServerError);   // not twice
}

TEST(Server, AProcedureWhoseTransactionSQLiteRolledBackReportsTheCause)
{
    Server srv(QStringLiteral(":memory:"));
    // RAISE(ROLLBACK) in SQLite ends the whole transaction, not only the statement, so the
    // server's own savepoints are gone when the error reaches it.
    srv.engine().exec(QStringLiteral(
        "CREATE TRIGGER tbcDepartmentGuard BEFORE INSERT ON tbcDepartment WHEN NEW.Code = 'BAD' "
        "BEGIN SELECT RAISE(ROLLBACK, 'Department BAD is not allowed.'); END;"));
    srv.registerProcedure(QStringLiteral("proc_AddDepartment"), [](Server& s, const ProcArgs& a) {
        s.engine().execute(QStringLiteral("INSERT INTO tbcDepartment (Code, Description) VALUES (?, 'x')"), {a.text(0)});
        return std::optional<ResultSet>();
    });
    srv.registerProcedure(QStringLiteral("proc_AddTwo"), [](Server& s, const ProcArgs& a) {
        // Each nested run is a procedure call inside the outer one; in the second case the second
        // nested call fails after the first has inserted D7.
        s.run(QStringLiteral("proc_AddDepartment '%1'").arg(a.text(0)));
        s.run(QStringLiteral("proc_AddDepartment '%1'").arg(a.text(1)));
        return std::optional<ResultSet>();
    });
    for (const QString& call : {QStringLiteral("proc_AddDepartment 'BAD'"), QStringLiteral("proc_AddTwo 'D7','BAD'")}) {
        try {
            srv.run(call);
            FAIL() << call.toStdString();
        } catch (const ServerError& e) {
            EXPECT_EQ(e.text(), "Department BAD is not allowed.");
        }
        // The trigger's message is reported as it stands and no transaction is left open.
        EXPECT_FALSE(srv.engine().inTransaction());
    }
    // Inside the caller's transaction too; afterwards calls and transactions go on as before.
    srv.beginTransaction();
    EXPECT_THROW(srv.run(QStringLiteral("proc_AddTwo 'D8','BAD'")), ServerError);
    // The caller's own transaction ended with the rollback too.
    EXPECT_FALSE(srv.engine().inTransaction());
    srv.beginTransaction();
    srv.run(QStringLiteral("proc_AddTwo 'D8','D9'"));
    srv.commitTransaction();
    EXPECT_EQ(srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")).toInt(), 2);
    EXPECT_THROW(srv.run(QStringLiteral("proc_AddDepartment 'D8'")), ServerError);   // the usual error, its own savepoint undone
    srv.run(QStringLiteral("proc_AddDepartment 'D10'"));
    EXPECT_EQ(srv.engine().scalar(QStringLiteral("SELECT COUNT(*) FROM tbcDepartment")).toInt(), 3);
}

TEST(Server, AWaitForAnotherWritersLockAsksTheWaiterAndMayBeCancelled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.db"));
    Server holder(path);
    Server waiter(path);
    QList<int> asked;
    QString refused;   // a second command sent while the wait goes on
    // The waiter is called with the milliseconds waited so far and returns whether to keep
    // waiting.
    waiter.engine().setLockWaiter([&](int elapsedMs) {
        asked << elapsedMs;
        if (asked.size() == 1) {
            try {
                // A command sent from inside the callback, while the wait goes on, is refused with
                // its own text.
                waiter.engine().scalar(QStringLiteral("SELECT 1"));
            } catch (const ServerError& e) {
                refused = e.text();
            }
        }
        return asked.size() < 3;   // the third time the user cancels
    });
    holder.beginTransaction();
    // The test expects this delete, though it matches no row, to hold the lock the waiter's
    // beginTransaction then waits on.
    holder.run(QStringLiteral("Delete From tbcDepartment Where Code = 'none'"));
    try {
        waiter.beginTransaction();
        FAIL() << "the lock was had";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.text(), Engine::LockWaitCancelledText());
    }
    // Three asks and a fourth call with -1: the third returned false, and the waiter is then told
    // the wait ended.
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked.last(), -1);   // told that the wait is over
    EXPECT_EQ(refused, QStringLiteral("The database is waiting for another user's save; this command was not run. Try again "
                                      "when the wait is over."));
    // Elapsed time does not go down from one ask to the next.
    EXPECT_LE(asked[0], asked[1]);

    // Once the lock is free the waiter writes, and a wait that ends well is closed too.
    asked.clear();
    holder.rollbackTransaction();
    waiter.beginTransaction();
    waiter.commitTransaction();
    // With the lock free there is no wait, and the callback is never called.
    EXPECT_TRUE(asked.isEmpty());
}

// A wait for another writer that runs out (after Engine::kLockWaitMs) says that nothing was saved
// and what to do, not SQLite's bare "database is locked".
TEST(Server, AWaitThatRunsOutSaysNothingWasSavedAndWhatToDo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.db"));
    Server holder(path);
    // No waiter is set, so the wait runs its full length before failing.
    Server waiter(path);
    holder.beginTransaction();
    holder.run(QStringLiteral("Delete From tbcDepartment Where Code = 'none'"));
    try {
        waiter.beginTransaction();
        FAIL() << "the lock was had";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.text(), Engine::LockWaitRanOutText());
        EXPECT_TRUE(e.text().contains(QStringLiteral("Nothing was saved.")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("try again")));
    }
    // A wait that ran out leaves no transaction open on the waiter.
    EXPECT_FALSE(waiter.engine().inTransaction());
    holder.rollbackTransaction();
}

TEST(Server, AnUnknownUserIdCostsTheSameVerificationAsAKnownOne)
{
    Server srv(QStringLiteral(":memory:"));
    srv.engine().execute(QStringLiteral("INSERT INTO tbPasswordMain (EmployeeID, Name, AccessGroup, PasswordHash, IsActive) "
                                        "VALUES ('ADMIN', 'Administrator', '00', ?, '1'), ('OLD', 'Former', '07', ?, '0')"),
                         {HashPassword(QStringLiteral("secret")), HashPassword(QStringLiteral("secret"))});
    // Today's cost in the form LastPasswordDerivationCost reports: the interactive memory limit in
    // KiB and its pass count.
    const PasswordDerivationCost today{crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024, crypto_pwhash_OPSLIMIT_INTERACTIVE};
    // A wrong password, an unknown user, an inactive one and a right password must each cost
    // exactly one derivation at today's cost.
    for (const char* call : {"proc_Login_Verify 'ADMIN','wrong'", "proc_Login_Verify 'NOBODY','wrong'",
                             "proc_Login_Verify 'OLD','secret'", "proc_Login_Verify 'ADMIN','secret'"}) {
        const quint64 before = PasswordDerivations();
        srv.run(QString::fromLatin1(call));
        EXPECT_EQ(PasswordDerivations() - before, 1u) << call;
        EXPECT_EQ(LastPasswordDerivationCost(), today) << call;
    }
    // A malformed hash, including one claiming a huge memory cost, still costs one derivation at
    // today's cost and fails.
    for (const char* malformed : {"not a hash", "$argon2id$v=19$m=999999999,t=2,p=1$c2FsdA$c2FsdA", "pbkdf2-sha256$x$y$z"}) {
        const quint64 before = PasswordDerivations();
        EXPECT_FALSE(VerifyPassword(QStringLiteral("secret"), QString::fromLatin1(malformed))) << malformed;
        EXPECT_EQ(PasswordDerivations() - before, 1u) << malformed;
        EXPECT_EQ(LastPasswordDerivationCost(), today) << malformed;
    }
    EXPECT_FALSE(VerifyAgainstNothing(QStringLiteral("secret")));
}

// The scalar of bound values without a value list reads its column as the general scalar does.
TEST(Server, TheScalarOfBoundValuesReadsAsTheGeneralOne)
{
    SqliteEngine db(QStringLiteral(":memory:"));
    db.exec(QStringLiteral("CREATE TABLE t (Name VARCHAR(10), Stamp DATETIME, Amount INTEGER); "
                           "INSERT INTO t VALUES ('a', '2027-01-05 07:55:00', 3), ('b', NULL, NULL)"));
    // The statements read a DATETIME, a text and an integer column, and one that matches no row,
    // since ?1 || 'x' gives 'ax' or 'bx'.
    const char* const statements[] = {"SELECT Stamp FROM t WHERE Name = ?1", "SELECT Name FROM t WHERE Name = ?1",
                                      "SELECT Amount FROM t WHERE Name = ?1", "SELECT Stamp FROM t WHERE Name = ?1 || 'x'"};
    for (const char* sql : statements)
        for (const QString name : {QStringLiteral("a"), QStringLiteral("b")}) {
            // The same name is bound once through Param, the road without a value list, and once
            // through the general list.
            const Engine::Param params[] = {Engine::Param::Of(name)};
            const QVariant fast = db.scalar(QString::fromLatin1(sql), params);
            const QVariant general = db.scalar(QString::fromLatin1(sql), {name});
            // Equal type ids show the value was read as the same kind, which plain QVariant
            // equality could let pass.
            EXPECT_EQ(fast.typeId(), general.typeId()) << sql << " " << name.toStdString();
            EXPECT_EQ(fast, general) << sql << " " << name.toStdString();
        }
    const Engine::Param a[] = {Engine::Param::Of(QStringView(u"a"))};
    // A DATETIME column comes back as a UTC QDateTime.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Stamp FROM t WHERE Name = ?1"), a).toDateTime(),
              QDateTime(QDate(2027, 1, 5), QTime(7, 55), Qt::UTC));
    // -9223372036854775807 - 1 is the smallest 64-bit integer, whose abs SQLite cannot represent,
    // so the statement fails and the fast road throws ServerError.
    EXPECT_THROW(db.scalar(QStringLiteral("SELECT 1 FROM t WHERE Name = ?1 AND abs(-9223372036854775807 - 1)"), a), ServerError);
}

// Neither engine keeps a text column's declared length: the server refuses a text longer than
// its column on every road that writes (a procedure, an inline statement, an insert and an
// update), and a NUL anywhere in a text, with a message; nothing is written. The lengths are read
// from the schema scripts, a table made again by a later script included.
TEST(Server, TextLongerThanItsColumnAndANulAreRefused)
{
    EXPECT_EQ(TextLength("tbcHoliday", "Code"), 10);
    // Table and column names match whatever their case.
    EXPECT_EQ(TextLength("TBCHOLIDAY", "description"), 100);
    EXPECT_EQ(TextLength("tbUserSettings", "RightCode1"), 60);   // widened by a later script
    // -1 marks a column that is no text column.
    EXPECT_EQ(TextLength("tbcShifts", "InHH"), -1);              // no text column

    test::TestDatabase db(test::Organisation::Small);
    const QString all = QStringLiteral("SELECT Code, Description, Greetings FROM tbcHoliday ORDER BY Code");
    db.server->run(QStringLiteral("sp_SaveHolidayFile'HOL01','New Year','','01/01/2027','0','1','1','0'"));
    const auto before = db.rows(all);
    // 47 and 305 characters are past the 10 and 100 the columns hold.
    const QString code(47, QLatin1Char('H')), description(305, QLatin1Char('d'));
    const QString codeRefused =
        QStringLiteral("A text longer than the Code of tbcHoliday holds (10 characters) was refused; nothing was saved.");
    const QString descriptionRefused =
        QStringLiteral("A text longer than the Description of tbcHoliday holds (100 characters) was refused; nothing was saved.");
    const QString nulRefused = QStringLiteral("A text holds the character NUL (code 0), which the database does not store; "
                                              "nothing was saved. Type the text again without it.");
    const struct {
        QString sql, refusal;
    } cases[] = {
        {QStringLiteral("sp_SaveHolidayFile'%1','Too long','','01/02/2027','0','1','1','0'").arg(code), codeRefused},
        {QStringLiteral("sp_SaveHolidayFile'HOL01','%1','','01/01/2027','0','1','1','0'").arg(description), descriptionRefused},
        {QStringLiteral("UPDATE tbcHoliday SET Description = '%1' WHERE Code = 'HOL01'").arg(description), descriptionRefused},
        {QStringLiteral("INSERT INTO tbcHoliday (Code, Description, HolidayDate) VALUES ('%1', 'x', '01/03/2027')").arg(code),
         codeRefused},
        {QStringLiteral("sp_SaveHolidayFile'HO") + QChar(u'\0') + QStringLiteral("L','Nul','','01/04/2027','0','1','1','0'"),
         nulRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.left(60).toStdString());
        try {
            db.server->run(c.sql);
            ADD_FAILURE() << "taken";
        } catch (const ServerError& e) {
            EXPECT_TRUE(e.text().contains(c.refusal)) << e.text().toStdString();
        }
        // After each refusal the table's rows are exactly as before.
        EXPECT_EQ(db.rows(all), before);
    }
    // as long as the column holds is taken, on both roads
    db.server->run(QStringLiteral("sp_SaveHolidayFile'%1','%2','','01/05/2027','0','1','1','0'")
                       .arg(QString(10, QLatin1Char('K')), QString(100, QLatin1Char('e'))));
    // An update of exactly 100 characters is taken as well.
    db.server->run(QStringLiteral("UPDATE tbcHoliday SET Description = '%1' WHERE Code = 'HOL01'").arg(QString(100, QLatin1Char('f'))));
    // Only the K code adds a row; the update changes HOL01 in place.
    EXPECT_EQ(db.rows(all).size(), before.size() + 1);
}
