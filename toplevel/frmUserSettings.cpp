#include "toplevel/frmUserSettings.h"
#include "core/UserReach.h"
#include "core/modStartUp.h"

#include "core/UserContext.h"
#include "core/MainWindowHost.h"
#include "core/SharedRoutines.h"
#include "platform/db/NamedRows.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/FormBuilder.h"
#include "suite/clsFenwood.h"
#include "toplevel/UserSettingsData.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>

namespace tallora {

namespace {

constexpr int kLookups[] = {2, 3, 4, 5, 7};
constexpr int kNew = 8, kEdit = 9, kSave = 0, kDelete = 6, kClose = 1;

// The tick pictures of the rights lists.
QPixmap TickPicture(bool ticked)
{
    QPixmap pm(15, 15);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 90, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 0.5, 13, 13));
    if (ticked) {
        QPen pen(QColor(20, 110, 40), 2.2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPolyline(QPolygonF({QPointF(3.5, 7.5), QPointF(6, 10.5), QPointF(11, 3.8)}));
    }
    return pm;
}

Fenwood::clsList ListOf(int index)
{
    UserContext& ctx = Ctx();
    if (!ctx.gListProvider)
        throw std::runtime_error("The pick-list component has not been started.");
    const Fenwood::clsFenwood& lists = *ctx.gListProvider;
    switch (index) {
    case 2: return lists.objUserLevel();
    case 3:
    case 4: return lists.objUserRights();
    case 5: return lists.objDepartment();
    default: return lists.objsectioncode();
    }
}

// The description of a code of look-up i; none for an empty code.
QString Description(int index, const QString& code)
{
    return code.trimmed().isEmpty() ? QString() : ListOf(index).GetItem(code);
}

// A key typed into a box of this screen: an apostrophe becomes a back-quote, letters upper case.
void EntryKey(int& keyAscii)
{
    if (keyAscii == '\'')
        keyAscii = '`';
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 'a' - 'A';
}

// An access row as the questions name it: its department and section.
QString AccessRowText(const AccessRow& row)
{
    const QString section = row.section.trimmed();
    return QStringLiteral("Department: ") + row.department.trimmed() + QStringLiteral(", Section: ") +
           (section.isEmpty() ? QStringLiteral("none") : section);
}

void ReportError(const std::exception& e)
{
    MsgBox(ErrorDescription(e), vbCritical + vbOKOnly, ApplicationTitle());
}

} // namespace

bool LikeMatches(const QString& text, const QString& pattern)
{
    QString rx;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            rx += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            rx += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const int close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;   // an unclosed set matches nothing
            QString set = pattern.mid(i + 1, close - i - 1);
            bool negate = set.startsWith(QLatin1Char('!'));
            if (negate)
                set = set.mid(1);
            QString inside;
            for (const QChar s : set)
                inside += (s == QLatin1Char('-')) ? QString(s) : QRegularExpression::escape(QString(s));
            rx += QLatin1Char('[') + (negate ? QStringLiteral("^") : QString()) + inside + QLatin1Char(']');
            i = close;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx), QRegularExpression::DotMatchesEverythingOption);
    return re.isValid() && re.match(text).hasMatch();
}

