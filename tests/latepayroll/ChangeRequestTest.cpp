// Schedule change requests: the checks of the requested rows, the numbering of new requests (in
// order, and apart for two clients saving at once), the request screen's round trip, the pending
// list's merged cells (the main window's hidden buttons opening both screens are
// tests/mainwindow/ChangeRequestWindowTest.cpp).
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/CursorGrid.h"
#include "latepayroll/ChangeRequestData.h"
#include "latepayroll/PendingRequests.h"
#include "latepayroll/frmChangeSchedule.h"
#include "latepayroll/frmPendingChangeSchedule.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "server/Server.h"
#include "suite/clsFenwood.h"
#include "tests/support/ScreenFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace tallora;

namespace {

RequestedRow Row(const char* code, const char* in, const char* out, const char* type = "REGULAR")
{
    return {QString::fromLatin1(code), QString::fromLatin1(in), QString::fromLatin1(out), QString::fromLatin1(type),
            QStringLiteral("1")};
}

const char* const kReason = "Please indicate the reason of changing shift schedule. Data has NOT been saved.";

} // namespace

TEST(ChangeRequestChecks, TheValidationMessagesComeInOrderRowFirstThenReason)
{
    const struct {
        const char* name;
        std::vector<RequestedRow> rows;
        const char* reason;
        bool typeRequired;
        QStringList messages;
    } cases[] = {
        {"nothing entered", {Row("", "", "")}, "", false,
         {"Please enter new schedule. Data has NOT been saved.", kReason}},
        {"no time in", {Row("A1", "", "03/15/2027 17:00")}, "X", false, {"Time In is empty. Data has NOT been saved."}},
        {"no time out", {Row("A1", "03/15/2027 08:00", "")}, "X", false, {"Time Out is empty. Data has NOT been saved."}},
        {"an invalid time names its row", {Row("A1", "03/15/2027 08:00", "03/15/2027 17:00"), Row("A1", "03/15/2027 2-:--", "03/15/2027 23:00")},
         "", false, {"Row 2 has invalid date format. Data has NOT been saved.", kReason}},
        {"out before in", {Row("A1", "03/15/2027 08:00", "03/15/2027 07:00")}, "X", false,
         {"Time In should be lesser than Time Out. Data has NOT been saved."}},
        {"no type when types are required", {Row("A1", "03/15/2027 08:00", "03/15/2027 17:00", "")}, "X", true,
         {"Type in empty. Data has NOT been saved."}},
        {"equal times pass here", {Row("A1", "03/15/2027 08:00", "03/15/2027 08:00")}, "X", true, {}},
        {"a code without times is not tested", {Row("A1", "", ""), Row("", "", "")}, "X", false, {}},
        {"only the reason", {Row("A1", "03/15/2027 08:00", "03/15/2027 17:00")}, "   ", false, {kReason}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateNewSchedule(c.rows, QString::fromLatin1(c.reason), c.typeRequired), c.messages) << c.name;
}

TEST(ChangeRequestChecks, OverlappingOrEqualRowsAndTimedShiftsWithoutTimeAreRefused)
{
    const QString pair = QStringLiteral("Data in row 1 is conflict with data in row 2. Data has NOT been saved.");
    const QString same = QStringLiteral("Time In and Time Out should not the same time. Data has NOT been saved.");
    const struct {
        const char* name;
        std::vector<RequestedRow> rows;
        QString message;
    } cases[] = {
        {"two identical rows", {Row("A1", "03/15/2027 08:00", "03/15/2027 12:00"), Row("A1", "03/15/2027 08:00", "03/15/2027 12:00")}, pair},
        {"overlapping rows", {Row("A1", "03/15/2027 08:00", "03/15/2027 12:00"), Row("A1", "03/15/2027 11:00", "03/15/2027 17:00")}, pair},
        {"touching rows", {Row("A1", "03/15/2027 08:00", "03/15/2027 12:00"), Row("A1", "03/15/2027 12:00", "03/15/2027 17:00")}, ""},
        {"a night row and the next morning", {Row("N1", "03/15/2027 22:00", "03/16/2027 06:00"), Row("A1", "03/16/2027 06:00", "03/16/2027 14:00")}, ""},
        {"a timed shift without time", {Row("A1", "03/15/2027 08:00", "03/15/2027 08:00"), Row("A1", "03/15/2027 12:00", "03/15/2027 17:00")}, same},
        {"a leave without time", {Row("VL", "03/15/2027 08:00", "03/15/2027 08:00"), Row("A1", "03/15/2027 12:00", "03/15/2027 17:00")}, ""},
        {"the only row is never paired", {Row("A1", "03/15/2027 08:00", "03/15/2027 08:00")}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckNewScheduleOverlaps(c.rows), c.message) << c.name;
}

TEST(PendingList, RepeatedCellsOfAnEmployeesRowsAreEmptied)
{
    auto row = [](const char* name, const char* date, const char* oldIn, const char* newIn, const char* reason) {
        PendingRow r;
        r.name = QString::fromLatin1(name);
        r.date = QString::fromLatin1(date);
        r.oldCode = QStringLiteral("D8");
        r.oldIn = QString::fromLatin1(oldIn);
        r.oldOut = QStringLiteral("out");
        r.newCode = QStringLiteral("A1");
        r.newIn = QString::fromLatin1(newIn);
        r.newOut = QStringLiteral("nout");
        r.oldType = r.newType = QStringLiteral("REGULAR");
        r.reason = QString::fromLatin1(reason);
        return r;
    };
    const MergedRows m = MergeRepeatedCells({
        row("REYES, ANA", "01/05", "08:00", "07:00", "ERRAND"),
        row("REYES, ANA", "01/05", "08:00", "13:00", "ERRAND"),     // same date and old schedule, another new row
        row("REYES, ANA", "01/06", "09:00", "13:00", "CHECK-UP"),   // another date: new time in repeats
        row("SANTOS, JOSE", "01/06", "09:00", "13:00", "CHECK-UP"), // a new employee: nothing emptied
        row("SANTOS, JOSE", "01/06", "09:00", "14:00", "CHECK-UP"),
    });
    EXPECT_EQ(m.groupStarts, (std::vector<bool>{true, false, false, true, false}));
    auto shown = [&](int r) {
        const PendingRow& x = m.rows[size_t(r)];
        return QStringList{x.name, x.date, x.oldCode, x.oldIn, x.oldOut, x.newCode, x.newIn, x.newOut, x.newType, x.reason};
    };
    EXPECT_EQ(shown(1), (QStringList{"REYES, ANA", "", "", "", "", "A1", "13:00", "nout", "REGULAR", ""}));
    EXPECT_EQ(shown(2), (QStringList{"REYES, ANA", "01/06", "D8", "09:00", "out", "", "", "", "REGULAR", "CHECK-UP"}));
    EXPECT_EQ(shown(3), (QStringList{"SANTOS, JOSE", "01/06", "D8", "09:00", "out", "A1", "13:00", "nout", "REGULAR", "CHECK-UP"}));
    EXPECT_EQ(shown(4), (QStringList{"SANTOS, JOSE", "", "", "", "", "A1", "14:00", "nout", "REGULAR", ""}));
}

namespace {

// 000001 has day shifts on the 5th and 6th of the period 01/01/2027 - 01/15/2027.
class ChangeRequests : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('ShowSchedType', '1');
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM) VALUES
              ('D8', 'Day 8-5', 8, 0, 0, 0, 0, 0, 17, 0), ('N1', 'Night 10-6', 22, 0, 0, 0, 0, 0, 6, 0),
              ('NB', 'Night with break', 22, 0, 2, 0, 3, 0, 7, 0);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR'), ('4', 'ADMIN');
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
              ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1'),
              ('000001', '2027-01-06 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00', '1');
        )"));
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.rec);
        Ctx().gPayrollSetup().PayrollSetup();
    }
    void TearDown() override
    {
        if (screen) screen->MarkSaved();
        ScreenTest::TearDown();
    }
    QPointer<frmChangeSchedule> screen;
};

} // namespace

