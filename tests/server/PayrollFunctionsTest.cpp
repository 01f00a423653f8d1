// The payroll database's functions, reached as the program sends them.
#include "platform/db/Connection.h"
#include "server/Engine.h"
#include "tests/support/TestDatabase.h"
#include <gtest/gtest.h>

using namespace tallora;

TEST(PayrollFunctions, ReportGroupCodesAndDescriptionsInTheOrderOfTheirCodes)
{
    test::TestDatabase db;
    db.server->engine().exec(QStringLiteral("INSERT INTO tbcReportGroup (Code, Description) VALUES ('RG0', 'Interns'), "
                                            "('RG9', NULL)"));
    // Opens the query forward-only and read-only and returns the first field, or "<no row>". It
    // also checks that the column name is the query's last word, its alias.
    const auto read = [&](const QString& text) {
        RecordsetPtr rs = db.cn->OpenRecordset(text, adOpenForwardOnly, adLockReadOnly);
        const QString value = rs->AtEnd() ? QStringLiteral("<no row>") : rs->Fields(0).Text();
        EXPECT_EQ(rs->FieldNames().value(0), text.section(QLatin1Char(' '), -1));
        rs->Close();
        return value;
    };
    const QString groups = read(QStringLiteral("Select Payroll.dbo.fn_GetReportGroupCode() as Codes"));
    EXPECT_TRUE(groups.startsWith("RG0,RG1,RG2")) << groups.toStdString();
    EXPECT_TRUE(groups.endsWith(",RG9")) << groups.toStdString();
    const QString names = read(QStringLiteral("Select Payroll.dbo.fn_GetReportGroupDescription() as Description"));
    EXPECT_TRUE(names.startsWith("Interns, ")) << names.toStdString();
    // RG9's NULL description still takes its place in the list, so the list ends in the separator.
    EXPECT_TRUE(names.endsWith(", ")) << names.toStdString();   // RG9 has no description
    // One description per code: n codes joined by "," have n-1 commas, matching the n-1 ", "
    // separators.
    EXPECT_EQ(names.count(QStringLiteral(", ")), groups.count(QLatin1Char(',')));
}
