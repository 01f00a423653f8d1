// The rule every save of the entry screens keeps, over the demo: a save with nothing edited
// stores nothing; a save of one changed row writes that row alone (recording the user) and leaves
// every other row as it was; a save made after another client changed the same employee's rows
// writes nothing and says so. The demo is on a file here, so that a second program can open it
// (or on a PostgreSQL database, with TALLORA_TEST_ENGINE=postgres).
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/EntryController.h"
#include "latepayroll/frmLateScheduleEntry.h"
#include "overtime/frmLateOvertimeEntry.h"
#include "overtime/frmOvertimeEntry.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "suite/clsFenwood.h"
#include "tests/mainwindow/DemoSaveFixture.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TableDump.h"
#include "tests/support/WhileAsked.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tallora;
using namespace tallora::entrygrid;

namespace {

const QSet<QString> kUserLog{QStringLiteral("tbtUserLogs")};

class EntrySaveRule : public test::DemoSaveTest {
protected:

    // The employee with the most rows of a table that the screen shows: `where` over the
    // table's row t and the current period p.
    QString Busiest(const QString& table, const QString& where)
    {
        return Scalar(QStringLiteral("SELECT t.Empnum FROM %1 t JOIN tbcPayrollPeriod p ON p.IsCurrent = '1' "
                                     "WHERE %2 GROUP BY t.Empnum ORDER BY COUNT(*) DESC, t.Empnum LIMIT 1")
                          .arg(table, where));
    }
    QString Dated() { return Busiest(QStringLiteral("tbtMultiSched"), QStringLiteral("t.sDate >= p.PeriodStart")); }
    QString Overtime() { return Busiest(QStringLiteral("tbtOvertime"), QStringLiteral("t.OTDate >= p.PeriodStart")); }
    QString LatePayroll()
    {
        return Busiest(QStringLiteral("tbtMultiSched_LatePayroll"), QStringLiteral("t.PayrollDate = p.PayrollDate"));
    }

    // A grid screen opened with an employee chosen.
    template <class F> F* OpenGrid(const QString& empnum)
    {
        auto* f = Open<F>();
        opened << f;
        if constexpr (std::is_same_v<F, frmLateScheduleEntry>) {
            const auto payroll = Rows("SELECT strftime('%m/%d/%Y', PayrollDate) FROM tbcPayrollPeriod WHERE IsCurrent = '1'");
            f->dtpPayrollDate->setValue(QDate::fromString(payroll.at(0).at(0), QStringLiteral("MM/dd/yyyy")));
        }
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, 0) == empnum) {
                f->mshlist->setRow(r);
                f->mshlist_Click();
                EXPECT_GT(f->Entry().LastRow(), 1) << empnum.toStdString();
                return f;
            }
        ADD_FAILURE() << "employee not listed: " << empnum.toStdString();
        return f;
    }
    // The first grid row that is not locked, with a REMARKS cell; the typed remark is left in
    // the open editor (F2 commits it).
    template <class F> int TypeRemark(F* f, const QString& remark)
    {
        for (int r = 1; r <= f->Entry().LastRow(); ++r) {
            if (f->Control().Locked(r) || f->Entry().IsPosted(r)) continue;
            f->mshList1->setRow(r);
            f->mshList1->setCol(f->Entry().Col(Role::Remarks));
            f->mshList1_Click();
            EXPECT_FALSE(f->txtEntry->isHidden());
            f->txtEntry->setFocus();
            f->txtEntry->selectAll();
            QTest::keyClicks(f->txtEntry, remark);
            return r;
        }
        ADD_FAILURE() << "no row to change";
        return 0;
    }
    // F2 on the grid (the late-payroll screen has no key for it: its Save button).
    template <class F> static void F2(F* f)
    {
        if constexpr (std::is_same_v<F, frmLateScheduleEntry>) {
            f->cmdSave_Click();
        } else {
            int key = vbKeyF2;
            emit f->mshList1->KeyDown(key, 0);
        }
    }

    // The last DATE of the grid's rows.
    template <class F> static QDate LastDate(F* f)
    {
        QDate last;
        for (int r = 1; r <= f->Entry().LastRow(); ++r)
            if (const auto d = ParseDate(f->Entry().Cell(r, Role::Date)); d && (!last.isValid() || *d > last)) last = *d;
        return last;
    }
    // A code of the grid's rows that names a working shift (one with a digit).
    template <class F> static QString WorkingCode(F* f)
    {
        for (int r = 1; r <= f->Entry().LastRow(); ++r)
            if (CodeHasDigit(f->Entry().Cell(r, Role::Code))) return f->Entry().Cell(r, Role::Code);
        ADD_FAILURE() << "no working shift on the grid";
        return {};
    }
    // A row added with Add and typed in: DATE, CODE, TIME IN and TIME OUT of `day` ("HH:mm"),
    // and, with `type`, the type list's first entry; the editors closed. Its grid row.
    template <class F>
    int AddRow(F* f, const QDate& day, const QString& code, const QString& in, const QString& out, bool type = true)
    {
        f->cmdAdd_Click();
        EntryGrid& g = f->Entry();
        const int row = f->mshList1->Row();
        const QString date = day.toString(QStringLiteral("MM/dd/yyyy"));
        g.SetCell(row, Role::Date, date);
        g.SetCell(row, Role::Day, DayNameText(date));
        g.SetCell(row, Role::Code, code);
        g.SetCell(row, Role::TimeIn, date + QLatin1Char(' ') + in);
        g.SetCell(row, Role::TimeOut, date + QLatin1Char(' ') + out);
        if (type) {
            g.SetCell(row, Role::Type, f->CboType->itemText(0));
            g.SetCell(row, Role::TypeCode, TypeCode(f->CboType->itemText(0)));
        }
        f->Control().HideEditors();
        f->MarkChanged();
        return row;
    }
    QString TypeCode(const QString& description)
    {
        return Scalar(QStringLiteral("SELECT Code FROM tbcSchedType WHERE Description = '%1'").arg(description));
    }

    frmLateOvertimeEntry* OpenLateFiling()
    {
        auto* f = Open<frmLateOvertimeEntry>();
        EXPECT_GT(f->mshlist->Rows(), 1);
        f->mshlist->setRow(1);
        f->mshlist_Click();
        return f;
    }

};

