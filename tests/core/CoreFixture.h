#pragma once
// Shared pieces of the core tests: the fixture (the screen-test fixture: the in-memory database
// as the user context's connection, scripted message boxes), a connection with canned answers
// and canned rows.
#include "platform/db/Connection.h"
#include "server/PasswordHash.h"
#include "tests/support/ScreenFixture.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace tallora::test {

inline RowSet Rows(const QStringList& columns, const std::vector<QStringList>& rows);

// The core tests stand on the screen-test fixture (Sql, Setting, db, msgs); Rows also makes
// canned rows there.
class CoreTest : public ScreenTest {
protected:
    using ScreenTest::Rows;
    static RowSet Rows(const QStringList& columns, const std::vector<QStringList>& rows) { return test::Rows(columns, rows); }
};

// A connection that answers every query with rows the test gives, and keeps the texts sent.
class CannedConnection : public Connection {
public:
    std::function<RowSet(const QString&)> answer;
    QStringList Sent;

    void Execute(const QString& sql) override { Sent << sql; }
    RecordsetPtr OpenRecordset(const QString& sql, int, int) override
    {
        Sent << sql;
        return std::make_shared<Recordset>(answer ? answer(sql) : RowSet{});
    }
    void BeginTrans() override {}
    void CommitTrans() override {}
    void RollbackTrans() override {}
    QString DefaultDatabase() const override { return QStringLiteral("Canned"); }
    bool IsOpen() const override { return true; }
};

// Rows of texts (a null QVariant where the text is "<NULL>").
inline RowSet Rows(const QStringList& columns, const std::vector<QStringList>& rows)
{
    RowSet rs;
    rs.columns = columns;
    rs.dateColumns.assign(size_t(columns.size()), false);
    for (const QStringList& r : rows) {
        QVariantList values;
        for (const QString& v : r) values << (v == QLatin1String("<NULL>") ? QVariant() : QVariant(v));
        rs.rows.push_back(values);
    }
    return rs;
}

} // namespace tallora::test
