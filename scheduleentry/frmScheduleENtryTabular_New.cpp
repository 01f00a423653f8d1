#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "platform/db/Clock.h"
#include "core/EmployeeListPanel.h"
#include "core/EmployeeListHint.h"
#include "core/UploadLock.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "core/clsSetup.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "reports/frmReportOption.h"
#include "suite/clsFenwood.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

namespace tallora {

using namespace schedgrid;

namespace {

enum { kSection = 0, kDepartment = 2 };
enum { kSave = 0, kExit = 3, kPost = 5, kPrint = 6 };

const QString kUnknown = QStringLiteral("UNKNOWN");
const QLatin1String kOn("1");
constexpr VbColor kRed = 255;
constexpr VbColor kWhite = 0xFFFFFF;
constexpr VbColor kPostedShade = 0xE6E6E6;
constexpr int kDayWidth = 1200;
constexpr int kNameWidth = 3000;
// Where the grid stands without the last-name search; the search row takes 300 twips of it.
constexpr TwipsRect kGridRect{120, 1020, 15120, 6600};
constexpr int kSearchRow = 300;

Fenwood::clsList ListOf(int index)
{
    Fenwood::clsFenwood& lists = *Ctx().gListProvider;
    return index == kDepartment ? lists.objDepartment() : lists.objsectioncode();
}

bool Blank(const MaskEdBox* box) { return box->Digits().isEmpty(); }

}   // namespace

frmScheduleENtryTabular_New::frmScheduleENtryTabular_New(QWidget* parent)
    : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmScheduleENtryTabular_New"), QStringLiteral(" Schedule Entry"), Placement::TopLeft);

    form.Size(15360, 8460);
    const struct {
        int index;
        const char* name;
        const char* caption;
        int top;
    } rows[] = {{kDepartment, "Label1", "Department ", 120}, {kSection, "lblSection", "Section ", 510}};
    for (const auto& r : rows) {
        const int i = r.index;
        QLabel* caption = form.Label(QString::fromLatin1(r.name), QString::fromLatin1(r.caption), {120, r.top + 30, 1230, 255});
        (i == kDepartment ? Label1 : lblSection) = caption;
        txtFileValue[i] = form.Text(Indexed("txtFileValue", i), {1380, r.top, 900, 315},
                                    {i == kDepartment ? "tbcDepartment" : "tbcSectionCode", "Code"});
        cmdShowList[i] = form.Button(Indexed("cmdShowList", i), QStringLiteral("..."), {2310, r.top, 375, 315},
                                     [this, i] { cmdShowList_Click(i); });
        lblDescription[i] = form.Text(Indexed("lblDescription", i), {2715, r.top, 3480, 315}, TextLimit::Unsaved());
        lblDescription[i]->setReadOnly(true);
        lblDescription[i]->setFocusPolicy(Qt::NoFocus);
        UpperCaseTyping(txtFileValue[i]);   // a typed apostrophe becomes a back-quote
        txtFileValue[i]->installEventFilter(this);
    }
    txtFileValue[kSection]->setEnabled(false);
    cmdShowList[kSection]->setEnabled(false);

    form.Label(QStringLiteral("Label2"), QStringLiteral("Start Date"), {6360, 150, 900, 255});
    txtStartDate = form.Mask(QStringLiteral("txtStartDate"), {7290, 120, 1335, 315});
    form.Label(QStringLiteral("Label3"), QStringLiteral("End Date"), {6360, 540, 900, 255});
    txtEndDate = form.Mask(QStringLiteral("txtEndDate"), {7290, 510, 1335, 315});
    for (MaskEdBox* box : {txtStartDate, txtEndDate}) {
        box->setMask(QStringLiteral("##/##/####"));
        box->setPromptChar(QLatin1Char('_'));
        box->setMaxLength(10);
        box->setEnabled(false);
    }
    cmdSearch = form.Button(QStringLiteral("cmdSearch"), QString(), {8730, 120, 705, 705}, [this] { cmdSearch_Click(); });
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    cmdSearch->setIconSize(QSize(24, 24));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    cmdSearch->hide();

    form.Label(QStringLiteral("Label4"), QStringLiteral("Status"), {9660, 150, 600, 255});
    const char* marks[] = {"\u2714", "\u2718"};
    for (int i = 0; i < 2; ++i) {
        picPosted[i] = form.Label(Indexed("picPosted", i), QString::fromUtf8(marks[i]), {10320, 120, 495, 495});
        picPosted[i]->setAlignment(Qt::AlignCenter);
        picPosted[i]->setStyleSheet(QStringLiteral("color: #d00000; background: white; border: 1px solid #a0a0a0; "
                                                   "font-size: 22px; font-weight: bold;"));
        picPosted[i]->setToolTip(i == 0 ? QStringLiteral("Posted") : QStringLiteral("Not posted"));
        picPosted[i]->hide();
    }
    picPosted[0]->raise();   // the check mark lies over the cross

    lblSearch = form.Label(QStringLiteral("lblSearch"), QStringLiteral("Search Lastname :"), {120, 1050, 1740, 255});
    txtSearch = form.Text(QStringLiteral("txtSearch"), {1920, 1020, 3000, 315}, TextLimit::Unsaved());
    lblSearch->hide();
    txtSearch->hide();

