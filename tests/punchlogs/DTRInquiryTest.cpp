// The DTR inquiry: the default range, the search by a typed number or a picked employee, the
// sequence check on what comes back, and the refusal of an unknown employee.
#include "platform/ui/DTPicker.h"
#include "punchlogs/frmDTR.h"
#include "punchlogs/modDTR.h"
#include "tests/punchlogs/FilingsFixture.h"

#include <QLabel>
#include <QLineEdit>

using namespace tallora;

namespace {

class DTRInquiry : public test::FilingsTest {
protected:
    void SetUp() override
    {
        FilingsTest::SetUp();
        Log("000001", "2027-01-05 07:55:00", "I");
        Log("000001", "2027-01-05 17:01:00", "O");
        Log("000001", "2027-01-06 07:58:00", "I");   // left open
        Log("000002", "2027-01-05 08:20:00", "I");
        Log("000002", "2027-01-05 17:00:00", "O");
        Log("000001", "2027-01-20 08:00:00", "I");   // outside the range
    }
    static bool Red(frmDTR* f, int row) { return f->mshPreview->CellBackColorAt(row, 1) == kFailedLogColor; }
};

TEST_F(DTRInquiry, ATypedMachineNumberSearchesThePeriodPlusADayAndMarksTheOpenIn)
{
    auto* f = OpenByKey<frmDTR>("keyDTRInquiry");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), " Daily Time Records Inquiry");
    EXPECT_EQ(f->dtpRange[0]->Date(), QDate(2026, 12, 31));
    EXPECT_EQ(f->dtpRange[1]->Date(), QDate(2027, 1, 16));
    EXPECT_EQ(f->Label1->text(), "Enter Date Range and Empnum then click Search button or press ENTER.");
    TakeSent();
    Type(f, "txtFileValue(0)", "1\r");   // Enter runs the search

    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Import_DTR"),
              QStringList{"proc_TIMEKEEPING_Import_DTR '12/31/2026', '01/16/2027' ,'1', '0'"});
    EXPECT_EQ(GridRows(f->mshPreview, {1, 3, 4, 5}),
              (QStringList{"1\t01/05/2027\t07:55 AM\tI", "1\t01/05/2027\t05:01 PM\tO", "1\t01/06/2027\t07:58 AM\tI"}));
    EXPECT_FALSE(Red(f, 1));
    EXPECT_FALSE(Red(f, 2));
    EXPECT_TRUE(Red(f, 3));
    EXPECT_EQ(f->txtFileValue3->text(), "Reyes, Ana L.");
    EXPECT_EQ(modDTR::gCurrentMachineNumber, "1");
}

TEST_F(DTRInquiry, AnEmptyBoxOpensTheListAndAPickSearchesWithTheEmployeeCode)
{
    auto* f = OpenByKey<frmDTR>("keyDTRInquiry");
    lists.Pick("000002");
    TakeSent();
    Click(f, "cmdFind");
    EXPECT_EQ(f->txtFileValue0->text(), "2");
    EXPECT_EQ(modDTR::gCurrentMachineNumber, "000002");
    EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Import_DTR"),
              QStringList{"proc_TIMEKEEPING_Import_DTR '12/31/2026', '01/16/2027' ,'000002', '0'"});
    EXPECT_EQ(GridRows(f->mshPreview, {4, 5}), (QStringList{"08:20 AM\tI", "05:00 PM\tO"}));
}

TEST_F(DTRInquiry, CancellingTheListRefusesAndEmptiesTheGrid)
{
    auto* f = OpenByKey<frmDTR>("keyDTRInquiry");
    Type(f, "txtFileValue(0)", "2");
    Click(f, "cmdFind");
    ASSERT_EQ(f->mshPreview->Rows(), 3);
    f->txtFileValue0->clear();
    lists.Close();
    msgs.Expect("Employee # not found.", vbOK, vbCritical + vbOKOnly, "Tallora");
    TakeSent();
    Click(f, "cmdFind");
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Import_DTR").isEmpty());
    EXPECT_EQ(f->mshPreview->Rows(), 2);
    EXPECT_TRUE(f->mshPreview->TextMatrix(1, 1).isEmpty());
}

TEST_F(DTRInquiry, ANumberNoOneCarriesIsRefused)
{
    auto* f = OpenByKey<frmDTR>("keyDTRInquiry");
    msgs.Expect("Employee # not found.", vbOK, vbCritical + vbOKOnly, "Tallora");
    Type(f, "txtFileValue(0)", "77'");
    EXPECT_EQ(f->txtFileValue0->text(), "77`");
    Click(f, "cmdFind");
    EXPECT_EQ(f->mshPreview->Rows(), 2);
}

// A user of some departments reaches by a typed number only their employees, as by the list.
TEST_F(DTRInquiry, ATypedNumberIsCheckedAgainstTheUsersDepartments)
{
    Sql("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES ('000010', '02', 'D02', '')");
    Ctx().gUserLevel = QStringLiteral("02");
    Ctx().gUserDepartments = QStringLiteral("D02");
    Log("000004", "2027-01-05 08:00:00", "I");
    const struct {
        const char* typed;
        bool allowed;
    } cases[] = {{"1", false}, {"000001", false}, {"4", true}, {"000004", true}};
    auto* f = OpenByKey<frmDTR>("keyDTRInquiry");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f->txtFileValue0->setText(c.typed);
        if (!c.allowed) msgs.Expect("You are not allowed to view this employee", vbOK, vbCritical + vbOKOnly, "Warning!");
        TakeSent();
        Click(f, "cmdFind");
        EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Import_DTR").size(), c.allowed ? 1 : 0);
        EXPECT_EQ(f->txtFileValue3->text().startsWith("Garcia"), c.allowed) << f->txtFileValue3->text().toStdString();
        EXPECT_EQ(f->mshPreview->TextMatrix(1, 5), c.allowed ? "I" : "");
    }
}

} // namespace
