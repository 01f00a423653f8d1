// The DTR inquiry: the default range, the search by a typed number or a picked employee (asked of
// the server by the employee's number), the sequence check on what comes back, the refusal of an
// unknown employee and of one out of the user's reach, and a machine number several employees carry.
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
              QStringList{"proc_TIMEKEEPING_Import_DTR '12/31/2026', '01/16/2027' ,'000001', '0'"});
    EXPECT_EQ(GridRows(f->mshPreview, {1, 3, 4, 5}),
              (QStringList{"1\t01/05/2027\t07:55 AM\tI", "1\t01/05/2027\t05:01 PM\tO", "1\t01/06/2027\t07:58 AM\tI"}));
    EXPECT_FALSE(Red(f, 1));
    EXPECT_FALSE(Red(f, 2));
    EXPECT_TRUE(Red(f, 3));
    EXPECT_EQ(f->txtFileValue3->text(), "Reyes, Ana Luna");
    EXPECT_EQ(f->txtFileValue0->text(), "1");
    EXPECT_EQ(modDTR::gCurrentMachineNumber, "000001");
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

// A machine number two employees carry (000004 of D02 given 000001's number 1): the inquiry shows
// the punches of the employee the user chose, under his name, never the other's. A user who
// reaches one of the two gets that one; a user who reaches both chooses; one who reaches neither
// is refused; one without an access row reaches no one.
TEST_F(DTRInquiry, AMachineNumberTwoEmployeesCarryShowsOnlyThePunchesOfTheOneChosen)
{
    Sql("UPDATE tbcMaster SET MachineNum = '1' WHERE Empnum = '000004'");
    Log("000004", "2027-01-07 09:00:00", "I");
    // a clock punch of number 1 waiting in the staging table: the first holder's (000001)
    Sql("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) "
        "VALUES ('1', '000001', '2027-01-08 07:50:00', 'I', '0')");
    struct Case {
        const char* level;
        const char* departments;   // held whole
        const char* typed;
        const char* picked;        // the list's answer when it opens
        const char* empnum;        // whose punches, "" refused
    };
    const Case cases[] = {
        {"02", "D02", "1", nullptr, "000004"},     {"02", "D02", "000004", nullptr, "000004"},
        {"02", "D01", "1", nullptr, "000001"},     {"02", "D01,D02", "1", "000004", "000004"},
        {"02", "D01,D02", "1", "000001", "000001"}, {"04", "", "000004", nullptr, "000004"},
        {"02", "D03", "1", nullptr, ""},           {"02", "", "1", nullptr, ""},
        {"02", "", "000004", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.departments + " typed " + c.typed);
        Ctx().gUserLevel = QString::fromLatin1(c.level);
        UserHolds(QString::fromLatin1(c.departments));
        auto* f = OpenByKey<frmDTR>("keyDTRInquiry");
        f->txtFileValue0->setText(QString::fromLatin1(c.typed));
        if (c.picked) lists.Pick(QString::fromLatin1(c.picked));
        const QString empnum = QString::fromLatin1(c.empnum);
        if (empnum.isEmpty()) msgs.Expect("You are not allowed to view this employee", vbOK, vbCritical + vbOKOnly, "Warning!");
        TakeSent();
        Click(f, "cmdFind");
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_EQ(lists.Pending(), 0);
        if (empnum.isEmpty()) {
            EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Import_DTR").isEmpty());
            EXPECT_EQ(f->mshPreview->TextMatrix(1, 2), "");
        } else {
            EXPECT_EQ(SentStarting("proc_TIMEKEEPING_Import_DTR"),
                      QStringList{"proc_TIMEKEEPING_Import_DTR '12/31/2026', '01/16/2027' ,'" + empnum + "', '0'"});
            const QString name = Scalar("SELECT Lastname FROM tbcMaster WHERE Empnum = '" + empnum + "'");
            EXPECT_TRUE(f->txtFileValue3->text().startsWith(name)) << f->txtFileValue3->text().toStdString();
            // every row is his, and his punches are all there (000001's waiting clock punch his alone)
            QStringList rows;
            for (int r = 1; r < f->mshPreview->Rows(); ++r) {
                EXPECT_TRUE(f->mshPreview->TextMatrix(r, 2).startsWith(name + ", ")) << f->mshPreview->TextMatrix(r, 2).toStdString();
                rows << f->mshPreview->TextMatrix(r, 3) + " " + f->mshPreview->TextMatrix(r, 5);
            }
            const QStringList expected = empnum == "000004"
                                             ? QStringList{"01/07/2027 I"}
                                             : QStringList{"01/05/2027 I", "01/05/2027 O", "01/06/2027 I", "01/08/2027 I"};
            EXPECT_EQ(rows, expected);
            // the box names him alone: a second search asks for him again
            EXPECT_EQ(f->txtFileValue0->text(), empnum);
        }
        Screens().UnloadAll();
    }
}

} // namespace
