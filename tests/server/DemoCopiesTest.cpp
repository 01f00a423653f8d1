// The tests' demo organisation is made once and copied (TestDatabase): a copy must hold what
// the demo made anew holds, and be the test's own.
#include "platform/db/Clock.h"
#include "server/Engine.h"
#include "server/PasswordHash.h"
#include "tests/support/TableDump.h"
#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace tallora::test {
namespace {

const QString kHashes = QStringLiteral("SELECT EmployeeID, PasswordHash FROM tbPasswordMain ORDER BY EmployeeID");

// The values written at the moment the demo was made (its salted password hashes, its time
// stamps, the schema scripts' too) cleared, once each is shown to be of the kind the demo makes: a
// hash of the demo's password for the administrator, a stamp of today. The schema scripts' stamps
// are those of the database the demo was made in: on a server, a copy of the schema template,
// which another test program may have made on another day or in another time zone (the time-zone
// tests run in Manila's): they are shown to be date-times only.
void ClearMomentOfMaking(TestDatabase& db, const QDate& madeOn)
{
    for (const QStringList& row : db.rows(kHashes))
        if (row.value(0) == QLatin1String("ADMIN"))
            EXPECT_TRUE(server::VerifyPassword(TestDatabase::kDemoAdminPassword, row.value(1)));
    const struct { const char *table, *column; bool today; } stamped[] = {
        {"tbtFixedSchedule", "EncodedDate", true},
        {"tbtFixedSchedule_Multiple", "EncodedDate", true},
        {"tbsSchemaScript", "AppliedDate", false},
    };
    for (const auto& [table, column, today] : stamped) {
        const auto stamps = db.rows(QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(QLatin1String(column), QLatin1String(table)));
        ASSERT_FALSE(stamps.empty()) << table;
        for (const QStringList& stamp : stamps) {
            EXPECT_TRUE(QDateTime::fromString(stamp.value(0), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
                << stamp.value(0).toStdString();
            if (today) EXPECT_TRUE(stamp.value(0).startsWith(madeOn.toString(Qt::ISODate))) << stamp.value(0).toStdString();
        }
        db.server->engine().exec(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(QLatin1String(table), QLatin1String(column)));
    }
    db.server->engine().exec(QStringLiteral("UPDATE tbPasswordMain SET PasswordHash = 'cleared'"));
}

TEST(DemoCopies, HoldWhatTheDemoMadeAnewHolds)
{
    const QDate today = Today();
    TestDatabase first(Organisation::Demo), second(Organisation::Demo), fresh(Organisation::FreshDemo);
    // The demo lays its periods out around the day it is made: across midnight the copy (of
    // the demo made the day before) and the demo made anew differ, rightly.
    if (Today() != today) GTEST_SKIP() << "the day changed while the demos were made";
    // Copies of one demo: the hashes are salted afresh each time the demo is made.
    const auto hashes = first.rows(kHashes);
    ASSERT_GE(hashes.size(), 2u);
    EXPECT_EQ(second.rows(kHashes), hashes);
    const auto freshHashes = fresh.rows(kHashes);
    ASSERT_EQ(freshHashes.size(), hashes.size());
    for (size_t i = 0; i < hashes.size(); ++i) EXPECT_NE(freshHashes[i], hashes[i]);

    ClearMomentOfMaking(second, today);
    ClearMomentOfMaking(fresh, today);
    const TableDump copied = DumpTables(second);
    EXPECT_GT(copied.at(QStringLiteral("tbcmaster")).size(), 8);
    ExpectSameTables(DumpTables(fresh), copied);
}

TEST(DemoCopies, WhatOneTestChangesReachesNoOther)
{
    const QString changed = QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE Lastname = 'Changed'");
    const QString schedules = QStringLiteral("SELECT COUNT(*) FROM tbtFixedSchedule");
    TestDatabase first(Organisation::Demo), alongside(Organisation::Demo);
    const auto scheduled = alongside.rows(schedules);
    ASSERT_NE(scheduled, (std::vector<QStringList>{{QStringLiteral("0")}}));
    first.server->engine().exec(QStringLiteral("UPDATE tbcMaster SET Lastname = 'Changed'; DELETE FROM tbtFixedSchedule"));
    EXPECT_NE(first.rows(changed), (std::vector<QStringList>{{QStringLiteral("0")}}));

    TestDatabase after(Organisation::Demo);
    for (TestDatabase* db : {&alongside, &after}) {
        EXPECT_EQ(db->rows(changed), (std::vector<QStringList>{{QStringLiteral("0")}}));
        EXPECT_EQ(db->rows(schedules), scheduled);
    }
}

} // namespace
} // namespace tallora::test
