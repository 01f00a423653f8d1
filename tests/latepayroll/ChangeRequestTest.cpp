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
#include "tests/support/Screenshots.h"
#include "tests/support/TableDump.h"
#include "tests/support/TwoTimekeepers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace tallora;

namespace {

// Builds a requested row from code, TIME IN and TIME OUT; the type defaults to REGULAR and the
// last field is "1" for every row made here.
RequestedRow Row(const char* code, const char* in, const char* out, const char* type = "REGULAR")
{
    return {QString::fromLatin1(code), QString::fromLatin1(in), QString::fromLatin1(out), QString::fromLatin1(type),
            QStringLiteral("1")};
}

// The message for an empty reason; it comes after any row message, as the cases below show.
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
    // Whole message lists are compared, so both content and order count; an empty list means rows
    // and reason pass. A reason of only spaces counts as empty.
    for (const auto& c : cases)
        EXPECT_EQ(ValidateNewSchedule(c.rows, QString::fromLatin1(c.reason), c.typeRequired), c.messages) << c.name;
}

TEST(ChangeRequestChecks, OverlappingOrEqualRowsAndTimedShiftsWithoutTimeAreRefused)
{
    // The conflict message names the two rows by their 1-based numbers.
    const QString pair = QStringLiteral("Data in row 1 is conflict with data in row 2. Data has NOT been saved.");
    // Equal times are refused only by this overlap check, and only for a timed code beside another
    // row; the validation above lets them pass.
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
    // An empty string means the rows pass: 08:00-12:00 and 12:00-17:00 only touch and pass, while
    // 11:00-17:00 overlaps 08:00-12:00 by an hour and is refused.
    for (const auto& c : cases) EXPECT_EQ(CheckNewScheduleOverlaps(c.rows), c.message) << c.name;
}

TEST(PendingList, RepeatedCellsOfAnEmployeesRowsAreEmptied)
{
    // Every pending row gets the same old and new codes, ends and types; only name, date, old TIME
    // IN, new TIME IN and reason vary.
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
    // Each row is compared with the row above it within one employee.
    const MergedRows m = MergeRepeatedCells({
        row("REYES, ANA", "01/05", "08:00", "07:00", "ERRAND"),
        row("REYES, ANA", "01/05", "08:00", "13:00", "ERRAND"),     // same date and old schedule, another new row
        row("REYES, ANA", "01/06", "09:00", "13:00", "CHECK-UP"),   // another date: new time in repeats
        row("SANTOS, JOSE", "01/06", "09:00", "13:00", "CHECK-UP"), // a new employee: nothing emptied
        row("SANTOS, JOSE", "01/06", "09:00", "14:00", "CHECK-UP"),
    });
    // A group starts at each new employee, at rows 0 and 3, whatever the other cells hold.
    EXPECT_EQ(m.groupStarts, (std::vector<bool>{true, false, false, true, false}));
    auto shown = [&](int r) {
        const PendingRow& x = m.rows[size_t(r)];
        return QStringList{x.name, x.date, x.oldCode, x.oldIn, x.oldOut, x.newCode, x.newIn, x.newOut, x.newType, x.reason};
    };
    // Row 1 repeats row 0's date, old schedule and reason, which are emptied; its new schedule
    // differs (13:00 against 07:00) and shows in full, and the name and new type stay.
    EXPECT_EQ(shown(1), (QStringList{"REYES, ANA", "", "", "", "", "A1", "13:00", "nout", "REGULAR", ""}));
    // Row 2's date, old TIME IN and reason differ from row 1 and show; its new code, TIME IN and
    // TIME OUT equal row 1's and are emptied together, across the change of date.
    EXPECT_EQ(shown(2), (QStringList{"REYES, ANA", "01/06", "D8", "09:00", "out", "", "", "", "REGULAR", "CHECK-UP"}));
    // Row 3 matches row 2 except for the name, and as a group start nothing is emptied.
    EXPECT_EQ(shown(3), (QStringList{"SANTOS, JOSE", "01/06", "D8", "09:00", "out", "A1", "13:00", "nout", "REGULAR", "CHECK-UP"}));
    // Only the new TIME IN differs from row 3 (14:00 against 13:00), yet the new code and TIME OUT
    // show with it.
    EXPECT_EQ(shown(4), (QStringList{"SANTOS, JOSE", "", "", "", "", "A1", "14:00", "nout", "REGULAR", ""}));
}

