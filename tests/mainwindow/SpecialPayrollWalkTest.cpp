// The special payroll reached as the user reaches it over the demo organisation: the menu key
// opens the special-payroll processing on the demo's special date, all its employees are
// processed, the special-payroll upload hands their rows on; the individual upload and the
// absences list open through the dispatcher. Pictures when TALLORA_SCREENSHOTS names a folder.
#include "../mainwindow/MainWindowFixture.h"
#include "core/MainWindowHost.h"
#include "core/clsCompanySetup.h"
#include "core/CommandTable.h"
#include "platform/ui/FlexGrid.h"
#include "processing/Registration.h"
#include "processing/frmAbsentForCheck.h"
#include "processing/frmLogDetails.h"
#include "processing/frmProcessLateOT.h"
#include "processing/frmUploadToPayrollIndividual.h"
#include "toplevel/Registration.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QTest>

using namespace tallora;

namespace {

class SpecialPayrollWalk : public test::ShownMainWindow {
protected:
    void SetUp() override
    {
        ShownMainWindow::SetUp();
        Ctx().gUserLevel = QStringLiteral("04");   // the administrator sees every department
        Ctx().gCompanySetup().RefreshCompany();
        RegisterProcessing();
        RegisterTopLevel();
        ShowMain();
    }
};

} // namespace

TEST_F(SpecialPayrollWalk, TheDemosSpecialDateIsProcessedAndHandedOnByTheSpecialUpload)
{
    main->RunCommand(QStringLiteral("keyProcessLateFiledOT"));
    auto* f = Screens().Find<frmProcessLateOT>();
    ASSERT_NE(f, nullptr);
    const QString date = f->PayrollDate();
    const QString stored = QDate::fromString(date, QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate) + " 00:00:00";
    ASSERT_GE(f->mshEmpList->Rows(), 4) << date.toStdString();   // the demo's late schedules
    ASSERT_GT(Count("SELECT COUNT(*) FROM tbtOvertime_LateFiled WHERE PayrollDate = '" + stored + "'"), 0);
    Picture(main, QStringLiteral("frmProcessLateOT.png"));

    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Expect("Processing done!");
    f->cmdProcessAll_Click();
    const int employees = f->mshEmpList->Rows() - 1;
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT Empnum) FROM tbtDataMonth_LatePayroll WHERE PayrollDate = '" + stored + "'"),
              employees);
    EXPECT_GT(Count("SELECT COUNT(*) FROM tbtDataMonth_LatePayroll WHERE Kind = 'O' AND WorkMin > 0"), 0);
    Picture(main, QStringLiteral("frmProcessLateOT-processed.png"));
    // Details of the last employee processed: his days of the special payroll
    int detailRows = 0;
    QTimer::singleShot(0, f, [&] {
        auto* d = qobject_cast<frmLogDetails*>(QApplication::activeModalWidget());
        if (!d) return;
        detailRows = d->mshProcessedDTR->Rows() - 1;
        Picture(d, QStringLiteral("frmLogDetails-special.png"));
        d->close();
    });
    f->cmdDetails_Click();
    EXPECT_EQ(detailRows, Count("SELECT COUNT(*) FROM tbtDataMonth_LatePayroll WHERE PayrollDate = '" + stored +
                                "' AND Empnum = '" + f->CurrentEmployee() + "'"));
    EXPECT_GT(detailRows, 0);
    f->cmdExit_Click();

    // the main window's special-payroll upload, for the date typed as the user types it
    msgs.Expect("Are you sure you want to upload processed DTR (Special Payroll) to payroll?", vbYes);
    msgs.AnswerInput(date);
    msgs.Answer(vbOK);
    main->RunCommand(QStringLiteral("keyUploadToPayrollLatePayroll"));
    EXPECT_EQ(Rows("SELECT Empnum, date(TransDate), Kind, WorkMin FROM tbpPayrollDTR WHERE PayrollType = 'S' "
                   "ORDER BY Empnum, TransDate, Kind"),
              Rows("SELECT Empnum, date(TransDate), Kind, WorkMin FROM tbtDataMonth_LatePayroll WHERE PayrollDate = '" +
                   stored + "' ORDER BY Empnum, TransDate, Kind"));
}

TEST_F(SpecialPayrollWalk, TheIndividualUploadAndTheAbsencesListOpenInTheMainWindow)
{
    main->RunCommand(QStringLiteral("keyUploadToPayrollIndividual"));
    auto* upload = Screens().Find<frmUploadToPayrollIndividual>();
    ASSERT_NE(upload, nullptr);
    EXPECT_GT(upload->mshlist->Rows(), 5);
    upload->mshlist->setRow(2);
    upload->mshlist_Click();
    Picture(main, QStringLiteral("frmUploadToPayrollIndividual.png"));
    upload->cmdExit_Click();

    // no key opens the absences list: the dispatcher knows it by name
    ScreenOpenerOf(QStringLiteral("frmAbsentForCheck"))();
    auto* absences = Screens().Find<frmAbsentForCheck>();
    ASSERT_NE(absences, nullptr);
    Picture(main, QStringLiteral("frmAbsentForCheck.png"));
}
