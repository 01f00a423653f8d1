#pragma once
// The shift screens' fixture: the screen-test fixture with the pick lists on the same database,
// an administrator who sees every department, a few shifts and schedule types, and the current
// period 01/01/2027 - 01/15/2027.
#include "core/UserContext.h"
#include "platform/ui/FlexGrid.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "tests/support/ScreenFixture.h"

#include <QComboBox>

namespace tallora::test {

class ShiftsTest : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;
    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.cn);
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Sql(QStringLiteral(R"(
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, OutHH, OutMM, BinHH, BinMM, BoutHH, BoutMM, Status,
                                   WorkingHrs, NextDayFlag, BreakMinutes, PayType, RestDay, FlexiMinutes, SectionCode) VALUES
              ('D',  'DAY',          8, 0, 17, 0, 13, 0, 12, 0, '1', 8,   0, 0,  '1', 0, 0, 'S01'),
              ('DS', 'DAY SHIFT',    8, 0, 17, 0, 13, 0, 12, 0, '1', 8,   0, 0,  '1', 0, 0, ''),
              ('FB', 'FLEXI BREAK',  8, 0, 17, 0, 0, 0, 0, 0,   '1', 8.5, 0, 30, '1', 0, 0, ''),
              ('N',  'NIGHT',       22, 0, 6, 0, 0, 30, 23, 30, '1', 7,   1, 0,  '1', 0, 0, ''),
              ('R',  'REST DAY',     0, 0, 0, 0, 0, 0, 0, 0,    '1', 0,   0, 0,  '1', 1, 0, '');
            INSERT INTO tbcSchedType (Code, Description) VALUES ('1', 'REGULAR'), ('2', 'SHIFTING');
            INSERT INTO tbpBuildPayroll (Code, Description, Minimum) VALUES ('010', 'Grace Period', 5);
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
        )"));
    }

    // Sets a combo box's text as typing into it does.
    static void SetBox(QComboBox* box, const QString& text) { box->setEditText(text); }
    // The list row holding a text in a column; -1 when none does.
    static int RowOf(const FlexGrid* grid, int col, const QString& text)
    {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, col) == text) return r;
        return -1;
    }
};

} // namespace tallora::test