    mshlist = form.Grid(QStringLiteral("mshlist"), kGridRect);
    mshlist->setFixedRows(1);
    // Until a department's range is loaded the grid shows no cell at all (no blank row to type in).
    mshlist->setRows(1);
    mshlist->setColWidth(kEmpnum, 0);
    mshlist->setColWidth(kName, 0);
    txtSchedCode = form.Text(QStringLiteral("txtSchedCode"), {0, 0, 1200, 255}, {"tbcShifts", "Code"});
    txtSchedCode->setAlignment(Qt::AlignCenter);
    txtSchedCode->hide();
    UpperCaseTyping(txtSchedCode);
    // A code typed and not yet entered is unsaved work too (Save and Post enter it first).
    connect(txtSchedCode, &QLineEdit::textEdited, this, [this] { MarkChanged(); });

    const struct {
        int index;
        const char* caption;
        int left;
    } buttons[] = {{kSave, "&Save", 120}, {kPost, "Pos&t Schedule", 1740}, {kPrint, "Print Schedule", 3360}, {kExit, "E&xit", 13740}};
    for (const auto& b : buttons) {
        const int index = b.index;
        cmdButton[index] = form.Button(Indexed("cmdButton", index), QString::fromLatin1(b.caption), {b.left, 7740, 1500, 555},
                                       [this, index] { cmdButton_Click(index); });
    }
    cmdButton[kSave]->setEnabled(false);
    cmdButton[kPost]->setEnabled(false);

    connect(mshlist, &FlexGrid::Click, this, [this] { mshlist_Click(); });
    connect(mshlist, &FlexGrid::Scroll, this, [this] { txtSchedCode->hide(); });
    connect(mshlist, &FlexGrid::KeyDown, this, [this](int& key, int shift) {
        // The grid is never typed into: its keys move the screen's own cursor.
        if (key == vbKeyLeft || key == vbKeyRight || key == vbKeyUp || key == vbKeyDown || key == vbKeyReturn) {
            MoveCellCursor(key);
            key = 0;
            return;
        }
        txtSchedCode_KeyDown(key, shift);
    });
    auto* editorKeys = KeyEvents::Watch(txtSchedCode);
    connect(editorKeys, &KeyEvents::KeyDown, this, [this](int& key, int shift) { txtSchedCode_KeyDown(key, shift); });
    EmployeeListPanel::Rule list;
    list.searchCol = kName;
    list.firstRow = EmployeeListPanel::kFixedRows;
    list.whenEmpty = EmployeeListPanel::WhenEmpty::DropKey;
    list.empnumCol = kEmpnum;
    list.skipLoneRow = true;
    m_list = new EmployeeListPanel(mshlist, txtSearch, list, this);
}

// ---- opening ------------------------------------------------------------------------------

void frmScheduleENtryTabular_New::Form_Load()
{
    if (IsUnitCompany()) lblSection->setText(QStringLiteral("Unit "));
    blnAllDepartments = UserHolds("04");
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    if (setup.ViewSearchInTabularScheduleEntry() == kOn) {
        lblSearch->show();
        txtSearch->show();
        const QRect g = kGridRect.Pixels();
        lblSearch->move(lblSearch->x(), g.top());
        txtSearch->move(txtSearch->x(), g.top() - TwipsToPixels(70));
        mshlist->setGeometry(g.left(), g.top() + TwipsToPixels(kSearchRow), g.width(), g.height() - TwipsToPixels(kSearchRow));
    }
    if (setup.ClientType() == QLatin1String("2")) cmdShowList[kSection]->setEnabled(true);
    if (blnAllDepartments) {
        cmdShowList[kDepartment]->setEnabled(true);
        cmdShowList[kSection]->setEnabled(true);
    }
    const QString departments = Ctx().gUserDepartments;
    if (UserHolds("02")) LoadUserDepartment(departments.contains(QLatin1Char(',')));
}

void frmScheduleENtryTabular_New::showEvent(QShowEvent* event)
{
    EditScreen::showEvent(event);
    if (m_placed) return;
    m_placed = true;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->mdiArea()) {
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
            if (w == sub) Form_Activate();
        });
        if (sub->mdiArea()->activeSubWindow() != sub) return;
    }
    Form_Activate();
}

// F2 saves and Esc exits from anywhere on the screen; the grid and the editor handle the two keys
// themselves and do not pass them on.
void frmScheduleENtryTabular_New::keyPressEvent(QKeyEvent* event)
{
    int key = VbKeyCode(event);
    if (key == vbKeyF2 || key == vbKeyEscape) {
        txtSchedCode_KeyDown(key, VbShiftState(event->modifiers()));
        event->accept();
        return;
    }
    EditScreen::keyPressEvent(event);
}

// Posted days are closed day by day (mshlist_Click), whatever the rest of the range is; an editor
// left open over a day that is closed now is put away.
void frmScheduleENtryTabular_New::Form_Activate()
{
    if (!txtSchedCode->isHidden() && IsLockedDay(mshlist->Row(), mshlist->Col())) HideEditor();
}

bool frmScheduleENtryTabular_New::IsLockedDay(int row, int col) const
{
    if (!IsCodeCol(col) || row < mshlist->FixedRows() || row >= mshlist->Rows() || col + 1 >= mshlist->Cols()) return false;
    return mshlist->TextMatrix(row, col + 1) == kOn && Ctx().gSetup().PostedDaysLocked();
}

void frmScheduleENtryTabular_New::LoadUserDepartment(bool severalDepartments)
{
    UserContext& ctx = Ctx();
    // With several departments the first of the list, whole, whatever its length.
    const QString department =
        severalDepartments ? ctx.gUserDepartments.split(QLatin1Char(',')).front().trimmed() : ctx.gUserDepartments.trimmed();
    txtFileValue[kDepartment]->setText(department);
    lblDescription[kDepartment]->setText(ListOf(kDepartment).GetItem(department));
    LoadDepartmentCutOff(department, QString(), QStringLiteral("1"));
    Reload(QString(), QStringLiteral("1"));
    txtFileValue[kSection]->clear();
    lblDescription[kSection]->clear();
    cmdShowList[kSection]->setEnabled(!department.isEmpty());
    if (!department.isEmpty()) txtFileValue[kSection]->setEnabled(true);
    EnableDateRange(true);

    if (ctx.gUserSections.isEmpty() || severalDepartments) return;
    // With several sections the first of the list, as with the departments; the whole department
    // when an access row holds it without a section.
    const QStringList sections = UserReach::Current().SectionsOf(department);
    if (!sections.isEmpty()) LoadSection(department, sections.front());
}

