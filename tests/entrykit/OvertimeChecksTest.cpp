// Overtime after a night shift: a filing dated the shift's day that starts the next morning.
#include "entrykit/EntryChecks.h"
#include "entrykit/OvertimeChecks.h"

#include <gtest/gtest.h>

using namespace tallora::entrygrid;

namespace {

// Builds a filing or schedule row from its DATE, CODE, TIME IN and TIME OUT, in that order.
EntryRow Row(const char* date, const char* code, const char* in, const char* out)
{
    return {QString::fromLatin1(date), QString::fromLatin1(code), QString::fromLatin1(in), QString::fromLatin1(out)};
}

} // namespace

TEST(OvertimeAfterANightShift, ContinuesANightShiftOfItsDate)
{
    // The N1 shift of the filings' date, running from 22:00 to 06:00 of the next day.
    const EntryRow night = Row("03/09/2027", "N1", "03/09/2027 22:00", "03/10/2027 06:00");
    struct Case {
        const char* what;
        EntryRow filing;
        EntryRows schedules;
        bool continues;
    } cases[] = {
        {"starts when the shift ends", Row("03/09/2027", "", "03/10/2027 06:00", "03/10/2027 09:00"), {night}, true},
        {"starts later that morning", Row("03/09/2027", "", "03/10/2027 07:30", "03/10/2027 09:00"), {night}, true},
        {"no schedule of its date", Row("03/09/2027", "", "03/10/2027 06:00", "03/10/2027 09:00"),
         {Row("03/08/2027", "N1", "03/08/2027 22:00", "03/09/2027 06:00")}, false},
        {"a day shift of its date", Row("03/09/2027", "", "03/10/2027 06:00", "03/10/2027 09:00"),
         {Row("03/09/2027", "D8", "03/09/2027 08:00", "03/09/2027 17:00")}, false},
        {"a night leave is no shift worked", Row("03/09/2027", "", "03/10/2027 06:00", "03/10/2027 09:00"),
         {Row("03/09/2027", "VL", "03/09/2027 22:00", "03/10/2027 06:00")}, false},
        {"two days after its date", Row("03/09/2027", "", "03/11/2027 06:00", "03/11/2027 09:00"), {night}, false},
        {"on its own date (nothing to continue)", Row("03/09/2027", "", "03/09/2027 18:00", "03/09/2027 20:00"), {night},
         false},
    };
    // The row index is 1-based: 1 tests each case's only filing against its schedules.
    for (const Case& c : cases)
        EXPECT_EQ(ContinuesNightShift({c.filing}, c.schedules, 1, OvertimeRules()), c.continues) << c.what;
    // The tested row is the one looked at.
    EXPECT_TRUE(ContinuesNightShift({Row("03/08/2027", "", "03/08/2027 18:00", "03/08/2027 20:00"),
                                     Row("03/09/2027", "", "03/10/2027 06:00", "03/10/2027 09:00")},
                                    {night}, 2, OvertimeRules()));
    // Index 2 with a single filing names no row, and the answer is false.
    EXPECT_FALSE(ContinuesNightShift({Row("03/09/2027", "", "03/10/2027 06:00", "03/10/2027 09:00")}, {night}, 2,
                                     OvertimeRules()));
}
