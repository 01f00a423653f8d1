// The switches a screen sets on the entry kit, each against the grid of the screen that needs it:
// the row rule (what makes a row invalid, what emptying the only row clears), optional keys, the
// fill-in of 00:00-00:00 shifts and of the rest day, and the save: whole or not at all, only the
// rows changed since the load, and nothing when the stored rows changed meanwhile.
#include "entrykit/EntryController.h"
#include "entrykit/EntryData.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/Printers.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace tallora;
using namespace tallora::entrygrid;

namespace {

// The dated schedule's columns, the overtime grid's and the late-payroll grid's (its payroll
// date hidden at the end).
EntryLayout Dated()
{
    // Twelve columns in grid order, so DATE is column 1 and the role list fixes every later index;
    // the POSTED column at the end is the one the clean-up test fills to make a row count as
    // loaded.
    return EntryLayout({{Role::Number, "", 300}, {Role::Date, "DATE", 1100}, {Role::Day, "DAY", 550}, {Role::Code, "CODE", 670},
                        {Role::TimeIn, "TIME IN", 1800}, {Role::TimeOut, "TIME OUT", 1800}, {Role::Type, "TYPE", 1100},
                        {Role::TypeCode, "CODE", 0}, {Role::DeptCode, "DEPT. CODE", 1100}, {Role::DeptName, "NAME", 0},
                        {Role::Remarks, "REMARKS", 2520}, {Role::Posted, "POSTED", 0}});
}
// Nine columns, with DATE to REMARKS at indexes 1 to 8 and no DEPT. CODE or POSTED column; the
// overtime clean-up case relies on that span.
EntryLayout Overtime()
{
    return EntryLayout({{Role::Number, "", 300}, {Role::Date, "DATE", 1100}, {Role::Day, "DAY", 550}, {Role::Code, "CODE", 670},
                        {Role::TimeIn, "TIME IN", 1800}, {Role::TimeOut, "TIME OUT", 1800}, {Role::Type, "TYPE", 1100},
                        {Role::TypeCode, "CODE", 0}, {Role::Remarks, "REMARKS", 2520}});
}
// The overtime columns plus one Hidden-role column last; the clean-up test finds it through
// Col(Role::Hidden) to see whether emptying the only row reaches it.
EntryLayout Late()
{
    return EntryLayout({{Role::Number, "", 300}, {Role::Date, "DATE", 1100}, {Role::Day, "DAY", 550}, {Role::Code, "CODE", 670},
                        {Role::TimeIn, "TIME IN", 1800}, {Role::TimeOut, "TIME OUT", 1800}, {Role::Type, "TYPE", 1100},
                        {Role::TypeCode, "CODE", 0}, {Role::Remarks, "REMARKS", 2520}, {Role::Hidden, "PAYROLLDATE", 0}});
}

// Builds one screen's grid and the four cell editors the kit needs, all as children of host, so
// deleting host deletes them.
struct Grid {
    // Declared first so it exists before the members below pass host.get() as parent; members are
    // destroyed in reverse order, so entry goes before host deletes its children.
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    FlexGrid* grid = new FlexGrid(host.get());
    QLineEdit* text = new QLineEdit(host.get());
    MaskEdBox* date = new MaskEdBox(QString(), host.get());
    MaskEdBox* dateTime = new MaskEdBox(QString(), host.get());
    QComboBox* type = new QComboBox(host.get());
    // Set in the constructor body because it needs the editors made by the initialisers above.
    std::unique_ptr<EntryGrid> entry;

    explicit Grid(const EntryLayout& layout)
    {
        entry = std::make_unique<EntryGrid>(grid, layout, EntryEditors{text, date, dateTime, type});
        layout.Apply(*grid);
    }
    // Fills only the four cells the row rule looks at, leaving DAY, TYPE and REMARKS to the
    // caller; with r = 3 on a grid of 3 rows it grows the grid to 4, and it never shrinks it.
    void Row(int r, const QString& date, const QString& code, const QString& in, const QString& out)
    {
        if (grid->Rows() <= r) grid->setRows(r + 1);
        entry->SetCell(r, Role::Date, date);
        entry->SetCell(r, Role::Code, code);
        entry->SetCell(r, Role::TimeIn, in);
        entry->SetCell(r, Role::TimeOut, out);
    }
};

// TIME OUT is optional here, and emptying the only row clears DATE to REMARKS, columns 1 to 8 of
// the overtime layout.
RowRule OvertimeRule()
{
    RowRule r;
    r.timeOutRequired = false;
    r.emptiedWithOnlyRow = {Role::Date, Role::Day, Role::Code, Role::TimeIn, Role::TimeOut, Role::Type, Role::TypeCode, Role::Remarks};
    return r;
}

} // namespace

