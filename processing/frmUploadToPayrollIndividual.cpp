#include "processing/frmUploadToPayrollIndividual.h"
#include "core/EmployeeListPanel.h"
#include "core/EmployeeListHint.h"
#include "core/PeriodRun.h"
#include "core/UploadLock.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/DbError.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/SearchBox.h"
#include "processing/UploadIndividualData.h"

#include <QMdiSubWindow>

namespace tallora {

namespace {

// The grid's layout: the tick picture, the number, the name, the hidden tick flag and group.
enum Column { kMark = 1, kEmpnum = 2, kName = 3, kTag = 4, kGroup = 5 };
constexpr int kRowHeight = 285;

} // namespace

frmUploadToPayrollIndividual::frmUploadToPayrollIndividual(QWidget* parent) : QWidget(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmUploadToPayrollIndividual"), QStringLiteral(" Upload To Payroll (Individual)"), Placement::TopLeft);

    Label9 = EmployeeListBand(form, "Label9", {120, 120, 3000, 255}, BandLook::Plain);
    mshlist = form.Grid("mshlist", {120, 390, 6300, 4500});
    mshlist->setSelectionMode(flexSelectionByRow);
    Label1 = form.Label("Label1", "Search", {120, 5040, 700, 285});
    txtSearch = form.Text("txtSearch", {840, 5010, 3300, 315}, TextLimit::Unsaved());
    chkFileValue = form.Check("chkFileValue", "Select Casual Employees Only", {120, 5430, 3600, 285},
                              [this] { chkFileValue_Click(); });
    cmdUpload = form.Button("cmdUpload", "&Upload to Payroll", {3240, 5850, 1800, 420}, [this] { cmdUpload_Click(); });
    cmdExit = form.Button("cmdExit", "&Close", {5160, 5850, 1260, 420}, [this] { cmdExit_Click(); });
    picMessage = form.Label("picMessage", "Please wait while uploading data to payroll...", {720, 2280, 5100, 600});
    picMessage->setAlignment(Qt::AlignCenter);
    picMessage->setFrameShape(QFrame::Box);
    picMessage->setAutoFillBackground(true);
    picMessage->hide();

    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
    EmployeeListPanel::Rule list;
    list.searchCol = kName;
    list.tickPicture = kMark;
    list.tickFlag = kTag;
    m_list = new EmployeeListPanel(mshlist, txtSearch, list, this);
    form.Size(6540, 6420);
}

void frmUploadToPayrollIndividual::Form_Load()
{
    LoadEmployeeChecklist();
}

void frmUploadToPayrollIndividual::LoadEmployeeChecklist()
{
    UserContext& ctx = Ctx();
    const clsPayrollSetup& setup = ctx.gPayrollSetup();
    std::optional<QString> departments;
    if (const UserReach reach = UserReach::Current(); !reach.Everything()) departments = reach.ListDepartments();
    m_rows = UploadIndividualData().Checklist(
        {setup.WithSelectionByReportGroup(), setup.IsMultipleCompany(), ctx.gReportGroupCode, ctx.gCompanyCode, departments,
         ctx.gUserId});
    mshlist->setFixedCols(1);
    if (!m_rows.empty())
        mshlist->BindRows(NamedRows(m_rows, {{"", &ChecklistRow::mark},
                                             {"Empnum", &ChecklistRow::empnum},
                                             {"Employee Name", &ChecklistRow::name},
                                             {"Tag", &ChecklistRow::tag},
                                             {"ReportGroupCode", &ChecklistRow::reportGroup}}));
    // A group without employees still gets the list's columns (no data row).
    if (mshlist->Cols() <= kName) mshlist->setCols(kName + 1);
    if (m_rows.empty()) mshlist->setRows(1);
    mshlist->setColWidth(0, 240);
    mshlist->setColWidth(kMark, 350);
    mshlist->setColWidth(kEmpnum, 1000);
    mshlist->setColWidth(kName, 4500);
    if (mshlist->Cols() > kGroup) {
        mshlist->setColWidth(kTag, 0);
        mshlist->setColWidth(kGroup, 0);
    }
    mshlist->setTextMatrix(0, kMark, QString());
    HintWhenNoEmployee(*mshlist, kEmpnum);
    if (m_rows.empty()) return;
    for (int r = 1; r < mshlist->Rows(); ++r) Tick(r, false);
}

bool frmUploadToPayrollIndividual::IsTicked(int row) const { return m_list->IsTicked(row); }

bool frmUploadToPayrollIndividual::IsHidden(int row) const { return mshlist->RowHeight(row) == 0; }

void frmUploadToPayrollIndividual::Tick(int row, bool ticked) { m_list->Tick(row, ticked); }

void frmUploadToPayrollIndividual::ShowRow(int row, bool shown) { mshlist->setRowHeight(row, shown ? kRowHeight : 0); }

void frmUploadToPayrollIndividual::mshlist_Click()
{
    const int row = mshlist->Row();
    if (row < 1 || row > static_cast<int>(m_rows.size())) return;
    Tick(row, !IsTicked(row));
}

void frmUploadToPayrollIndividual::chkFileValue_Click()
{
    if (m_rows.empty()) return;
    const bool casualOnly = chkFileValue->isChecked();
    mshlist->setRedraw(false);
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        if (m_rows[r - 1].reportGroup.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0) continue;
        if (casualOnly) ShowRow(r, true);
        Tick(r, casualOnly);
    }
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        if (IsTicked(r)) continue;
        Tick(r, false);
        ShowRow(r, !casualOnly);
    }
    mshlist->setRedraw(true);
}