namespace {

// 000001 has day shifts on the 5th and 6th of the period 01/01/2027 - 01/15/2027.
class ChangeRequests : public test::ScreenTest {
protected:
    // Seeds a payroll period, three shifts, two schedule types and two scheduled days of employee
    // 000001 before any screen opens.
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
        // The current user; the saved requests below record it as requester.
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.rec);
        Ctx().gPayrollSetup().PayrollSetup();
    }
    void TearDown() override
    {
        // A QPointer turns null once its screen is deleted, so MarkSaved runs only on a live
        // screen, before the base teardown.
        if (screen) screen->MarkSaved();
        ScreenTest::TearDown();
    }
    QPointer<frmChangeSchedule> screen;
};

} // namespace

TEST_F(ChangeRequests, NewRequestsAreNumberedOneToTenInOrder)
{
    // Saves straight through the data layer on the fixture's connection, with no screen.
    ChangeRequestData data(Ctx().SQLConnection());
    QStringList numbers;
    for (int i = 1; i <= 10; ++i) {
        // A two-digit day: i = 7 gives day 07, so each request has its own date.
        const QString day = QStringLiteral("01/%1/2027").arg(i, 2, 10, QLatin1Char('0'));
        // With an empty LoadedRequest, each save files a new request and returns its number.
        numbers << data.Save(LoadedRequest(), QStringLiteral(" 000010 "), QStringLiteral("R"), QStringLiteral("000001"), day,
                             {Row("D8", qPrintable(day + " 09:00"), qPrintable(day + " 18:00"))});
    }
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // saving a request again keeps its number and its date filed, and writes only what changed;
    // the requester is stored trimmed
    const LoadedRequest tenth = data.Request(QStringLiteral("000001"), QStringLiteral("01/10/2027"));
    ASSERT_EQ(tenth.refnum, "10");
    const QString filed = Scalar("SELECT DateFiled FROM tbtChangeScheduleRequest WHERE Refnum = '10'");
    // Saving the loaded request again keeps "10"; the trailing empty row is not stored, as the
    // one-row result below shows.
    EXPECT_EQ(data.Save(tenth, QStringLiteral("000010"), QStringLiteral("AGAIN"), QStringLiteral("000001"),
                        QStringLiteral("01/10/2027"),
                        {Row("D8", "01/10/2027 10:00", "01/10/2027 19:00"), Row("", "", "")}),
              "10");
    // Cast to integer so "9" sorts before "10"; compared as text, "10" would come first.
    EXPECT_EQ(Rows("SELECT Refnum, RequestedBy, Reason, Status, DateFiled FROM tbtChangeScheduleRequest WHERE Refnum IN ('9', '10') "
                   "ORDER BY CAST(Refnum AS INTEGER)"),
              (std::vector<QStringList>{{"9", "000010", "R", "P", Scalar("SELECT DateFiled FROM tbtChangeScheduleRequest WHERE Refnum = '9'")},
                                        {"10", "000010", "AGAIN", "P", filed}}));
    EXPECT_EQ(Rows("SELECT strftime('%H:%M', TimeIn), IsPosted FROM tbtNewSchedule WHERE Refnum = '10'"),
              (std::vector<QStringList>{{"10:00", "1"}}));
}