// The section's grid on the section's cut-off (or the period); without a start date, the
// department's cut-off again and the section cleared.
void frmScheduleENtryTabular_New::LoadSection(const QString& department, const QString& section)
{
    txtFileValue[kSection]->setText(section);
    lblDescription[kSection]->setText(ListOf(kSection).GetItem(section));
    LoadDepartmentCutOff(department, section, QStringLiteral("2"));
    if (!Blank(txtStartDate))
        Reload(section, QStringLiteral("2"));
    else
        SectionCutOffMissing(department);
    EnableDateRange(true);
}

void frmScheduleENtryTabular_New::SectionCutOffMissing(const QString& department)
{
    ShowMessage(QStringLiteral("Cutoff for the department ") + lblDescription[kDepartment]->text() + QStringLiteral(" and ") +
                    (IsUnitCompany() ? QStringLiteral("unit ") : QStringLiteral("section ")) + lblDescription[kSection]->text() +
                    QStringLiteral(" cannot found."),
                vbExclamation, ApplicationTitle());
    LoadDepartmentCutOff(department, QString(), QStringLiteral("1"));
    txtFileValue[kSection]->clear();
    lblDescription[kSection]->clear();
    txtFileValue[kSection]->setFocus();
}

void frmScheduleENtryTabular_New::EnableDateRange(bool enabled)
{
    txtStartDate->setEnabled(enabled);
    txtEndDate->setEnabled(enabled);
    cmdSearch->setVisible(enabled);
}

// ---- loading ------------------------------------------------------------------------------

void frmScheduleENtryTabular_New::LoadDepartmentCutOff(const QString& department, const QString& section, const QString& scope)
{
    std::optional<DateRange> range = m_data.CutOff(department, section, scope);
    if (!range) {
        clsPayrollSetup& setup = Ctx().gPayrollSetup();
        setup.Load_CurrentTimekeepingSettings();
        const auto start = ParseDateTime(setup.StartDate());
        const auto end = ParseDateTime(setup.EndDate());
        if (start && end) range = DateRange{start->date(), end->date()};
    }
    auto filling = Filling();
    if (!range) {
        txtStartDate->ClearDigits();
        txtEndDate->ClearDigits();
        return;
    }
    txtStartDate->setDigits(FormatDate(range->start, kDateForm));
    txtEndDate->setDigits(FormatDate(range->end, kDateForm));
}

void frmScheduleENtryTabular_New::LoadTabularSchedule(const QString& start, const QString& department, const QString& section,
                                                      const QString& scope, const QString& fifth, const QString& sixth)
{
    std::vector<GridRow> rows = m_data.Load(start, department, section, scope, fifth, sixth);
    mshlist->setDataSource(nullptr);
    mshlist->BindRows(GridRowSet(rows));
    m_loadedRows = std::move(rows);
    m_load = {start, department, section, scope, fifth, sixth};
    HintWhenNoEmployee(*mshlist, kEmpnum, department);
}

bool frmScheduleENtryTabular_New::Initialize_Grid()
{
    const auto start = ParseDate(txtStartDate->Text());
    const auto end = ParseDate(txtEndDate->Text());
    if (!start || !end) return false;
    mshlist->setRedraw(false);
    mshlist->setCols(kGridColumns);
    mshlist->setFixedCols(2);
    if (mshlist->Rows() == 1) mshlist->setRows(2);
    mshlist->setFixedRows(1);
    mshlist->setBackColorFixed(kWhite);
    mshlist->setColWidth(kEmpnum, 0);
    mshlist->setColWidth(kName, kNameWidth);
    mshlist->setColWidth(kDisplay, kNameWidth);
    mshlist->setColWidth(kFirstDay, 0);
    for (int c = kFirstCode; c < kGridColumns; ++c) mshlist->setColWidth(c, 0);
    // A range longer than the grid's 31 days shows its first 31.
    const int n = std::min<qint64>(start->daysTo(*end), kDays - 1) * 2;
    for (int j = 0; j <= n; j += 2) {
        mshlist->setColWidth(j + kFirstCode, kDayWidth);
        mshlist->setColAlignment(j + kFirstCode, flexAlignCenterCenter);
    }
    // Posted days are shaded, so that a partly posted range shows which days are.
    for (int r = mshlist->FixedRows(); r < mshlist->Rows(); ++r)
        for (int k = 0; k < kDays; ++k)
            if (mshlist->TextMatrix(r, PostedCol(k)) == kOn) {
                mshlist->setRow(r);
                mshlist->setCol(CodeCol(k));
                mshlist->setCellBackColor(kPostedShade);
            }
    mshlist->setColAlignment(kEmpnum, flexAlignCenterCenter);
    mshlist->setColAlignment(kName, flexAlignLeftCenter);
    if (mshlist->Rows() > 1)
        for (int c = 0; c < kGridColumns; ++c) {
            mshlist->setRow(0);
            mshlist->setCol(c);
            mshlist->setCellBackColor(vbButtonFace);
        }
    mshlist->setRedraw(true);
    return true;
}