frmUserSettings::frmUserSettings(QWidget* parent) : EditScreen(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmUserSettings"), QStringLiteral(" User Settings"), Placement::TopLeft);
    form.Size(6528, 7164);
    imgCheck = TickPicture(true);
    imgUncheck = TickPicture(false);

    // The user.
    fraUser = form.Frame(QStringLiteral("fraUser"), QStringLiteral(" User Information "), {120, 60, 6288, 1440});
    const FormBuilder user = form.In(fraUser);
    user.Label(QStringLiteral("lblSearch"), QStringLiteral(" Search"), {120, 300, 1260, 315});
    txtFileValue = user.Text(QStringLiteral("txtFileValue"), {1440, 300, 2400, 315}, TextLimit::Unsaved());
    user.Label(QStringLiteral("lblEmployee"), QStringLiteral(" Employee # "), {120, 660, 1260, 315});
    user.Label(QStringLiteral("lblName"), QStringLiteral(" Name "), {120, 1020, 1260, 315});
    txtEntry[0] = user.Text(Indexed("txtEntry", 0), {1440, 660, 1500, 315}, TextLimit::Unsaved());
    txtEntry[1] = user.Text(Indexed("txtEntry", 1), {1440, 1020, 4680, 315}, TextLimit::Unsaved());
    for (int i : {0, 1})
        txtEntry[i]->setReadOnly(true);

    // Access rows and menu rights.
    mshMaintenance = form.Tabs(QStringLiteral("mshMaintenance"), {120, 1600, 6288, 4900});
    // The six tabs side by side, without scroll arrows.
    mshMaintenance->setUsesScrollButtons(false);
    mshMaintenance->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 9px; }"));

    const FormBuilder access = form.In(form.Page(mshMaintenance, QStringLiteral("tabAccess"), QStringLiteral("Access")));
    const struct {
        int index;
        const char* label;
        const char* column;
    } entries[] = {{2, " Level ", "UserLevel"},
                   {3, " Right 1 ", "RightCode1"},
                   {4, " Right 2 ", "RightCode2"},
                   {5, " Department ", "DepartmentCode"},
                   {7, " Section ", "SectionCode"}};
    int top = 180;
    for (const auto& e : entries) {
        const int i = e.index;
        access.Label(Indexed("lblEntry", i), QString::fromLatin1(e.label), {120, top, 1260, 315});
        txtEntry[i] = access.Text(Indexed("txtEntry", i), {1440, top, 900, 315}, {"tbUserSettings", e.column});
        txtEntry[i]->installEventFilter(this);
        cmdFileValue[i] = access.Button(Indexed("cmdFileValue", i), QString(), {2370, top, 360, 315}, [this, i] { LookUp(i); });
        cmdFileValue[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        cmdFileValue[i]->setToolTip(QStringLiteral("Look up"));
        lblDescription[i] = access.Label(Indexed("lblDescription", i), QString(), {2820, top, 3240, 315});
        lblDescription[i]->setFrameShape(QFrame::StyledPanel);
        lblDescription[i]->setFrameShadow(QFrame::Sunken);
        top += 390;
    }
    access.Label(QStringLiteral("lblStatus"), QStringLiteral(" Status"), {120, top, 1260, 315});
    chkStatus = access.Check(QStringLiteral("chkStatus"), QStringLiteral("Active"), {1440, top, 1500, 315});
    mshDepartment = access.Grid(QStringLiteral("mshDepartment"), {120, top + 420, 5940, 4380 - (top + 420)});
    mshDepartment->setSelectionMode(flexSelectionByRow);

    const char* const tabs[] = {"File", "Setup", "Activities", "Reports", "Maintenance"};
    for (int k = 0; k < 5; ++k) {
        const QString tab = QString::fromLatin1(tabs[k]);
        const FormBuilder page = form.In(form.Page(mshMaintenance, QStringLiteral("tab") + tab, tab));
        chkFileValue[k] = page.Check(Indexed("chkFileValue", k), QStringLiteral("Select All"), {120, 120, 1800, 315},
                                     [this, k] { chkFileValue_Click(k); });
        mshlist[k] = page.Grid(Indexed("mshlist", k), {120, 480, 5940, 3900});
        mshlist[k]->setFixedCols(0);
        mshlist[k]->setFixedRows(1);
        mshlist[k]->setSelectionMode(flexSelectionByRow);
        connect(mshlist[k], &FlexGrid::Click, this, [this, k] { mshlist_Click(k); });
    }

    // The commands.
    const struct {
        int index;
        const char* caption;
        QStyle::StandardPixmap icon;
        void (frmUserSettings::*click)();
    } commands[] = {{kNew, "&New", QStyle::SP_FileIcon, &frmUserSettings::cmdNew_Click},
                    {kEdit, "&Edit", QStyle::SP_FileDialogDetailedView, &frmUserSettings::cmdEdit_Click},
                    {kSave, "&Save", QStyle::SP_DialogSaveButton, &frmUserSettings::cmdSave_Click},
                    {kDelete, "&Delete", QStyle::SP_TrashIcon, &frmUserSettings::cmdDelete_Click},
                    {kClose, "&Close", QStyle::SP_DialogCloseButton, &frmUserSettings::cmdClose_Click}};
    int left = 120;
    for (const auto& c : commands) {
        cmdFileValue[c.index] = form.Button(Indexed("cmdFileValue", c.index), QString::fromLatin1(c.caption),
                                            {left, 6600, 1188, 450}, [this, click = c.click] { (this->*click)(); });
        cmdFileValue[c.index]->setIcon(style()->standardIcon(c.icon));
        left += 1275;
    }

    // mshFileValue lies over the tab control under the search box while a search runs.
    mshFileValue = form.Grid(QStringLiteral("mshFileValue"), {1560, 720, 4848, 3000});
    mshFileValue->setSelectionMode(flexSelectionByRow);
    mshFileValue->setFixedCols(0);
    mshFileValue->hide();

    connect(KeyEvents::Watch(txtFileValue), &KeyEvents::KeyPress, this, [this](int& k) { txtFileValue_KeyPress(k); });
    connect(KeyEvents::Watch(txtFileValue), &KeyEvents::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == vbKeyDown && mshFileValue->isVisible()) mshFileValue->setFocus();
    });
    connect(mshFileValue, &FlexGrid::Click, this, [this] { PickUser(); });
    connect(mshFileValue, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == vbKeyReturn) PickUser();
    });
    for (int i : {0, 1, 2, 3, 4, 5, 7})
        connect(KeyEvents::Watch(txtEntry[i]), &KeyEvents::KeyPress, this, [](int& k) { EntryKey(k); });
    // A box is part of the row to save only while New or Edit is on, that is while it is enabled.
    for (int i : kLookups)
        connect(txtEntry[i], &QLineEdit::textChanged, this, [this, i] {
            if (txtEntry[i]->isEnabled())
                MarkChanged();
        });
    // A click only: a row shown sets the box without changing anything.
    WatchEdit(chkStatus);
    connect(mshDepartment, &FlexGrid::Click, this, &frmUserSettings::mshDepartment_Click);
    // an arrow key shows the access row it lights, as a click does (a typed row asked about first)
    connect(mshDepartment, &FlexGrid::RowLeavingByKey, this, [this](int, bool& allow) {
        if (!DropTypedAccessRow()) allow = false;
    });
    connect(mshDepartment, &FlexGrid::RowMovedByKey, this, [this] {
        const int row = mshDepartment->Row();
        if (row >= 1 && row <= int(m_access.size())) ShowLitAccessRow();
    });
}

