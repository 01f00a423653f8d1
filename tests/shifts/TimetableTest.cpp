// The school-year timetable's own rules: the texts sent for a semester, the fill-in of a shift's
// times and the checks before saving.
#include "shifts/Timetable.h"
#include "shifts/TimetableData.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

// Builds a timetable row from its day, shift code, time in and time out, and fills the remaining
// fields with "1", "REGULAR" and two empty texts, so a test that needs a type or department code
// sets it on the returned row.
TimetableRow Row(const char* day, const char* code, const char* in, const char* out)
{
    return {QString::fromLatin1(day), QString::fromLatin1(code), QString::fromLatin1(in), QString::fromLatin1(out),
            QStringLiteral("1"), QStringLiteral("REGULAR"), QString(), QString()};
}

// SchoolYears(2026) yields one entry per starting year from 2007 through 2026, so 2026 - 2007 + 1
// = 20 entries, with "2026-2027" as the last one.
TEST(Timetable, SchoolYearsRunFrom2007ToTheCurrentOneAndSemestersGoAsTheirCodes)
{
    const QStringList years = SchoolYears(2026);
    EXPECT_EQ(years.front(), QStringLiteral("2007-2008"));
    EXPECT_EQ(years.back(), QStringLiteral("2026-2027"));
    EXPECT_EQ(years.size(), 20);
    EXPECT_EQ(SemesterCode(QStringLiteral("1st Semester")), QStringLiteral("1"));
    EXPECT_EQ(SemesterCode(QStringLiteral("2nd Semester")), QStringLiteral("2"));
    // The summer term maps to code "4", not "3", and an empty semester name maps to an empty code.
    EXPECT_EQ(SemesterCode(QStringLiteral("Summer")), QStringLiteral("4"));
    EXPECT_EQ(SemesterCode(QString()), QString());
}

TEST(Timetable, CommandTextsCarryTheSemesterCodeBareOrQuotedAsTheServerExpects)
{
    // Day "2" and the semester code end up unquoted in the command text, while the employee
    // number, shift code, times, type code and school year are quoted.
    TimetableRow monday = Row("2", "D8", "01/02/2021 08:00", "01/02/2021 17:00");
    monday.typeCode = QStringLiteral("4");
    // The employee number's trailing space is trimmed, so '00123' is sent; with the last argument
    // false, nothing follows the bare semester code 1.
    EXPECT_EQ(TimetableData::SaveRowText(QStringLiteral("00123 "), monday, QStringLiteral("2019-2020"),
                                         QStringLiteral("1st Semester"), false),
              QStringLiteral("proc_TIMEKEEPING_Save_FixedSchedule_Multiple "
                             "'00123',2,'D8','01/02/2021 08:00','01/02/2021 17:00','4','','2019-2020',1"));
    // With the last argument true, the department code is appended as a quoted value, and its
    // apostrophe is doubled, so D'01 becomes 'D''01'.
    monday.deptCode = QStringLiteral("D'01");
    EXPECT_TRUE(TimetableData::SaveRowText(QStringLiteral("00123"), monday, QStringLiteral("2019-2020"),
                                           QStringLiteral("Summer"), true)
                    .endsWith(QStringLiteral("'','2019-2020',4,'D''01'")));
    // The load command takes the semester code bare, while the delete text below compares it as a
    // quoted text ('4').
    EXPECT_EQ(TimetableData::LoadText(QStringLiteral("00123"), QStringLiteral("2019-2020"), QStringLiteral("Summer")),
              QStringLiteral("proc_TIMEKEEPING_Load_FixedSchedule_Multiple '00123' , '2019-2020' ,4"));
    EXPECT_EQ(TimetableData::ClearText(QStringLiteral("00123"), QStringLiteral("2019-2020"), QStringLiteral("Summer")),
              QStringLiteral("Delete tbtFixedSchedule_Multiple Where Empnum = '00123' And SchoolYear = '2019-2020' "
                             "And Semester = '4' "));
    // The copy command quotes all five values, doubles the apostrophes in the employee and target
    // numbers, and sends the true flag as '1'.
    EXPECT_EQ(TimetableData::CopyText(QStringLiteral("O'B"), QStringLiteral("2019-2020"), QStringLiteral("Summer"),
                                      QStringLiteral("U'1"), true),
              QStringLiteral("proc_TIMEKEEPING_Copy_FixedSchedule_Multiple 'O''B', '2019-2020', '4', 'U''1', '1'"));
}