void frmScheduleENtryTabular_New::SetDayHeaders()
{
    const auto start = ParseDate(txtStartDate->Text());
    if (!start || mshlist->Rows() <= 1) return;
    mshlist->setRedraw(false);
    QDate d = *start;
    for (int col = kFirstCode; col < kGridColumns; col += 2, d = d.addDays(1)) {
        const QString day = FormatDate(d, kDayNameForm);
        mshlist->setTextMatrix(0, col, day + QStringLiteral(" (") + QString::number(d.day()) + QStringLiteral(")"));
        if (day.toUpper() != QLatin1String("SUN")) continue;
        for (int r = 0; r < mshlist->Rows(); ++r) {
            mshlist->setRow(r);
            mshlist->setCol(col);
            mshlist->setCellForeColor(kRed);
        }
    }
    mshlist->setRow(1);
    mshlist->setCol(kDisplay);
    mshlist->setRedraw(true);
}

void frmScheduleENtryTabular_New::ShowPostingStatus(const QString& department, const QString& section, const QString& start,
                                                    const QString& end, const QString& scope, const QString& reportGroup)
{
    const GridPostingStatus status = m_data.Status(department, section, start, end, scope, reportGroup);
    if (status != GridPostingStatus::NoRow) {
        picPosted[0]->setVisible(status == GridPostingStatus::Posted);
        picPosted[1]->setVisible(true);
        cmdButton[kSave]->setEnabled(true);
        cmdButton[kPost]->setEnabled(true);
    }
    if (blnAllDepartments) cmdButton[kSave]->setEnabled(true);
    cmdButton[kPost]->setEnabled(true);
}

// The reload sequence: the grid for the boxes' start date and department, laid out for the
// boxes' range, then the posting status of that range. Every load names the user with the report
// group, whatever road reloads: the load keeps the rows to the employees his access rows reach (of
// a department held by some sections only, the employees of those sections).
void frmScheduleENtryTabular_New::Reload(const QString& section, const QString& scope)
{
    auto filling = Filling();
    UserContext& ctx = Ctx();
    const QString department = txtFileValue[kDepartment]->text();
    mshlist->setFixedCols(0);
    LoadTabularSchedule(txtStartDate->Text(), department, section, scope, ctx.gUserId, ctx.gReportGroupCode);
    const auto start = ParseDate(txtStartDate->Text());
    const auto end = ParseDate(txtEndDate->Text());
    m_loaded = {department.trimmed(), scope == QLatin1String("2") ? section.trimmed() : QString(), scope,
                start && end && *start <= *end ? *start : QDate(), start && end && *start <= *end ? *end : QDate()};
    Initialize_Grid();
    SetDayHeaders();
    ShowPostingStatus(department, scope == QLatin1String("2") ? section : QString(), txtStartDate->Text(), txtEndDate->Text(),
                      scope, ctx.gReportGroupCode);
    HideEditor();
    MarkSaved();
}

// The reload of Search: the section's grid when a known section is shown, else the department's.
void frmScheduleENtryTabular_New::ReloadForBoxes()
{
    if (HasSection())
        Reload(txtFileValue[kSection]->text(), QStringLiteral("2"));
    else
        Reload(QString(), QStringLiteral("1"));
}

// The reload after Save and Post, and on a stale screen: the department, section and range that
// were loaded, back in the boxes.
void frmScheduleENtryTabular_New::ReloadLoaded()
{
    const Loaded loaded = m_loaded;
    ShowLoadedCodes();
    {
        auto filling = Filling();
        if (loaded.start.isValid()) {
            txtStartDate->setDigits(FormatDate(loaded.start, kDateForm));
            txtEndDate->setDigits(FormatDate(loaded.end, kDateForm));
        }
    }
    Reload(loaded.section, loaded.scope.isEmpty() ? QStringLiteral("1") : loaded.scope);
}

bool frmScheduleENtryTabular_New::HasSection() const
{
    const QString name = lblDescription[kSection]->text();
    return !name.isEmpty() && name != kUnknown;
}

QString frmScheduleENtryTabular_New::ScopeOfBoxes() const { return HasSection() ? QStringLiteral("2") : QStringLiteral("1"); }

bool frmScheduleENtryTabular_New::IsPosted() const { return !picPosted[0]->isHidden(); }

bool frmScheduleENtryTabular_New::IsUnitCompany() const
{
    return Ctx().gCompanySetup().CompanyName().toUpper().contains(QLatin1String("QUILLENDALE"));
}

bool frmScheduleENtryTabular_New::UserHolds(const char* level) const
{
    UserContext& ctx = Ctx();
    return ctx.gSetup().CheckUserLevel(ctx.gUserId, QString::fromLatin1(level));
}

bool frmScheduleENtryTabular_New::MayViewDepartment(const QString& code) const
{
    return UserHolds("04") || (UserHolds("02") && Ctx().gSetup().AllowedDeptCode(code));
}

bool frmScheduleENtryTabular_New::MayViewSection(const QString& section, const QString& department) const
{
    return UserHolds("04") || (UserHolds("02") && Ctx().gSetup().AllowedSectCode(section, department));
}

// ---- picks and searches ---------------------------------------------------------------------

