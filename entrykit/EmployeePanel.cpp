#include "entrykit/EmployeePanel.h"
#include "core/UserReach.h"
#include "entrykit/EntryLookups.h"
#include "core/EmployeeListHint.h"
#include "core/EmployeeListPanel.h"
#include "core/UserContext.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListHint.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SearchBox.h"
#include "suite/clsFenwood.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tallora::entrygrid {

namespace {

void NotAllowed()
{
    ShowMessage(QStringLiteral("You are not allowed to view this department"), vbExclamation, QStringLiteral("Warning!"));
}

} // namespace

EmployeePanel::EmployeePanel(Controls controls, Hooks hooks, std::vector<int> widths, QObject* parent)
    : QObject(parent), m_c(controls), m_hooks(std::move(hooks)), m_widths(std::move(widths))
{
    if (!m_hooks.department)
        m_hooks.department = [](const QString& code) -> std::optional<std::pair<QString, QString>> {
            const std::optional<ScheduleType> dept = DepartmentOf(Ctx().SQLConnection(), code);
            if (!dept) return std::nullopt;
            return std::pair{dept->code, dept->description};
        };
    FlexGrid* list = m_c.list;
    list->setSelectionMode(flexSelectionByRow);
    connect(list, &FlexGrid::Click, this, [this] { Choose(m_c.list->Row()); });
    connect(list, &FlexGrid::KeyDown, this, [this](int& key, int shift) {
        if (key != vbKeyDown && key != vbKeyUp) {
            if (m_hooks.listKey && m_hooks.listKey(key, shift)) key = 0;
            return;
        }
        const int target = key == vbKeyDown ? m_c.list->Row() + 1 : m_c.list->Row() - 1;
        key = 0;
        if (target < 1 || target >= m_c.list->Rows()) return;
        // typed work is asked about before the light moves: No leaves the list as it was
        if (m_c.list->TextMatrix(target, 0) != m_shown && !Leave()) return HighlightShown();
        m_c.list->setRow(target);
        Choose(target);
    });
    // PgUp, PgDn, Home and End light another employee as the arrows do: he is shown, or the
    // light stays on the employee shown.
    connect(list, &FlexGrid::RowLeavingByKey, this, [this](int toRow, bool& allow) {
        if (toRow >= 1 && toRow < m_c.list->Rows() && m_c.list->TextMatrix(toRow, 0) != m_shown && !Leave()) allow = false;
    });
    connect(list, &FlexGrid::RowMovedByKey, this, [this] { Choose(m_c.list->Row()); });
    // The search box: a name from the top of the list; no search while the list holds no employee.
    // The employee found is chosen as a click chooses him (the one shown is only lit again).
    EmployeeListPanel::Rule rule;
    rule.searchCol = 1;
    rule.whenEmpty = EmployeeListPanel::WhenEmpty::KeepKey;
    m_list = new EmployeeListPanel(list, m_c.search, rule, this);
    // The employee the search lights is the one shown (asking first about typed work; No keeps
    // the light on the employee shown).
    m_list->OnFound([this](int row) {
        if (m_c.list->TextMatrix(row, 0) == m_shown) return m_c.list->setRow(row);
        if (!Leave()) return HighlightShown();
        const bool typing = m_c.search->hasFocus();
        m_c.list->setRow(row);
        Choose(row);
        if (typing) m_c.search->setFocus();   // the search goes on with the next key
    });
    connect(KeyEvents::Watch(m_c.search), &KeyEvents::KeyDown, this, [this](int& key, int) {
        if (key == vbKeyEscape && m_hooks.searchEscape) {
            key = 0;
            m_hooks.searchEscape();
        } else if (key == vbKeyReturn) {
            key = 0;
            SearchEnter();
        }
    });
    connect(KeyEvents::Watch(m_c.departmentCode), &KeyEvents::KeyDown, this, [this](int& key, int) {
        if (key != vbKeyReturn) return;
        key = 0;
        DepartmentEnter();
    });
    if (m_c.employee) connect(m_c.employee, &QLineEdit::editingFinished, this, [this] { ShowHeld(); });
    UpperCaseTyping(m_c.departmentCode);
}

bool EmployeePanel::MayView(const QString& department) { return EmployeeListPanel::MayView(department); }

bool EmployeePanel::Leave() { return !m_hooks.mayLeave || m_hooks.mayLeave(); }

bool EmployeePanel::IsByDepartment() const { return m_c.byDepartment && m_c.byDepartment->isChecked(); }

void EmployeePanel::ByDepartment(bool on)
{
    m_c.departmentCode->setReadOnly(!on);
    if (m_c.pick) m_c.pick->setEnabled(on);
}

void EmployeePanel::Widths()
{
    FlexGrid* list = m_c.list;
    for (int c = 0; c < list->Cols() && c < int(m_widths.size()); ++c) list->setColWidth(c, m_widths[size_t(c)]);
    if (list->Cols() > 0) list->setColAlignment(0, flexAlignLeftCenter);
}

void EmployeePanel::Frame()
{
    m_c.list->setFixedCols(0);
    m_c.list->setFixedRows(m_c.list->Rows() > 0 ? 1 : 0);
    Widths();
}