TEST_F(EntrySaveRule, ASaveWithNothingEditedStoresNothingOnAnyScreen)
{
    const auto check = [&](auto* f, const char* screen) {
        const auto before = test::DumpTables(db);
        msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
        F2(f);
        test::ExpectSameTables(before, test::DumpTables(db), kUserLog);
        EXPECT_TRUE(msgs.Failures.isEmpty()) << screen;
    };
    check(OpenGrid<frmMultipleScheduleEntry>(Dated()), "dated schedule");
    check(OpenGrid<frmOvertimeEntry>(Overtime()), "overtime");
    check(OpenGrid<frmLateScheduleEntry>(LatePayroll()), "late-payroll schedule");

    auto* late = OpenLateFiling();
    const auto before = test::DumpTables(db);
    late->cmdEdit_Click();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    late->cmdSave_Click();
    test::ExpectSameTables(before, test::DumpTables(db), kUserLog);
}

// One remark typed into the open editor and saved with F2: that row alone is replaced, with the
// typed remark and the user who saved it; every other row of every table stays as it was.
TEST_F(EntrySaveRule, OneChangedRowIsTheOnlyRowWritten)
{
    const auto check = [&](auto* f, const QString& table, int userColumn) {
        const int row = TypeRemark(f, QStringLiteral("CHANGED HERE"));
        const QString date = f->Entry().Cell(row, Role::Date);
        const auto before = test::DumpTables(db);
        msgs.Expect("Data has been successfully updated!");
        F2(f);
        const auto after = test::DumpTables(db);
        QSet<QString> ignore = kUserLog;
        ignore << table;
        test::ExpectSameTables(before, after, ignore);
        const QStringList added = test::RowsAdded(before, after, table.toLower());
        ASSERT_EQ(added.size(), 1) << table.toStdString();
        EXPECT_EQ(test::RowsRemoved(before, after, table.toLower()).size(), 1);
        const QStringList cells = added[0].split(QLatin1Char('|'));
        EXPECT_TRUE(cells.contains(QStringLiteral("CHANGED HERE"))) << added[0].toStdString();
        if (userColumn >= 0) EXPECT_EQ(cells.value(userColumn), "TKEEPER2") << added[0].toStdString();
        // the grid shows what was stored
        int shown = 0;
        for (int r = 1; r <= f->Entry().LastRow(); ++r)
            if (f->Entry().Cell(r, Role::Remarks) == QLatin1String("CHANGED HERE")) {
                ++shown;
                EXPECT_EQ(f->Entry().Cell(r, Role::Date), date);
            }
        EXPECT_EQ(shown, 1);
    };
    // tbtMultiSched: SchedId, Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, Posted, EncodedBy
    check(OpenGrid<frmMultipleScheduleEntry>(Dated()), QStringLiteral("tbtMultiSched"), 10);
    // tbtOvertime: OvertimeId, Empnum, OTDate, Code, TimeFrom, TimeTo, Type, Remarks, EncodedBy
    check(OpenGrid<frmOvertimeEntry>(Overtime()), QStringLiteral("tbtOvertime"), 8);
    // the late-payroll schedule keeps no encoder
    check(OpenGrid<frmLateScheduleEntry>(LatePayroll()),
          QStringLiteral("tbtMultiSched_LatePayroll"), -1);
}