void frmScheduleENtryTabular_New::cmdShowList_Click(int index)
{
    if (!DisregardChanges()) return;
    Fenwood::clsList list = ListOf(index);
    const QString shown = lblDescription[index]->text();
    // The lists offer only the departments the user may open, and of the department in its box
    // the sections he may open.
    const UserReach reach = UserReach::Current();
    const QString department = txtFileValue[kDepartment]->text().trimmed();
    const QString position = shown == kUnknown ? QString() : shown;
    const bool picked = index == kDepartment || (department.isEmpty() && reach.Everything())
                            ? reach.ShowList(list, position)
                            : reach.ShowSectionList(list, position, department);
    const QString code = list.Code();
    if (index == kDepartment) {
        if (!picked) {
            txtFileValue[kSection]->setEnabled(false);
            cmdShowList[kSection]->setEnabled(false);
        } else if (!MayViewDepartment(code)) {
            ShowMessage(QStringLiteral("You are not allowed to view this department"), vbCritical, QStringLiteral("Warning!"));
            return;
        } else {
            txtFileValue[kDepartment]->setText(code);
            lblDescription[kDepartment]->setText(list.GetItem(code));
            LoadDepartmentCutOff(code, QString(), QStringLiteral("1"));
            Reload(QString(), QStringLiteral("1"));
            txtFileValue[kSection]->clear();
            lblDescription[kSection]->clear();
            const bool withDepartment = !code.isEmpty();
            EnableDateRange(withDepartment);
            cmdShowList[kSection]->setEnabled(withDepartment);
            txtFileValue[kSection]->setEnabled(withDepartment);
            if (withDepartment) txtFileValue[kSection]->setFocus();
        }
    } else if (picked) {
        const QString department = txtFileValue[kDepartment]->text();
        if (!MayViewSection(code, department)) {
            ShowMessage(QStringLiteral("You are not allowed to view this section"), vbCritical, QStringLiteral("Warning!"));
            return;
        }
        LoadSection(department, code);
    }
    txtSchedCode->clear();
    txtSchedCode->hide();
}

// Codes typed into the boxes are held to the user's rights like picked ones, before every action
// (Search, Save, Post, Print), whether or not the box was left since.
bool frmScheduleENtryTabular_New::CheckTypedCodes()
{
    {
        auto filling = Filling();
        for (int i : {kDepartment, kSection}) {
            if (txtFileValue[i]->text().isEmpty())
                lblDescription[i]->clear();
            else
                txtFileValue_LostFocus(i);
        }
    }
    const QString department = txtFileValue[kDepartment]->text().trimmed();
    if (!MayViewDepartment(department)) {
        ShowMessage(QStringLiteral("You are not allowed to view this department"), vbCritical, QStringLiteral("Warning!"));
        ShowLoadedCodes();
        txtFileValue[kDepartment]->setFocus();
        return false;
    }
    if (HasSection() && !MayViewSection(txtFileValue[kSection]->text().trimmed(), department)) {
        ShowMessage(QStringLiteral("You are not allowed to view this section"), vbCritical, QStringLiteral("Warning!"));
        ShowLoadedCodes();
        txtFileValue[kSection]->setFocus();
        return false;
    }
    return true;
}

// The department and section the grid was loaded for, back in the boxes (after a refused code,
// so that the boxes name the rows shown).
void frmScheduleENtryTabular_New::ShowLoadedCodes()
{
    auto filling = Filling();
    txtFileValue[kDepartment]->setText(m_loaded.department);
    lblDescription[kDepartment]->setText(ListOf(kDepartment).GetItem(m_loaded.department));
    txtFileValue[kSection]->setText(m_loaded.section);
    lblDescription[kSection]->setText(m_loaded.section.isEmpty() ? QString() : ListOf(kSection).GetItem(m_loaded.section));
}

void frmScheduleENtryTabular_New::cmdSearch_Click()
{
    const auto start = ParseDate(txtStartDate->Text());
    const auto end = ParseDate(txtEndDate->Text());
    auto refuse = [](const char* text, MaskEdBox* box) {
        ShowMessage(QString::fromLatin1(text), vbExclamation, ApplicationTitle());
        if (box->isEnabled()) box->setFocus();
    };
    if (!start) return refuse("Start Date is not a valid date.", txtStartDate);
    if (!end) return refuse("End Date is not a valid date.", txtEndDate);
    if (*end < *start) return refuse("Start Date should be lesser than the End Date.", txtStartDate);
    if (start->daysTo(*end) > kDays - 1) return refuse("You are only allowed to entry schedule with a maximum of 31 days.", txtEndDate);
    if (!CheckTypedCodes()) return;
    if (!DisregardChanges()) return;
    ReloadForBoxes();
}

void frmScheduleENtryTabular_New::txtFileValue_LostFocus(int index)
{
    lblDescription[index]->setText(ListOf(index).GetItem(txtFileValue[index]->text()));
}

bool frmScheduleENtryTabular_New::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        for (int i : {kSection, kDepartment})
            if (watched == txtFileValue[i]) txtFileValue_LostFocus(i);
    return EditScreen::eventFilter(watched, event);
}

void frmScheduleENtryTabular_New::txtSearch_KeyPress(int& keyAscii) { m_list->SearchKey(keyAscii); }

// ---- cell entry -----------------------------------------------------------------------------

void frmScheduleENtryTabular_New::mshlist_Click()
{
    const int row = mshlist->Row(), col = mshlist->Col();
    if (mshlist->CellWidth() <= 0 || mshlist->CellHeight() <= 0 || mshlist->FixedRows() < 1 || row < mshlist->FixedRows()) {
        HideEditor();   // left over another cell, Enter would write into this hidden one
        return;
    }
    // A posted day under the lock takes no editor: no code typed over it, none deleted.
    if (IsLockedDay(row, col)) {
        HideEditor();
        return;
    }
    // Only a code column takes a code: never its hidden posted flag.
    const QString flag =
        IsCodeCol(col) && col <= mshlist->Cols() - 2 ? mshlist->TextMatrix(row, PostedCol((col - kFirstCode) / 2)) : QString();
    if (flag == QLatin1String("0")) {
        Show_TextBox();
    } else if (flag == kOn) {
        Show_TextBox();
        if (!cmdButton[kSave]->isEnabled()) cmdButton[kSave]->setEnabled(true);
    } else {
        HideEditor();
    }
}

