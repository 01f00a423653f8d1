#pragma once
// Shared set-up of the core tests: the in-memory database of the test fixture as the user
// context's connection, scripted message boxes, and a few rows of the start-up tables.
#include "core/UserContext.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedMessages.h"
#include "server/PasswordHash.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace tallora::test {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptedMessages::SetFailureReporter([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
        ResetUserContext();
        Ctx().UseConnection(db.rec.get());
    }
    void TearDown() override { ResetUserContext(); }

    void Sql(const QString& sqlite) { db.server->engine().exec(sqlite); }
    void Setting(const QString& property, const QString& value)
    {
        db.server->engine().execute(QStringLiteral("INSERT OR REPLACE INTO tbcPayrollSetup (Property, Value) VALUES (?,?)"),
                                    {property, value});
    }

    TestDatabase db;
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
