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
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "suite/clsFenwood.h"
#include "tests/mainwindow/DemoSaveFixture.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TableDump.h"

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
        TypeRemark(f, QStringLiteral("MINE"));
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
    msgs.Expect("Are you sure you want to save?", vbYes);
    msgs.Expect(StaleRowsText({date}), vbYes, vbYesNo + vbExclamation, "Warning!");
    late->cmdSave_Click();
    test::ExpectSameTables(before, test::DumpTables(db), kUserLog);
    // and a delete of it the same
    late->mshlist->setRow(1);
    late->mshlist_Click();
    other->Execute(QStringLiteral("UPDATE tbtOvertime_LateFiled SET Remarks = 'again' where Empnum = '%1'").arg(late->txtEmpnum->text()));
    msgs.Expect("Are you sure you want to delete the selected record?", vbYes);
    msgs.Expect(StaleRowsText({late->Shown()->date}), vbNo, vbYesNo + vbExclamation, "Warning!");
    const auto beforeDelete = test::DumpTables(db);
    late->cmdDelete_Click();
    test::ExpectSameTables(beforeDelete, test::DumpTables(db), kUserLog);
}

} // namespace
