#pragma once
// The department schedule grid's tests: the screen-test fixture with a current period
// 01/01/2027 (a Friday) - 01/15/2027, a five-day cut-off of department D01 (01/01 - 01/05, the
// Sunday 01/03 inside it), none for D02, a shift table covering every pay type, and a user
// "000010" whose level and departments each test chooses.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/FlexGrid.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "tests/support/ScreenFixture.h"

namespace tallora::test {

class ScheduleGridTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            INSERT INTO tbcDepartmentCutOff (DepartmentCode, SectionCode, StartDate, EndDate)
              VALUES ('D01', '', '2027-01-01 00:00:00', '2027-01-05 00:00:00');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, Status, WorkingHrs, PayType, RestDay) VALUES
              ('D8', 'Day shift', 8, 0, 12, 0, 13, 0, 17, 0, '1', 8, '1', 0),
              ('N10', 'Night shift', 22, 0, 0, 0, 0, 0, 6, 0, '1', 8, '1', 0),
              ('R', 'Rest day', 0, 0, 0, 0, 0, 0, 0, 0, '1', 0, '2', 1),
              ('OC', 'On call', 8, 0, 0, 0, 0, 0, 17, 0, '1', 8, '1', 0),
              ('VL', 'Vacation leave', 8, 0, 0, 0, 0, 0, 17, 0, '1', 8, '2', 0),
              ('LWP', 'Leave with pay', 8, 0, 0, 0, 0, 0, 17, 0, '1', 8, '2', 0),
              ('LWOP', 'Leave without pay', 8, 0, 0, 0, 0, 0, 17, 0, '1', 8, '3', 0),
              ('FLX', 'Flexible', 8, 0, 0, 0, 0, 0, 17, 0, '1', 8, '4', 0),
              ('NUL', 'No pay type', 8, 0, 0, 0, 0, 0, 17, 0, '1', 8, NULL, 0);
            INSERT INTO tbpBuildPayroll (Code, Description, Minimum) VALUES ('010', 'Grace Period', 0);
        )"));
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(Ctx().SQLConnection());
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        User("04", {"D01", "D02"});
        Ctx().gPayrollSetup().PayrollSetup();
        Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
    }

    void TearDown() override
    {
        // What a test left plotted and unsaved is dropped without the question.
        if (auto* f = Screens().Find<frmScheduleENtryTabular_New>()) f->MarkSaved();
        ScreenTest::TearDown();
    }

    // The user's access rows: one per department, all of one level.
    void User(const char* level, const QStringList& departments, const QString& section = QString())
    {
        Sql(QStringLiteral("DELETE FROM tbUserSettings WHERE UserID = '000010'"));
        for (const QString& d : departments)
            Engine().execute(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, Status) "
                                            "VALUES ('000010', ?, ?, ?, '1')"),
                             {QString::fromLatin1(level), d, section});
        Ctx().gUserLevel = QString::fromLatin1(level);
        Ctx().gUserDepartments = departments.join(QLatin1Char(','));
        Ctx().gUserSections = section;
    }

    // The screen with a department picked from the list.
    frmScheduleENtryTabular_New* OpenWith(const QString& department)
    {
        auto* f = Open<frmScheduleENtryTabular_New>();
        Fenwood::ScriptedChooser lists;
        lists.Pick(department);
        f->cmdShowList_Click(2);
        return f;
    }

    // Types a code into the cell at (row, day) and presses Enter.
    void Plot(frmScheduleENtryTabular_New* f, int row, int day, const QString& code)
    {
        f->mshlist->setRow(row);
        f->mshlist->setCol(schedgrid::CodeCol(day));
        f->mshlist_Click();
        f->txtSchedCode->setText(code);
        int key = 13;
        f->txtSchedCode_KeyDown(key, 0);
    }

    // The rows of the grid whose employee is `empnum`.
    static int RowOf(const frmScheduleENtryTabular_New* f, const QString& empnum)
    {
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, 0) == empnum) return r;
        return -1;
    }
};

} // namespace tallora::test