void frmScheduleENtryTabular_New::Show_TextBox()
{
    mshlist->PlaceOverCell(txtSchedCode);
    txtSchedCode->show();
    txtSchedCode->raise();
    txtSchedCode->setText(mshlist->Text());
    txtSchedCode->selectAll();
    txtSchedCode->setFocus();
}

void frmScheduleENtryTabular_New::HideEditor() { txtSchedCode->hide(); }

void frmScheduleENtryTabular_New::txtSchedCode_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case vbKeyReturn:
        keyCode = 0;
        if (!txtSchedCode->isHidden()) EnterCode(true);
        break;
    case vbKeyDelete:
        keyCode = 0;
        if (IsCodeCol(mshlist->Col()) && mshlist->Row() >= mshlist->FixedRows() && !txtSchedCode->isHidden()) {
            txtSchedCode->clear();
            WriteCell(QString());
        }
        break;
    case vbKeyRight:
    case vbKeyLeft:
    case vbKeyDown:
    case vbKeyUp: {
        const int key = keyCode;
        keyCode = 0;
        MoveCellCursor(key);
        break;
    }
    case vbKeyF2:
        keyCode = 0;
        cmdButton_Click(kSave);
        break;
    case vbKeyEscape:
        keyCode = 0;
        cmdButton_Click(kExit);
        break;
    default: break;
    }
}

// Enter in the editor: a code the shift list knows is checked against the plot rule (users
// without level "04") and written; an unknown one opens the shift list. A day of several codes
// ("VL/D7") that the user left as it was is passed over: it is kept as stored.
frmScheduleENtryTabular_New::Commit frmScheduleENtryTabular_New::EnterCode(bool move, int depth)
{
    Fenwood::clsList shifts = Ctx().gListProvider->objShift();
    const QString text = txtSchedCode->text().toUpper();
    const bool allLevels = UserHolds("04");
    auto refused = [this](const QString& code) {
        ShowMessage(QStringLiteral("You are not allowed to plot ") + code, vbOKOnly, ApplicationTitle());
        txtSchedCode->clear();
        return Commit::Refused;
    };
    auto done = [&] {
        if (move) MoveCellCursor(vbKeyReturn);
        return Commit::Written;
    };
    if (shifts.GetItem(text, QStringLiteral("1")) == kUnknown) {
        if (depth == 0 && !text.isEmpty() && text == mshlist->Text() && text == LoadedCode(mshlist->Row(), mshlist->Col()))
            return done();
        if (depth > 0 || !shifts.ShowList(text, true, false)) return Commit::NotAShift;
        const QString code = shifts.Code();
        if (!allLevels && !m_data.CanPlotScheduleCode(code)) return refused(code);
        txtSchedCode->setText(code);
        return EnterCode(move, depth + 1);
    }
    if (!allLevels && !m_data.CanPlotScheduleCode(text)) return refused(text);
    WriteCell(text);
    return done();
}

// Save and Post take a code still open in the editor as Enter would, with the same checks; when
// it is refused, nothing is saved.
bool frmScheduleENtryTabular_New::CommitOpenEditor()
{
    if (txtSchedCode->isHidden()) return true;
    const int row = mshlist->Row(), col = mshlist->Col();
    if (!IsCodeCol(col) || row < mshlist->FixedRows() || IsLockedDay(row, col)) return true;
    const QString typed = txtSchedCode->text().toUpper();
    if (typed == mshlist->TextMatrix(row, col)) return true;
    switch (EnterCode(false)) {
    case Commit::Written: return true;
    case Commit::Refused: return false;   // its message is shown
    case Commit::NotAShift:
        ShowMessage(QStringLiteral("The code \"") + typed + QStringLiteral("\" typed in the open cell is not a shift code. "
                                                                          "Nothing has been saved."),
                    vbExclamation, ApplicationTitle());
        txtSchedCode->setFocus();
        return false;
    }
    return false;
}

void frmScheduleENtryTabular_New::WriteCell(const QString& code)
{
    const int row = mshlist->Row(), col = mshlist->Col();
    if (!IsCodeCol(col) || row < mshlist->FixedRows()) return;
    if (mshlist->TextMatrix(row, col) == code) return;
    mshlist->setTextMatrix(row, col, code);
    MarkChanged();
}