// Two clients on one database file: the second save waits for the first one's transaction and
// takes the next number.
TEST(ChangeRequestNumbers, TwoClientsSavingAtOnceGetDifferentNumbers)
{
    // The database file lives in a temporary directory that is removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("requests.db"));
    std::unique_ptr<Connection> first = OpenEmbeddedConnection(file);
    std::unique_ptr<Connection> second = OpenEmbeddedConnection(file);
    // The first connection keeps its transaction open after taking its number.
    first->BeginTrans();
    const QString a = first->OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Save_ChangeShiftSchedule 0,'','A', 'FIRST','P'"))
                          ->Fields(QStringLiteral("Refnum"))
                          .Text();
    QString b;
    // The second save runs on its own thread, because it has to wait until the first transaction
    // ends.
    std::thread other([&] {
        b = ChangeRequestData(*second).Save(LoadedRequest(), QStringLiteral("B"), QStringLiteral("SECOND"),
                                           QStringLiteral("000001"), QStringLiteral("01/05/2027"), {});
    });
    // Gives the second save 200 ms to start waiting before the first commits.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first->CommitTrans();
    // Joined before the checks, so b is read only after the thread has set it.
    other.join();
    EXPECT_EQ(a, "1");
    EXPECT_EQ(b, "2");
}

TEST_F(ChangeRequests, ARequestIsTypedSavedAndShownAgain)
{
    auto* f = Open<frmChangeSchedule>();
    screen = f;
    // Edit stays disabled until a date of an employee is chosen.
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    f->ShowEmployee(QStringLiteral("000001"));
    ASSERT_EQ(f->mshlist->TextMatrix(1, 0), "01/05/2027");
    EXPECT_EQ(f->mshlist->TextMatrix(2, 0), "01/06/2027");
    EXPECT_FALSE(f->cmdEdit->isEnabled());   // no date loaded yet
    f->mshlist->setRow(1);
    // Choosing row 1 loads that date's stored schedule into the old grid and enables Edit.
    f->mshlist_Click();
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_EQ(f->mshSchedOld->TextMatrix(1, 0), "D8");
    EXPECT_EQ(f->mshSchedOld->TextMatrix(1, 1), "01/05/2027 08:00");
    f->cmdEdit_Click();
    // a night shift ends on the next day; one with a break after midnight too
    f->txtEntry->setText(QStringLiteral("N1"));
    // The key goes in through a variable, which is set back to Return before each later call.
    int enter = vbKeyReturn;
    // Enter on the code cell fills the row's times from the shift: N1's 22:00 start on the
    // request's date and its 06:00 end on the next.
    f->Cursor().EditorKey(enter, 0, entrygrid::CellEditor::Text);
    EXPECT_EQ(f->NewRows().front().timeIn, "01/05/2027 22:00");
    EXPECT_EQ(f->NewRows().front().timeOut, "01/06/2027 06:00");
    f->mshSchedNew->setRow(1);
    f->mshSchedNew->setCol(0);
    f->Cursor().OpenCurrent();
    // NB has a break from 02:00 to 03:00, so its times split into two rows, both past midnight
    // ending on the next date.
    f->txtEntry->setText(QStringLiteral("NB"));
    enter = vbKeyReturn;
    f->Cursor().EditorKey(enter, 0, entrygrid::CellEditor::Text);
    const std::vector<RequestedRow> rows = f->NewRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ((QStringList{rows[0].timeIn, rows[0].timeOut, rows[1].timeIn, rows[1].timeOut}),
              (QStringList{"01/05/2027 22:00", "01/06/2027 02:00", "01/06/2027 03:00", "01/06/2027 07:00"}));
    // ShowSchedType is on in this fixture, so both rows get a type text and code, set straight
    // into columns 3 and 4.
    for (int r = 1; r <= 2; ++r) {
        f->mshSchedNew->setTextMatrix(r, 3, QStringLiteral("REGULAR"));
        f->mshSchedNew->setTextMatrix(r, 4, QStringLiteral("1"));
    }
    // a time before the request's date is refused at once
    f->mshSchedNew->setRow(1);
    f->mshSchedNew->setCol(1);
    f->Cursor().OpenCurrent();
    // The digits run month, day, year, hour, minute: 22:00 on the day before the request's date.
    f->dtpFileValue->setDigits(QStringLiteral("010420272200"));
    msgs.Expect("New schedule must be 01/05/2027 onwards.", vbOK, vbExclamation, "Message");
    enter = vbKeyReturn;
    f->Cursor().EditorKey(enter, 0, entrygrid::CellEditor::DateTime);
    // After the refusal, the cell keeps its 22:00.
    EXPECT_EQ(f->mshSchedNew->TextMatrix(1, 1), "01/05/2027 22:00");

    // the cell's own value put back in the editor: nothing left to commit
    f->dtpFileValue->setDigits(QStringLiteral("010520272200"));
    msgs.Expect(kReason, vbOK, vbExclamation, "Message");
    // Refused for the empty reason before any question, so nothing is written yet.
    f->cmdSave_Click();
    f->txtReason->setText(QStringLiteral("NIGHT DUTY"));
    // the question names the request: the employee, the date and the new schedule's rows
    msgs.Expect(QStringLiteral("Are you sure you want to save the changes?\r\nSchedule change request of 000001 - ") +
                    f->txtName->text().trimmed() +
                    QStringLiteral(" for 01/05/2027: NB 01/05/2027 22:00 - 01/06/2027 02:00, NB 01/06/2027 03:00 - 01/06/2027 07:00"),
                vbYes, vbYesNo + vbQuestion, "Warning!");
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
    // Yes to the question, then the success message; the request takes number 1, the first in this
    // database.
    f->cmdSave_Click();
    EXPECT_EQ(f->CurrentRefnum(), "1");
    EXPECT_EQ(Rows("SELECT Refnum, RequestedBy, Reason FROM tbtChangeScheduleRequest"),
              (std::vector<QStringList>{{"1", "000010", "NIGHT DUTY"}}));
    // Both NB rows are stored under request 1 for the employee.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtNewSchedule WHERE Refnum = '1' AND Empnum = '000001'"), 2);
    EXPECT_EQ(f->NewRows().size(), 2u);
    // The screen stays on the saved request, with its rows and reason.
    EXPECT_EQ(f->txtReason->text(), "NIGHT DUTY");
}