TEST(EntryPolicy, TheRowRuleTellsInvalidRows)
{
    // The default rule except that TYPE must be filled.
    RowRule typed;
    typed.typeRequired = true;
    const struct {
        const char* name;
        RowRule rule;
        const char *date, *code, *in, *out, *type;
        bool invalid;
    } cases[] = {
        {"dated: a whole row", RowRule{}, "01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00", "", false},
        {"dated: no TIME OUT", RowRule{}, "01/05/2027", "D8", "01/05/2027 08:00", "", "", true},
        {"dated: no DATE", RowRule{}, "", "D8", "01/05/2027 08:00", "01/05/2027 17:00", "", true},
        {"dated: a rest day without times", RowRule{}, "01/05/2027", "R", "", "", "", false},
        {"dated: a rest day with half its times", RowRule{}, "01/05/2027", "R", "01/05/2027 00:00", "", "", true},
        {"dated: a leave without times is no rest day", RowRule{}, "01/05/2027", "VL", "", "", "", true},
        {"dated, types shown: no TYPE", typed, "01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00", "", true},
        {"dated, types shown: a TYPE", typed, "01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00", "ADMIN", false},
        {"overtime: DATE and TIME IN are enough", OvertimeRule(), "01/05/2027", "", "01/05/2027 17:00", "", "", false},
        {"overtime: a TIME OUT that is no time", OvertimeRule(), "01/05/2027", "", "01/05/2027 17:00", "01/05/2027 25:00", "", true},
        {"overtime: no TIME IN", OvertimeRule(), "01/05/2027", "NTS", "", "01/05/2027 20:00", "", true},
    };
    // Each case gets a fresh dated grid with row 1 filled; only the rule differs, so the overtime
    // cases also run on dated columns.
    for (const auto& c : cases) {
        Grid g(Dated());
        g.Row(1, c.date, c.code, c.in, c.out);
        g.entry->SetCell(1, Role::Type, c.type);
        // The case name is streamed so a failure tells which entry of the table broke.
        EXPECT_EQ(g.entry->IsInvalid(1, c.rule), c.invalid) << c.name;
    }
}

