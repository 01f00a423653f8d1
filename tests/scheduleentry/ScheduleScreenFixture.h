/*
 * Seeds a small payroll organisation and drives the dated schedule screen the way a user would.
 * SetUp inserts the setup properties, current period, shifts, schedule types, stored rows and an
 * overtime, then sets the user context and loads the payroll setup. OpenEmployee opens the screen,
 * picks the employee from the list grid and keeps the screen so TearDown can clear its unsaved
 * state. The cell helpers select a cell by role before clicking, and GridRows and Stored read the
 * grid and the table as text for comparison.
 */
#pragma once
// The dated schedule screen over a small organisation: the fixture of its screen tests.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/EntryController.h"
#include "platform/ui/FlexGrid.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "suite/clsFenwood.h"
#include "tests/support/ScreenFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace tallora::test {

using namespace tallora::entrygrid;

// The period 01/01/2027 - 01/15/2027; shifts D8 (08:00-17:00), N1 (22:00-06:00), B8 (08:00-17:00
// with a break 12:00-13:00), R and VL; 000001 has two day shifts and a filed overtime on the 6th.
class ScheduleScreen : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Only 000001 and 000002 have schedule rows, and only 000001 has overtime, so other
        // employees open with an empty grid.
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('LockTimekeepingAfterUploadToPayroll', '1'),
              ('ShowSchedType', '1'), ('NightPremiumStart', '0'), ('ComputeNightPremiumOnOT', '1');
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            INSERT INTO tbpBuildPayroll (Code, Description, Minimum) VALUES ('010', 'Grace Period', 5);
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM) VALUES
              ('D8', 'Day 8-5', 8, 0, 0, 0, 0, 0, 17, 0), ('N1', 'Night 10-6', 22, 0, 0, 0, 0, 0, 6, 0),
              ('B8', 'Day with break', 8, 0, 12, 0, 13, 0, 17, 0), ('R', 'Rest day', 0, 0, 0, 0, 0, 0, 0, 0),
              ('VL', 'Vacation leave', 0, 0, 0, 0, 0, 0, 0, 0);
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR'), ('4', 'ADMIN');
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks) VALUES
              ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1', 'first'),
              ('000001', '2027-01-06 00:00:00', 'D8', '2027-01-06 08:00:00', '2027-01-06 17:00:00', '1', ''),
              ('000002', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1', 'keep');
            INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES
              ('000001', '2027-01-06 00:00:00', 'OT', '2027-01-06 17:00:00', '2027-01-06 20:00:00', '1');
        )"));
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gUserDepartments = QStringLiteral("D01");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.rec);
        // Called after the inserts so it reads the seeded properties; tests that add a property
        // later call it again.
        Ctx().gPayrollSetup().PayrollSetup();
    }

    void TearDown() override
    {
        // The QPointer turns null once the form is destroyed, for example by UnloadAll, so a
        // closed screen is skipped.
        if (screen) screen->MarkSaved();   // what a test left unsaved is not asked about
        ScreenTest::TearDown();
    }
    frmMultipleScheduleEntry* OpenEmployee(const QString& empnum)
    {
        auto* f = Open<frmMultipleScheduleEntry>();
        screen = f;
        // Row 0 is the header; column 0 holds the employee number, and the first matching row is
        // the one clicked.
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, 0) == empnum) {
                f->mshlist->setRow(r);
                f->mshlist_Click();
                return f;
            }
        // With no match the failure is recorded but the screen is still returned, with no employee
        // loaded, so the test continues.
        ADD_FAILURE() << "employee not listed";
        return f;
    }
    // The grid's rows: DATE, CODE, TIME IN, TIME OUT, TYPE, type code, REMARKS.
    static std::vector<QStringList> GridRows(frmMultipleScheduleEntry* f)
    {
        std::vector<QStringList> out;
        EntryGrid& g = f->Entry();
        // Data rows run from 1 through LastRow inclusive.
        for (int r = 1; r <= g.LastRow(); ++r)
            out.push_back({g.Cell(r, Role::Date), g.Cell(r, Role::Code), g.Cell(r, Role::TimeIn), g.Cell(r, Role::TimeOut),
                           g.Cell(r, Role::Type), g.Cell(r, Role::TypeCode), g.Cell(r, Role::Remarks)});
        return out;
    }
    // Add on the last row: a row for the next day.
    static void AddNextDay(frmMultipleScheduleEntry* f)
    {
        // cmdAdd_Click acts on the current row, so the last row must be current for the new row to
        // follow it.
        f->mshList1->setRow(f->Entry().LastRow());
        f->cmdAdd_Click();
    }
    static void ClickCell(frmMultipleScheduleEntry* f, int row, Role role)
    {
        // Row and column are set first because the click handler works on the current cell.
        f->mshList1->setRow(row);
        f->mshList1->setCol(f->Entry().Col(role));
        f->mshList1_Click();
    }
    void TypeCode(frmMultipleScheduleEntry* f, int row, const QString& code)
    {
        ClickCell(f, row, Role::Code);
        f->txtEntry->setText(code);
        // Committing a shift code fills its times; in the tests, a night shift with a break also
        // adds a second row.
        f->Control().TextEnter();
    }
    std::vector<QStringList> Stored(const QString& empnum)
    {
        // arg replaces only %1; the strftime markers are letters and pass through unchanged. Dates
        // come back as grid-style text such as 01/05/2027 08:00.
        return Rows(QStringLiteral("SELECT strftime('%m/%d/%Y', sDate), Code, strftime('%m/%d/%Y %H:%M', TimeIn), "
                                   "strftime('%m/%d/%Y %H:%M', TimeOut), Type, Remarks FROM tbtMultiSched "
                                   "WHERE Empnum = '%1' ORDER BY sDate, TimeIn").arg(empnum));
    }

    QPointer<frmMultipleScheduleEntry> screen;
};

} // namespace tallora::test
