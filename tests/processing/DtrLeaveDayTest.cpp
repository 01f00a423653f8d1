// A whole-day leave stored from 00:00 to 00:00 counts as one working day: the leave's own hours,
// else the employee's fixed schedule of that weekday, else the default day; never 24 hours.
#include "processing/dtr/DtrLeaveDay.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

// Builds a shift from whole hours only, with minutes left at their defaults. A shift of four zeros
// is the 00:00 shape that the whole-day rules look past to another source of hours. The pay type
// is kept as text and compared as text.
DtrShift Shift(int inH, int boutH, int binH, int outH, const char* payType, bool restDay = false)
{
    DtrShift s;
    s.hours.inH = inH;
    s.hours.boutH = boutH;
    s.hours.binH = binH;
    s.hours.outH = outH;
    s.payType = QString::fromLatin1(payType);
    s.restDay = restDay;
    return s;
}

// Fills the row's fields in the order the struct declares them: the two times, a fixed "2", the
// date, the code and a fixed "1". The date defaults to the Wednesday that most cases use.
DtrScheduleRow Row(const char* code, const char* in, const char* out, const char* date = "01/06/2027")
{
    return {QString::fromLatin1(in), QString::fromLatin1(out), QStringLiteral("2"), QString::fromLatin1(date),
            QString::fromLatin1(code), QStringLiteral("1")};
}

// TIME IN and TIME OUT of every row, and whether each kept the leave's code, type and date.
QStringList Times(const QList<DtrScheduleRow>& rows, const DtrScheduleRow& from)
{
    QStringList out;
    // EXPECT rather than ASSERT inside the loop, so that every placed row is checked and the list
    // is still returned for the caller's comparison.
    for (const DtrScheduleRow& r : rows) {
        out << r.timeIn + QStringLiteral(" - ") + r.timeOut;
        EXPECT_EQ(r.shiftCode, from.shiftCode);
        EXPECT_EQ(r.type, from.type);
        EXPECT_EQ(r.date, from.date);
        EXPECT_EQ(r.scheduleType, from.scheduleType);
    }
    return out;
}

} // namespace