namespace {

// The requests of 000001 and 000002 on the 5th: 000002 already has request 1 (one row).
class ChangeRequestEdits : public ChangeRequests {
protected:
    // Adds employee 000002, scheduled on the same day, with request 1 already filed by another
    // requester: one row from 10:00 to 19:00.
    void SetUp() override
    {
        ChangeRequests::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
              ('000002', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1');
            INSERT INTO tbtChangeScheduleRequest (Refnum, DateFiled, RequestedBy, Reason, Status)
              VALUES ('1', '2027-01-02 09:00:00', 'OTHER', 'DENTIST', 'P');
            INSERT INTO tbtNewSchedule (Refnum, Empnum, TransDate, Code, TimeIn, TimeOut, SchedType, Remarks, IsPosted)
              VALUES ('1', '000002', '2027-01-05 00:00:00', 'D8', '2027-01-05 10:00:00', '2027-01-05 19:00:00', '1', '', '1');
        )"));
    }
    // The screen on an employee's date (the date list's first row), in Edit.
    frmChangeSchedule* EditDate(const char* empnum)
    {
        // Opens the screen, shows the employee, picks the first listed date and presses Edit,
        // ready for typing.
        auto* f = Open<frmChangeSchedule>();
        screen = f;
        EXPECT_TRUE(f->ShowEmployee(QString::fromLatin1(empnum)));
        f->mshlist->setRow(1);
        f->mshlist_Click();
        f->cmdEdit_Click();
        return f;
    }
    // Types a code into the given row's code cell and presses Enter, so that row's times come from
    // the shift.
    void TypeCode(frmChangeSchedule* f, int row, const char* code)
    {
        f->mshSchedNew->setRow(row);
        f->mshSchedNew->setCol(0);
        f->Cursor().OpenCurrent();
        f->txtEntry->setText(QString::fromLatin1(code));
        int enter = vbKeyReturn;
        f->Cursor().EditorKey(enter, 0, entrygrid::CellEditor::Text);
    }
};

} // namespace

