/*
 * Builds the Daily Time Records inquiry screen: a date range, an employee or machine number box, a
 * read-only name box, a preview grid and a two-colour legend. Form_Load reads the timekeeping
 * settings and sets a range one day wider than the period on each side. Search runs from the
 * button or from Enter in the number box. ValidateInquiryEmployee first resolves what was typed to
 * one employee the user reaches and stores his employee number in modDTR::gCurrentMachineNumber.
 * cmdFind_Click then queries that employee's punches, rewrites their times, binds them to the grid
 * and has modDTR mark the in/out sequence. A failed lookup empties the grid, and a DbError is
 * reported as a message.
 */
#include "punchlogs/frmDTR.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/DbError.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "punchlogs/modDTR.h"
#include "suite/clsFenwood.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace tallora {

namespace {

// Shown in Label1 each time the form loads.
const char* const kHint = "Enter Date Range and Empnum then click Search button or press ENTER.";

// A small coloured square of the legend.
void Swatch(const FormBuilder& form, const QString& name, const QColor& colour, TwipsRect r)
{
    QLabel* box = form.Label(name, QString(), r);
    box->setAutoFillBackground(true);
    box->setFrameShape(QFrame::Box);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, colour);
    box->setPalette(p);
}

} // namespace

frmDTR::frmDTR(QWidget* parent) : QWidget(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmDTR"), QStringLiteral(" Daily Time Records Inquiry"), Placement::TopLeft);

    // Sizes and rectangles are given in twips (TwipsRect), not pixels.
    form.Size(7500, 7950);
    form.Label(QStringLiteral("lblDateRange"), QStringLiteral("Date Range"), {120, 150, 1140, 255});
    dtpRange[0] = form.Date(Indexed("dtpRange", 0), {1320, 120, 1500, 315});
    dtpRange[1] = form.Date(Indexed("dtpRange", 1), {2940, 120, 1500, 315});
    // Both pickers show month/day/year, so the two ends of the range read alike.
    for (DTPicker* p : dtpRange) {
        p->setFormat(dtpCustom);
        p->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    }
    cmdFind = form.Button(QStringLiteral("cmdFind"), QStringLiteral("Search"), {4560, 90, 1200, 375}, [this] { cmdFind_Click(); });
    lblNumber = form.Label(QStringLiteral("lblNumber"), QStringLiteral("Empnum "), {120, 590, 1140, 255});
    txtFileValue0 = form.Text(Indexed("txtFileValue", 0), {1320, 560, 1500, 315}, {"tbcMaster", "Empnum"});
    form.Label(QStringLiteral("lblName"), QStringLiteral("Name "), {2940, 590, 600, 255});
    txtFileValue3 = form.Text(Indexed("txtFileValue", 3), {3540, 560, 3840, 315}, TextLimit::Unsaved());
    txtFileValue3->setReadOnly(true);
    Label1 = form.Label(QStringLiteral("Label1"), QString(), {120, 1000, 7260, 255});
    mshPreview = form.Grid(QStringLiteral("mshPreview"), {120, 1320, 7260, 6000});
    mshPreview->setSelectionMode(flexSelectionByRow);

    form.Label(QStringLiteral("lblLegend"), QStringLiteral("Legend: "), {120, 7470, 800, 255});
    Swatch(form, QStringLiteral("shpFailed"), QColor(255, 0, 0), {960, 7490, 200, 200});
    form.Label(QStringLiteral("lblFailed"), QStringLiteral("Failed Logs"), {1230, 7470, 1200, 255});
    Swatch(form, QStringLiteral("shpSuccess"), QColor(255, 255, 255), {2520, 7490, 200, 200});
    form.Label(QStringLiteral("lblSuccess"), QStringLiteral("Success Logs"), {2790, 7470, 1200, 255});

    // A typed apostrophe never reaches the box; it arrives as a backquote. Enter is swallowed (k =
    // 0) and runs the search, so a Return in the box does nothing else.
    auto* keys = KeyEvents::Watch(txtFileValue0);
    connect(keys, &KeyEvents::KeyPress, this, [this](int& k) {
        if (k == '\'') k = '`';
        if (k == vbKeyReturn) {
            k = 0;
            cmdFind_Click();
        }
    });
}

void frmDTR::Form_Load()
{
    // The settings are reloaded on each load, so the range follows the period that is current now.
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    setup.Load_CurrentTimekeepingSettings();
    lblNumber->setText(QStringLiteral("Empnum "));
    Label1->setText(QString::fromLatin1(kHint));
    // The range is widened by a day on each side. A period of 03/01 to 03/15 gives 02/28 (or
    // 02/29) to 03/16. A date that does not parse leaves that picker as it was.
    if (const auto start = ParseDate(setup.StartDate())) dtpRange[0]->setValue(start->addDays(-1));
    if (const auto end = ParseDate(setup.EndDate())) dtpRange[1]->setValue(end->addDays(1));
    // Gives the empty grid its column layout before any search.
    modDTR::FormatLogGrid(*mshPreview);
}