TEST_F(ChangeRequests, NewRequestsAreNumberedOneToTenInOrder)
{
    ChangeRequestData data(Ctx().SQLConnection());
    QStringList numbers;
    for (int i = 0; i < 10; ++i)
        numbers << data.Save(QString(), QString(), QStringLiteral(" 000010 "), QStringLiteral("R"), QStringLiteral("000001"),
                             QStringLiteral("01/05/2027"), {Row("D8", "01/05/2027 09:00", "01/05/2027 18:00")});
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // saving a request again keeps its number and replaces its rows; the requester is stored trimmed
    EXPECT_EQ(data.Save(QStringLiteral("10"), QStringLiteral("01/02/2027 10:00"), QStringLiteral("000010"),
                        QStringLiteral("AGAIN"), QStringLiteral("000001"), QStringLiteral("01/06/2027"),
                        {Row("D8", "01/06/2027 10:00", "01/06/2027 19:00"), Row("", "", "")}),
              "10");
    EXPECT_EQ(Rows("SELECT Refnum, RequestedBy, Reason, Status FROM tbtChangeScheduleRequest WHERE Refnum IN ('9', '10') "
                   "ORDER BY CAST(Refnum AS INTEGER)"),
              (std::vector<QStringList>{{"9", "000010", "R", "P"}, {"10", "000010", "AGAIN", "P"}}));
    EXPECT_EQ(Rows("SELECT strftime('%H:%M', TimeIn), IsPosted FROM tbtNewSchedule WHERE Refnum = '10'"),
              (std::vector<QStringList>{{"10:00", "1"}}));
}

