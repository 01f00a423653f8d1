// The import's read-back reaches the preview packed by column: the recordset reads it as the
// server's rows, and the preview's rows are made from it without a row of values in between.
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestDatabase.h"
#include <gtest/gtest.h>

using namespace tallora;

TEST(ImportPreviewRows, TheReadBackArrivesPackedReadsAsTheServersRowsAndFillsThePreviewAsItIs)
{
    test::TestDatabase t;
    // 40 machine numbers (1 and 2 are employees', the rest nobody's) x 10 days x 4 punches
    t.server->engine().exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1599) "
        "INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType) "
        "SELECT CAST(i / 40 + 1 AS TEXT), NULL, printf('2027-01-%02d %02d:%02d:00', i % 10 + 1, 7 + (i / 10) % 4 * 3, i / 40 % 60), "
        "CASE WHEN (i / 10) % 2 = 0 THEN 'I' ELSE 'O' END FROM n"));
    const QString call = QStringLiteral("TIMEKEEPING_GetImportedData '01/01/2027', '01/31/2027'  ");
    const auto expected = t.server->run(call);   // the server's own caller sees rows of values
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->rows.size(), 1600u);
    EXPECT_TRUE(expected->packed.empty());

    auto cn = ConnectEmbedded(t.server);
    RecordsetPtr rs = cn->OpenRecordset(call);
    ASSERT_EQ(rs->RecordCount(), 1600);
    for (size_t r = 0; r < expected->rows.size(); ++r, rs->MoveNext())
        for (int c = 0; c < rs->FieldCount(); ++c) ASSERT_EQ(rs->Fields(c).Text(), Field::TextOf(expected->rows[r][c])) << r << "," << c;
    EXPECT_TRUE(rs->EOF_());

    // taken as it came: no row of values, each column's distinct values once
    rs->MoveFirst();
    RowSet set = rs->TakeRows();
    EXPECT_EQ(rs->State(), adStateClosed);
    EXPECT_TRUE(set.rows.empty());
    ASSERT_EQ(set.packed.values.size(), 7u);
    EXPECT_EQ(set.packed.values[0].size(), 40u);   // machine numbers
    EXPECT_EQ(set.packed.values[2].size(), 10u);   // dates
    EXPECT_EQ(set.packed.values[4].size(), 2u);    // types
    EXPECT_EQ(set.packed.cells.size(), 1600u * 7u);

    const auto preview = CompactRows::FromRows(std::move(set));
    ASSERT_EQ(preview->RowCount(), 1600);
    EXPECT_EQ(preview->Columns(), expected->columns);
    for (int r = 0; r < 1600; ++r)
        for (int c = 0; c < 7; ++c) ASSERT_EQ(preview->Text(r, c), Field::TextOf(expected->rows[size_t(r)][c])) << r << "," << c;
    // a cell written changes that cell only, in a column of repeated texts and in one of texts
    // that hardly repeat
    for (int col : {2, 5}) {
        const QString other = preview->Text(1, col);
        ASSERT_TRUE(preview->SetText(0, col, QStringLiteral("edited")));
        EXPECT_EQ(preview->Text(0, col), QStringLiteral("edited"));
        EXPECT_EQ(preview->Text(1, col), other);
        for (int r = 1; r < 1600; ++r) ASSERT_NE(preview->Text(r, col), QStringLiteral("edited")) << r;
    }
}