TEST(Timetable, ASaveSendsTheDayRowsOrWithDepartmentsOnlyTheTimedRows)
{
    // The first row has a day but no times, the second is fully timed, and the third has no day at
    // all.
    const std::vector<TimetableRow> rows = {Row("1", "", "", ""), Row("2", "D8", "01/02/2026 08:00", "01/02/2026 17:00"),
                                            Row("", "", "", "")};
    // Without departments, every row with a day is kept: two of the three rows.
    EXPECT_EQ(TimetableData::RowsToSave(rows, false).size(), 2u);
    // With departments, only rows that carry times are kept, so just the D8 row remains.
    const auto timed = TimetableData::RowsToSave(rows, true);
    ASSERT_EQ(timed.size(), 1u);
    EXPECT_EQ(timed[0].code, QStringLiteral("D8"));
}

TEST(Timetable, FillInPlacesEachTimeThatIsNotLaterOnTheNextDay)
{
    // The shift clock is given as in, out, break in, break out (hour and minute each). A break
    // runs from break out to break in, which is why {13,0,12,0} means a 12:00 - 13:00 break.
    const struct {
        const char* what;
        ShiftClock shift;
        const char* code;
        int day;
        std::vector<std::pair<const char*, const char*>> spans;
    } cases[] = {
        {"day shift", {8, 0, 17, 0}, "D8", 3, {{"01/03/2026 08:00", "01/03/2026 17:00"}}},
        {"night shift on Saturday", {22, 0, 6, 0}, "N", 7, {{"01/07/2026 22:00", "01/08/2026 06:00"}}},
        {"minutes decide", {8, 30, 8, 0}, "D8", 2, {{"01/02/2026 08:30", "01/03/2026 08:00"}}},
        {"a 24-hour shift ends at the same time the next day", {8, 0, 8, 0}, "D24", 2,
         {{"01/02/2026 08:00", "01/03/2026 08:00"}}},
        {"a 24-hour shift from midnight on Saturday", {0, 0, 0, 0}, "M24", 7, {{"01/07/2026 00:00", "01/08/2026 00:00"}}},
        {"a rest day without length stays on its day", {0, 0, 0, 0}, "R", 1, {{"01/01/2026 00:00", "01/01/2026 00:00"}}},
        {"a leave code without length stays on its day", {8, 0, 8, 0}, "VL", 4, {{"01/04/2026 08:00", "01/04/2026 08:00"}}},
        {"day shift with a break", {8, 0, 17, 0, 13, 0, 12, 0}, "D8", 2,
         {{"01/02/2026 08:00", "01/02/2026 12:00"}, {"01/02/2026 13:00", "01/02/2026 17:00"}}},
        {"night shift whose break crosses midnight", {22, 0, 6, 0, 0, 30, 23, 30}, "N", 5,
         {{"01/05/2026 22:00", "01/05/2026 23:30"}, {"01/06/2026 00:30", "01/06/2026 06:00"}}},
        {"night shift whose break starts after midnight", {20, 0, 8, 0, 2, 0, 1, 0}, "N12", 7,
         {{"01/07/2026 20:00", "01/08/2026 01:00"}, {"01/08/2026 02:00", "01/08/2026 08:00"}}},
        {"a break in hour 00 is a break", {22, 0, 6, 0, 0, 30, 0, 0}, "N", 4,
         {{"01/04/2026 22:00", "01/05/2026 00:00"}, {"01/05/2026 00:30", "01/05/2026 06:00"}}},
    };
    for (const auto& c : cases) {
        // The day number is used as the day of January 2026, so the expected dates show where each
        // time lands.
        const auto spans = FillShift(c.shift, QString::fromLatin1(c.code), QDate(2026, 1, c.day));
        // ASSERT_EQ returns from the whole test, so a case with a wrong span count also skips
        // every case after it.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.what;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].timeIn, QString::fromLatin1(c.spans[i].first)) << c.what;
            EXPECT_EQ(spans[i].timeOut, QString::fromLatin1(c.spans[i].second)) << c.what;
        }
    }
}