// Another timekeeper's save between this screen's load and its save: the save writes nothing,
// names the dates and offers a reload; answered Yes, the screen shows the stored rows.
TEST_F(EntrySaveRule, ASaveAfterAnotherClientsChangeWritesNothingAndSaysWhy)
{
    std::unique_ptr<Connection> other = db.SecondClient();
    const auto stale = [&](auto* f, const QString& otherSave, const QString& date) {
        const int added = f->Entry().LastRow();
        const int r = TypeRemark(f, QStringLiteral("MINE"));
        fprintf(stderr, "DEBUG added %d typed %d last %d editor %d\n", added, r, f->Entry().LastRow(), int(f->txtEntry->isVisible()));
        other->Execute(otherSave);
        const auto before = test::DumpTables(db);
        msgs.Expect(StaleRowsText({date}), vbYes, vbYesNo + vbExclamation, "Warning!");
        F2(f);
        test::ExpectSameTables(before, test::DumpTables(db), kUserLog);
        // reloaded: the other's work shown, the typed remark gone
        bool mine = false;
        for (int r = 1; r <= f->Entry().LastRow(); ++r) mine = mine || f->Entry().Cell(r, Role::Remarks) == QLatin1String("MINE");
        EXPECT_FALSE(mine);
        EXPECT_FALSE(f->IsChanged());
    };

    // the dated schedule: the other posts an open day of the employee (as the department grid does)
    {
        const QString empnum = Dated();
        auto* f = OpenGrid<frmMultipleScheduleEntry>(empnum);
        QString open;
        for (int r = 1; r <= f->Entry().LastRow() && open.isEmpty(); ++r)
            if (!f->Entry().IsPosted(r) && !f->Entry().Cell(r, Role::Date).isEmpty()) open = f->Entry().Cell(r, Role::Date);
        ASSERT_FALSE(open.isEmpty());
        stale(f, QStringLiteral("UPDATE tbtMultiSched SET Posted = '1' where Empnum = '%1' and sdate = '%2'").arg(empnum, open),
              open);
    }
    // the overtime: the other files overtime on a day of the range
    {
        const QString empnum = Overtime();
        auto* f = OpenGrid<frmOvertimeEntry>(empnum);
        const QString day = f->Entry().Cell(f->Entry().LastRow(), Role::Date);
        const QDate next = QDate::fromString(day, QStringLiteral("MM/dd/yyyy")).addDays(1);
        const QString d = next.toString(QStringLiteral("MM/dd/yyyy"));
        stale(f,
              QStringLiteral("sp_SaveOvertimeEntry '%1','%2','','%2 21:00','%2 23:00','1','by the other','OTHER'").arg(empnum, d),
              d);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtOvertime WHERE Remarks = 'by the other'"), 1);
    }
    // the late-payroll schedule: the other saves a row of the same employee and payroll date
    {
        const QString empnum = LatePayroll();
        auto* f = OpenGrid<frmLateScheduleEntry>(empnum);
        const QString payroll = f->dtpPayrollDate->Date().toString(QStringLiteral("MM/dd/yyyy"));
        const QString d = f->dtpPayrollDate->Date().addDays(-40).toString(QStringLiteral("MM/dd/yyyy"));
        stale(f,
              QStringLiteral("proc_TIMEKEEPING_Save_MultipleSchedEntry_LatePayroll'%1','%2','D8','%2 08:00','%2 17:00','1',"
                             "'by the other','%3'")
                  .arg(empnum, d, payroll),
              d);
    }

    // the late-filed overtime: the other changes the filing shown
    auto* late = OpenLateFiling();
    const QString empnum = late->txtEmpnum->text();
    const QString date = late->Shown()->date;
    late->cmdEdit_Click();
    late->txtRemarks->setPlainText(QStringLiteral("MINE"));
    other->Execute(QStringLiteral("UPDATE tbtOvertime_LateFiled SET Remarks = 'by the other' where Empnum = '%1'").arg(empnum));
    const auto before = test::DumpTables(db);
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect(StaleRowsText({date}), vbYes, vbYesNo + vbExclamation, "Warning!");
    late->cmdSave_Click();
    test::ExpectSameTables(before, test::DumpTables(db), kUserLog);
    // and a delete of it the same
    late->mshlist->setRow(1);
    late->mshlist_Click();
    other->Execute(QStringLiteral("UPDATE tbtOvertime_LateFiled SET Remarks = 'again' where Empnum = '%1'").arg(late->txtEmpnum->text()));
    msgs.ExpectStartingWith("Are you sure you want to delete the selected record?", vbYes);
    msgs.Expect(StaleRowsText({late->Shown()->date}), vbNo, vbYesNo + vbExclamation, "Warning!");
    const auto beforeDelete = test::DumpTables(db);
    late->cmdDelete_Click();
    test::ExpectSameTables(beforeDelete, test::DumpTables(db), kUserLog);
}