// Returns false so that callers can end with "return NotFound();" after the message.
bool frmDTR::NotFound()
{
    MsgBox(QStringLiteral("Employee # not found."), vbCritical + vbOKOnly, ApplicationTitle());
    txtFileValue0->setFocus();
    return false;
}

bool frmDTR::ValidateInquiryEmployee()
{
    // The inquiry asks for the employee the user chose, by his employee number: a machine number
    // several employees carry would give the server's choice of them.
    UserContext& ctx = Ctx();
    const UserReach reach = UserReach::Current();
    Fenwood::clsList employees = ctx.gListProvider->objEmployee();
    const QString typed = txtFileValue0->text();
    QString empnum;
    // A blank box opens the employee list seeded with what was typed. Cancelling the list counts
    // as not found.
    if (typed.trimmed().isEmpty()) {
        if (!reach.ShowList(employees, typed)) return NotFound();
        empnum = employees.Code();
    } else {
        // A machine number, else an employee number: of the employees it names, those he reaches.
        const QStringList named = m_data.InquiryEmployees(typed);
        if (named.isEmpty()) return NotFound();
        // Only the employees inside the user's reach are kept. If the number names employees but
        // none are reached, the refusal text is shown instead of "not found".
        const auto reaches = reach.EmployeeTest();
        QStringList reached;
        for (const QString& e : named)
            if (reaches(e)) reached << e;
        if (reached.isEmpty()) {
            MsgBox(UserReach::RefusedEmployeeText(), vbCritical + vbOKOnly, QStringLiteral("Warning!"));
            txtFileValue3->clear();
            txtFileValue0->setFocus();
            return false;
        }
        // One reached employee is taken as he is. With several, the list is shown, and cancelling
        // it clears both boxes.
        empnum = reached.front();
        if (reached.size() > 1) {
            // a machine number of several employees he reaches: he chooses whose punches
            if (!reach.ShowList(employees, QString())) {
                txtFileValue0->clear();
                txtFileValue3->clear();
                return false;
            }
            empnum = employees.Code();
        }
    }
    // The number box shows the employee's machine number when it is his alone, else his
    // employee number (a second search asks for him again).
    const QString machine = m_data.MachineNumber(empnum, QStringLiteral("0"));
    // own holds only when the machine number is not blank and names exactly one employee.
    const bool own = !machine.trimmed().isEmpty() && m_data.InquiryEmployees(machine).size() == 1;
    // Example: "105" is typed and names only this employee, so the box is left as typed. If "105"
    // is shared, own is false and the box is rewritten to the employee number, e.g. E0012.
    if (typed.trimmed().isEmpty() || typed.trimmed() != machine.trimmed() || !own) txtFileValue0->setText(own ? machine : empnum);
    txtFileValue3->setText(employees.GetItem(empnum));
    // The global receives the employee number, and cmdFind_Click passes it to the inquiry.
    modDTR::gCurrentMachineNumber = empnum;
    return true;
}

void frmDTR::EmptyGrid()
{
    // Leaves the header row plus one blank row, then reapplies the log layout.
    mshPreview->Clear();
    mshPreview->setRows(2);
    modDTR::FormatLogGrid(*mshPreview);
}

void frmDTR::cmdFind_Click()
{
    if (!ValidateInquiryEmployee()) {
        EmptyGrid();
        return;
    }
    // Wait cursor for the query, restored at the end after success or after a DbError is reported.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Queries the two picker dates and the employee number that ValidateInquiryEmployee
        // stored.
        std::vector<InquiryPunch> punches = m_data.Inquiry(dtpRange[0]->Date(), dtpRange[1]->Date(), modDTR::gCurrentMachineNumber);
        std::vector<PunchKey> keys;
        // Each time is rewritten for display before binding. keys collects machine and type for
        // each punch, in grid order, for the sequence check.
        for (InquiryPunch& p : punches) {
            p.time = modDTR::PunchTimeText(p.time);
            keys.push_back({p.machine, p.type});
        }
        modDTR::FormatLogGrid(*mshPreview);
        mshPreview->BindRows(NamedRows(punches, {{"MACH. NO.", &InquiryPunch::machine},
                                                 {"EMPLOYEE NAME", &InquiryPunch::name},
                                                 {"DATE", &InquiryPunch::date},
                                                 {"TIME", &InquiryPunch::time},
                                                 {"TYPE", &InquiryPunch::type},
                                                 {"DATE TIME", &InquiryPunch::dateTime},
                                                 {"EMPNUM", &InquiryPunch::empnum}}));
        // The layout is applied again after BindRows, because binding sets the grid's columns.
        modDTR::FormatLogGrid(*mshPreview);
        // An empty result leaves the grid unmarked and the name box unchanged.
        if (!punches.empty()) {
            modDTR::MarkPunchSequence(*mshPreview, keys);
            // A name box showing "UNKNOWN" takes the name carried by the first punch.
            if (txtFileValue3->text() == QLatin1String("UNKNOWN")) txtFileValue3->setText(punches.front().name);
        }
    } catch (const DbError&) {
        MsgBox(QStringLiteral("Problem encountered while searching DTR. Please contact EDP."), vbCritical + vbOKOnly, ApplicationTitle());
    }
    QApplication::restoreOverrideCursor();
}

} // namespace tallora