TEST(WholeDayLeave, CountsAsOneWorkingDayNever24Hours)
{
    DtrLeaveDaySource source;
    // HD has the same zero hours as SL and differs only in its pay type. Its row staying as stored
    // therefore shows that the pay type, not the hours, decides which whole days are placed. LWOP,
    // with yet another pay type, is placed.
    source.shifts = {{"VL", Shift(8, 12, 13, 17, "2")},   // a leave with the hours of a day
                     {"SL", Shift(0, 0, 0, 0, "2")},      // leaves of 00:00 times
                     {"EL", Shift(0, 0, 0, 0, "2")},
                     {"LWOP", Shift(0, 0, 0, 0, "3")},
                     {"D7", Shift(7, 11, 12, 16, "1")},
                     {"N10", Shift(22, 0, 0, 6, "1")},
                     {"R", Shift(0, 0, 0, 0, "1", true)},
                     {"HD", Shift(0, 0, 0, 0, "1")}};
    // 01/06/2027 is a Wednesday, 01/07 a Thursday, 01/08 a Friday, 01/09 a Saturday.
    source.fixedWeek = {"R", "D7", "D7", "N10", "", "R", "SL"};
    // Read against the cases' dates, the fixed week gives N10 (22:00 to 06:00) on Wednesday and D7
    // on Tuesday. It gives nothing on Thursday, the rest shift R on Friday and SL, itself a 00:00
    // leave, on Saturday. The last three fall to the default day, shown here as 08:00-12:00 and
    // 13:00-17:00.
    struct Case {
        const char* what;
        DtrScheduleRow row;
        QStringList placed;
    } cases[] = {
        {"the leave's own hours, split at its break", Row("VL", "01/06/2027 00:00:00", "01/06/2027 00:00:00"),
         {"01/06/2027 08:00 - 01/06/2027 12:00", "01/06/2027 13:00 - 01/06/2027 17:00"}},
        {"the fixed week's night shift of that weekday", Row("SL", "01/06/2027 00:00:00", "01/06/2027 00:00:00"),
         {"01/06/2027 22:00 - 01/07/2027 06:00"}},
        {"the shape ending on the next day's midnight",
         Row("EL", "01/05/2027 00:00:00", "01/06/2027 00:00:00", "01/05/2027"),
         {"01/05/2027 07:00 - 01/05/2027 11:00", "01/05/2027 12:00 - 01/05/2027 16:00"}},
        {"a leave without pay", Row("LWOP", "01/05/2027", "01/05/2027", "01/05/2027"),
         {"01/05/2027 07:00 - 01/05/2027 11:00", "01/05/2027 12:00 - 01/05/2027 16:00"}},
        {"no fixed schedule that day: the default day", Row("SL", "01/07/2027 00:00", "01/07/2027 00:00", "01/07/2027"),
         {"01/07/2027 08:00 - 01/07/2027 12:00", "01/07/2027 13:00 - 01/07/2027 17:00"}},
        {"a rest day in the fixed week: the default day", Row("SL", "01/08/2027 00:00", "01/08/2027 00:00", "01/08/2027"),
         {"01/08/2027 08:00 - 01/08/2027 12:00", "01/08/2027 13:00 - 01/08/2027 17:00"}},
        {"the fixed week gives a leave of 00:00 times: the default day",
         Row("EL", "01/09/2027 00:00", "01/09/2027 00:00", "01/09/2027"),
         {"01/09/2027 08:00 - 01/09/2027 12:00", "01/09/2027 13:00 - 01/09/2027 17:00"}},
        {"a code the shift table lacks stays", Row("XL", "01/06/2027 00:00", "01/06/2027 00:00"),
         {"01/06/2027 00:00 - 01/06/2027 00:00"}},
        {"a whole day of a shift on logs stays", Row("HD", "01/06/2027 00:00", "01/06/2027 00:00"),
         {"01/06/2027 00:00 - 01/06/2027 00:00"}},
        {"a rest-day shift stays", Row("R", "01/06/2027 00:00", "01/07/2027 00:00"), {"01/06/2027 00:00 - 01/07/2027 00:00"}},
        {"a leave with times stays", Row("SL", "01/06/2027 08:00", "01/06/2027 12:00"), {"01/06/2027 08:00 - 01/06/2027 12:00"}},
        {"a leave of two days stays", Row("SL", "01/06/2027 00:00", "01/08/2027 00:00"), {"01/06/2027 00:00 - 01/08/2027 00:00"}},
    };
    // Each case is placed alone, so no row can borrow from another. The streamed text names the
    // failing case.
    for (const Case& c : cases) EXPECT_EQ(Times(DtrPlaceWholeDayLeave({c.row}, source), c.row), c.placed) << c.what;
}

TEST(WholeDayLeave, OtherRowsKeepTheirPlaceAndTexts)
{
    DtrLeaveDaySource source;
    // Both break hours are zero, so VL has no break and its day is placed as one row, 08:00 to
    // 16:00. The size check below counts on that.
    source.shifts = {{"VL", Shift(8, 0, 0, 16, "2")}};
    // The middle code is lower case and has a trailing blank, yet the expected times show it still
    // finds VL. The rows before and after it have times, so they are not whole days.
    const QList<DtrScheduleRow> rows{Row("D8", "01/05/2027 08:00:00", "01/05/2027 17:00:00", "01/05/2027"),
                                     Row("vl ", "01/06/2027 00:00:00", "01/06/2027 00:00:00"),
                                     Row("D8", "01/07/2027 08:00:00", "01/07/2027 17:00:00", "01/07/2027")};
    const QList<DtrScheduleRow> placed = DtrPlaceWholeDayLeave(rows, source);
    ASSERT_EQ(placed.size(), 3);
    EXPECT_EQ(placed[0].timeIn, rows[0].timeIn);
    EXPECT_EQ(placed[1].timeIn, "01/06/2027 08:00");   // the code is found in any letter case
    EXPECT_EQ(placed[1].timeOut, "01/06/2027 16:00");
    EXPECT_EQ(placed[2].timeOut, rows[2].timeOut);
}