// A row added and its DATE and times typed: the TYPE list opens on it showing an entry, and F2
// stores the row with that type, as Enter would have entered it. A typed row whose DATE and
// times are valid but whose TYPE is empty is refused for its TYPE and stays on the grid; it is
// never dropped under the question about dates.
TEST_F(EntrySaveRule, ATypedRowIsSavedWithTheTypeItsOpenListShowsAndNeverDroppedForItsType)
{
    // (a late-payroll schedule is of a day payroll has taken: one before every period)
    const QDate beforeEveryPeriod =
        QDate::fromString(Rows("SELECT strftime('%m/%d/%Y', MIN(PeriodStart)) FROM tbcPayrollPeriod").at(0).at(0),
                          QStringLiteral("MM/dd/yyyy"))
            .addDays(-30);
    const auto check = [&](auto* f, const QString& table, const char* screen) {
        SCOPED_TRACE(screen);
        EntryGrid& g = f->Entry();
        const QDate day = table == QLatin1String("tbtMultiSched_LatePayroll") ? beforeEveryPeriod : LastDate(f).addDays(60);
        const int row = AddRow(f, day, QString(), QStringLiteral("18:00"), QStringLiteral("19:00"), false);
        // the cursor goes on to TYPE after the times, and its list opens
        f->mshList1->setRow(row);
        f->mshList1->setCol(f->Control().TypeColumn());
        f->mshList1_Click();
        ASSERT_TRUE(f->CboType->isVisibleTo(f));
        const QString shown = f->CboType->currentText();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(g.Cell(row, Role::Type), "");
        auto before = test::DumpTables(db);
        msgs.Expect("Data has been successfully updated!");
        F2(f);
        auto after = test::DumpTables(db);
        QStringList added = test::RowsAdded(before, after, table.toLower());
        ASSERT_EQ(added.size(), 1);
        EXPECT_TRUE(added[0].split(QLatin1Char('|')).contains(TypeCode(shown))) << added[0].toStdString();
        // the grid shows it as stored
        bool shownRow = false;
        for (int r = 1; r <= g.LastRow(); ++r)
            shownRow = shownRow || (g.Cell(r, Role::Date) == day.toString(QStringLiteral("MM/dd/yyyy")) &&
                                    g.Cell(r, Role::Type) == shown && g.IsLoaded(r));
        EXPECT_TRUE(shownRow);

        // Without a TYPE: refused for it by name, kept, nothing written.
        const int bare = AddRow(f, day.addDays(1), QString(), QStringLiteral("18:00"), QStringLiteral("19:00"), false);
        const int rows = g.LastRow();
        before = test::DumpTables(db);
        msgs.Expect(QStringLiteral("Record #%1: The TYPE is empty. Please choose the row's type or delete the row.").arg(bare),
                    vbOK, vbExclamation, "Warning!");
        F2(f);
        test::ExpectSameTables(before, test::DumpTables(db), kUserLog);
        EXPECT_EQ(g.LastRow(), rows);
        EXPECT_EQ(g.Cell(bare, Role::TimeIn), day.addDays(1).toString(QStringLiteral("MM/dd/yyyy")) + " 18:00");
        EXPECT_TRUE(msgs.Failures.isEmpty());
    };
    check(OpenGrid<frmMultipleScheduleEntry>(Dated()), QStringLiteral("tbtMultiSched"), "dated schedule");
    check(OpenGrid<frmOvertimeEntry>(Overtime()), QStringLiteral("tbtOvertime"), "overtime");
    check(OpenGrid<frmLateScheduleEntry>(LatePayroll()), QStringLiteral("tbtMultiSched_LatePayroll"), "late-payroll schedule");
}

