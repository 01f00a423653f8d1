#include "toplevel/frmUserSettings.h"

#include "core/UserContext.h"
#include "mainwindow/frmMDIMain.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/Units.h"
#include "suite/clsFenwood.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>

namespace tallora {

namespace {

constexpr int kLookups[] = {2, 3, 4, 5, 7};
constexpr int kNew = 8, kEdit = 9, kSave = 0, kDelete = 6, kClose = 1;

const QString kDisregardQuestion = QStringLiteral("Data has NOT been saved. Disregard changes?");

QRect Twips(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QLabel* Caption(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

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

void ReportError(const std::exception& e)
{
    MsgBox(ErrorDescription(e) + ErrorSource(e), vbCritical + vbOKOnly, ApplicationTitle());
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

frmUserSettings::frmUserSettings(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUserSettings"));
    setWindowTitle(QStringLiteral(" User Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsToPixels(6528), TwipsToPixels(7164));
    imgCheck = TickPicture(true);
    imgUncheck = TickPicture(false);

    // The user.
    fraUser = new QGroupBox(QStringLiteral(" User Information "), this);
    fraUser->setObjectName(QStringLiteral("fraUser"));
    fraUser->setGeometry(Twips(120, 60, 6288, 1440));
    Caption(fraUser, QStringLiteral(" Search"), Twips(120, 300, 1260, 315));
    txtFileValue = new QLineEdit(fraUser);
    txtFileValue->setObjectName(QStringLiteral("txtFileValue"));
    txtFileValue->setGeometry(Twips(1440, 300, 2400, 315));
    Caption(fraUser, QStringLiteral(" Employee # "), Twips(120, 660, 1260, 315));
    Caption(fraUser, QStringLiteral(" Name "), Twips(120, 1020, 1260, 315));
    for (int i : {0, 1}) {
        txtEntry[i] = new QLineEdit(fraUser);
        txtEntry[i]->setObjectName(QStringLiteral("txtEntry(%1)").arg(i));
        txtEntry[i]->setReadOnly(true);
    }
    txtEntry[0]->setGeometry(Twips(1440, 660, 1500, 315));
    txtEntry[1]->setGeometry(Twips(1440, 1020, 4680, 315));

    // Access rows and menu rights.
    mshMaintenance = new QTabWidget(this);
    mshMaintenance->setObjectName(QStringLiteral("mshMaintenance"));
    mshMaintenance->setGeometry(Twips(120, 1600, 6288, 4900));
    // The six tabs side by side, without scroll arrows.
    mshMaintenance->setUsesScrollButtons(false);
    mshMaintenance->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 9px; }"));

    auto* access = new QWidget;
    access->setObjectName(QStringLiteral("tabAccess"));
    const struct {
        int index;
        const char* label;
    } entries[] = {{2, " Level "}, {3, " Right 1 "}, {4, " Right 2 "}, {5, " Department "}, {7, " Section "}};
    int top = 180;
    for (const auto& e : entries) {
        Caption(access, QString::fromLatin1(e.label), Twips(120, top, 1260, 315));
        txtEntry[e.index] = new QLineEdit(access);
        txtEntry[e.index]->setObjectName(QStringLiteral("txtEntry(%1)").arg(e.index));
        txtEntry[e.index]->setGeometry(Twips(1440, top, 900, 315));
        txtEntry[e.index]->installEventFilter(this);
        cmdFileValue[e.index] = new QPushButton(access);
        cmdFileValue[e.index]->setObjectName(QStringLiteral("cmdFileValue(%1)").arg(e.index));
        cmdFileValue[e.index]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        cmdFileValue[e.index]->setGeometry(Twips(2370, top, 360, 315));
        cmdFileValue[e.index]->setToolTip(QStringLiteral("Look up"));
        lblDescription[e.index] = new QLabel(access);
        lblDescription[e.index]->setObjectName(QStringLiteral("lblDescription(%1)").arg(e.index));
        lblDescription[e.index]->setGeometry(Twips(2820, top, 3240, 315));
        lblDescription[e.index]->setFrameShape(QFrame::StyledPanel);
        lblDescription[e.index]->setFrameShadow(QFrame::Sunken);
        top += 390;
    }
    Caption(access, QStringLiteral(" Status"), Twips(120, top, 1260, 315));
    chkStatus = new QCheckBox(QStringLiteral("Active"), access);
    chkStatus->setObjectName(QStringLiteral("chkStatus"));
    chkStatus->setGeometry(Twips(1440, top, 1500, 315));
    mshDepartment = new FlexGrid(access);
    mshDepartment->setObjectName(QStringLiteral("mshDepartment"));
    mshDepartment->setGeometry(Twips(120, top + 420, 5940, 4380 - (top + 420)));
    mshDepartment->setSelectionMode(flexSelectionByRow);
    mshMaintenance->addTab(access, QStringLiteral("Access"));

    const char* const tabs[] = {"File", "Setup", "Activities", "Reports", "Maintenance"};
    for (int k = 0; k < 5; ++k) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tab%1").arg(QString::fromLatin1(tabs[k])));
        chkFileValue[k] = new QCheckBox(QStringLiteral("Select All"), page);
        chkFileValue[k]->setObjectName(QStringLiteral("chkFileValue(%1)").arg(k));
        chkFileValue[k]->setGeometry(Twips(120, 120, 1800, 315));
        mshlist[k] = new FlexGrid(page);
        mshlist[k]->setObjectName(QStringLiteral("mshlist(%1)").arg(k));
        mshlist[k]->setGeometry(Twips(120, 480, 5940, 3900));
        mshlist[k]->setFixedCols(0);
        mshlist[k]->setFixedRows(1);
        mshlist[k]->setSelectionMode(flexSelectionByRow);
        mshMaintenance->addTab(page, QString::fromLatin1(tabs[k]));
        // `clicked` comes only from the user (or click()), never from setChecked.
        connect(chkFileValue[k], &QCheckBox::clicked, this, [this, k] { chkFileValue_Click(k); });
        connect(mshlist[k], &FlexGrid::Click, this, [this, k] { mshlist_Click(k); });
    }

    // The commands.
    const struct {
        int index;
        const char* caption;
        QStyle::StandardPixmap icon;
    } commands[] = {{kNew, "&New", QStyle::SP_FileIcon},
                    {kEdit, "&Edit", QStyle::SP_FileDialogDetailedView},
                    {kSave, "&Save", QStyle::SP_DialogSaveButton},
                    {kDelete, "&Delete", QStyle::SP_TrashIcon},
                    {kClose, "&Close", QStyle::SP_DialogCloseButton}};
    int left = 120;
    for (const auto& c : commands) {
        cmdFileValue[c.index] = new QPushButton(style()->standardIcon(c.icon), QString::fromLatin1(c.caption), this);
        cmdFileValue[c.index]->setObjectName(QStringLiteral("cmdFileValue(%1)").arg(c.index));
        cmdFileValue[c.index]->setGeometry(Twips(left, 6600, 1188, 450));
        left += 1275;
    }

    // mshFileValue lies over the tab control under the search box while a search runs.
    mshFileValue = new FlexGrid(this);
    mshFileValue->setObjectName(QStringLiteral("mshFileValue"));
    mshFileValue->setGeometry(Twips(1560, 720, 4848, 3000));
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
    for (int i : kLookups)
        connect(cmdFileValue[i], &QPushButton::clicked, this, [this, i] { LookUp(i); });
    // A box is part of the row to save only while New or Edit is on, that is while it is enabled.
    for (int i : kLookups)
        connect(txtEntry[i], &QLineEdit::textChanged, this, [this, i] {
            if (!m_filling && txtEntry[i]->isEnabled())
                MarkChanged();
        });
    // `clicked` only: a row shown sets the box without changing anything.
    connect(chkStatus, &QCheckBox::clicked, this, &frmUserSettings::MarkChanged);
    connect(mshDepartment, &FlexGrid::Click, this, &frmUserSettings::mshDepartment_Click);
    connect(cmdFileValue[kNew], &QPushButton::clicked, this, &frmUserSettings::cmdNew_Click);
    connect(cmdFileValue[kEdit], &QPushButton::clicked, this, &frmUserSettings::cmdEdit_Click);
    connect(cmdFileValue[kSave], &QPushButton::clicked, this, &frmUserSettings::cmdSave_Click);
    connect(cmdFileValue[kDelete], &QPushButton::clicked, this, &frmUserSettings::cmdDelete_Click);
    connect(cmdFileValue[kClose], &QPushButton::clicked, this, &frmUserSettings::cmdClose_Click);
}

// ---- Load and the lists' layouts ----

void frmUserSettings::Form_Load()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(0, 0);
    FormatUserList();
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral("spSearch_Users '', '1' "));
    if (!rs->AtEnd()) {
        mshFileValue->setDataSource(rs);
        FormatUserList();
    }
    rs->Close();
    FormatDepartmentGrid();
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
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral("sp_SearchUserSettings '") +
                                                          sql::Esc(txtEntry[0]->text()) + QStringLiteral("'"));
    if (!rs->AtEnd()) {
        mshDepartment->setDataSource(rs);
        FormatDepartmentGrid();
    }
    rs->Close();
}

RecordsetPtr frmUserSettings::GetUserSettings(const QString& userId, const QString& group)
{
    return Ctx().SQLConnection().OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Get_UserSettings '") + sql::Esc(userId) +
                                               QStringLiteral("', '") + sql::Esc(group) + QStringLiteral("'"));
}

void frmUserSettings::SetTick(int k, int row, bool ticked)
{
    FlexGrid* grid = mshlist[k];
    grid->setRow(row);
    grid->setCol(0);
    grid->setCellPicture(ticked ? imgCheck : imgUncheck);
    grid->setCellPictureAlignment(flexAlignCenterCenter);
    grid->setTextMatrix(row, 5, ticked ? QStringLiteral("1") : QStringLiteral("0"));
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
        grid->setCellPicture(grid->TextMatrix(r, 5) == QLatin1String("1") ? imgCheck : imgUncheck);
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
    EntryKey(keyAscii);
    if (txtFileValue->text().trimmed().isEmpty()) {
        mshFileValue->hide();
        return;
    }
    if (keyAscii < 32)
        return;   // a control key types nothing to search for
    const QString pattern = (txtFileValue->text() + QChar(keyAscii)).toUpper() + QLatin1Char('*');
    for (int r = 0; r < mshFileValue->Rows(); ++r) {
        mshFileValue->show();
        mshFileValue->raise();
        if (LikeMatches(mshFileValue->TextMatrix(r, 1).toUpper(), pattern)) {
            mshFileValue->setRow(r);
            mshFileValue->setCol(0);
            mshFileValue->setColSel(mshFileValue->Cols() - 1);
            mshFileValue->setTopRow(r);
            return;
        }
    }
}

void frmUserSettings::PickUser()
{
    const int row = mshFileValue->Row();
    if (row < mshFileValue->FixedRows() || row >= mshFileValue->Rows())
        return;
    if (!DisregardChanges()) {
        // The user shown and the changes stay; only the search is put away.
        mshFileValue->hide();
        txtFileValue->clear();
        return;
    }
    txtEntry[0]->setText(mshFileValue->TextMatrix(row, 0));
    // "Last, First Middle"; a user who is no employee has only the first part.
    QString name = mshFileValue->TextMatrix(row, 1);
    const QString given = (mshFileValue->TextMatrix(row, 2) + QStringLiteral(" ") + mshFileValue->TextMatrix(row, 3)).trimmed();
    if (!given.isEmpty())
        name += QStringLiteral(", ") + given;
    txtEntry[1]->setText(name);
    for (int i : kLookups) {
        txtEntry[i]->clear();
        lblDescription[i]->clear();
    }
    m_kept = KeptRow();
    mshDepartment->Clear();
    LoadUserDepartments();
    for (int g = 1; g <= 5; ++g) {
        RecordsetPtr rs = GetUserSettings(txtEntry[0]->text(), QString::number(g));
        mshlist[g - 1]->setDataSource(rs);
        rs->Close();
    }
    for (int k = 0; k < 5; ++k)
        FormatRightsGrid(k);
    mshFileValue->hide();
    txtFileValue->clear();

    cmdFileValue[kNew]->setEnabled(true);
    cmdFileValue[kSave]->setEnabled(true);
    cmdFileValue[kEdit]->setEnabled(false);
    cmdFileValue[kDelete]->setEnabled(false);
    EnableEntry(false);
    mshDepartment->setEnabled(true);
    m_changed = false;
}

// ---- The access rows ----

void frmUserSettings::mshDepartment_Click()
{
    const int row = mshDepartment->Row();
    if (row < 1 || row >= mshDepartment->Rows())
        return;
    cmdFileValue[kEdit]->setEnabled(true);
    cmdFileValue[kDelete]->setEnabled(true);
    ShowDepartmentRow();
}

void frmUserSettings::ShowDepartmentRow()
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    const int row = mshDepartment->Row();
    auto cell = [&](int c) { return mshDepartment->TextMatrix(row, c); };
    txtEntry[2]->setText(cell(0));
    lblDescription[2]->setText(Description(2, txtEntry[2]->text()));
    txtEntry[3]->setText(cell(3));
    lblDescription[3]->setText(cell(4));
    txtEntry[4]->setText(cell(5));
    lblDescription[4]->setText(cell(6));
    txtEntry[5]->setText(cell(1));
    lblDescription[5]->setText(cell(2));
    txtEntry[7]->setText(cell(8));
    lblDescription[7]->setText(Description(7, txtEntry[7]->text()));
    chkStatus->setChecked(cell(7) == QLatin1String("1"));