// Another employee chosen while a date of the first one is being edited: the question first;
// then nothing of the first one's date stays (no date, no grid, no Edit or Save), so no save can
// file his rows as the second one's request.
TEST_F(ChangeRequestEdits, AnotherEmployeeAsksFirstAndThenStartsWithoutDateGridOrEdit)
{
    auto* f = EditDate("000001");
    TypeCode(f, 1, "N1");
    f->txtReason->setText(QStringLiteral("NIGHT"));
    // The typed code and reason make the screen count as changed, which brings up the question.
    ASSERT_TRUE(f->IsChanged());
    msgs.Expect("Data has NOT been saved. Disregard changes?", vbNo);
    // No keeps the first employee and the typed row, and ShowEmployee reports false.
    EXPECT_FALSE(f->ShowEmployee(QStringLiteral("000002")));
    EXPECT_EQ(f->txtEmpnum->text(), "000001");
    EXPECT_EQ(f->NewRows().front().code, "N1");

    msgs.Expect("Data has NOT been saved. Disregard changes?", vbYes);
    EXPECT_TRUE(f->ShowEmployee(QStringLiteral("000002")));
    EXPECT_EQ(f->txtEmpnum->text(), "000002");
    test::SaveScreenshot(f, QStringLiteral("change-request-another-employee.png"));
    // Until a date of the new employee is picked there is no date, reason, Edit or Save, and one
    // blank new row.
    EXPECT_EQ(f->txtDate->text(), "");
    EXPECT_EQ(f->txtReason->text(), "");
    EXPECT_TRUE(f->txtReason->isReadOnly());
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->picSchedNew->isEnabled());
    EXPECT_EQ(f->CurrentRefnum(), "");
    ASSERT_EQ(f->NewRows().size(), 1u);
    EXPECT_EQ(f->NewRows().front().code, "");

    // his own date shows his own request, which a save without changes leaves alone
    const auto before = test::DumpTables(db);
    f->mshlist->setRow(1);
    f->mshlist_Click();
    // The date of 000002 carries request 1 from the fixture, reason included.
    EXPECT_EQ(f->CurrentRefnum(), "1");
    EXPECT_EQ(f->txtReason->text(), "DENTIST");
    f->cmdEdit_Click();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    // Nothing changed in Edit, so the save stops at the information message.
    f->cmdSave_Click();
    test::ExpectSameTables(before, test::DumpTables(db));
}