// ---- Load and the lists' layouts ----

void frmUserSettings::Form_Load()
{
    FormatUserList();
    m_users = m_data.Users();
    if (!m_users.empty()) {
        mshFileValue->BindRows(NamedRows(m_users, {{"Employee #", &UserRow::id},
                                                   {"Last Name", &UserRow::lastName},
                                                   {"First Name", &UserRow::firstName},
                                                   {"Middle Name", &UserRow::middleName},
                                                   {"AccessGroup", &UserRow::accessGroup},
                                                   {"IsActive", &UserRow::isActive}}));
        FormatUserList();
    }
    FormatDepartmentGrid();
    mshDepartment->setRows(1);   // no user chosen yet: no empty row standing as a department
    for (int k = 0; k < 5; ++k)
        mshlist[k]->setFormatString(QStringLiteral("|||Description||"));

    EnableEntry(false);
    for (int i : {kSave, kDelete, kEdit, kNew})
        cmdFileValue[i]->setEnabled(false);
    mshDepartment->setEnabled(false);
}

void frmUserSettings::FormatUserList()
{
    if (mshFileValue->Cols() < 6)
        mshFileValue->setCols(6);
    if (mshFileValue->Rows() < 1)
        mshFileValue->setRows(1);
    mshFileValue->setFixedRows(1);
    const int widths[] = {1000, 1500, 1500, 1500, 0, 0};
    for (int c = 0; c < 6; ++c)
        mshFileValue->setColWidth(c, widths[c]);
}

void frmUserSettings::FormatDepartmentGrid()
{
    mshDepartment->setFixedCols(0);
    mshDepartment->setFixedRows(1);
    mshDepartment->setFormatString(QStringLiteral(
        " Level | DepartmentID | Department | Right1 | Right1 | Right2 | Right2 | Status | SectionCode | Section "));
    const int widths[] = {700, 0, 2500, 0, 1500, 0, 1500, 0, 0, 2500};
    for (int c = 0; c < 10; ++c)
        mshDepartment->setColWidth(c, widths[c]);
}

