/*
 * Wires the reports module in: it sets the report engine, makes frmReportOption show and activate
 * the parameter screen, gives that screen a way to reopen a screen by name, and registers
 * frmReportDate.
 */
#include "reports/Registration.h"
#include "core/CommandTable.h"
#include "reports/engine/ReportRuntime.h"
#include "reports/frmReportDate.h"
#include "reports/frmReportOption.h"
#include "reports/frmReportOptionForm.h"

namespace tallora {

void RegisterReports()
{
    SetReportEngine(&Reports());
    frmReportOption::SetPresenter([](frmReportOption&) {
        if (auto* screen = Screens().Show<frmReportOptionForm>()) screen->Activate();
    });
    frmReportOptionForm::SetReturnOpener([](const QString& screen) {
        // A screen name with no opener opens nothing.
        if (ScreenOpener open = ScreenOpenerOf(screen)) open();
    });
    RegisterScreen<frmReportDate>();
}

} // namespace tallora