    m_kept.shown = true;
    m_kept.level = txtEntry[2]->text();
    m_kept.right1 = txtEntry[3]->text();
    m_kept.right2 = txtEntry[4]->text();
    m_kept.department = txtEntry[5]->text();
    m_kept.section = txtEntry[7]->text();
    m_kept.status = chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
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
    const QScopedValueRollback<bool> filling(m_filling, true);
    for (int i : kLookups) {
        txtEntry[i]->clear();
        lblDescription[i]->clear();
    }
}

void frmUserSettings::cmdNew_Click()
{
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
    for (int r = 1; r < mshDepartment->Rows(); ++r)
        if (mshDepartment->TextMatrix(r, 1) == department && mshDepartment->TextMatrix(r, 8) == section)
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
    return m_adding || m_kept.shown;
}

QString frmUserSettings::AccessRowStatement() const
{
    const QString status = chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const QString values = sql::Esc(txtEntry[0]->text()) + QStringLiteral("','") + sql::Esc(txtEntry[2]->text()) +
                           QStringLiteral("','") + sql::Esc(txtEntry[5]->text()) + QStringLiteral("','") +
                           sql::Esc(txtEntry[3]->text()) + QStringLiteral("','") + sql::Esc(txtEntry[4]->text()) +
                           QStringLiteral("','") + status + QStringLiteral("', '") + sql::Esc(txtEntry[7]->text());
    if (m_adding)
        return QStringLiteral("sp_SaveUserSettings '") + values + QStringLiteral("' ");
    return QStringLiteral("sp_UpdateUserSettings '") + values + QStringLiteral("' ,'") + sql::Esc(m_kept.level) +
           QStringLiteral("', '") + sql::Esc(m_kept.department) + QStringLiteral("', '") + sql::Esc(m_kept.right1) +
           QStringLiteral("', '") + sql::Esc(m_kept.right2) + QStringLiteral("', '") + sql::Esc(m_kept.status) +
           QStringLiteral("','") + sql::Esc(m_kept.section) + QStringLiteral("'");
}