TEST(EntryPolicy, EmptyingTheOnlyRowClearsWhatTheScreenSays)
{
    // The overtime list of cleared roles, but with TIME OUT still required; the hidden payroll
    // column is not in the list, so it survives.
    RowRule late;
    late.emptiedWithOnlyRow = {Role::Date, Role::Day, Role::Code, Role::TimeIn, Role::TimeOut, Role::Type, Role::TypeCode, Role::Remarks};
    const struct {
        const char* name;
        EntryLayout layout;
        RowRule rule;
        bool remarksKept;
        bool payrollDateKept;
    } cases[] = {
        {"dated schedule: DATE to DEPT. CODE, the remarks stay", Dated(), RowRule{}, true, false},
        {"overtime: columns 1 to 8", Overtime(), OvertimeRule(), false, false},
        {"late payroll: the remarks too, the hidden payroll date stays", Late(), late, false, true},
    };
    // Each case fills row 1, the only data row, with no TIME OUT, which the default rule refuses.
    for (const auto& c : cases) {
        Grid g(c.layout);
        g.Row(1, "01/05/2027", "D8", "01/05/2027 08:00", "");
        // A rule with TIME OUT optional would accept DATE plus TIME IN, so TIME IN gets a bare
        // time without its date to keep the row invalid.
        if (c.rule.timeOutRequired == false) g.entry->SetCell(1, Role::TimeIn, QStringLiteral("08:00"));
        g.entry->SetCell(1, Role::Remarks, QStringLiteral("note"));
        // Col gives a negative index when the layout has no column of that role, so only the
        // late-payroll case sets and checks a payroll date.
        const int payroll = c.layout.Col(Role::Hidden);
        if (payroll >= 0) g.grid->setTextMatrix(1, payroll, QStringLiteral("01/20/2027"));
        // As the only row, the invalid row is emptied in place rather than removed, which is why
        // LastRow stays 1.
        EXPECT_TRUE(g.entry->RemoveInvalidRows(c.rule)) << c.name;
        EXPECT_EQ(g.entry->LastRow(), 1) << c.name;
        EXPECT_EQ(g.entry->Cell(1, Role::Date), "") << c.name;
        EXPECT_EQ(g.entry->Cell(1, Role::TimeIn), "") << c.name;
        // Remarks survive only where the rule's cleared roles leave REMARKS out, as the default
        // rule of the dated schedule does.
        EXPECT_EQ(g.entry->Cell(1, Role::Remarks), c.remarksKept ? "note" : "") << c.name;
        if (payroll >= 0) EXPECT_EQ(g.grid->TextMatrix(1, payroll), c.payrollDateKept ? "01/20/2027" : "") << c.name;
    }
    // A loaded row is never removed by the clean-up, however invalid it became.
    Grid g(Dated());
    // Row 1 is whole; row 2 ends at 25:00, which the row rule refuses as no time.
    g.Row(1, "01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00");
    g.Row(2, "01/06/2027", "D8", "01/06/2027 08:00", "01/06/2027 25:00");
    // Any POSTED value, even "0", makes the row count as loaded here.
    g.entry->SetCell(2, Role::Posted, QStringLiteral("0"));
    // False, with a last row of 2: the invalid loaded row stays.
    EXPECT_FALSE(g.entry->RemoveInvalidRows(RowRule{}));
    EXPECT_EQ(g.entry->LastRow(), 2);
}

TEST(EntryPolicy, AScreenWithoutAKeyHasNone)
{
    int saves = 0;
    EntryKeys keys;
    keys.save = [&] { ++saves; };   // no close, no search, no enabled test
    // Escape and F9 map to handlers this screen left unset, so they are reported as not handled.
    EXPECT_FALSE(EntryGrid::CommandKey(vbKeyEscape, 0, keys));
    EXPECT_FALSE(EntryGrid::CommandKey(vbKeyF9, 0, keys));
    // F2 and Ctrl+S both reach save, hence a count of 2 after these two calls.
    EXPECT_TRUE(EntryGrid::CommandKey(vbKeyF2, 0, keys));
    EXPECT_TRUE(EntryGrid::CommandKey('S', vbCtrlMask, keys));
    EXPECT_EQ(saves, 2);
    // With no handlers at all, even F2 is not handled.
    EXPECT_FALSE(EntryGrid::CommandKey(vbKeyF2, 0, EntryKeys{}));
    // Ctrl+S waits for the save button where the screen says when it is enabled.
    keys.saveEnabled = [] { return false; };
    // Still reported as handled, so the key is used up, yet the count stays 2: save is not called
    // while saveEnabled returns false.
    EXPECT_TRUE(EntryGrid::CommandKey('S', vbCtrlMask, keys));
    EXPECT_EQ(saves, 2);
}