// Between the checks of a typed row and its F2, another client stores a row the typed one
// conflicts with that the rows loaded do not hold: a filing of a day before the overtime grid's
// rows, the schedule an overtime filing meets, the overtime a schedule meets. The save checks
// every row again inside its transaction on the rows stored then: it writes nothing and names
// both rows.
TEST_F(EntrySaveRule, AConflictStoredByAnotherClientAfterTheChecksIsFoundInsideTheSave)
{
    std::unique_ptr<Connection> other = db.SecondClient();
    const QString meanwhile = QStringLiteral("\r\nAnother user stored %1 after the rows were checked. Nothing was saved.");
    const auto race = [&](auto* f, int row, const QString& otherSave, const QString& message) {
        // the row as typed passes its checks (the checks typing runs read the stored rows now)
        const RowCheck typed = f->Control().CheckRow(row);
        ASSERT_TRUE(typed.accepted()) << typed.kind;
        other->Execute(otherSave);
        const auto before = test::DumpTables(db);
        msgs.Expect(QStringLiteral("Record #%1: ").arg(row) + message, vbOK, vbExclamation, "Warning!");
        F2(f);
        test::ExpectSameTables(before, test::DumpTables(db), kUserLog);
        // the typed row stays for the user to correct
        EXPECT_TRUE(f->IsChanged());
        EXPECT_FALSE(f->Entry().Cell(row, Role::TimeIn).isEmpty());
        f->MarkSaved();
        Screens().UnloadAll();
    };
    const QString fileOvertime = QStringLiteral("sp_SaveOvertimeEntry '%1','%2','','%2 %3','%2 %4','1','by the other','OTHER'");
    const QDate start = QDate::fromString(Rows("SELECT strftime('%m/%d/%Y', PeriodStart) FROM tbcPayrollPeriod WHERE IsCurrent = '1'")
                                              .at(0).at(0), QStringLiteral("MM/dd/yyyy"));

    // The overtime: the same hours filed for a day before the grid's rows (both filed late).
    {
        const QString empnum = Overtime();
        auto* f = OpenGrid<frmOvertimeEntry>(empnum);
        const QDate day = start.addDays(-19);
        const QString d = day.toString(QStringLiteral("MM/dd/yyyy"));
        const int row = AddRow(f, day, QString(), QStringLiteral("21:00"), QStringLiteral("22:00"));
        ASSERT_FALSE(f->Control().Locked(row));
        race(f, row, fileOvertime.arg(empnum, d, QStringLiteral("21:00"), QStringLiteral("22:00")),
             QStringLiteral("There is a schedule conflict. Time Conflict with the stored filing of %1 (21:00 to 22:00), which "
                            "the grid does not show. Please check!")
                     .arg(d) +
                 QStringLiteral("\r\nAnother user stored it after the rows were checked. Nothing was saved."));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtOvertime WHERE Empnum = '%1' AND OTDate = '%2 00:00:00'")
                            .arg(empnum, day.toString(QStringLiteral("yyyy-MM-dd")))),
                  1);
    }
    // The overtime: a schedule stored for the hours of a filing typed after the grid's rows.
    {
        const QString empnum = Overtime();
        auto* f = OpenGrid<frmOvertimeEntry>(empnum);
        const QDate day = LastDate(f).addDays(40);
        const QString d = day.toString(QStringLiteral("MM/dd/yyyy"));
        const int row = AddRow(f, day, QString(), QStringLiteral("18:00"), QStringLiteral("20:00"));
        race(f, row,
             QStringLiteral("sp_SaveMultipleSchedEntry'%1','%2','D8','%2 17:00','%2 19:00','1','by the other','OTHER'")
                 .arg(empnum, d),
             QStringLiteral("There is a schedule conflict. Please check the date and time again.") +
                 meanwhile.arg(d + QStringLiteral(" (17:00 to 19:00)")));
    }
    // The dated schedule: overtime filed for the hours of a schedule typed after the grid's rows.
    {
        const QString empnum = Dated();
        auto* f = OpenGrid<frmMultipleScheduleEntry>(empnum);
        const QDate day = LastDate(f).addDays(40);
        const QString d = day.toString(QStringLiteral("MM/dd/yyyy"));
        const int row = AddRow(f, day, WorkingCode(f), QStringLiteral("08:00"), QStringLiteral("17:00"));
        race(f, row, fileOvertime.arg(empnum, d, QStringLiteral("16:00"), QStringLiteral("18:00")),
             QStringLiteral("Schedule is in conflict with Overtime! Please check Overtime Entry first.") +
                 meanwhile.arg(d + QStringLiteral(" (16:00 to 18:00)")));
    }
    // The late-payroll schedule: the same.
    {
        const QString empnum = LatePayroll();
        auto* f = OpenGrid<frmLateScheduleEntry>(empnum);
        const QDate day = f->dtpPayrollDate->Date().addDays(-45);
        const QString d = day.toString(QStringLiteral("MM/dd/yyyy"));
        const int row = AddRow(f, day, WorkingCode(f), QStringLiteral("08:00"), QStringLiteral("17:00"));
        race(f, row, fileOvertime.arg(empnum, d, QStringLiteral("16:00"), QStringLiteral("18:00")),
             QStringLiteral("Schedule is in conflict with Overtime! Please check Overtime Entry first.") +
                 meanwhile.arg(d + QStringLiteral(" (16:00 to 18:00)")));
    }
}

