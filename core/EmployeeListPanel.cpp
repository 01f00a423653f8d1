/*
 * Wires a screen's employee grid to its search box and tick columns. The constructor routes the
 * box's key presses to SearchKey. SearchKey applies the key rule, lets Refused stop the search for
 * an empty list, then finds the first row starting with the text already typed. It moves there
 * through the OnFound callback when one is set. Tick, TickAll and ToggleAll write the picture and
 * the "1"/"0" flag columns named in the Rule, while the band builder and MayView stand apart from
 * the grid.
 */
#include "core/EmployeeListPanel.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "core/clsSetup.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/SearchBox.h"
#include "platform/ui/TickMark.h"
#include "suite/clsFenwood.h"

#include <QLabel>
#include <QLineEdit>

namespace tallora {

QLabel* EmployeeListBand(const FormBuilder& form, const QString& name, TwipsRect r, BandLook look)
{
    QLabel* band = form.Label(name, QStringLiteral("EMPLOYEE LIST"), r);
    switch (look) {
    case BandLook::Banner:
        band->setStyleSheet(QStringLiteral("background:#1f3f6f;color:white;font-weight:bold;padding-left:4px;"));
        break;
    case BandLook::Plain:
        break;
    case BandLook::Bold:
        band->setStyleSheet(QStringLiteral("font-weight: bold;"));
        break;
    case BandLook::Title:
        band->setAlignment(Qt::AlignCenter);
        band->setStyleSheet(QStringLiteral("font-weight: bold; color: white; background: #1f3f7a;"));
        break;
    }
    return band;
}

EmployeeListPanel::EmployeeListPanel(FlexGrid* list, QLineEdit* search, Rule rule, QObject* parent)
    : QObject(parent), m_list(list), m_search(search), m_rule(rule)
{
    if (m_search) connect(KeyEvents::Watch(m_search), &KeyEvents::KeyPress, this, [this](int& k) { SearchKey(k); });
}

bool EmployeeListPanel::Refused(int& keyAscii) const
{
    const FlexGrid& list = *m_list;
    switch (m_rule.whenEmpty) {
    case WhenEmpty::Search:
        break;
    case WhenEmpty::KeepKey:
        // KeepKey refuses without touching keyAscii, so the key still reaches the box but nothing
        // is searched. A lone data row counts as empty only when its employee number is exactly
        // "".
        if (list.Rows() < 2 || (list.Rows() == 2 && list.TextMatrix(1, m_rule.empnumCol).isEmpty())) return true;
        break;
    case WhenEmpty::DropKey:
        // DropKey tests row 1 whatever the row count, and besides refusing the search it sets the
        // key to 0.
        if (list.Rows() < 2 || list.TextMatrix(1, m_rule.empnumCol).isEmpty()) {
            keyAscii = 0;
            return true;
        }
        break;
    }
    // With skipLoneRow, a list whose only data row follows the fixed rows is not searched, e.g.
    // one fixed row and two rows in all.
    return m_rule.skipLoneRow && list.Rows() == list.FixedRows() + 1;
}

void EmployeeListPanel::SearchKey(int& keyAscii)
{
    if (m_rule.upperCase)
        UpperCaseKey(keyAscii);
    else if (keyAscii == '\'')
        keyAscii = '`';
    if (Refused(keyAscii)) return;
    // kFixedRows (-1) stands for the grid's own fixed-row count, so with one header row the search
    // starts at row 1.
    const int from = m_rule.firstRow == kFixedRows ? m_list->FixedRows() : m_rule.firstRow;
    // the text typed before this key
    const int row = FindRowStartingWith(*m_list, m_rule.searchCol, m_search ? m_search->text() : QString(), from);
    // When no row matches, the current and top rows stay as they were.
    if (row < 0) return;
    if (m_found)
        m_found(row);
    else
        m_list->setRow(row);
    m_list->setTopRow(row);
}

bool EmployeeListPanel::IsTicked(int row) const
{
    // A row counts as ticked only when the flag column exists and holds exactly "1".
    return m_rule.tickFlag >= 0 && m_list->Cols() > m_rule.tickFlag && m_list->TextMatrix(row, m_rule.tickFlag) == QLatin1String("1");
}

void EmployeeListPanel::Tick(int row, bool ticked)
{
    FlexGrid& list = *m_list;
    if (m_rule.tickFlag < 0 || list.Cols() <= m_rule.tickFlag) return;
    // The picture is set through the current cell, so the cell moves to the row's picture column
    // and is put back afterwards.
    const int keepRow = list.Row(), keepCol = list.Col();
    list.setRow(row);
    list.setCol(m_rule.tickPicture);
    list.setCellPicture(TickPicture(ticked));
    list.setCellPictureAlignment(flexAlignCenterCenter);
    list.setTextMatrix(row, m_rule.tickFlag, QString::fromLatin1(ticked ? "1" : "0"));
    list.setRow(keepRow);
    list.setCol(keepCol);
}

void EmployeeListPanel::TickAll(bool ticked, int fromRow)
{
    // Redraw stays off during the loop, so the grid is repainted once rather than once per row.
    m_list->setRedraw(false);
    for (int r = fromRow == kFixedRows ? m_list->FixedRows() : fromRow; r < m_list->Rows(); ++r) Tick(r, ticked);
    m_list->setRedraw(true);
}

void EmployeeListPanel::ToggleAll(int fromRow)
{
    m_list->setRedraw(false);
    // Unlike TickAll, which starts at row 1 by default, ToggleAll starts after the grid's fixed
    // rows by default.
    for (int r = fromRow == kFixedRows ? m_list->FixedRows() : fromRow; r < m_list->Rows(); ++r) Toggle(r);
    m_list->setRedraw(true);
}

bool EmployeeListPanel::MayView(const QString& department)
{
    return UserReach::Current().ReachesDepartment(department);
}

} // namespace tallora