void EmployeePanel::ShowParticulars(int row, QLineEdit* empnum, QLineEdit* name, QLineEdit* department,
                                    QLineEdit* position, QLineEdit* gender, QLineEdit* section) const
{
    const std::pair<QLineEdit*, int> boxes[] = {{empnum, 0}, {name, 1}, {department, 3}, {position, 5}, {gender, 6}, {section, 7}};
    for (const auto& [box, col] : boxes)
        if (box) box->setText(m_c.list->TextMatrix(row, col));
}

void EmployeePanel::Load()
{
    FlexGrid* list = m_c.list;
    const RecordsetPtr rs = m_hooks.query ? m_hooks.query() : nullptr;
    list->setFixedCols(0);
    if (list->Rows() == 0) list->setRows(1);
    list->setFixedRows(1);
    const bool byDepartment = IsByDepartment();
    if (byDepartment) list->setRows(1);
    // the department whose employees the list now holds (what a typed code without a pick goes back to)
    m_listedCode = byDepartment ? m_c.departmentCode->text().trimmed() : QString();
    m_listedName = byDepartment ? m_c.departmentName->text() : QString();
    if (rs && (!byDepartment || !rs->AtEnd())) list->setDataSource(rs);
    Widths();
    // An empty list says why: none of the user's (or the chosen department's) employees is in
    // the report group; no department chosen yet needs no word.
    const QString department = byDepartment ? m_c.departmentCode->text().trimmed() : QString();
    if (byDepartment && department.isEmpty())
        SetListHint(list, QString());
    else
        HintWhenNoEmployee(*list, 0, department);
}

int EmployeePanel::Find(const QString& empnum) const
{
    for (int r = 1; r < m_c.list->Rows() && !empnum.isEmpty(); ++r)
        if (m_c.list->TextMatrix(r, 0) == empnum) return r;
    return -1;
}

void EmployeePanel::Choose(int row)
{
    if (row < 1 || row >= m_c.list->Rows() || m_c.list->TextMatrix(row, 0).isEmpty()) return;
    if (!Leave()) return HighlightShown();
    m_shown = m_c.list->TextMatrix(row, 0);
    if (m_hooks.chosen) m_hooks.chosen(row);
}

void EmployeePanel::SearchEnter()
{
    const int row = m_c.list->Row();
    const QString highlighted = row >= 1 && row < m_c.list->Rows() ? m_c.list->TextMatrix(row, 0) : QString();
    if (!highlighted.isEmpty() && highlighted != m_shown) {
        Choose(row);
        if (m_shown != highlighted) return;
    }
    if (m_hooks.searchEnter) m_hooks.searchEnter();
}

void EmployeePanel::HighlightShown()
{
    const int row = Find(m_shown);
    if (row < 1) return;
    m_c.list->setRow(row);
    if (!m_c.list->RowIsVisible(row)) m_c.list->setTopRow(row);
}

void EmployeePanel::Forget()
{
    m_shown.clear();
    if (m_hooks.forget) m_hooks.forget();
}

void EmployeePanel::ShowHeld()
{
    if (m_c.employee && m_c.employee->text() != m_shown) m_c.employee->setText(m_shown);
}

void EmployeePanel::PickDepartment() { PickDepartment(m_c.departmentCode->text()); }

void EmployeePanel::PickDepartment(const QString& text)
{
    Fenwood::clsList departments = Ctx().gListProvider->objDepartment();
    if (!UserReach::Current().ShowList(departments, text)) return;
    const QString code = departments.Code();
    if (!MayView(code)) return NotAllowed();
    if (!Leave()) return;
    m_c.departmentCode->setText(code);
    m_c.departmentName->setText(departments.GetItem(code));
    Load();
    Forget();
}

void EmployeePanel::LookUpDepartment()
{
    const QString code = m_c.departmentCode->text().trimmed();
    if (code.isEmpty() || !m_hooks.department) return;
    const auto dept = m_hooks.department(code);
    if (!dept) {
        ShowMessage(QStringLiteral("Department not found!"), vbInformation, ApplicationTitle());
        m_c.departmentName->clear();
        return;
    }
    m_c.departmentName->setText(dept->second);
    if (!MayView(dept->first)) return NotAllowed();
}

void EmployeePanel::DepartmentEnter()
{
    LookUpDepartment();
    if (m_c.departmentCode->isReadOnly()) return;
    // the pick list opens on the department typed (when there is one); without a pick the boxes
    // go back to the department the list holds, so that they never name another
    const QString typed = m_c.departmentCode->text().trimmed();
    const bool known = !typed.isEmpty() && !m_c.departmentName->text().isEmpty();
    PickDepartment(known ? typed : QString());
    if (m_c.departmentCode->text().trimmed() != m_listedCode || m_c.departmentName->text() != m_listedName) {
        m_c.departmentCode->setText(m_listedCode);
        m_c.departmentName->setText(m_listedName);
    }
}

void EmployeePanel::SearchKey(int& keyAscii) { m_list->SearchKey(keyAscii); }

} // namespace tallora::entrygrid