void frmUserSettings::LoadUserDepartments()
{
    FormatDepartmentGrid();
    mshDepartment->setRows(1);
    m_access = m_data.AccessRows(txtEntry[0]->text());
    if (!m_access.empty()) {
        // The headings are the layout's; the named columns only lay the rows out.
        mshDepartment->BindRows(NamedRows(m_access, {{"UserLevel", &ListedAccessRow::level},
                                                     {"DepartmentCode", &ListedAccessRow::department},
                                                     {"Department", &ListedAccessRow::departmentName},
                                                     {"RightCode1", &ListedAccessRow::right1},
                                                     {"Right1", &ListedAccessRow::right1Name},
                                                     {"RightCode2", &ListedAccessRow::right2},
                                                     {"Right2", &ListedAccessRow::right2Name},
                                                     {"Status", &ListedAccessRow::status},
                                                     {"SectionCode", &ListedAccessRow::section},
                                                     {"Section", &ListedAccessRow::sectionName}}));
        FormatDepartmentGrid();
    }
}

void frmUserSettings::SetTick(int k, int row, bool ticked)
{
    FlexGrid* grid = mshlist[k];
    grid->setRow(row);
    grid->setCol(0);
    grid->setCellPicture(ticked ? imgCheck : imgUncheck);
    grid->setCellPictureAlignment(flexAlignCenterCenter);
    const QString status = ticked ? QStringLiteral("1") : QStringLiteral("0");
    m_rights[k][size_t(row - 1)].status = status;
    grid->setTextMatrix(row, 5, status);
}

void frmUserSettings::FormatRightsGrid(int k)
{
    FlexGrid* grid = mshlist[k];
    if (grid->Cols() < 6)
        grid->setCols(6);
    const int widths[] = {800, 0, 0, 4200, 0, 0};
    for (int c = 0; c < 6; ++c)
        grid->setColWidth(c, widths[c]);
    grid->setTextMatrix(0, 0, QString());
    for (int r = 1; r < grid->Rows(); ++r) {
        grid->setRow(r);
        grid->setCol(0);
        grid->setCellPicture(On(m_rights[k][size_t(r - 1)].status) ? imgCheck : imgUncheck);
        grid->setCellPictureAlignment(flexAlignCenterCenter);
    }
    if (grid->Rows() > 1) {
        grid->setRow(1);
        grid->setCol(0);
    }
    if (k == 3) {
        // The box is cleared without acting as a click: picking another user revokes nothing.
        const QSignalBlocker quiet(chkFileValue[3]);
        chkFileValue[3]->setChecked(false);
    }
}

// ---- The users list ----

void frmUserSettings::txtFileValue_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKeyReturn) {
        // Enter takes the user found, as Enter in the list does; with none found it takes nobody
        keyAscii = 0;
        if (!mshFileValue->isHidden())
            PickUser();
        return;
    }
    EntryKey(keyAscii);
    if (txtFileValue->text().trimmed().isEmpty()) {
        mshFileValue->hide();
        return;
    }
    if (keyAscii < 32)
        return;   // a control key types nothing to search for
    // The user's number or the start of the name, whichever the text begins.
    const QString pattern = (txtFileValue->text() + QChar(keyAscii)).toUpper() + QLatin1Char('*');
    mshFileValue->show();
    mshFileValue->raise();
    for (size_t i = 0; i < m_users.size(); ++i) {
        if (LikeMatches(m_users[i].id.toUpper(), pattern) || LikeMatches(m_users[i].lastName.toUpper(), pattern)) {
            const int r = mshFileValue->FixedRows() + int(i);
            mshFileValue->setRow(r);
            mshFileValue->setCol(0);
            mshFileValue->setColSel(mshFileValue->Cols() - 1);
            mshFileValue->setTopRow(r);
            return;
        }
    }
    // Nothing found: no row stays chosen, so Enter cannot take a user the text does not name.
    mshFileValue->setRow(0);
}

