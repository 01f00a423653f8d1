/*
 * Modal dialog that shows one employee's processed days and lets the user pick one. For the picked
 * day it shows the schedule, the hour and minute figures, and the punch pairs that meet that day's
 * schedule. The constructor builds the widgets and runs Form_Load, which fills the employee header
 * and binds the days into both mshProcessedDTR and m_days. Each click or arrow move runs
 * mshProcessedDTR_Click, which reads the picked day's values by column name through Cell. It fills
 * the Work Load or Overtime tab and lists matching pairs from m_pairs.
 */
#include "processing/frmLogDetails.h"
#include "core/SharedRoutines.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsEmployeeProfile.h"
#include "platform/db/NamedRows.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DateText.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Units.h"
#include "processing/ProcessingData.h"
#include "suite/clsFenwood.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tallora {

namespace {

// Dialog size, in the same units as the rectangles handed to the form builder.
constexpr int kWidth = 9132;
constexpr int kHeight = 6576;

// tab is the page (0 Work Load, 1 Overtime), hour the index of the row's hour box in txtFileValue,
// hours and minutes the day's column names. Tab 0's nine rows take boxes 0-17 and tab 1's six rows
// 18-29, the ranges the show routines zero.
struct Box { int tab; const char* label; int hour; const char* hours; const char* minutes; };
// The hour box of each row and the processed day's column it shows; the minute box is the next
// one.
const Box kBoxes[] = {
    {0, "Regular ", 0, "RegHrs", "RegMin"},
    {0, "Rest Day ", 2, "RDHrs", "RDMin"},
    {0, "Legal Holiday ", 4, "LegalHrs", "LegalMin"},
    {0, "Special Holiday ", 6, "SpecialHrs", "SpecialMin"},
    {0, "Legal + RD ", 8, "LegalRDHrs", "LegalRDMin"},
    {0, "Special + RD ", 10, "SpecialRDHrs", "SpecialRDMin"},
    {0, "Undertime ", 12, "UTHrs", "UTMin"},
    {0, "Tardiness ", 14, "TardyHrs", "TardyMin"},
    {0, "Night Premium ", 16, "NPHrs", "NPMin"},
    {1, "Regular Day ", 18, "RegHrs", "RegMin"},
    {1, "Rest Day ", 20, "RDHrs", "RDMin"},
    {1, "Legal Holiday ", 22, "LegalHrs", "LegalMin"},
    {1, "Special Holiday ", 24, "SpecialHrs", "SpecialMin"},
    {1, "Legal + RD ", 26, "LegalRDHrs", "LegalRDMin"},
    {1, "Special + RD ", 28, "SpecialRDHrs", "SpecialRDMin"},
};

// The hidden log grid's columns: its headings and the punch pair's field each shows.
const std::vector<NamedColumn<DtrPunchPair>> kTabLogColumns = {{"   Time In     ", &DtrPunchPair::in},
                                                              {" Time Out     ", &DtrPunchPair::out}};

QLineEdit* HeaderBox(QGridLayout* grid, int row, int col, const QString& label, const char* name, QWidget* parent)
{
    // The label goes in column col and the read-only box in col + 1 of the same grid row; the box
    // carries name as its object name.
    auto* l = new QLabel(label, parent);
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(true);
    grid->addWidget(l, row, col);
    grid->addWidget(t, row, col + 1);
    return t;
}

QDateTime ReadDateTime(const QString& text)
{
    const auto dt = ParseDateTime(text);
    // An unreadable text throws; mshProcessedDTR_Click catches it and shows it as a message.
    if (!dt) throw std::runtime_error(QStringLiteral("Type mismatch: \"%1\" is not a date.").arg(text).toStdString());
    return *dt;
}

} // namespace