// Rows of two requests stored on one date (filed before saves checked the date): the screen
// shows the first request's rows only, and its save leaves the second request's rows alone.
TEST_F(ChangeRequestEdits, ADateWithTwoRequestsShowsAndSavesTheFirstOnly)
{
    // A second request, number 2, with one row for the same employee and date.
    Sql(QStringLiteral(R"(
        INSERT INTO tbtChangeScheduleRequest (Refnum, DateFiled, RequestedBy, Reason, Status)
          VALUES ('2', '2027-01-03 09:00:00', 'OTHER', 'SECOND', 'P');
        INSERT INTO tbtNewSchedule (Refnum, Empnum, TransDate, Code, TimeIn, TimeOut, SchedType, Remarks, IsPosted)
          VALUES ('2', '000002', '2027-01-05 00:00:00', 'D8', '2027-01-05 07:00:00', '2027-01-05 09:00:00', '1', '', '1');
    )"));
    auto* f = EditDate("000002");
    // The screen picks request 1 and its 10:00 row, not request 2's 07:00 one.
    EXPECT_EQ(f->CurrentRefnum(), "1");
    ASSERT_EQ(f->NewRows().size(), 1u);
    EXPECT_EQ(f->NewRows().front().timeIn, "01/05/2027 10:00");
    const auto before = test::DumpTables(db);
    TypeCode(f, 1, "N1");
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
    msgs.Expect("Data has been successfully saved.");
    f->cmdSave_Click();
    const auto after = test::DumpTables(db);
    // Exactly one row is replaced, the one typed over: one removed, one added.
    EXPECT_EQ(test::RowsRemoved(before, after, "tbtNewSchedule").size(), 1u);
    ASSERT_EQ(test::RowsAdded(before, after, "tbtNewSchedule").size(), 1u);
    EXPECT_TRUE(test::RowsAdded(before, after, "tbtNewSchedule").front().startsWith(QLatin1String("3|1|000002|")));
    // Request 2's row is still stored.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtNewSchedule WHERE Refnum = '2'"), 1);
    EXPECT_EQ(f->NewRows().size(), 1u);
}

// A save on a screen another timekeeper overtook: nothing written, the reason told, and the
// stored request loaded again on Yes.
TEST_F(ChangeRequestEdits, ASaveAfterAnotherTimekeepersChangeWritesNothingAndOffersAReload)
{
    auto* f = EditDate("000002");
    TypeCode(f, 1, "N1");
    // Request 1's reason and requester change after the screen loaded it.
    Sql(QStringLiteral("UPDATE tbtChangeScheduleRequest SET Reason = 'DENTIST AT NOON', RequestedBy = 'OTHER2' WHERE Refnum = '1'"));
    const auto before = test::DumpTables(db);
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
    msgs.Expect("Another user changed the schedule change request of 000002 on 01/05/2027 after it was loaded here: "
                "its reason is now \"DENTIST AT NOON\". Data has NOT been saved.\n"
                "Load the request as it is stored now? Your changes will be lost.",
                vbNo, vbYesNo + vbExclamation, "Message");
    f->cmdSave_Click();
    // Yes to the first question, then the warning answered No: no table changes.
    test::ExpectSameTables(before, test::DumpTables(db));
    EXPECT_EQ(f->NewRows().front().code, "N1");   // No keeps the entries
    EXPECT_TRUE(f->IsChanged());

    // saved again, the same answer; Yes loads what is stored now
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
    msgs.Expect("Another user changed the schedule change request of 000002 on 01/05/2027 after it was loaded here: "
                "its reason is now \"DENTIST AT NOON\". Data has NOT been saved.\n"
                "Load the request as it is stored now? Your changes will be lost.",
                vbYes);
    // The same warning answered Yes reloads the stored request: its new reason, D8 in place of N1,
    // and no pending change.
    f->cmdSave_Click();
    EXPECT_EQ(f->txtReason->text(), "DENTIST AT NOON");
    EXPECT_EQ(f->NewRows().front().code, "D8");
    EXPECT_FALSE(f->IsChanged());

    // a request filed meanwhile for a date that had none
    auto* g = EditDate("000001");
    EXPECT_EQ(g->CurrentRefnum(), "");
    TypeCode(g, 1, "D8");
    g->mshSchedNew->setTextMatrix(1, 3, QStringLiteral("REGULAR"));
    g->mshSchedNew->setTextMatrix(1, 4, QStringLiteral("1"));
    g->txtReason->setText(QStringLiteral("ERRAND"));
    // Request 7 is filed directly for that date after the screen loaded it.
    Sql(QStringLiteral(R"(
        INSERT INTO tbtChangeScheduleRequest (Refnum, DateFiled, RequestedBy, Reason, Status) VALUES ('7', '2027-01-04 09:00:00', 'OTHER', 'X', 'P');
        INSERT INTO tbtNewSchedule (Refnum, Empnum, TransDate, Code, TimeIn, TimeOut, SchedType, Remarks, IsPosted)
          VALUES ('7', '000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 10:00:00', '2027-01-05 19:00:00', '1', '', '1');
    )"));
    const auto filed = test::DumpTables(db);
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
    msgs.Expect("Another user changed the schedule change request of 000001 on 01/05/2027 after it was loaded here: "
                "a request for this date was filed. Data has NOT been saved.\n"
                "Load the request as it is stored now? Your changes will be lost.",
                vbNo);
    // The warning says a request was filed; answered No, nothing is written.
    g->cmdSave_Click();
    test::ExpectSameTables(filed, test::DumpTables(db));
}

// What the save checks and writes: a value still in the open editor goes in as Enter takes it
// (and is refused as Enter refuses it); the rows left alone stay as stored.
TEST_F(ChangeRequestEdits, TheOpenEditorsValueIsSavedAndRefusedAsEnterWould)
{
    auto* f = EditDate("000002");
    // a time typed into TIME OUT without Enter
    f->mshSchedNew->setRow(1);
    f->mshSchedNew->setCol(2);
    f->Cursor().OpenCurrent();
    // The day before the request's date, left in the TIME OUT editor without Enter.
    f->dtpFileValue->setDigits(QStringLiteral("010420271800"));
    msgs.Expect("New schedule must be 01/05/2027 onwards.", vbOK, vbExclamation, "Message");
    f->cmdSave_Click();   // refused as Enter refuses it
    // The row keeps its stored 19:00.
    EXPECT_EQ(f->NewRows().front().timeOut, "01/05/2027 19:00");
    // A valid 18:30 on the request's date, again not committed with Enter.
    f->dtpFileValue->setDigits(QStringLiteral("010520271830"));
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
    msgs.Expect("Data has been successfully saved.");
    f->cmdSave_Click();
    // The editor's uncommitted 18:30 is what got stored.
    EXPECT_EQ(Rows("SELECT strftime('%H:%M', TimeOut) FROM tbtNewSchedule WHERE Refnum = '1'"),
              (std::vector<QStringList>{{"18:30"}}));
    // The requester becomes the current user, 000010, while the reason and date filed stay as
    // seeded.
    EXPECT_EQ(Rows("SELECT RequestedBy, Reason, DateFiled FROM tbtChangeScheduleRequest WHERE Refnum = '1'"),
              (std::vector<QStringList>{{"000010", "DENTIST", "2027-01-02 09:00:00"}}));
}

namespace {

class ChangeRequestsDemo : public test::ScreenTest {
protected:
    // Built on the demo organisation's data; SetUp seeds no rows of its own.
    ChangeRequestsDemo() : ScreenTest(test::Organisation::Demo) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The save below records this user in the request's header row.
        Ctx().gUserId = QStringLiteral("TK2");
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

// On the demo: the request of two rows opened and saved with nothing changed writes nothing;
// one row changed changes that row alone, and the request records who changed it.
TEST_F(ChangeRequestsDemo, ASaveWritesOnlyWhatChanged)
{
    // Finds the first request, by number, whose employee and date have exactly two rows, so the
    // test needs no fixed ids from the demo.
    const std::vector<QStringList> request = Rows(QStringLiteral(
        "SELECT n.Empnum, strftime('%m/%d/%Y', n.TransDate), n.Refnum FROM tbtNewSchedule n GROUP BY n.Refnum, n.Empnum, n.TransDate "
        "HAVING COUNT(*) = 2 ORDER BY n.Refnum LIMIT 1"));
    ASSERT_EQ(request.size(), 1u) << "the demo has no request of two rows";
    const QString empnum = request[0][0], date = request[0][1], refnum = request[0][2];
    auto* f = Open<frmChangeSchedule>();
    screen = f;
    ASSERT_TRUE(f->ShowEmployee(empnum));
    int row = -1;
    // If several list rows match the date, the last one wins.
    for (int r = 1; r < f->mshlist->Rows(); ++r)
        if (f->mshlist->TextMatrix(r, 0) == date) row = r;
    ASSERT_GT(row, 0);
    f->mshlist->setRow(row);
    f->mshlist_Click();
    // The screen must land on that same request, with its two rows.
    ASSERT_EQ(f->CurrentRefnum(), refnum);
    ASSERT_EQ(f->NewRows().size(), 2u);
    test::SaveScreenshot(f, QStringLiteral("change-request-loaded.png"));

    auto before = test::DumpTables(db);
    f->cmdEdit_Click();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    f->cmdSave_Click();
    // Only tbtUserLogs is left out of the comparison; every other table must match.
    test::ExpectSameTables(before, test::DumpTables(db), {"tbtUserLogs"});

    // the second row's end typed and left in its editor
    f->mshSchedNew->setRow(2);
    f->mshSchedNew->setCol(2);
    f->Cursor().OpenCurrent();
    // Month from characters 0-1, day from 3-4 and year from the last four, then 1730 for 17:30.
    f->dtpFileValue->setDigits(date.left(2) + date.mid(3, 2) + date.right(4) + QStringLiteral("1730"));
    test::SaveScreenshot(f, QStringLiteral("change-request-editing.png"));
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
    msgs.Expect("Data has been successfully saved.");
    f->cmdSave_Click();
    test::SaveScreenshot(f, QStringLiteral("change-request-saved.png"));
    const auto after = test::DumpTables(db);
    // Beyond the logs and the two request tables, nothing changes.
    test::ExpectSameTables(before, after, {"tbtUserLogs", "tbtNewSchedule", "tbtChangeScheduleRequest"});
    const QStringList removed = test::RowsRemoved(before, after, "tbtNewSchedule");
    const QStringList added = test::RowsAdded(before, after, "tbtNewSchedule");
    ASSERT_EQ(removed.size(), 1u);
    ASSERT_EQ(added.size(), 1u);
    // The removed row ended at 18:00 and the added one at 17:30: only the second row was replaced.
    EXPECT_TRUE(removed.front().contains(QLatin1String("18:00")));
    EXPECT_TRUE(added.front().contains(QLatin1String("17:30")));
    // The header row is rewritten: one old version removed, one new one added.
    const QStringList header = test::RowsAdded(before, after, "tbtChangeScheduleRequest");
    ASSERT_EQ(header.size(), 1u);
    EXPECT_TRUE(header.front().startsWith(refnum + QLatin1Char('|')));
    // The new header records TK2, the user set in SetUp.
    EXPECT_TRUE(header.front().contains(QLatin1String("|TK2|")));
    EXPECT_EQ(test::RowsRemoved(before, after, "tbtChangeScheduleRequest").front().section(QLatin1Char('|'), 1, 1),
              header.front().section(QLatin1Char('|'), 1, 1));   // the date filed stays
}

// Both load the same request; the first one's save lands, the second one's then writes nothing
// and says what changed. The same for a date both found without a request.
TEST(ChangeRequestTwoTimekeepers, ASaveAfterTheOtherOnesSaveOfTheSameRequestWritesNothing)
{
    // Two timekeepers, each with its own connection to one database.
    test::TwoTimekeepers two;
    ChangeRequestData first(*two.first), second(*two.second);
    const QString emp = QStringLiteral("000001"), day = QStringLiteral("01/05/2027");
    first.Save(LoadedRequest(), QStringLiteral("A"), QStringLiteral("ERRAND"), emp, day,
               {Row("D8", "01/05/2027 10:00", "01/05/2027 19:00"), Row("D8", "01/05/2027 20:00", "01/05/2027 22:00")});
    // Both load the same two-row request before either saves again.
    const LoadedRequest mine = first.Request(emp, day), theirs = second.Request(emp, day);
    ASSERT_EQ(mine.rows.size(), 2u);
    // The first saves it with its second row taken out, changing the stored rows after the second
    // loaded them.
    first.Save(mine, QStringLiteral("A"), QStringLiteral("ERRAND"), emp, day, {mine.rows[0]});   // one row taken out
    const LoadedRequest stored = first.Request(emp, day);
    ASSERT_EQ(stored.rows.size(), 1u);
    try {
        // This save rests on the second's older load, so it must throw RequestChangedMeanwhile.
        second.Save(theirs, QStringLiteral("B"), QStringLiteral("ERRAND"), emp, day,
                    {theirs.rows[0], Row("D8", "01/05/2027 20:00", "01/05/2027 23:00")});
        ADD_FAILURE() << "the second save went through";
    } catch (const RequestChangedMeanwhile& e) {
        // The exception's text tells what changed since the load.
        EXPECT_EQ(e.What(), "its requested rows were changed");
    }
    // The stored request is still the first's one-row version.
    EXPECT_EQ(second.Request(emp, day).stored, stored.stored);

    const QString other = QStringLiteral("01/06/2027");
    // The second loads a date with no request; the first then files one there.
    const LoadedRequest none = second.Request(emp, other);
    first.Save(first.Request(emp, other), QStringLiteral("A"), QStringLiteral("FIRST"), emp, other,
               {Row("D8", "01/06/2027 10:00", "01/06/2027 19:00")});
    // The second's save for that date, made as a new request, is refused too.
    EXPECT_THROW(second.Save(none, QStringLiteral("B"), QStringLiteral("SECOND"), emp, other,
                             {Row("D8", "01/06/2027 11:00", "01/06/2027 20:00")}),
                 RequestChangedMeanwhile);
    const LoadedRequest kept = first.Request(emp, other);
    // The first's request stays as filed: reason FIRST and one row.
    EXPECT_EQ(kept.reason, "FIRST");
    EXPECT_EQ(kept.rows.size(), 1u);
}
