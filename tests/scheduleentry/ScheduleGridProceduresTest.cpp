// The department schedule grid's procedures on the server: a saved day in the shape processing
// reads, the posting flag, and what the server refuses.
#include "platform/db/DbError.h"
#include "tests/scheduleentry/ScheduleGridFixture.h"

using namespace tallora;

namespace {

// Adds two helpers that work on employee 000001 straight through the server procedures, without
// the screen.
class ScheduleGridProcedures : public test::ScheduleGridTest {
protected:
    // Builds the save text with encoder 000010, the date parsed as MM/dd/yyyy, and runs it on the
    // shared connection.
    void SaveCell(const char* date, const char* code, const char* posted)
    {
        Ctx().SQLConnection().Execute(
            ScheduleGridData::CellSaveText("000001", QDate::fromString(date, "MM/dd/yyyy"), code, posted, "000010"));
    }
    // Each row of 01/04, in time order, as the strings the processing reads.
    std::vector<QStringList> Day()
    {
        return Rows("SELECT Code, TimeIn, TimeOut, Type, Posted, EncodedBy FROM tbtMultiSched WHERE Empnum = '000001' "
                    "AND sDate = '2027-01-04 00:00:00' ORDER BY TimeIn");
    }
};

TEST_F(ScheduleGridProcedures, ASavedDayKeepsItsRowsForTheSameShiftAndIsReplacedForAnother)
{
    SaveCell("01/04/2027", "N10", "0");
    // N10 is one row running from 22:00 to 06:00 the next day.
    EXPECT_EQ(Day(), (std::vector<QStringList>{{"N10", "2027-01-04 22:00:00", "2027-01-05 06:00:00", "1", "0", "000010"}}));
    // Times changed on another screen stay when the same shift is saved again (posted this time).
    Sql("UPDATE tbtMultiSched SET TimeIn = '2027-01-04 21:30:00' WHERE Empnum = '000001'");
    // The same code again keeps the edited TimeIn and only changes the posted flag.
    SaveCell("01/04/2027", "N10", "1");
    EXPECT_EQ(Day(), (std::vector<QStringList>{{"N10", "2027-01-04 21:30:00", "2027-01-05 06:00:00", "1", "1", "000010"}}));
    // Another code replaces the day: the rest day R has null times.
    SaveCell("01/04/2027", "R", "0");
    EXPECT_EQ(Day(), (std::vector<QStringList>{{"R", "<NULL>", "<NULL>", "1", "0", "000010"}}));

    const struct {
        QString text;
        const char* error;
    } refused[] = {
        {ScheduleGridData::CellSaveText("000001", QDate(2027, 1, 4), "NOPE", "0", "000010"), "The shift code 'NOPE' does not exist."},
        {ScheduleGridData::CellSaveText("999999", QDate(2027, 1, 4), "D8", "0", "000010"), "The employee '999999' does not exist."},
        {ScheduleGridData::CellSaveText("000001", QDate(2027, 1, 4), "D8", "2", "000010"),
         "The posting flag must be '1' (posted) or '0' (not posted)."},
        {ScheduleGridData::PostLogText("000010", " ", QDate(2027, 1, 1), ""), "The department is required."},
    };
    // Each text must throw a DbError carrying exactly the given description; a call that returns
    // is recorded as a failure.
    for (const auto& r : refused) {
        try {
            Ctx().SQLConnection().Execute(r.text);
            ADD_FAILURE() << r.text.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description(), r.error);
        }
    }
    // The refusals left the R row alone.
    EXPECT_EQ(Day().size(), 1u);
}

} // namespace
