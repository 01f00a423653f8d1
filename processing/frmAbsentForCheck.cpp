/*
 * Lists employees' absence figures for a payroll date in a striped, numbered grid and opens two
 * reports. Form_Load fills the grid and stores the settings' payroll date, which Command1_Click
 * later passes to its report. cmdPrintDTR_Click reloads the timekeeping settings and hands the
 * period's start and end dates to the report options screen.
 */
#include "processing/frmAbsentForCheck.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "processing/AbsentForCheckData.h"
#include "reports/ReportRoutines.h"
#include "reports/frmReportOption.h"

#include <QMdiSubWindow>

namespace tallora {

namespace {

// Widths of the eight grid columns, the fixed numbering column first, indexed by column.
constexpr int kWidths[] = {300, 1100, 3100, 900, 900, 900, 900, 1800};
constexpr VbColor kShade = 14737632;   // red, green and blue each 224

} // namespace

frmAbsentForCheck::frmAbsentForCheck(QWidget* parent) : QWidget(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmAbsentForCheck"), QStringLiteral("Employee Absences for checking"), Placement::TopLeft);

    mshList1 = form.Grid("mshList1", {120, 120, 10300, 5400});
    cmdPrintDTR = form.Button("cmdPrintDTR", "Print DTR", {6840, 5640, 1740, 420}, [this] { cmdPrintDTR_Click(); });
    cmdExit = form.Button("cmdExit", "E&xit", {8680, 5640, 1740, 420}, [this] { cmdExit_Click(); });
    Command1 = form.Button("Command1", "Command1", {120, 5640, 1500, 420}, [this] { Command1_Click(); });
    form.Size(10540, 6200);
}

void frmAbsentForCheck::Form_Load()
{
    mshList1->setCols(8);
    mshList1->setRows(2);
    mshList1->setFixedCols(1);
    mshList1->setFormatString(
        QStringLiteral("  | Empnum | Employee Name |Sched Days | Daily Absent|Hrs Absent| Min absent| Payroll Date "));
    for (int c = 0; c < 8; ++c) mshList1->setColWidth(c, kWidths[c]);

    const AbsentForCheckData data;
    ReadCurrentPeriod();   // as stored now: another user may have opened the next period
    m_settingsPayrollDate = data.SettingsPayrollDate();
    const QString current = Ctx().gPayrollSetup().PayrollDate();
    // The payroll setup's current date wins; the settings' date is used only when the current one
    // is empty.
    const std::vector<AbsenceRow> rows = data.Absences(current.isEmpty() ? m_settingsPayrollDate : current);
    if (!rows.empty()) {
        mshList1->BindRows(NamedRows(rows, {{"Empnum", &AbsenceRow::empnum},
                                            {"Employee Name", &AbsenceRow::name},
                                            {"Sched Days", &AbsenceRow::scheduledDays},
                                            {"Daily Absent", &AbsenceRow::absentDays},
                                            {"Hrs Absent", &AbsenceRow::hoursAbsent},
                                            {"Min absent", &AbsenceRow::minutesAbsent},
                                            {"Payroll Date", &AbsenceRow::payrollDate}}));
        // Widths are applied again after binding, limited to the columns the grid has at that
        // point.
        for (int c = 0; c < 8 && c < mshList1->Cols(); ++c) mshList1->setColWidth(c, kWidths[c]);
    }

    mshList1->setRedraw(false);
    // Every second data row, from row 2 on, is shaded; redraw is off meanwhile so the grid
    // repaints once.
    for (int r = 2; r < mshList1->Rows(); r += 2) {
        mshList1->setRow(r);
        for (int c = 0; c < mshList1->Cols(); ++c) {
            mshList1->setCol(c);
            mshList1->setCellBackColor(kShade);
        }
    }
    mshList1->setRedraw(true);
    // The fixed column numbers the data rows from 1.
    for (int r = 1; r < mshList1->Rows(); ++r) mshList1->setTextMatrix(r, 0, QString::number(r));
    // The cursor goes to the first data row only when one exists.
    if (mshList1->Rows() > 1) {
        mshList1->setRow(1);
        mshList1->setCol(1);
    }
}

void frmAbsentForCheck::cmdPrintDTR_Click()
{
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // Reloaded first, so the dates handed to the report are the stored current ones.
    setup.Load_CurrentTimekeepingSettings();
    frmReportOption& report = frmReportOption::Instance();
    report.setFormName(QStringLiteral("frmAbsentForCheck"));
    report.setDateFrom(setup.StartDate());
    report.setDateTo(setup.EndDate());
    report.setReportCode(12);
    report.Show();
}

void frmAbsentForCheck::Command1_Click()
{
    // The report file beside the program, for the settings' payroll date.
    PrepareReport(ReportFilePath(QStringLiteral("\\Report1.rpt")), {m_settingsPayrollDate});
    // Depends on Form_Load having stored m_settingsPayrollDate.
    ShowReport(false, QStringLiteral("Report1"));
}

void frmAbsentForCheck::cmdExit_Click()
{
    // Inside an MDI area the screen's subwindow is closed; otherwise the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace tallora
