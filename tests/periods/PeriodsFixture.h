#pragma once
// The calendar screens' tests: the screen-test fixture with a current period
// 01/01/2027 - 01/15/2027 (payroll date 01/20/2027, not yet uploaded), a day shift on
// Tuesday 01/05/2027 for 000001 (worked in full) and 000002 (20 minutes late), and a way to
// process one employee through the Process DTR screen and read back his saved work row.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/FlexGrid.h"
#include "processing/frmProcessDTR.h"
#include "tests/support/ScreenFixture.h"

namespace tallora::test {

class PeriodsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, Status, WorkingHrs)
              VALUES ('D8', 'Day shift', 8, 0, 12, 0, 13, 0, 17, 0, '1', 8);
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
              ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1'),
              ('000002', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1');
            INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES
              ('000001', '2027-01-05 07:55:00', 'I'), ('000001', '2027-01-05 17:01:00', 'O'),
              ('000002', '2027-01-05 08:20:00', 'I'), ('000002', '2027-01-05 17:00:00', 'O');
        )"));
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gPayrollSetup().PayrollSetup();
    }

    // Processes one employee through the Process DTR screen (loaded afresh, so that it reads
    // the holidays as they are now) and returns the saved work row of 01/05/2027:
    // HolidayMin, Holiday2Min, TardyMin, Exempted, UndertimeMin.
    QStringList ProcessOn0105(const QString& empnum)
    {
        Screens().Unload<frmProcessDTR>();
        auto* f = Open<frmProcessDTR>();
        for (int r = 1; r < f->mshEmpList->Rows(); ++r)
            if (f->mshEmpList->TextMatrix(r, 1) == empnum) f->mshEmpList->setRow(r);
        f->mshEmpList_DblClick();
        msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to process the selected employee?"), vbYes);
        msgs.Expect(QStringLiteral("Processing done!"));
        f->cmdCompute_Click();
        Screens().Unload<frmProcessDTR>();
        const auto rows = Rows(QStringLiteral("SELECT HolidayMin, Holiday2Min, TardyMin, Exempted, UndertimeMin FROM tbtDataMonth "
                                              "WHERE Empnum = '%1' AND Kind = 'W' AND TransDate = '2027-01-05 00:00:00'")
                                   .arg(empnum));
        return rows.empty() ? QStringList() : rows.front();
    }
};

} // namespace tallora::test
