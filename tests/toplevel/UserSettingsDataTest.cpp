// The command texts of the user-rights data, exactly as the server expects them (blanks
// included), with a quote in the values to show that every value is escaped.
#include "toplevel/MenuPassword.h"
#include "toplevel/UserSettingsData.h"

#include <gtest/gtest.h>

namespace tallora::test {
namespace {

TEST(UserSettingsDataTexts, AreWrittenOutExactly)
{
    AccessRow row;
    row.userId = QStringLiteral("U'1");
    row.level = QStringLiteral("02");
    row.department = QStringLiteral("ADM");
    row.section = QStringLiteral("S'1");
    row.right1 = QStringLiteral("R1");
    row.right2 = QStringLiteral("R2");
    row.status = QStringLiteral("1");
    AccessRow kept;
    kept.userId = QStringLiteral("U'1");
    kept.level = QStringLiteral(" 01 ");   // a changed row is found as it was shown, a deleted one trimmed
    kept.department = QStringLiteral("NUR");
    kept.right1 = QStringLiteral("A");
    kept.right2 = QStringLiteral("B");
    kept.status = QStringLiteral("0");

    const struct {
        const char* what;
        QString text;
        const char* expected;
    } cases[] = {
        {"add", UserSettingsData::AddStatement(row), "sp_SaveUserSettings 'U''1','02','ADM','R1','R2','1', 'S''1' "},
        {"update", UserSettingsData::UpdateStatement(row, kept),
         "sp_UpdateUserSettings 'U''1','02','ADM','R1','R2','1', 'S''1' ,' 01 ', 'NUR', 'A', 'B', '0',''"},
        {"right", UserSettingsData::SaveRightStatement({row.userId, QStringLiteral("key'X"), QStringLiteral("1")}),
         "proc_TIMEKEEPING_Save_UserSettings 'U''1', 'key''X', '1'"},
        {"delete", UserSettingsData::DeleteCondition(kept),
         "Where UserID = 'U''1' And ISNULL(UserLevel, '') = '01' And ISNULL(DepartmentCode, '') = 'NUR' "
         "And ISNULL(SectionCode, '') = '' And ISNULL(RightCode1, '') = 'A' And ISNULL(RightCode2, '') = 'B' "
         "And ISNULL(Status, '1') = '0' "},
        {"verify", VerifyMenuPasswordStatement(QStringLiteral(" it's ")), "proc_TIMEKEEPING_Verify_MenuPassword ' it''s '"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text.toStdString(), c.expected) << c.what;
}

} // namespace
} // namespace tallora::test