void frmUserSettings::cmdSave_Click()
{
    if (!ValidateEntry()) {
        ShowMessage(QStringLiteral("There is no valid data to save."), vbCritical + vbOKOnly, QStringLiteral("Warning!"));
        return;
    }
    if (ShowMessage(QStringLiteral("Are you sure you want to save?"), vbYesNo + vbQuestion, ApplicationTitle()) != vbYes)
        return;

    QStringList commands{AccessRowStatement()};
    for (int k = 0; k < 5; ++k)
        for (int r = 1; r < mshlist[k]->Rows(); ++r)
            commands << QStringLiteral("proc_TIMEKEEPING_Save_UserSettings '") + sql::Esc(mshlist[k]->TextMatrix(r, 1)) +
                            QStringLiteral("', '") + sql::Esc(mshlist[k]->TextMatrix(r, 2)) + QStringLiteral("', '") +
                            sql::Esc(mshlist[k]->TextMatrix(r, 5)) + QStringLiteral("'");
    try {
        Connection& cn = Ctx().SQLConnection();
        InTransaction(cn, [&] {
            for (const QString& command : commands)
                cn.Execute(command);
        });
    } catch (const std::exception& e) {
        // Nothing was written; the screen keeps what was typed and ticked, and stays changed.
        ReportError(e);
        return;
    }
    m_changed = false;
    if (!m_adding) {
        // The changed row is now stored with the new values: they identify it from here on.
        m_kept.level = txtEntry[2]->text().trimmed();
        m_kept.right1 = txtEntry[3]->text().trimmed();
        m_kept.right2 = txtEntry[4]->text().trimmed();
        m_kept.department = txtEntry[5]->text().trimmed();
        m_kept.section = txtEntry[7]->text().trimmed();
        m_kept.status = chkStatus->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }

    if (auto* main = MainForm())
        main->BuildTimekeepingMenu();
    LoadUserDepartments();
    ClearEntry();
    cmdFileValue[kSave]->setEnabled(false);
    cmdFileValue[kNew]->setEnabled(true);
    EnableEntry(false);
    ShowMessage(QStringLiteral("Data has been successfully saved."), vbInformation + vbOKOnly, ApplicationTitle());
}