void frmUserSettings::PickUser()
{
    const int index = mshFileValue->Row() - mshFileValue->FixedRows();
    if (index < 0 || index >= int(m_users.size()))
        return;
    if (!DisregardChanges()) {
        // The user shown and the changes stay; only the search is put away.
        mshFileValue->hide();
        txtFileValue->clear();
        return;
    }
    const UserRow user = m_users[size_t(index)];
    txtEntry[0]->setText(user.id);
    // "Last, First Middle"; a user who is no employee has only the first part.
    QString name = user.lastName;
    const QString given = (user.firstName + QStringLiteral(" ") + user.middleName).trimmed();
    if (!given.isEmpty())
        name += QStringLiteral(", ") + given;
    txtEntry[1]->setText(name);
    for (int i : kLookups) {
        txtEntry[i]->clear();
        lblDescription[i]->clear();
    }
    m_kept = AccessRow();
    m_keptShown = false;
    m_keptRow = 0;
    mshDepartment->Clear();
    LoadUserDepartments();
    LoadRights();
    mshFileValue->hide();
    txtFileValue->clear();

    cmdFileValue[kNew]->setEnabled(true);
    cmdFileValue[kSave]->setEnabled(true);
    cmdFileValue[kEdit]->setEnabled(false);
    cmdFileValue[kDelete]->setEnabled(false);
    EnableEntry(false);
    mshDepartment->setEnabled(true);
    MarkSaved();
}

void frmUserSettings::LoadRights()
{
    for (int g = 1; g <= 5; ++g) {
        std::vector<ListedRight>& rights = m_rights[g - 1];
        rights = m_data.MenuRights(txtEntry[0]->text(), QString::number(g));
        m_loadedRights[g - 1] = rights;
        mshlist[g - 1]->BindRows(NamedRows(rights, {{"Tick", &ListedRight::tick},
                                                    {"UserID", &ListedRight::userId},
                                                    {"Code", &ListedRight::code},
                                                    {"Description", &ListedRight::description},
                                                    {"GroupNo", &ListedRight::group},
                                                    {"Status", &ListedRight::status}}));
    }
    for (int k = 0; k < 5; ++k)
        FormatRightsGrid(k);
}

// The user's access rows and rights as stored now, the entry part emptied and closed: what
// follows a save that found the rights changed by another user, when the user asks for it.
void frmUserSettings::ReloadUser()
{
    m_kept = AccessRow();
    m_keptShown = false;
    m_keptRow = 0;
    ClearEntry();
    mshDepartment->Clear();
    LoadUserDepartments();
    LoadRights();
    cmdFileValue[kNew]->setEnabled(true);
    cmdFileValue[kSave]->setEnabled(true);
    cmdFileValue[kEdit]->setEnabled(false);
    cmdFileValue[kDelete]->setEnabled(false);
    EnableEntry(false);
    MarkSaved();
}

// ---- The access rows ----

void frmUserSettings::mshDepartment_Click()
{
    const int row = mshDepartment->Row();
    if (row < 1 || row > int(m_access.size()))
        return;
    // No keeps the typed row, the light on the row it belongs to and the buttons as they were
    if (!DropTypedAccessRow()) {
        if (m_keptRow >= 1 && m_keptRow < mshDepartment->Rows()) mshDepartment->setRow(m_keptRow);
        return;
    }
    ShowLitAccessRow();
}

bool frmUserSettings::DropTypedAccessRow()
{
    // an access row typed (new or edited) is not dropped unasked
    return !AccessRowTyped() ||
           ShowMessage(EditScreen::DisregardQuestion(), vbYesNo + vbExclamation, QStringLiteral("Warning!")) == vbYes;
}

void frmUserSettings::ShowLitAccessRow()
{
    m_adding = false;
    m_keptRow = mshDepartment->Row();
    EnableEntry(false);
    cmdFileValue[kEdit]->setEnabled(true);
    cmdFileValue[kDelete]->setEnabled(true);
    ShowDepartmentRow();
    // what stays unsaved is the rights' ticks, if any
    if (!RightsTicked()) MarkSaved();
}

bool frmUserSettings::AccessRowTyped() const
{
    if (!txtEntry[2]->isEnabled()) return false;   // New or Edit is not on
    const AccessRow now = ShownRow();
    const AccessRow was = m_adding || !m_keptShown ? AccessRow() : m_kept;
    const auto same = [](const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); };
    return !same(now.level, was.level) || !same(now.right1, was.right1) || !same(now.right2, was.right2) ||
           !same(now.department, was.department) || !same(now.section, was.section) ||
           (!m_adding && m_keptShown && now.status != was.status);
}