// While the save's question about rows with invalid times is open, another program uploads the
// current period, whose timekeeping its upload locks: Yes then writes nothing, not even the row
// changed, and says why. The lock is read again inside the save's transaction.
TEST_F(EntrySaveRule, APeriodUploadedWhileTheSaveAsksIsRefusedInsideTheSave)
{
    std::unique_ptr<Connection> other = db.SecondClient();
    Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
    ASSERT_EQ(Ctx().gPayrollSetup().LockTimekeepingAfterUploadToPayroll(), "1");
    const auto uploadedMeanwhile = [&](auto* f, const char* what) {
        SCOPED_TRACE(what);
        // a typed row whose TIME IN is no time (the save asks before it drops it), and a remark
        // changed on a stored row
        AddRow(f, LastDate(f).addDays(30), QString(), QStringLiteral("99:99"), QStringLiteral("19:00"));
        int changed = 0;
        for (int r = 1; r <= f->Entry().LastRow() && !changed; ++r)
            if (f->Entry().IsLoaded(r) && !f->Control().Locked(r) && !f->Entry().IsPosted(r)) changed = r;
        ASSERT_GT(changed, 0);
        f->Entry().SetCell(changed, Role::Remarks, QStringLiteral("MINE"));
        const QString question = QStringLiteral("Rows with empty or invalid date and time will be deleted. Do you want to continue?");
        msgs.Expect(question, vbYes, vbYesNo + vbExclamation, "WARNING!");
        msgs.Expect(QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the %1, "
                                   "please contact payroll master.")
                        .arg(QLatin1String(what)),
                    vbOK, vbCritical, "Message");
        test::TableDump before;
        {
            test::WhileAsked during(msgs, question, [&] {
                other->Execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y' WHERE IsCurrent = '1'"));
                before = test::DumpTables(db);
            });
            F2(f);
            ASSERT_TRUE(during.Ran());
        }
        test::ExpectSameTables(before, test::DumpTables(db), kUserLog);
        EXPECT_TRUE(f->IsChanged());
        EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
        other->Execute(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'N' WHERE IsCurrent = '1'"));
        f->MarkSaved();
        Screens().UnloadAll();
    };
    uploadedMeanwhile(OpenGrid<frmOvertimeEntry>(Overtime()), "overtime");
    uploadedMeanwhile(OpenGrid<frmMultipleScheduleEntry>(Dated()), "schedule");
}

} // namespace
