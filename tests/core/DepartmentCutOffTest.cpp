/*
 * Tests the department cut-off read against the in-memory database. Two cut-offs are stored, one
 * for department D01 as a whole and one for its section S01, and they are read with several
 * department, section and scope arguments. Each case checks the single command text sent and the
 * range found.
 */
#include "core/DepartmentCutOff.h"
#include "core/UserContext.h"
#include "tests/core/CoreFixture.h"

namespace tallora::test {
namespace {

// Parses month/day/year text; an empty text gives a null QDate, which is never compared because no
// range is expected then.
QDate D(const char* mdy) { return QDate::fromString(QString::fromLatin1(mdy), QStringLiteral("MM/dd/yyyy")); }

// The one read of a department's or section's cut-off, as the cut-off screen and the department
// schedule grid both use it: the text sent and the range found.
TEST_F(CoreTest, DepartmentCutOffReadsTheDepartmentOrItsSection)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcDepartmentCutOff (DepartmentCode, SectionCode, StartDate, EndDate) VALUES
          ('D01', '', '2027-01-01 00:00:00', '2027-01-15 00:00:00'),
          ('D01', 'S01', '2027-01-02 00:00:00', '2027-01-14 00:00:00');
    )"));
    // Scope '1' reads the department's own row even when a section is named; scope '2' reads the
    // section's row and finds nothing for S02. A quote in a code is doubled in the text sent.
    const struct {
        const char *department, *section, *scope, *text, *start, *end;   // start "" when none is stored
    } cases[] = {
        {"D01", "", "1", "proc_TIMEKEEPING_Get_DepartmentCutOff 'D01', '', '1'", "01/01/2027", "01/15/2027"},
        {"D01", "S01", "1", "proc_TIMEKEEPING_Get_DepartmentCutOff 'D01', 'S01', '1'", "01/01/2027", "01/15/2027"},
        {"D01", "S01", "2", "proc_TIMEKEEPING_Get_DepartmentCutOff 'D01', 'S01', '2'", "01/02/2027", "01/14/2027"},
        {"D01", "S02", "2", "proc_TIMEKEEPING_Get_DepartmentCutOff 'D01', 'S02', '2'", "", ""},
        {"D02", "", "1", "proc_TIMEKEEPING_Get_DepartmentCutOff 'D02', '', '1'", "", ""},
        {"D'1", "", "1", "proc_TIMEKEEPING_Get_DepartmentCutOff 'D''1', '', '1'", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TakeSent();
        const auto found = ReadDepartmentCutOff(Ctx().SQLConnection(), c.department, c.section, c.scope);
        EXPECT_EQ(Sent(), QStringList{c.text});
        EXPECT_EQ(DepartmentCutOffText(c.department, c.section, c.scope), c.text);
        // A range is expected exactly when the case has a start date.
        ASSERT_EQ(found.has_value(), *c.start != '\0');
        if (found) {
            EXPECT_EQ(found->start, D(c.start));
            EXPECT_EQ(found->end, D(c.end));
        }
    }
}

} // namespace
} // namespace tallora::test