QString frmUserSettings::DeleteCondition() const
{
    return QStringLiteral("Where UserID = '") + sql::Esc(txtEntry[0]->text()) + QStringLiteral("' And ISNULL(UserLevel, '') = '") +
           sql::Esc(m_kept.level.trimmed()) + QStringLiteral("' And ISNULL(DepartmentCode, '') = '") +
           sql::Esc(m_kept.department.trimmed()) + QStringLiteral("' And ISNULL(SectionCode, '') = '") +
           sql::Esc(m_kept.section.trimmed()) + QStringLiteral("' And ISNULL(RightCode1, '') = '") +
           sql::Esc(m_kept.right1.trimmed()) + QStringLiteral("' And ISNULL(RightCode2, '') = '") +
           sql::Esc(m_kept.right2.trimmed()) + QStringLiteral("' And ISNULL(Status, '1') = '") + sql::Esc(m_kept.status) +
           QStringLiteral("' ");
}

void frmUserSettings::cmdDelete_Click()
{
    if (!m_kept.shown)
        return;
    if (ShowMessage(QStringLiteral("Are you sure you want to delete this record?"), vbYesNo + vbCritical,
                    QStringLiteral("Warning!")) != vbYes)
        return;

    // The row shown is the row removed, whatever has been typed into the boxes since.
    int deleted = 0;
    try {
        Connection& cn = Ctx().SQLConnection();
        InTransaction(cn, [&] {
            RecordsetPtr rs = cn.OpenRecordset(QStringLiteral("Select Count(*) [Rows] From tbUserSettings ") + DeleteCondition(),
                                               adOpenForwardOnly, adLockReadOnly);
            deleted = rs->AtEnd() ? 0 : rs->Fields(0).Int();
            rs->Close();
            if (deleted > 0)
                cn.Execute(QStringLiteral("Delete From tbUserSettings ") + DeleteCondition());
        });
    } catch (const std::exception& e) {
        ReportError(e);
        return;
    }
    m_changed = false;
    if (deleted > 0)
        ShowMessage(QStringLiteral("Data was successfully deleted."), vbInformation + vbOKOnly, ApplicationTitle());
    else
        ShowMessage(QStringLiteral("Nothing was deleted: the record is no longer there."), vbExclamation + vbOKOnly,
                    ApplicationTitle());

    m_kept = KeptRow();
    ClearEntry();
    mshDepartment->Clear();
    LoadUserDepartments();
    cmdFileValue[kDelete]->setEnabled(false);
    cmdFileValue[kEdit]->setEnabled(false);
    cmdFileValue[kSave]->setEnabled(false);
    EnableEntry(false);
}