// Rows are compared only against rows with the same weekday, using time of day alone. The year of
// the filled-in date is ignored, and a row that runs past midnight blocks only its own weekday.
// Ends are open, so 08:00 - 12:00 and 12:00 - 17:00 touch without conflict.
TEST(Timetable, OverlapCheckComparesWeekdayAndTimeOfDayWithHalfOpenRows)
{
    // An empty message means that the check found nothing.
    const QString ok;
    const struct {
        const char* what;
        std::vector<TimetableRow> rows;
        QString message;
    } cases[] = {
        {"touching rows", {Row("1", "", "", ""), Row("2", "D8", "01/02/2026 08:00", "01/02/2026 12:00"),
                           Row("2", "D8", "01/02/2026 12:00", "01/02/2026 17:00")}, ok},
        {"overlapping rows", {Row("1", "", "", ""), Row("2", "D8", "01/02/2026 08:00", "01/02/2026 12:00"),
                              Row("2", "D8", "01/02/2026 11:00", "01/02/2026 13:00")},
         QStringLiteral("Data in row 2 is conflict with data in row 3. Data has NOT been saved.")},
        {"identical rows", {Row("2", "D8", "01/02/2026 08:00", "01/02/2026 12:00"),
                            Row("2", "D8", "01/02/2026 08:00", "01/02/2026 12:00")},
         QStringLiteral("Data in row 1 is conflict with data in row 2. Data has NOT been saved.")},
        {"rows filled in different years", {Row("2", "D8", "01/02/2025 08:00", "01/02/2025 12:00"),
                                            Row("2", "D8", "01/02/2026 11:00", "01/02/2026 13:00")},
         QStringLiteral("Data in row 1 is conflict with data in row 2. Data has NOT been saved.")},
        {"different days", {Row("7", "N", "01/07/2026 22:00", "01/08/2026 06:00"),
                            Row("1", "D8", "01/01/2026 05:00", "01/01/2026 09:00")}, ok},
        {"a 24-hour row and the next day's early row", {Row("2", "D24", "01/02/2026 08:00", "01/03/2026 08:00"),
                                                         Row("3", "D8", "01/03/2026 05:00", "01/03/2026 09:00")}, ok},
        {"a 24-hour row holds its whole day", {Row("2", "D24", "01/02/2026 08:00", "01/03/2026 08:00"),
                                               Row("2", "D8", "01/02/2026 20:00", "01/02/2026 22:00")},
         QStringLiteral("Data in row 1 is conflict with data in row 2. Data has NOT been saved.")},
        {"a rest day without length", {Row("2", "R", "01/02/2026 00:00", "01/02/2026 00:00"),
                                       Row("2", "D8", "01/02/2026 08:00", "01/02/2026 12:00")}, ok},
        {"a shift without length is refused by its own code",
         {Row("2", "R", "01/02/2026 08:00", "01/02/2026 12:00"), Row("2", "D8", "01/02/2026 13:00", "01/02/2026 13:00")},
         QStringLiteral("Time In and Time Out should not the same time. Data has NOT been saved.")},
        {"the other row's code exempts nothing",
         {Row("2", "D8", "01/02/2026 13:00", "01/02/2026 13:00"), Row("2", "R", "01/02/2026 08:00", "01/02/2026 12:00")},
         QStringLiteral("Time In and Time Out should not the same time. Data has NOT been saved.")},
    };
    // Each conflict message names the two rows by their 1-based positions in the list, with the
    // earlier row first.
    for (const auto& c : cases) EXPECT_EQ(CheckTimetableOverlap(c.rows).message, c.message) << c.what;
}

TEST(Timetable, ValidationRefusesIncompleteRowsAndPassesTheBlankWeek)
{
    const QString emp = QStringLiteral("000001"), year = QStringLiteral("2026-2027"), sem = QStringLiteral("Summer");
    std::vector<TimetableRow> week;
    // The QByteArray temporary lives until the end of the full expression, and Row copies its
    // bytes through fromLatin1 before that happens.
    for (int d = 1; d <= 7; ++d) week.push_back(Row(QByteArray::number(d).constData(), "", "", ""));
    // Seven day rows with no times count as a blank week and pass, while a lone blank row is
    // refused as "no new schedule".
    EXPECT_TRUE(ValidateTimetable(emp, year, sem, week, true).Passed());
    const struct {
        const char* what;
        std::vector<TimetableRow> rows;
        QString semester;
        const char* message;
    } cases[] = {
        {"a single blank row", {Row("1", "", "", "")}, sem, "Please enter new schedule. Data has NOT been saved."},
        {"no semester", week, QString(), "Please select semester. Data has NOT been saved."},
        {"time in missing", {Row("1", "", "", ""), Row("2", "D8", "", "01/02/2026 17:00")}, sem,
         "Time In is empty. Data has NOT been saved."},
        {"half-typed time", {Row("1", "", "", ""), Row("2", "D8", "01/02/2026 08:--", "01/02/2026 17:00")}, sem,
         "Row 2 has invalid date format. Data has NOT been saved."},
        {"time out first", {Row("2", "D8", "01/02/2026 17:00", "01/02/2026 08:00")}, sem,
         "Time In should be lesser than Time Out. Data has NOT been saved."},
        {"a filled row without a day", {Row("2", "D8", "01/02/2026 08:00", "01/02/2026 17:00"), Row("", "D8", "", "")}, sem,
         "Row 2 has no day. Data has NOT been saved."},
    };
    // Only the first refusal message is compared, so each case breaks exactly one rule while the
    // rows before it stay valid.
    for (const auto& c : cases)
        EXPECT_EQ(ValidateTimetable(emp, year, c.semester, c.rows, true).message, QString::fromLatin1(c.message)) << c.what;
}

} // namespace