// pairs is copied into m_pairs, so later changes to the caller's list do not reach the dialog;
// modeKey serves as the employee number for both loads.
frmLogDetails::frmLogDetails(const QString& modeKey, const QList<DtrPunchPair>& pairs, QWidget* parent,
                             const std::optional<QString>& latePayrollDate)
    : QDialog(parent), m_modeKey(modeKey), m_latePayrollDate(latePayrollDate), m_pairs(pairs.begin(), pairs.end())
{
    setObjectName(QStringLiteral("frmLogDetails"));
    setWindowTitle(QStringLiteral(" Log Details"));
    setModal(true);
    FormBuilder form(this);
    form.Size(kWidth, kHeight);
    auto* fraEmployee = form.Frame("fraEmployee", " Employee Information ", {120, 60, 8895, 1500});
    auto* eg = new QGridLayout(fraEmployee);
    eg->setContentsMargins(8, 4, 8, 4);
    eg->setVerticalSpacing(2);
    txtEmpnum = HeaderBox(eg, 0, 0, QStringLiteral("Empnum "), "txtEmpnum", fraEmployee);
    txtName = HeaderBox(eg, 1, 0, QStringLiteral("Name "), "txtName", fraEmployee);
    txtDepartment = HeaderBox(eg, 2, 0, QStringLiteral("Department "), "txtDepartment", fraEmployee);
    txtPosition = HeaderBox(eg, 3, 0, QStringLiteral("Position "), "txtPosition", fraEmployee);
    txtGender = HeaderBox(eg, 0, 2, QStringLiteral("Gender "), "txtGender", fraEmployee);
    eg->setColumnStretch(1, 3);
    eg->setColumnStretch(3, 1);

    form.Label("lblDate", "Date", {120, 1650, 1800, 255});
    mshProcessedDTR = form.Grid("mshProcessedDTR", {120, 1920, 1800, 4000});
    mshProcessedDTR->setFixedCols(1);
    mshProcessedDTR->setSelectionMode(flexSelectionByRow);
    mshProcessedDTR->setFormatString(QStringLiteral("   |    TransDate         "));
    QFont small = mshProcessedDTR->font();
    small.setPointSize(8);
    mshProcessedDTR->setFont(small);

    // caption above value: the values ("08:00 AM - 05:00 PM") need the column's whole width
    form.Label("lblScheduleTypeCaption", "Schedule Type:", {2040, 1650, 2520, 255});
    lblScheduleType = form.Label("lblScheduleType", QString(), {2160, 1890, 2400, 255});
    form.Label("lblWorkSchedCaption", "Work Schedule:", {2040, 2160, 2520, 255});
    lblWorkSched = form.Label("lblWorkSched", QString(), {2160, 2400, 2400, 255});
    for (QLabel* value : {lblScheduleType, lblWorkSched}) {
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
    }

    mshLogs = form.In(form.Frame("fraLogs", " Logs ", {2040, 2700, 2520, 3220})).Grid("mshLogs", {100, 300, 2320, 2800});
    // Gives the logs grid its headings and one blank data row before any day is picked.
    ResetLogs();

    mshTabLogs = new FlexGrid(this);
    mshTabLogs->setObjectName(QStringLiteral("mshTabLogs"));
    // This grid only holds the pairs; it is bound after Form_Load, further down.
    mshTabLogs->hide();
    mshTabLogs->setFixedRows(1);
    mshTabLogs->setFixedCols(0);

    sstFileValue = form.Tabs("sstFileValue", {4680, 1650, 4335, 4270});
    QWidget* pages[2] = {form.Page(sstFileValue, "tabWorkLoad", "Work Load"),
                         form.Page(sstFileValue, "tabOvertime", "Overtime")};
    QGridLayout* grids[2] = {new QGridLayout(pages[0]), new QGridLayout(pages[1])};
    // Row 0 of each page holds the HOUR and MIN headings, so the boxes start at row 1.
    int nextRow[2] = {1, 1};
    for (int t = 0; t < 2; ++t) {
        grids[t]->addWidget(new QLabel(QStringLiteral("HOUR")), 0, 1, Qt::AlignHCenter);
        grids[t]->addWidget(new QLabel(QStringLiteral("MIN")), 0, 2, Qt::AlignHCenter);
        grids[t]->setVerticalSpacing(3);
    }
    for (const Box& b : kBoxes) {
        QGridLayout* g = grids[b.tab];
        const int row = nextRow[b.tab]++;
        g->addWidget(new QLabel(QString::fromLatin1(b.label)), row, 0);
        for (int k = 0; k < 2; ++k) {
            // The layout places the box: it is made by the builder without a rectangle.
            auto* box = form.In(pages[b.tab]).Text(Indexed("txtFileValue", b.hour + k), {}, TextLimit::Unsaved());
            box->setText(QStringLiteral("0"));
            box->setReadOnly(true);
            box->setAlignment(Qt::AlignRight);
            box->setFixedWidth(TwipsToPixels(900));
            txtFileValue[size_t(b.hour + k)] = box;
            g->addWidget(box, row, 1 + k);
        }
    }
    // A stretching row under the last boxes keeps them at the top of the page.
    for (int t = 0; t < 2; ++t) grids[t]->setRowStretch(nextRow[t], 1);

    cmdExit = form.Button("cmdExit", "E&xit", {7800, 6060, 1215, 420}, [this] { reject(); });

    connect(mshProcessedDTR, &FlexGrid::Click, this, [this] { mshProcessedDTR_Click(); });
    // an arrow key shows the details of the day it lights, as a click does
    connect(mshProcessedDTR, &FlexGrid::RowMovedByKey, this, [this] { mshProcessedDTR_Click(); });

    // The data loads first, then the pairs arrive.
    Form_Load();
    mshTabLogs->BindRows(NamedRows(m_pairs, kTabLogColumns));
    // the first day is the highlighted one: its details show at once
    if (mshProcessedDTR->Rows() > 1) {
        mshProcessedDTR->setRow(1);
        mshProcessedDTR_Click();
    }
}