// The screen's own cursor: it moves over the code columns of the days shown only. Enter and
// Right go on to the first day of the next row after the last day shown, Left back to the last
// day shown of the row above; at the grid's ends the cursor stays.
void frmScheduleENtryTabular_New::MoveCellCursor(int keyCode)
{
    if (mshlist->Rows() <= mshlist->FixedRows() || mshlist->Cols() < kGridColumns) return;
    auto shown = [this](int col) { return IsCodeCol(col) && mshlist->ColWidth(col) > 0; };
    auto firstShown = [&] { return shown(kFirstCode) ? kFirstCode : -1; };
    auto lastShown = [&] {
        for (int c = kGridColumns - 2; c >= kFirstCode; c -= 2)
            if (shown(c)) return c;
        return -1;
    };
    int row = mshlist->Row(), col = mshlist->Col();
    const int lastRow = mshlist->Rows() - 1, firstRow = mshlist->FixedRows();
    switch (keyCode) {
    case vbKeyReturn:
    case vbKeyRight: {
        int next = -1;
        for (int c = std::max(col + 1, kFirstCode); c < kGridColumns; ++c)
            if (shown(c)) {
                next = c;
                break;
            }
        if (next >= 0) {
            col = next;
        } else if (row < lastRow && firstShown() >= 0) {
            ++row;
            col = firstShown();
        }
        break;
    }
    case vbKeyLeft: {
        int prev = -1;
        for (int c = col - 1; c >= kFirstCode; --c)
            if (shown(c)) {
                prev = c;
                break;
            }
        if (prev >= 0) {
            col = prev;
        } else if (row > firstRow && lastShown() >= 0) {
            --row;
            col = lastShown();
        }
        break;
    }
    case vbKeyDown:
        if (row < lastRow) ++row;
        break;
    case vbKeyUp:
        if (row > firstRow) --row;
        break;
    default: return;
    }
    if (row < firstRow) row = firstRow;
    mshlist->setRow(row);
    mshlist->setCol(col);
    // Keep the current cell in view.
    while (!mshlist->ColIsVisible(col) && mshlist->LeftCol() < col) mshlist->setLeftCol(mshlist->LeftCol() + 1);
    if (col == kFirstCode) mshlist->setLeftCol(mshlist->FixedCols());   // the first day: the row's beginning in view
    else if (col >= mshlist->FixedCols() && col < mshlist->LeftCol()) mshlist->setLeftCol(col);
    while (!mshlist->RowIsVisible(row) && mshlist->TopRow() < row) mshlist->setTopRow(mshlist->TopRow() + 1);
    if (row < mshlist->TopRow()) mshlist->setTopRow(row);
    mshlist_Click();
}

// ---- the grid's rows -----------------------------------------------------------------------

std::vector<GridRow> frmScheduleENtryTabular_New::GridRows() const
{
    std::vector<GridRow> rows;
    if (mshlist->Cols() < kGridColumns) return rows;
    for (int r = mshlist->FixedRows(); r < mshlist->Rows(); ++r) {
        GridRow row{mshlist->TextMatrix(r, kEmpnum).trimmed(), mshlist->TextMatrix(r, kFirstDay), {},
                    mshlist->TextMatrix(r, kName), mshlist->TextMatrix(r, kDisplay)};
        if (row.empnum.isEmpty()) continue;   // the empty row under the header of an empty department
        for (int k = 0; k < kDays; ++k)
            row.cells.push_back({mshlist->TextMatrix(r, CodeCol(k)).trimmed(), mshlist->TextMatrix(r, PostedCol(k)), QString()});
        rows.push_back(std::move(row));
    }
    return rows;
}

int frmScheduleENtryTabular_New::ShownDays() const
{
    if (!m_loaded.start.isValid() || !m_loaded.end.isValid()) return 0;
    return int(std::min<qint64>(m_loaded.start.daysTo(m_loaded.end) + 1, kDays));
}

// ---- commands -------------------------------------------------------------------------------

void frmScheduleENtryTabular_New::cmdButton_Click(int index)
{
    switch (index) {
    case kSave: Save(); break;
    case kPost: Post(); break;
    case kPrint: Print(); break;
    case kExit: close(); break;
    default: break;
    }
}

QString frmScheduleENtryTabular_New::LoadedCode(int row, int col) const
{
    if (!IsCodeCol(col) || row < mshlist->FixedRows() || row >= mshlist->Rows()) return QString();
    const QString empnum = mshlist->TextMatrix(row, kEmpnum).trimmed();
    const size_t day = size_t((col - kFirstCode) / 2);
    for (const GridRow& r : m_loadedRows)
        if (r.empnum == empnum) return day < r.cells.size() ? r.cells[day].code : QString();
    return QString();
}

// Sends the days changed since the load (and, when posting, the marks of the other days and the
// posting log) in one transaction, after checking that the stored days are still as loaded;
// false, after the reason is shown, when nothing landed.
bool frmScheduleENtryTabular_New::SendWalk(bool post)
{
    UserContext& ctx = Ctx();
    const auto periodStart = ParseDateTime(ctx.gPayrollSetup().StartDate());
    QStringList badRows;
    QStringList commands = ScheduleGridData::ChangedCells(m_loadedRows, GridRows(), ShownDays(),
                                                          periodStart ? periodStart->date() : QDate(), post, ctx.gUserId, &badRows);
    if (!badRows.isEmpty()) {
        ShowMessage(QStringLiteral("The days of employee ") + badRows.join(QStringLiteral(", ")) +
                        QStringLiteral(" cannot be read. Nothing has been saved; please load the schedule again."),
                    vbExclamation, ApplicationTitle());
        return false;
    }
    if (commands.isEmpty()) {
        // a post with no day of the grid left to post posts nothing, and logs no posting
        ShowMessage(post ? QStringLiteral("No schedule of ") + LoadedText() +
                               QStringLiteral(" is left to post: nothing has been posted.")
                         : QStringLiteral("No schedule has been changed: there is nothing to save."),
                    vbInformation, ApplicationTitle());
        return false;
    }
    if (post)
        commands << ScheduleGridData::PostLogText(ctx.gUserId, m_loaded.department, m_loaded.start, m_loaded.section);
    std::vector<StaleDay> stale;
    try {
        stale = m_data.Send(commands, &m_load, &m_loadedRows, ShownDays());
    } catch (const DbError& e) {
        ShowMessage(e.Description(), vbCritical, ApplicationTitle());
        return false;
    }
    if (stale.empty()) return true;
    TellStale(stale);
    return false;
}