void frmUploadToPayrollIndividual::txtSearch_KeyPress(int& keyAscii) { m_list->SearchKey(keyAscii); }

void frmUploadToPayrollIndividual::cmdUpload_Click()
{
    if (BusyGuard::IsBusy(this)) return;
    // Nobody ticked (hidden rows count too): said before the question, and nothing is sent.
    bool anyTicked = false;
    for (int r = 1; r <= static_cast<int>(m_rows.size()) && !anyTicked; ++r) anyTicked = IsTicked(r);
    if (!anyTicked) {
        ShowMessage(QStringLiteral("Please tick the employee(s) to upload to payroll."), vbExclamation, QStringLiteral("Message"));
        return;
    }
    // The period is read again: one marked uploaded since the screen opened (by an earlier upload
    // of this screen or by another timekeeper) is refused as the command refuses it.
    if (RefuseUploadAgain()) return;
    if (ShowMessage(UploadQuestion(), vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Message")) != vbYes)
        return;
    UserContext& ctx = Ctx();
    const clsPayrollSetup& setup = ctx.gPayrollSetup();
    const UploadPeriod period{setup.PayrollDate(), setup.StartDate(), setup.EndDate(), setup.WithUserLogs(), ctx.gUserId};
    // the period the question named: one opened by another user since is not uploaded under it
    const QString askedFor = setup.PeriodText();
    bool periodMoved = false;
    const auto refusedNow = [&] {
        if (UploadAgainRefusedNow()) return true;
        periodMoved = Ctx().gPayrollSetup().PeriodText() != askedFor;
        return periodMoved;
    };

    const UploadIndividualData data;
    // no processing run or upload of the payroll date and group goes on in another program or client
    std::unique_ptr<PeriodRunLock> elsewhere;
    try {
        elsewhere = data.LockGroupUpload(period.payrollDate, ctx.gReportGroupCode);
    } catch (const std::exception& e) {
        ShowMessage(ErrorDescription(e), vbCritical, QStringLiteral("Message"));
        return;
    }
    if (RefuseWhileRunElsewhere(*elsewhere)) return;
    int count = 0;
    bool noted = false, refused = false;
    QStringList failed, empty, left;
    {
        // the ticks, the filter and the screen stay as they are until the last employee was sent
        BusyGuard busy(this, {mshlist, chkFileValue, txtSearch, cmdUpload, cmdExit});
        if (!busy.Acquired()) return;
        const PeriodRun run(QStringLiteral("The upload to payroll (individual)"));
        picMessage->show();
        picMessage->raise();
        EventPump pump;   // the screen answers a few times a second, not after each employee
        for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
            if (!IsTicked(r)) continue;
            const QString empnum = m_rows[r - 1].empnum.trimmed();
            if (refused) {
                left << empnum;
                continue;
            }
            if (pump.Due()) pump.Pump();
            try {
                // who holds the lock is noted once an employee has rows to send: an upload that
                // finds nothing to send, or is refused, writes nothing at all (the period's mark
                // is read before the note; the read that decides is the one in the transaction)
                if (!noted && data.HasProcessedRows(empnum, period)) {
                    if (refusedNow()) {
                        refused = true;
                        left << empnum;
                        continue;
                    }
                    elsewhere->NoteHolder();
                    noted = true;
                }
                // the period is read again in each employee's transaction: another user may have
                // marked it uploaded since the question
                const std::optional<int> moved = data.Upload(empnum, period, refusedNow);
                if (!moved) {
                    refused = true;
                    left << empnum;
                } else if (*moved == 0) {
                    empty << empnum;   // nothing processed to send: stays ticked
                } else {
                    ++count;
                    Tick(r, false);   // sent: a second upload does not send it again
                }
            } catch (const std::exception& e) {
                failed << empnum + QStringLiteral(" (") + ErrorDescription(e) + QLatin1Char(')');
            }
        }
        DoEvents();
        picMessage->hide();
    }
    // the period marked uploaded by another user before anyone was sent: refused as the
    // question's own check refuses it, everyone still ticked
    if (refused && count == 0) {
        elsewhere.reset();   // no message waits under the lock
        if (periodMoved)
            ShowMessage(UploadPeriodMovedText(askedFor, setup.PeriodText()), vbExclamation, QStringLiteral("Message"));
        else
            WarnAlreadyUploaded(UploadAgainLine());
        return;
    }
    // success is said only for employees sent
    QString text = count > 0 ? QString::number(count) + QStringLiteral(" record(s) has been successfully uploaded.")
                             : QStringLiteral("Nothing has been uploaded to payroll.");
    if (!failed.isEmpty())
        text += QStringLiteral("\r\nThese employees have not been uploaded:\r\n") + failed.join(QStringLiteral("\r\n"));
    if (!empty.isEmpty())
        text += QStringLiteral("\r\nThese employees have no processed DTR in the period and have not been uploaded:\r\n") +
                empty.join(QStringLiteral("\r\n"));
    if (!left.isEmpty())
        text += (periodMoved ? QStringLiteral("\r\nAnother user has opened the payroll period ") + setup.PeriodText() +
                                   QStringLiteral(" meanwhile; these employees have not been uploaded:\r\n")
                             : QStringLiteral("\r\nAnother user has marked the period uploaded meanwhile; these employees have "
                                              "not been uploaded:\r\n")) +
                left.join(QStringLiteral("\r\n"));
    // the period is marked only when payroll received rows, before the message says the upload
    // is done (and under the run lock: no delete of processed rows slips in between); the screen
    // then closes, and a new upload needs a new opening, which the command refuses for an
    // uploaded period
    if (count > 0) {
        try {
            data.MarkUploaded(period);
        } catch (const std::exception& e) {
            elsewhere.reset();
            text += QStringLiteral("\r\nThe period could not be marked uploaded: ") + ErrorDescription(e);
            ShowMessage(text, vbExclamation, QStringLiteral("Message"));
            return;
        }
    }
    // the upload is over before it is said: another program's run or upload does not wait on the message
    elsewhere.reset();
    const bool whole = failed.isEmpty() && empty.isEmpty() && left.isEmpty();
    ShowMessage(text, whole ? vbInformation : vbExclamation, QStringLiteral("Message"));
    if (count > 0) {
        cmdExit_Click();
        return;
    }
    // nothing was sent (and the period not marked): the screen stays, the employees still ticked,
    // to be sent again
}

QString frmUploadToPayrollIndividual::UploadQuestion() const
{
    // the ticked employees, hidden ones too (the highlighted row may be another), as the upload
    // goes through them
    constexpr int kNamedAtMost = 20;
    QStringList named;
    int ticked = 0;
    for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
        if (!IsTicked(r)) continue;
        if (++ticked <= kNamedAtMost)
            named << QStringLiteral("    ") + m_rows[r - 1].empnum.trimmed() + QLatin1Char(' ') + m_rows[r - 1].name.trimmed();
    }
    QString text = QStringLiteral("Are you sure you want to upload the data of the selected employee to payroll?\r\n\r\n") +
                   QString::number(ticked) + QStringLiteral(" employee(s) ticked:\r\n") + named.join(QStringLiteral("\r\n"));
    if (ticked > kNamedAtMost) text += QStringLiteral("\r\n    ... and ") + QString::number(ticked - kNamedAtMost) + QStringLiteral(" more");
    // the first individual upload marks the period: said before it is done
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    text += QStringLiteral("\r\n\r\nThe upload marks the period ") + setup.PeriodText() + QStringLiteral(" uploaded to payroll");
    text += setup.AllowUploadWithoutRestriction() == QLatin1String("1")
                ? QStringLiteral(".")
                : QStringLiteral(": afterwards neither Upload to Payroll nor another individual upload can send anyone else of "
                                 "it.");
    return text;
}

void frmUploadToPayrollIndividual::cmdExit_Click()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace tallora
