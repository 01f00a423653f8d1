// The file import's look-up of every machine number's employee gives, for each number, the one
// employee every other road gives it (PunchOwner): of several holders the first by employee
// number, a number written in another letter case being the same number.
#include "server/procedures/PunchOwner.h"
#include "tests/support/TestDatabase.h"
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::server;
using tallora::test::TestDatabase;

TEST(PunchOwner, TheImportsCarriersAreThePunchOwnersOfEveryNumber)
{
    TestDatabase t;
    Engine& db = t.server->engine();
    // (the later holder of each shared number stored first; one number in two letter cases)
    db.exec(QStringLiteral(R"(
        INSERT INTO tbcMaster (Empnum, Lastname, Firstname, DepartmentCode, EmployeeStatusCode, CompanyCode, MachineNum) VALUES
          ('Z00002', 'Later', 'Holder', 'D01', '1', '01', '1011'),
          ('Z00001', 'First', 'Holder', 'D01', '1', '01', '1011'),
          ('Z00006', 'Lower', 'Case', 'D01', '1', '01', 'ab7'),
          ('Z00005', 'Upper', 'Case', 'D01', '1', '01', 'AB7'),
          ('Z00007', 'Only', 'One', 'D02', '2', '01', '5150');
    )"));
    // who the written-out expectation names: the first by number of each number's holders
    const std::map<QString, QString> expected{{"1011", "Z00001"}, {"ab7", "Z00005"}, {"AB7", "Z00005"}, {"5150", "Z00007"},
                                              {"1", "000001"}};
    const QHash<QString, Carrier> carriers = Carriers(db);
    for (const auto& [machine, owner] : expected) {
        SCOPED_TRACE(machine.toStdString());
        ASSERT_TRUE(carriers.contains(machine));
        EXPECT_EQ(carriers.value(machine).empnum, owner);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT ") + PunchOwner(QStringLiteral("?1")), {machine}).toString(), owner);
    }
    // every stored number, as the database's own rule gives it
    for (auto it = carriers.cbegin(); it != carriers.cend(); ++it)
        EXPECT_EQ(it->empnum, db.scalar(QStringLiteral("SELECT ") + PunchOwner(QStringLiteral("?1")), {it.key()}).toString())
            << it.key().toStdString();
    EXPECT_EQ(carriers.value(QStringLiteral("1011")).name, QStringLiteral("First, Holder"));
}