// Another timekeeper saved some of these days since the grid was loaded: nothing was written.
// The user is told which days, and may load the grid again (dropping what he typed) or keep it.
void frmScheduleENtryTabular_New::TellStale(const std::vector<StaleDay>& stale)
{
    constexpr size_t kShown = 10;
    QStringList lines;
    for (size_t i = 0; i < stale.size() && i < kShown; ++i) {
        const StaleDay& d = stale[i];
        const QString who = d.name.trimmed() + QStringLiteral(" (") + d.empnum + QStringLiteral(")");
        if (!d.date.isValid()) {
            lines << who + QStringLiteral(": no longer listed here");
            continue;
        }
        const QString was = d.was.isEmpty() ? QStringLiteral("no schedule") : d.was;
        const QString now = d.now.isEmpty() ? QStringLiteral("no schedule") : d.now;
        // The same code with another posted mark was posted or unposted; otherwise it changed.
        QString what = was + QStringLiteral(" is now ") + now;
        if (was == now) {
            const bool wasPosted = d.wasPosted == QLatin1String("1"), nowPosted = d.nowPosted == QLatin1String("1");
            what = wasPosted == nowPosted ? was + QStringLiteral(" changed")
                                          : was + (nowPosted ? QStringLiteral(" posted") : QStringLiteral(" unposted"));
        }
        lines << who + QStringLiteral(", ") + FormatDate(d.date, kDateForm) + QStringLiteral(": ") + what;
    }
    if (stale.size() > kShown) lines << QStringLiteral("and %1 more").arg(stale.size() - kShown);
    const int answer = ShowMessage(
        QStringLiteral("Nothing has been saved: another user changed these schedules after they were loaded here:\n") +
            lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nLoad the schedule again now? What you typed is then dropped."),
        vbYesNo + vbExclamation, ApplicationTitle());
    if (answer != vbYes) return;
    MarkSaved();
    ReloadLoaded();
}

// The boxes name the department and section the grid was loaded for; a code typed over them and
// not loaded (Search, or a pick) is refused for a write, and the boxes show the grid's again.
bool frmScheduleENtryTabular_New::RefuseCodesNotLoaded(const QString& nothing)
{
    const QString department = txtFileValue[kDepartment]->text().trimmed();
    const QString section = HasSection() ? txtFileValue[kSection]->text().trimmed() : QString();
    if (department == m_loaded.department && section == m_loaded.section) return false;
    const QString typed = section.isEmpty() ? department : department + QStringLiteral(" / ") + section;
    ShowMessage(QStringLiteral("The grid shows the schedules of ") + LoadedText() + QStringLiteral(", not of ") +
                    (typed.isEmpty() ? QStringLiteral("the codes typed") : typed) +
                    QStringLiteral(". Press Search to load them. ") + nothing,
                vbExclamation, ApplicationTitle());
    ShowLoadedCodes();
    return true;
}

// The department (and section) and the days of the grid, as a question names them.
QString frmScheduleENtryTabular_New::LoadedText() const
{
    QString text = lblDescription[kDepartment]->text().trimmed();
    if (m_loaded.department != txtFileValue[kDepartment]->text().trimmed() || text.isEmpty()) text = m_loaded.department;
    else text += QStringLiteral(" (") + m_loaded.department + QStringLiteral(")");
    if (!m_loaded.section.isEmpty()) text += QStringLiteral(", section ") + m_loaded.section;
    if (m_loaded.start.isValid())
        text += QStringLiteral(", ") + FormatDate(m_loaded.start, kDateForm) + QStringLiteral(" - ") + FormatDate(m_loaded.end, kDateForm);
    return text;
}

void frmScheduleENtryTabular_New::Save()
{
    if (IsLockedByUpload(Ctx().gPayrollSetup())) {
        WarnAlreadyUploaded(QStringLiteral(" If you want to make changes on the schedule, please contact payroll master."));
        return;
    }
    if (!CheckTypedCodes()) return;
    if (RefuseCodesNotLoaded(QStringLiteral("Nothing has been saved."))) return;
    if (!CommitOpenEditor()) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to save schedule? Schedules below the cut-off start date will not be save. ") +
                        QStringLiteral("\r\n") + LoadedText(),
                    vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;
    if (!SendWalk(false)) return;
    MarkSaved();
    ShowMessage(QStringLiteral("Schedule has been successfully saved."), vbInformation, ApplicationTitle());
    // The grid shows what is stored now: the days saved, and a cleared day's stored code again.
    ReloadLoaded();
}

// Posting is not held by the upload lock: a period already uploaded may still have its
// schedules posted (only Save refuses).
void frmScheduleENtryTabular_New::Post()
{
    if (!CheckTypedCodes()) return;
    if (RefuseCodesNotLoaded(QStringLiteral("Nothing has been posted."))) return;
    if (!CommitOpenEditor()) return;
    if (ShowMessage(QStringLiteral("Are you sure you want to post the schedule?\r\n") + LoadedText(), vbYesNo + vbQuestion,
                    ApplicationTitle()) != vbYes)
        return;
    if (!SendWalk(true)) return;
    MarkSaved();
    ShowMessage(QStringLiteral("Schedule has been successfully posted."), vbInformation, ApplicationTitle());
    ReloadLoaded();
}

void frmScheduleENtryTabular_New::Print()
{
    if (!CheckTypedCodes()) return;
    Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
    const QString now = GeneralDateText(Now());
    frmReportOption& report = frmReportOption::Instance();
    report.setFormName(QStringLiteral("frmScheduleEntryTabular_New"));
    report.setReportCode(15);
    report.setDepartmentCode(txtFileValue[kDepartment]->text());
    report.setDateFrom(Blank(txtStartDate) ? now : txtStartDate->Text());
    report.setDateTo(Blank(txtEndDate) ? now : txtEndDate->Text());
    report.setSectionCode(txtFileValue[kSection]->text());
    report.Show();
    report.setFormName(QString());
}

}   // namespace tallora