// Two clients on one database file: the second save waits for the first one's transaction and
// takes the next number.
TEST(ChangeRequestNumbers, TwoClientsSavingAtOnceGetDifferentNumbers)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("requests.db"));
    std::unique_ptr<Connection> first = OpenEmbeddedConnection(file);
    std::unique_ptr<Connection> second = OpenEmbeddedConnection(file);
    first->BeginTrans();
    const QString a = first->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','A', 'FIRST','P'"))
                          ->Fields(QStringLiteral("Refnum"))
                          .Text();
    QString b;
    std::thread other([&] {
        b = ChangeRequestData(*second).Save(QString(), QString(), QStringLiteral("B"), QStringLiteral("SECOND"),
                                           QStringLiteral("000001"), QStringLiteral("01/05/2027"), {});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first->CommitTrans();
    other.join();
    EXPECT_EQ(a, "1");
    EXPECT_EQ(b, "2");
}

TEST_F(ChangeRequests, ARequestIsTypedSavedAndShownAgain)
{
    auto* f = Open<frmChangeSchedule>();
    screen = f;
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    f->ShowEmployee(QStringLiteral("000001"));
    ASSERT_EQ(f->mshlist->TextMatrix(1, 0), "01/05/2027");
    EXPECT_EQ(f->mshlist->TextMatrix(2, 0), "01/06/2027");
    EXPECT_FALSE(f->cmdEdit->isEnabled());   // no date loaded yet
    f->mshlist->setRow(1);
    f->mshlist_Click();
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_EQ(f->mshSchedOld->TextMatrix(1, 0), "D8");
    EXPECT_EQ(f->mshSchedOld->TextMatrix(1, 1), "01/05/2027 08:00");
    f->cmdEdit_Click();
    // a night shift ends on the next day; one with a break after midnight too
    f->txtEntry->setText(QStringLiteral("N1"));
    int enter = vbKeyReturn;
    f->Cursor().EditorKey(enter, 0, entrygrid::CellEditor::Text);
    EXPECT_EQ(f->NewRows().front().timeIn, "01/05/2027 22:00");
    EXPECT_EQ(f->NewRows().front().timeOut, "01/06/2027 06:00");
    f->mshSchedNew->setRow(1);
    f->mshSchedNew->setCol(0);
    f->Cursor().OpenCurrent();
    f->txtEntry->setText(QStringLiteral("NB"));
    enter = vbKeyReturn;
    f->Cursor().EditorKey(enter, 0, entrygrid::CellEditor::Text);
    const std::vector<RequestedRow> rows = f->NewRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ((QStringList{rows[0].timeIn, rows[0].timeOut, rows[1].timeIn, rows[1].timeOut}),
              (QStringList{"01/05/2027 22:00", "01/06/2027 02:00", "01/06/2027 03:00", "01/06/2027 07:00"}));
    for (int r = 1; r <= 2; ++r) {
        f->mshSchedNew->setTextMatrix(r, 3, QStringLiteral("REGULAR"));
        f->mshSchedNew->setTextMatrix(r, 4, QStringLiteral("1"));
    }
    // a time before the request's date is refused at once
    f->mshSchedNew->setRow(1);
    f->mshSchedNew->setCol(1);
    f->Cursor().OpenCurrent();
    f->dtpFileValue->setDigits(QStringLiteral("010420272200"));
    msgs.Expect("New schedule must be 01/05/2027 onwards.", vbOK, vbExclamation, "Message");
    enter = vbKeyReturn;
    f->Cursor().EditorKey(enter, 0, entrygrid::CellEditor::DateTime);
    EXPECT_EQ(f->mshSchedNew->TextMatrix(1, 1), "01/05/2027 22:00");

    msgs.Expect(kReason, vbOK, vbExclamation, "Message");
    f->cmdSave_Click();
    f->txtReason->setText(QStringLiteral("NIGHT DUTY"));
    msgs.Expect("Are you sure you want to save the changes?", vbYes, vbYesNo + vbQuestion, "Warning!");
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
    f->cmdSave_Click();
    EXPECT_EQ(f->CurrentRefnum(), "1");
    EXPECT_EQ(Rows("SELECT Refnum, RequestedBy, Reason FROM tbtChangeScheduleRequest"),
              (std::vector<QStringList>{{"1", "000010", "NIGHT DUTY"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtNewSchedule WHERE Refnum = '1' AND Empnum = '000001'"), 2);
    EXPECT_EQ(f->NewRows().size(), 2u);
    EXPECT_EQ(f->txtReason->text(), "NIGHT DUTY");
}