void frmUserSettings::cmdClose_Click() { close(); }

void frmUserSettings::closeEvent(QCloseEvent* event)
{
    if (!DisregardChanges()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmUserSettings::MarkChanged()
{
    // Nothing can be saved before a user is picked.
    if (!txtEntry[0]->text().trimmed().isEmpty())
        m_changed = true;
}

bool frmUserSettings::DisregardChanges()
{
    if (!m_changed)
        return true;
    if (ShowMessage(kDisregardQuestion, vbYesNo + vbExclamation, QStringLiteral("Warning!")) != vbYes)
        return false;
    m_changed = false;
    return true;
}

// ---- The rights lists ----

void frmUserSettings::mshlist_Click(int k)
{
    FlexGrid* grid = mshlist[k];
    if (!grid->isEnabled() || grid->Col() != 0)
        return;
    const int row = grid->Row();
    if (row < 1 || row >= grid->Rows())
        return;
    SetTick(k, row, grid->TextMatrix(row, 5) != QLatin1String("1"));
    MarkChanged();
}

void frmUserSettings::chkFileValue_Click(int k)
{
    FlexGrid* grid = mshlist[k];
    const bool ticked = chkFileValue[k]->isChecked();
    grid->setRedraw(false);
    for (int r = 1; r < grid->Rows(); ++r)
        SetTick(k, r, ticked);
    grid->setRedraw(true);
    MarkChanged();
}

} // namespace tallora