QStringList frmUserSettings::ChangedRights() const
{
    QStringList rights;
    for (int k = 0; k < 5; ++k)
        for (size_t i = 0; i < m_rights[k].size() && i < m_loadedRights[k].size(); ++i) {
            const ListedRight& now = m_rights[k][i];
            if (now.status == m_loadedRights[k][i].status) continue;
            const QString name = now.description.trimmed().isEmpty() ? now.code : now.description.trimmed();
            rights << name + (now.status == QLatin1String("1") ? QStringLiteral(": granted") : QStringLiteral(": revoked"));
        }
    return rights;
}

bool frmUserSettings::RightsTicked() const
{
    for (int k = 0; k < 5; ++k)
        for (size_t i = 0; i < m_rights[k].size() && i < m_loadedRights[k].size(); ++i)
            if (m_rights[k][i].status != m_loadedRights[k][i].status) return true;
    return false;
}

void frmUserSettings::ShowDepartmentRow()
{
    const auto filling = Filling();
    const ListedAccessRow& shown = m_access[size_t(mshDepartment->Row() - 1)];
    txtEntry[2]->setText(shown.level);
    lblDescription[2]->setText(Description(2, txtEntry[2]->text()));
    txtEntry[3]->setText(shown.right1);
    lblDescription[3]->setText(shown.right1Name);
    txtEntry[4]->setText(shown.right2);
    lblDescription[4]->setText(shown.right2Name);
    txtEntry[5]->setText(shown.department);
    lblDescription[5]->setText(shown.departmentName);
    txtEntry[7]->setText(shown.section);
    lblDescription[7]->setText(Description(7, txtEntry[7]->text()));
    chkStatus->setChecked(On(shown.status));

    m_kept = ShownRow();
    m_keptShown = true;
}

void frmUserSettings::LookUp(int index)
{
    Fenwood::clsList list = ListOf(index);
    if (!list.ShowList(txtEntry[index]->text(), true, false))
        return;
    txtEntry[index]->setText(list.Code());
    lblDescription[index]->setText(list.GetItem(list.Code()));
}

void frmUserSettings::txtEntry_LostFocus(int index)
{
    if (index == 7)
        return;   // the section's description follows its look-up or a shown row only
    if (txtEntry[index]->text().isEmpty()) {
        lblDescription[index]->clear();
        return;
    }
    lblDescription[index]->setText(ListOf(index).GetItem(txtEntry[index]->text()));
}