TEST(EntryPolicy, TheFillInOfMidnightShiftsAndRestDaysIsTheScreens)
{
    // A shift stored as 00:00 to 00:00 with no break, the input of every case below.
    const ShiftTimes midnight{0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        FillPolicy policy;
        const char* code;
        const char *in, *out;
    } cases[] = {
        {"leave ends on its day", FillPolicy{}, "VL", "01/05/2027 00:00", "01/05/2027 00:00"},
        {"a rest day fills no time", FillPolicy{}, "R", "", ""},
        {"another code runs to the next day", FillPolicy{}, "HD", "01/05/2027 00:00", "01/06/2027 00:00"},
        {"no same-day codes: leave runs to the next day", FillPolicy{{}, {}, {}, {}, QStringLiteral("R"), true}, "VL",
         "01/05/2027 00:00", "01/06/2027 00:00"},
        {"the rest day filled like any code", FillPolicy{{}, {}, {}, {QStringLiteral("VL")}, QStringLiteral("R"), false}, "R",
         "01/05/2027 00:00", "01/06/2027 00:00"},
    };
    for (const auto& c : cases) {
        FillPolicy p = c.policy;
        // A case whose singleText is empty runs with ADMIN as its type text.
        if (p.singleText.isEmpty()) p.singleText = QStringLiteral("ADMIN");
        // A zero shift with no break gives exactly one row; a failing ASSERT ends the whole test
        // before rows[0] is read.
        const auto rows = FillFromShift(QStringLiteral("01/05/2027"), QString::fromLatin1(c.code), midnight, p);
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].timeIn, c.in) << c.name;
        EXPECT_EQ(rows[0].timeOut, c.out) << c.name;
    }
}

// The overtime grid fills every shift as "NTS" rows and a shift stored 00:00 to 00:00 from 08:00
// to 16:00 of the row's date.
TEST(EntryPolicy, TheOvertimeFillInMarksEveryRowAndFillsAZeroShiftEightToFour)
{
    // The overtime policy: every row typed NTS, the rest day filled like any other code, and a
    // zero-hour shift replaced by 08:00 to 16:00.
    FillPolicy p;
    p.singleText = QStringLiteral("NTS");
    p.restDayNoFill = false;
    p.zeroHoursAs = std::pair{8, 16};
    const struct {
        const char* name;
        ShiftTimes shift;
        std::vector<std::pair<const char*, const char*>> rows;
    } cases[] = {
        {"night shift", {22, 0, 6, 0, 0, 0, 0, 0}, {{"08/21/2027 22:00", "08/22/2027 06:00"}}},
        {"break splits in two", {8, 0, 17, 0, 12, 0, 13, 0}, {{"08/21/2027 08:00", "08/21/2027 12:00"}, {"08/21/2027 13:00", "08/21/2027 17:00"}}},
        {"00:00 to 00:00", {0, 0, 0, 0, 0, 0, 0, 0}, {{"08/21/2027 08:00", "08/21/2027 16:00"}}},
        {"00:30 to 00:00 keeps its minutes", {0, 30, 0, 0, 0, 0, 0, 0}, {{"08/21/2027 08:30", "08/21/2027 16:00"}}},
    };
    for (const auto& c : cases) {
        // Every case passes the same code, so the rows differ only by the shift times.
        const auto rows = FillFromShift(QStringLiteral("08/21/2027"), QStringLiteral("X1"), c.shift, p);
        // Checked first so the loop never indexes past either vector; e.g. 08:00-17:00 with a
        // 12:00-13:00 break yields 08:00-12:00 and 13:00-17:00.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].timeIn, c.rows[i].first) << c.name;
            EXPECT_EQ(rows[i].timeOut, c.rows[i].second) << c.name;
            // Every row, split or not, carries the same type text and code.
            EXPECT_EQ(rows[i].typeText, "NTS") << c.name;
            EXPECT_EQ(rows[i].typeCode, "4") << c.name;
        }
    }
    // The dated schedule keeps its 00:00 to 00:00.
    EXPECT_EQ(FillFromShift(QStringLiteral("08/21/2027"), QStringLiteral("HD"), ShiftTimes{}, FillPolicy{})[0].timeOut,
              "08/22/2027 00:00");
}

// A screen's own checks judge its rows, a code without a digit included when the screen says so.
TEST(EntryPolicy, TheScreensChecksJudgeItsRows)
{
    Grid g(Overtime());
    // Rows 1 and 2 overlap from 19:00 to 20:00, and both have an empty code.
    g.Row(1, "01/05/2027", "", "01/05/2027 17:00", "01/05/2027 20:00");
    g.Row(2, "01/05/2027", "", "01/05/2027 19:00", "01/05/2027 21:00");
    EntryPolicy p{OvertimeRules()};
    p.row = OvertimeRule();
    EntryController dated(*g.entry, p, EntryHooks{});
    EXPECT_TRUE(dated.CheckRow(2).accepted());   // no digit in the code: the dated rule lets it pass
    p.codeWithoutDigitPasses = false;
    EntryController any(*g.entry, p, EntryHooks{});
    // With the exemption off, the 19:00-20:00 overlap with row 1 is reported as a conflict.
    EXPECT_EQ(any.CheckRow(2).kind, RowCheck::Conflict);
    // Checks supplied by the screen replace the built-in time tests; a default CheckVerdict lets
    // row 2 through despite the overlap.
    p.timeInCheck = [](const EntryRows&, const EntryRows&, int, const CheckRules&) { return CheckVerdict{}; };
    p.timeOutCheck = p.timeInCheck;
    EntryController own(*g.entry, p, EntryHooks{});
    EXPECT_TRUE(own.CheckRow(2).accepted());
}