void frmLogDetails::showEvent(QShowEvent* event)
{
    // Centres the dialog horizontally on the parent's top-level window, a third of the way down;
    // without a parent the position is left as it is.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect r = main->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 3);
    }
    QDialog::showEvent(event);
}

void frmLogDetails::Form_Load()
{
    // Runs once: the constructor calls it, and any later call changes nothing.
    if (m_loaded) return;
    m_loaded = true;
    LoadEmployee(m_modeKey);
    LoadProcessedDays(m_modeKey);
}

void frmLogDetails::ClearEmployeeHeader()
{
    for (QLineEdit* t : {txtEmpnum, txtName, txtDepartment, txtPosition, txtGender}) t->clear();
}

void frmLogDetails::LoadEmployee(const QString& empnum)
{
    ClearEmployeeHeader();
    clsEmployeeProfile& p = Ctx().gEmployeeProfile();
    p.GetEmployeeProfile(empnum);
    txtEmpnum->setText(p.Empnum());
    txtName->setText(FormatEmployeeName(1, p.Firstname(), p.Middlename(), p.Lastname()));
    if (const auto& lists = Ctx().gListProvider) {
        txtDepartment->setText(lists->objDepartment().GetItem(p.DepartmentCode()));
        txtPosition->setText(lists->objposition().GetItem(p.PositionCode()));
        txtGender->setText(lists->objGender().GetItem(p.GenderCode()));
    }
}

void frmLogDetails::LoadProcessedDays(const QString& empnum)
{
    // Drops the earlier data rows before the new ones are bound.
    mshProcessedDTR->setRows(1);
    // (the reach asked as the rows are read: the employee may have left it since the list was read)
    // (no employee's rows, their columns only, for one he no longer reaches)
    m_days = ProcessingData().ProcessedDays(UserReach::ReachesEmployeeNow(empnum) ? empnum : QString(), m_latePayrollDate);
    // m_days is kept because Cell reads the day's values from it rather than from the grid.
    mshProcessedDTR->BindRows(m_days);
    mshProcessedDTR->setColWidth(0, 200);
    // Column 1 and columns 3 to 26 are hidden with width 0, leaving the row marker and column 2 in
    // view; columns after 26 keep their widths.
    mshProcessedDTR->setColWidth(1, 0);
    mshProcessedDTR->setColWidth(2, 1200);
    for (int c = 3; c <= 26 && c < mshProcessedDTR->Cols(); ++c) mshProcessedDTR->setColWidth(c, 0);
}

QString frmLogDetails::Cell(const char* column) const
{
    const qsizetype index = m_days.columns.indexOf(QLatin1String(column));
    // The grid row less the fixed rows: grid row 1 with one fixed row is m_days row 0.
    const int row = mshProcessedDTR->Row() - mshProcessedDTR->FixedRows();
    // A missing column, no data row picked, or a row beyond m_days gives an empty text.
    if (index < 0 || row < 0 || row >= int(m_days.rows.size())) return QString();
    const QVariantList& values = m_days.rows[size_t(row)];
    return index < values.size() ? Field::TextOf(values[index]) : QString();
}

void frmLogDetails::ShowWorkLoad()
{
    const QString part1 = Cell("SchedIn");
    lblWorkSched->setText(part1 != QLatin1String("No Schedule") ? part1 + QStringLiteral(" - ") + Cell("SchedOut") : part1);
    lblScheduleType->setText(Cell("SchedType"));
    // A work day ("W") enables only the Work Load tab, fills boxes 0-17 and zeroes 18-29. Any
    // other kind only zeroes 0-17 and leaves the tabs for ShowOvertime to set.
    if (Cell("Kind") == QLatin1String("W")) {
        sstFileValue->setTabEnabled(0, true);
        sstFileValue->setTabEnabled(1, false);
        for (const Box& b : kBoxes) {
            if (b.tab != 0) continue;
            txtFileValue[size_t(b.hour)]->setText(Cell(b.hours));
            txtFileValue[size_t(b.hour + 1)]->setText(Cell(b.minutes));
        }
        for (int i = 18; i <= 29; ++i) txtFileValue[size_t(i)]->setText(QStringLiteral("0"));
    } else {
        for (int i = 0; i <= 17; ++i) txtFileValue[size_t(i)]->setText(QStringLiteral("0"));
    }
}

