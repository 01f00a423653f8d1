// The school-year timetable's save writes what the user changed and nothing else: on the demo a
// save with nothing edited changes no table, one remark typed (and left in its editor) changes
// that row alone; and a save after another timekeeper's save of the same semester writes nothing.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/KeyCodes.h"
#include "shifts/TimetableData.h"
#include "shifts/frmFixedScheduleMultiple.h"
#include "suite/clsFenwood.h"
#include "tests/shifts/SchoolYearTimetable.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TableDump.h"
#include "tests/support/TwoTimekeepers.h"

#include <QLineEdit>

using namespace tallora;

namespace {

class SchoolYearDemo : public test::ScreenTest {
protected:
    SchoolYearDemo() : ScreenTest(test::Organisation::Demo) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.cn);
        Ctx().gUserId = QStringLiteral("TK2");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gPayrollSetup().PayrollSetup();
    }
};

// The day's first row of a weekday with times, on the screen.
int TimedRow(frmFixedScheduleMultiple* f)
{
    for (int r = 1; r < f->mshlist->Rows(); ++r)
        if (!f->mshlist->TextMatrix(r, kTtTimeIn).isEmpty()) return r;
    return -1;
}

} // namespace

TEST_F(SchoolYearDemo, ASaveWritesOnlyTheRowTheUserChanged)
{
    const std::vector<QStringList> picked = Rows(QStringLiteral(
        "SELECT f.Empnum, f.SchoolYear, m.ReportGroupCode FROM tbtFixedSchedule_Multiple f JOIN tbcMaster m "
        "ON m.Empnum = f.Empnum WHERE f.Semester = '1' ORDER BY f.Empnum LIMIT 1"));
    ASSERT_EQ(picked.size(), 1u) << "the demo has no school-year timetable";
    Ctx().gReportGroupCode = picked[0][2];
    auto* f = Open<frmFixedScheduleMultiple>();
    test::Choose(f, picked[0][1], QStringLiteral("1st Semester"));
    ASSERT_TRUE(test::Pick(f, picked[0][0]));
    ASSERT_GT(f->mshlist->Rows(), 7);

    // stamped some time ago, so that a stamp anew shows
    Sql(QStringLiteral("UPDATE tbtFixedSchedule_Multiple SET EncodedDate = '2026-06-01 08:00:00'"));
    auto before = test::DumpTables(db);
    Click(f, "cmdEdit");
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    Click(f, "cmdSave");
    test::ExpectSameTables(before, test::DumpTables(db), {"tbtUserLogs"});

    // a remark typed and left in its editor
    const int row = TimedRow(f);
    ASSERT_GT(row, 0);
    f->mshlist->setRow(row);
    f->mshlist->setCol(kTtRemarks);
    f->mshlist_Click();
    ASSERT_TRUE(f->txtEntry->isVisibleTo(f));
    f->txtEntry->setText(QStringLiteral("ROOM 204"));
    const int rows = f->mshlist->Rows();
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
    msgs.Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(f->mshlist->Rows(), rows);   // no row added for a next entry
    const auto after = test::DumpTables(db);
    test::ExpectSameTables(before, after, {"tbtUserLogs", "tbtFixedSchedule_Multiple"});
    const QStringList removed = test::RowsRemoved(before, after, "tbtFixedSchedule_Multiple");
    const QStringList added = test::RowsAdded(before, after, "tbtFixedSchedule_Multiple");
    ASSERT_EQ(removed.size(), 1u);
    ASSERT_EQ(added.size(), 1u);
    const QStringList was = removed.front().split(QLatin1Char('|')), now = added.front().split(QLatin1Char('|'));
    ASSERT_EQ(was.size(), now.size());
    EXPECT_EQ(now.front(), was.front());   // the same row, in its place
    EXPECT_TRUE(now.contains(QStringLiteral("ROOM 204")));
    EXPECT_NE(now.back(), was.back());     // stamped anew
    int differ = 0;
    for (int i = 0; i < int(was.size()); ++i) differ += was[i] != now[i];
    EXPECT_EQ(differ, 2) << removed.front().toStdString() << "\n" << added.front().toStdString();   // the remark and the stamp
}

namespace {

// A semester's stored rows as a screen loads them.
LoadedTimetable Load(TimetableData& data, const char* empnum)
{
    LoadedTimetable loaded;
    const RecordsetPtr rs = data.OpenTimetable(QString::fromLatin1(empnum), QStringLiteral("2026-2027"),
                                               QStringLiteral("1st Semester"));
    loaded.stored = TimetableData::StoredPicture(*rs);
    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto t = [&](int c) { return rs->Fields(c).Text(); };
        loaded.rows.push_back({t(kTtDayNo), t(kTtCode), t(kTtTimeIn), t(kTtTimeOut), t(kTtTypeCode), t(kTtType),
                               t(kTtDeptCode), t(kTtRemarks), t(kTtRowId)});
    }
    return loaded;
}

} // namespace

// Both load the same semester; the first one's save lands, the second one's then writes nothing.
TEST(SchoolYearTwoTimekeepers, ASaveAfterTheOtherOnesSaveOfTheSameSemesterWritesNothing)
{
    test::TwoTimekeepers two;
    TimetableData first(*two.first), second(*two.second);
    const QString year = QStringLiteral("2026-2027"), semester = QStringLiteral("1st Semester");
    ASSERT_TRUE(first.Save(QStringLiteral("000001"), {},
                           {{"2", "D", "01/02/2026 08:00", "01/02/2026 12:00", "4", "", "", ""},
                            {"3", "D", "01/03/2026 08:00", "01/03/2026 12:00", "4", "", "", ""}},
                           year, semester, false));
    LoadedTimetable mine = Load(first, "000001"), theirs = Load(second, "000001");
    ASSERT_EQ(mine.rows.size(), 2u);

    std::vector<TimetableRow> edited = mine.rows;
    edited[0].remarks = QStringLiteral("MINE");
    ASSERT_TRUE(first.Save(QStringLiteral("000001"), mine, edited, year, semester, false));
    const QStringList stored = Load(first, "000001").stored;

    edited = theirs.rows;
    edited[1].remarks = QStringLiteral("THEIRS");
    EXPECT_THROW(second.Save(QStringLiteral("000001"), theirs, edited, year, semester, false), TimetableChangedMeanwhile);
    EXPECT_EQ(Load(second, "000001").stored, stored);
    // loaded again, the same change goes through and keeps the first one's
    theirs = Load(second, "000001");
    edited = theirs.rows;
    edited[1].remarks = QStringLiteral("THEIRS");
    EXPECT_TRUE(second.Save(QStringLiteral("000001"), theirs, edited, year, semester, false));
    const LoadedTimetable both = Load(first, "000001");
    EXPECT_EQ(both.rows[0].remarks, "MINE");
    EXPECT_EQ(both.rows[1].remarks, "THEIRS");
}