namespace {

// Gives the database and the message expectations in msgs used by the save tests below.
class EntrySaveHook : public test::ScreenTest {};

} // namespace

// A failing statement rolls the whole save back; the grid keeps what was typed.
TEST_F(EntrySaveHook, AFailingRowRollsTheWholeSaveBack)
{
    Grid g(Dated());
    g.Row(1, "01/05/2027", "D8", "01/05/2027 08:00", "01/05/2027 17:00");
    g.Row(2, "01/06/2027", "D8", "01/06/2027 08:00", "01/06/2027 17:00");
    EntryController control(*g.entry, EntryPolicy{ScheduleRules()}, EntryHooks{});
    // Builds the stored-procedure call for row r from its DATE, TIME IN and TIME OUT; every other
    // argument is fixed.
    const auto call = [&](int r) {
        return QStringLiteral("sp_SaveMultipleSchedEntry'000001','%1','D8','%2','%3','4','','000010'")
            .arg(g.entry->Cell(r, Role::Date), g.entry->Cell(r, Role::TimeIn), g.entry->Cell(r, Role::TimeOut));
    };
    EntryData data;
    EntryWriter writer;
    // Row 1 gets a valid call, row 2 one with every argument empty, which the database refuses
    // with the critical message expected next.
    writer.saveRow = [&](int r) { return r == 1 ? call(r) : QStringLiteral("sp_SaveMultipleSchedEntry'','','','','','','',''"); };
    msgs.Expect("A schedule row needs an employee and a date.", vbOK, vbCritical, "Error");
    EXPECT_FALSE(control.Save(data, writer));
    // Even row 1's valid statement leaves nothing stored for the employee.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001'"), 0);
    // Both typed rows stay in the grid for another try.
    EXPECT_EQ(g.entry->LastRow(), 2);

    writer.saveRow = call;
    bool reloaded = false;
    qsizetype shownAtReload = -1;
    writer.reload = [&] {
        reloaded = true;
        shownAtReload = msgs.Shown.size();
    };
    msgs.Expect("Data has been successfully updated!");
    EXPECT_TRUE(control.Save(data, writer));
    EXPECT_TRUE(reloaded);
    // the grid shows the stored rows while the message is up
    EXPECT_EQ(shownAtReload, msgs.Shown.size() - 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Empnum = '000001'"), 2);
}

// The kit remembers the rows it loaded: a save writes the rows added, changed and deleted, and
// only those; and when the stored rows differ from what was loaded, it writes nothing.
TEST_F(EntrySaveHook, OnlyTheRowsChangedAreWrittenAndOnlyWhileTheStoredRowsAreAsLoaded)
{
    Sql(QStringLiteral("INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES "
                       "('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '4', 'one'),"
                       "('000001', '2027-01-06 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00', '4', 'two'),"
                       "('000001', '2027-01-07 00:00:00', 'D8', '2027-01-07 08:00:00', '2027-01-07 17:00:00', '4', 'three')"));
    EntryLayout layout = Dated();
    std::vector<EntryColumn> columns = layout.Columns();
    // A RowId column appended so each loaded row carries its stored id, which deleteRow receives.
    columns.push_back({Role::RowId, "ID", 0});
    Grid g{EntryLayout(columns)};
    EntryController control(*g.entry, EntryPolicy{ScheduleRules()}, EntryHooks{});
    // After the load the kit treats rows 1 to 3 as loaded and remembers their contents.
    control.Load([] { return Ctx().SQLConnection().OpenRecordset(QStringLiteral("sp_GetMultipleScheduleEntry '000001', '5'")); });
    ASSERT_EQ(g.entry->LastRow(), 3);
    EXPECT_TRUE(g.entry->IsLoaded(1));
    EntryData data;
    EntryWriter writer;
    QStringList sent;
    writer.deleteRow = [&](const QString& id) {
        sent << QStringLiteral("delete ") + id;
        return QStringLiteral("DELETE tbtMultiSched where SchedId = '%1'").arg(id);
    };
    writer.saveRow = [&](int r) {
        sent << QStringLiteral("save ") + g.entry->Cell(r, Role::Date);
        return QStringLiteral("sp_SaveMultipleSchedEntry'000001','%1','D8','%2','%3','4','%4','000010'")
            .arg(g.entry->Cell(r, Role::Date), g.entry->Cell(r, Role::TimeIn), g.entry->Cell(r, Role::TimeOut),
                 g.entry->Cell(r, Role::Remarks));
    };
    // Taken before the edits, because DeleteRow(3) removes row 3 and its id from the grid.
    const QString id1 = g.entry->Cell(1, Role::RowId), id3 = g.entry->Cell(3, Role::RowId);
    msgs.Expect("There is nothing to save.");
    // Nothing changed since the load: the save stops at the message and calls neither writer.
    EXPECT_FALSE(control.Save(data, writer));
    EXPECT_TRUE(sent.isEmpty());

    // Row 1 changed, row 3 deleted, one added: row 2 stays as stored.
    g.entry->SetCell(1, Role::Remarks, QStringLiteral("ONE"));
    g.entry->DeleteRow(3);
    // The new row takes row 3's place; Row sets no REMARKS, so it is stored with an empty one.
    g.Row(3, "01/08/2027", "D8", "01/08/2027 08:00", "01/08/2027 17:00");
    const auto two = Rows("SELECT * FROM tbtMultiSched WHERE Remarks = 'two'");
    msgs.Expect("Data has been successfully updated!");
    EXPECT_TRUE(control.Save(data, writer));
    // Deletes first, then saves in row order: the deleted row 3, then row 1's stored copy, which
    // the changed row replaces by a fresh insert; row 2 is never sent.
    EXPECT_EQ(sent, (QStringList{"delete " + id3, "delete " + id1, "save 01/05/2027", "save 01/08/2027"}));
    // Row 2's stored record, id included, is untouched.
    EXPECT_EQ(Rows("SELECT * FROM tbtMultiSched WHERE Remarks = 'two'"), two);
    // By date: the changed remark, the untouched one and the added row's empty one; "three" is
    // gone.
    EXPECT_EQ(Rows("SELECT Remarks FROM tbtMultiSched WHERE Empnum = '000001' ORDER BY sDate"),
              (std::vector<QStringList>{{"ONE"}, {"two"}, {""}}));

    // Another user changes a row after the load: the save writes nothing, names its date and
    // offers a reload; answered No, the screen keeps its rows.
    control.Load([] { return Ctx().SQLConnection().OpenRecordset(QStringLiteral("sp_GetMultipleScheduleEntry '000001', '5'")); });
    g.entry->SetCell(3, Role::Remarks, QStringLiteral("MINE"));
    // A direct update of stored row two after the load, as another user's save would make.
    Sql(QStringLiteral("UPDATE tbtMultiSched SET Remarks = 'theirs' WHERE Remarks = 'two'"));
    sent.clear();
    const auto before = Rows("SELECT * FROM tbtMultiSched ORDER BY SchedId");
    // The warning names the date of the changed stored row, not of the row edited here, and is
    // answered No.
    msgs.Expect(StaleRowsText({"01/06/2027"}), vbNo, vbYesNo + vbExclamation, "Warning!");
    EXPECT_FALSE(control.Save(data, writer));
    // Nothing written, not even the local change to row 3.
    EXPECT_EQ(Rows("SELECT * FROM tbtMultiSched ORDER BY SchedId"), before);
    EXPECT_EQ(g.entry->Cell(3, Role::Remarks), "MINE");
}