bool frmUserSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int i : {2, 3, 4, 5, 7}) {
            if (watched == txtEntry[i]) {
                try {
                    txtEntry_LostFocus(i);
                } catch (const std::exception& e) {
                    ReportError(e);
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmUserSettings::EnableEntry(bool on)
{
    for (int i : kLookups) {
        txtEntry[i]->setEnabled(on);
        cmdFileValue[i]->setEnabled(on);
    }
    for (int k = 0; k < 5; ++k)
        mshlist[k]->setEnabled(on);
    for (int k = 0; k < 4; ++k)
        chkFileValue[k]->setEnabled(on);
}

void frmUserSettings::ClearEntry()
{
    const auto filling = Filling();
    for (int i : kLookups) {
        txtEntry[i]->clear();
        lblDescription[i]->clear();
    }
}

void frmUserSettings::cmdNew_Click()
{
    if (!DropTypedAccessRow()) return;
    m_adding = true;
    ClearEntry();
    EnableEntry(true);
    txtEntry[2]->setFocus();
    cmdFileValue[kNew]->setEnabled(false);
    cmdFileValue[kEdit]->setEnabled(false);
    cmdFileValue[kDelete]->setEnabled(false);
    cmdFileValue[kSave]->setEnabled(true);
}

void frmUserSettings::cmdEdit_Click()
{
    m_adding = false;
    EnableEntry(true);
    cmdFileValue[kEdit]->setEnabled(false);
    cmdFileValue[kSave]->setEnabled(true);
}

bool frmUserSettings::IsDepartmentListed() const
{
    const QString department = txtEntry[5]->text().trimmed();
    const QString section = txtEntry[7]->text().trimmed();
    for (const ListedAccessRow& row : m_access)
        if (row.department == department && row.section == section)
            return true;
    return false;
}

bool frmUserSettings::ValidateEntry() const
{
    if (txtEntry[0]->text().trimmed().isEmpty())
        return false;
    if (txtEntry[2]->text().trimmed().isEmpty() || txtEntry[3]->text().trimmed().isEmpty() ||
        txtEntry[4]->text().trimmed().isEmpty())
        return false;
    if (m_adding && IsDepartmentListed())
        return false;
    // A change needs the row it changes.
    return m_adding || m_keptShown;
}

AccessRow frmUserSettings::ShownRow() const
{
    AccessRow row;
    row.userId = txtEntry[0]->text();
    row.level = txtEntry[2]->text();
    row.right1 = txtEntry[3]->text();
    row.right2 = txtEntry[4]->text();
    row.department = txtEntry[5]->text();
    row.section = txtEntry[7]->text();
    row.status = chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return row;
}

void frmUserSettings::cmdSave_Click()
{
    if (!ValidateEntry()) {
        ShowMessage(QStringLiteral("There is no valid data to save."), vbCritical + vbOKOnly, QStringLiteral("Warning!"));
        return;
    }
    // Only what the user changed is written: the rights whose tick differs from the one loaded,
    // and the access row when it is new or its boxes differ from the row shown.
    QList<MenuRight> changed;
    std::vector<ListedRight> shown;
    for (int k = 0; k < 5; ++k) {
        for (size_t i = 0; i < m_rights[k].size(); ++i) {
            const ListedRight& now = m_rights[k][i];
            const ListedRight& loaded = m_loadedRights[k][i];
            shown.push_back(loaded);
            if (now.status != loaded.status)
                changed.append({now.userId, now.code, now.status});
        }
    }
    const AccessRow row = ShownRow();
    const bool writeRow = m_adding || row.level != m_kept.level || row.right1 != m_kept.right1 ||
                          row.right2 != m_kept.right2 || row.department != m_kept.department ||
                          row.section != m_kept.section || row.status != m_kept.status;
    if (!writeRow && changed.isEmpty()) {
        MarkSaved();
        ShowNothingToSave();
        return;
    }
    // the question names the access row written (and the row it was, when a change moves it)
    QString named;
    if (writeRow) {
        named = QStringLiteral("\r\n") + (m_adding || AccessRowText(m_kept) == AccessRowText(row)
                                                 ? AccessRowText(row)
                                                 : AccessRowText(m_kept) + QStringLiteral(", now ") + AccessRowText(row));
    }
    // and the user's rights changed, each by its name
    if (!changed.isEmpty())
        named += QStringLiteral("\r\nRights of user ") + row.userId.trimmed() + QStringLiteral(": ") + ChangedRights().join(QStringLiteral(", "));
    if (ShowMessage(QStringLiteral("Are you sure you want to save?") + named, vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;

    QStringList stale;
    try {
        stale = m_data.Save(row, m_adding ? nullptr : &m_kept, writeRow, changed, shown);
    } catch (const std::exception& e) {
        // Nothing was written; the screen keeps what was typed and ticked, and stays changed.
        ReportError(e);
        return;
    }
    if (!stale.isEmpty()) {
        // Nothing was written: another user changed this user's rights since they were shown.
        if (ShowMessage(QStringLiteral("Nothing has been saved: another user changed the rights of this user after they "
                                       "were shown here:\n") +
                            stale.join(QLatin1Char('\n')) +
                            QStringLiteral("\n\nShow the stored rights now? What you changed here is then dropped."),
                        vbYesNo + vbExclamation, ApplicationTitle()) == vbYes)
            ReloadUser();
        return;
    }
    MarkSaved();
    // the boxes are emptied below: no access row is shown, Edit and Delete wait for one
    m_adding = false;
    m_kept = AccessRow();
    m_keptShown = false;
    m_keptRow = 0;
    cmdFileValue[kEdit]->setEnabled(false);
    cmdFileValue[kDelete]->setEnabled(false);

    MainWindow().RebuildMenu();
    LoadUserDepartments();
    // The rights as stored now are the ones the next save compares with (a right that two menus
    // share was written to both).
    LoadRights();
    ClearEntry();
    cmdFileValue[kSave]->setEnabled(false);
    cmdFileValue[kNew]->setEnabled(true);
    EnableEntry(false);
    ShowMessage(QStringLiteral("Data has been successfully saved."), vbInformation + vbOKOnly, ApplicationTitle());
    if (writeRow) WarnIfReachesNoOne(row.userId.trimmed());
}

QString frmUserSettings::NoAccessRowText(const QString& userId)
{
    return QStringLiteral("User ") + userId +
           QStringLiteral(" has no access row left: he can see and change no employee until a department is given to him.");
}

void frmUserSettings::WarnIfReachesNoOne(const QString& userId)
{
    // His level is the one his login reads now (of his first active row: none without one); a
    // level that does not reach every department reaches what his active access rows name (a row
    // made inactive reaches no one): without one, no employee at all.
    try {
        if (UserReach::Of(userId, ReadUserLevel(userId).level.contains(QLatin1String("04"))).ReachesAnyone()) return;
    } catch (const std::exception&) {
        return;   // (the save itself is done and said)
    }
    ShowMessage(NoAccessRowText(userId), vbExclamation + vbOKOnly, ApplicationTitle());
}

void frmUserSettings::cmdDelete_Click()
{
    if (!m_keptShown)
        return;
    // Ticks changed and not saved are dropped with the row: the question says which, and the
    // rights shown after are the stored ones (the user keeps no right the screen shows taken away).
    const QStringList dropped = ChangedRights();
    const QString droppedLine =
        dropped.isEmpty() ? QString()
                          : QStringLiteral("\r\nThe rights changed here and not saved are dropped, the stored ones shown again: ") +
                                dropped.join(QStringLiteral(", "));
    if (ShowMessage(QStringLiteral("Are you sure you want to delete this record?\r\n") + AccessRowText(m_kept) + droppedLine,
                    vbYesNo + vbCritical, QStringLiteral("Warning!")) != vbYes)
        return;

    // The row shown is the row removed, whatever has been typed into the boxes since.
    AccessRow kept = m_kept;
    kept.userId = txtEntry[0]->text();
    int deleted = 0;
    try {
        deleted = m_data.Delete(kept);
    } catch (const std::exception& e) {
        ReportError(e);
        return;
    }
    MarkSaved();
    if (deleted > 0) {
        ShowMessage(QStringLiteral("Data was successfully deleted."), vbInformation + vbOKOnly, ApplicationTitle());
        WarnIfReachesNoOne(kept.userId.trimmed());
    } else {
        // the row's department and section still listed: another user changed the row
        bool changed = false;
        try {
            for (const ListedAccessRow& r : m_data.AccessRows(kept.userId.trimmed()))
                changed = changed || (r.department.trimmed() == kept.department.trimmed() && r.section.trimmed() == kept.section.trimmed());
        } catch (const std::exception&) {
        }
        ShowMessage(changed ? QStringLiteral("Nothing was deleted: another user changed this access row since it was shown.")
                            : QStringLiteral("Nothing was deleted: the record is no longer there."),
                    vbExclamation + vbOKOnly, ApplicationTitle());
    }

    m_kept = AccessRow();
    m_keptShown = false;
    m_keptRow = 0;
    ClearEntry();
    mshDepartment->Clear();
    LoadUserDepartments();
    try {
        LoadRights();
    } catch (const std::exception& e) {
        ReportError(e);
    }
    cmdFileValue[kDelete]->setEnabled(false);
    cmdFileValue[kEdit]->setEnabled(false);
    cmdFileValue[kSave]->setEnabled(false);
    EnableEntry(false);
}

void frmUserSettings::cmdClose_Click() { close(); }

bool frmUserSettings::CanMarkChanged() const
{
    // Nothing can be saved before a user is picked.
    return !txtEntry[0]->text().trimmed().isEmpty();
}

// ---- The rights lists ----

void frmUserSettings::mshlist_Click(int k)
{
    FlexGrid* grid = mshlist[k];
    if (!grid->isEnabled() || grid->Col() != 0)
        return;
    const int row = grid->Row();
    if (row < 1 || row > int(m_rights[k].size()))
        return;
    SetTick(k, row, m_rights[k][size_t(row - 1)].status != QLatin1String("1"));
    MarkChanged();
}

void frmUserSettings::chkFileValue_Click(int k)
{
    FlexGrid* grid = mshlist[k];
    const bool ticked = chkFileValue[k]->isChecked();
    grid->setRedraw(false);
    for (int r = 1; r <= int(m_rights[k].size()); ++r)
        SetTick(k, r, ticked);
    grid->setRedraw(true);
    MarkChanged();
}

} // namespace tallora
