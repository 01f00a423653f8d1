/*
 * Asks for a date range and opens the logs report on it. Form_Load fills both pickers from the
 * company's cut-off date, ReportValues places the chosen dates among the report's positional
 * values, and cmdOK_Click prepares the report and shows it without a group tree.
 */
#include "reports/frmReportDate.h"
#include "reports/ReportRoutines.h"

#include "core/UserContext.h"
#include "core/clsSetup.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FormBuilder.h"

#include <QGuiApplication>
#include <QScreen>

namespace tallora {

frmReportDate::frmReportDate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportDate"));
    setWindowTitle(QStringLiteral(" Report Date"));
    FormBuilder form(this);
    form.Size(3990, 2280);
    QGroupBox* range = form.Frame(QStringLiteral("fraRange"), QString(), {120, 60, 3750, 1170});
    const FormBuilder r = form.In(range);
    r.Label(Indexed("lblLabel", 0), QStringLiteral("From"), {180, 270, 600, 270});
    dtpRange[0] = r.Date(Indexed("dtpRange", 0), {840, 240, 2700, 315});
    r.Label(Indexed("lblLabel", 1), QStringLiteral("To"), {180, 690, 600, 270});
    dtpRange[1] = r.Date(Indexed("dtpRange", 1), {840, 660, 2700, 315});
    QGroupBox* buttons = form.Frame(QStringLiteral("fraButtons"), QString(), {120, 1260, 3750, 900});
    cmdOK = form.In(buttons).Button(QStringLiteral("cmdOK"), QStringLiteral("Print/View"), {1020, 240, 1710, 480},
                                    [this] { cmdOK_Click(); });
    // Below the visible part of the window; each only closes it.
    cmdClose = form.Button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), {120, 2400, 1215, 375}, [this] { close(); });
    cmdPrint = form.Button(QStringLiteral("cmdPrint"), QStringLiteral("&View"), {1440, 2400, 1215, 375}, [this] { close(); });
}

void frmReportDate::Form_Load()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // The window is centred across the primary screen and placed a quarter of the leftover
        // height from the top: a 400 by 300 window on a 1920 by 1080 screen lands at (760, 195).
        move((s.width() - width()) / 2, (s.height() - height()) / 4);
    }
    dtpRange[0]->setValue(Ctx().gSetup().getCutOffDate().date());
    // The range ends fifteen days after the cut-off date.
    dtpRange[1]->setValue(Ctx().gSetup().getCutOffDate().date().addDays(15));
}

QStringList frmReportDate::ReportValues() const
{
    QStringList values;
    // Thirty empty entries keep each value at its position; only entries 14, 15 and 18 are filled,
    // and entry 18 gets '1'.
    for (int i = 0; i < 30; ++i) values << QString();
    // The dates are written as month/day/year text with two-digit month and day.
    values[14] = dtpRange[0]->Date().toString(QStringLiteral("MM/dd/yyyy"));
    values[15] = dtpRange[1]->Date().toString(QStringLiteral("MM/dd/yyyy"));
    values[18] = QStringLiteral("1");
    return values;
}

void frmReportDate::cmdOK_Click()
{
    PrepareReport(ReportFilePath(QStringLiteral("\\REPORTS\\LOGS.RPT")), ReportValues());
    ShowReport(false, QStringLiteral("THIRD PARTY LOGS"));
}

} // namespace tallora