void frmLogDetails::ShowOvertime()
{
    // An overtime day ("O") enables only the Overtime tab, fills 18-29 and zeroes 0-17; any other
    // kind zeroes 18-29. A kind that is neither leaves every box at 0 and both tabs as before.
    if (Cell("Kind") == QLatin1String("O")) {
        sstFileValue->setTabEnabled(1, true);
        sstFileValue->setTabEnabled(0, false);
        for (const Box& b : kBoxes) {
            if (b.tab != 1) continue;
            txtFileValue[size_t(b.hour)]->setText(Cell(b.hours));
            txtFileValue[size_t(b.hour + 1)]->setText(Cell(b.minutes));
        }
        for (int i = 0; i <= 17; ++i) txtFileValue[size_t(i)]->setText(QStringLiteral("0"));
    } else {
        for (int i = 18; i <= 29; ++i) txtFileValue[size_t(i)]->setText(QStringLiteral("0"));
    }
}

void frmLogDetails::ResetLogs()
{
    // Back to two rows: the headings plus one blank row for the first listed pair.
    mshLogs->setRows(2);
    mshLogs->setFormatString(QStringLiteral("Time In | Time Out"));
    mshLogs->setTextMatrix(1, 0, QString());
    mshLogs->setTextMatrix(1, 1, QString());
    mshLogs->setColWidth(0, 1000);
    mshLogs->setColWidth(1, 1000);
}

void frmLogDetails::mshProcessedDTR_Click()
{
    const int day = mshProcessedDTR->Row() - mshProcessedDTR->FixedRows();
    // Without a picked day, or without the schedule start and end columns, nothing changes.
    if (day < 0 || day >= int(m_days.rows.size()) || !m_days.columns.contains(QLatin1String("SchedStart")) ||
        !m_days.columns.contains(QLatin1String("SchedEnd")))
        return;
    try {
        // The panels are filled before the dates are read, so an unreadable schedule date leaves
        // them showing this day while the logs keep the previous list.
        ShowWorkLoad();
        ShowOvertime();
        const QDateTime s = ReadDateTime(Cell("SchedStart"));
        const QDateTime e = ReadDateTime(Cell("SchedEnd"));
        ResetLogs();
        for (const DtrPunchPair& pair : m_pairs) {
            // A pair missing its in or out is never listed; an unreadable one throws and ends the
            // listing, keeping the pairs listed so far.
            if (pair.in.isEmpty() || pair.out.isEmpty()) continue;
            const QDateTime in = ReadDateTime(pair.in), out = ReadDateTime(pair.out);
            // Among the cases that list a pair: the schedule's end falls inside it, it lies wholly
            // within the schedule, or the schedule starts inside it and ends at or after its out.
            // E.g. schedule 08:00-17:00 lists the pair 07:50-12:00.
            const bool listed = (s >= out && s <= in) || (e >= in && e <= out) || (s <= in && e >= out) ||
                                (s >= in && s < out && e >= out);
            if (!listed) continue;
            const QString a = FormatDate(in, QStringLiteral("hh:mm AM/PM"));
            const QString b = FormatDate(out, QStringLiteral("hh:mm AM/PM"));
            // The first listed pair fills the blank row that ResetLogs left and later ones are
            // added below, so no blank row stays above the logs.
            if (mshLogs->Rows() == 2 && mshLogs->TextMatrix(1, 0).isEmpty() && mshLogs->TextMatrix(1, 1).isEmpty()) {
                mshLogs->setTextMatrix(1, 0, a);
                mshLogs->setTextMatrix(1, 1, b);
            } else {
                mshLogs->AddItem(a + QLatin1Char('\t') + b);
            }
        }
    } catch (const std::exception& err) {
        // Any std::exception from the steps above, ReadDateTime's included, ends here as a
        // message.
        ShowMessage(QStringLiteral("A problem encountered while loading data. \r\n") + ErrorDescription(err), vbExclamation,
                    ApplicationTitle());
    }
}

} // namespace tallora
