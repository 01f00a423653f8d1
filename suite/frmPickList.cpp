/*
 * Builds a modal pick list from a ListRequest, narrows its rows as the user types, and returns the
 * first-column text of the chosen row. The constructor fills a read-only table with single-row
 * selection, connects the search box to Filter, and then calls position to preselect the row named
 * by request.position. Filter, position and selectFirstVisible keep a visible row current whenever
 * one exists, and updateCount ties the Select button to Current. DialogListChooser::Choose runs
 * the dialog and reads Current once it closes, while Chooser and SetListChooser go through a
 * file-level ServiceSlot typed with ListChooser and DialogListChooser.
 */
#include "suite/frmPickList.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/ServiceSlot.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tallora::Fenwood {

frmPickList::frmPickList(const ListRequest& request, QWidget* parent) : QDialog(parent)
{
    ShapeDialog(this, QStringLiteral("frmPickList"), request.title);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    auto* lblSearch = new QLabel(QStringLiteral("&Search:"), this);
    txtSearch = Named<QLineEdit>(QStringLiteral("txtSearch"), this);
    txtSearch->setClearButtonEnabled(true);
    txtSearch->setPlaceholderText(QStringLiteral("Type part of a code or a name"));
    lblSearch->setBuddy(txtSearch);
    searchRow->addWidget(lblSearch);
    searchRow->addWidget(txtSearch, 1);
    layout->addLayout(searchRow);

    // The table is sized rows by headers, and value(c) gives an empty cell where a row is shorter
    // than the headers, so every cell gets an item, which Filter and position read without a null
    // check.
    mshlist = Named<QTableWidget>(QStringLiteral("mshlist"), int(request.rows.size()), int(request.headers.size()), this);
    mshlist->setHorizontalHeaderLabels(request.headers);
    mshlist->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshlist->setSelectionMode(QAbstractItemView::SingleSelection);
    mshlist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshlist->setAlternatingRowColors(true);
    mshlist->verticalHeader()->hide();
    mshlist->verticalHeader()->setDefaultSectionSize(mshlist->fontMetrics().height() + 8);
    mshlist->horizontalHeader()->setStretchLastSection(true);
    mshlist->horizontalHeader()->setHighlightSections(false);
    mshlist->setWordWrap(false);
    for (int r = 0; r < int(request.rows.size()); ++r)
        for (int c = 0; c < int(request.headers.size()); ++c)
            mshlist->setItem(r, c, new QTableWidgetItem(request.rows[size_t(r)].value(c)));
    mshlist->resizeColumnsToContents();
    // Every column but the last, which stretches, is widened by 16 and held to 70..260: a content
    // width of 300 becomes 260, and one of 40 becomes 70.
    for (int c = 0; c + 1 < mshlist->columnCount(); ++c)
        mshlist->setColumnWidth(c, std::min(std::max(mshlist->columnWidth(c) + 16, 70), 260));
    layout->addWidget(mshlist, 1);

    lblCount = Named<QLabel>(QStringLiteral("lblCount"), this);
    cmdSelect = IconButton(this, QStringLiteral("cmdSelect"), QStyle::SP_DialogApplyButton, QStringLiteral("Select"));
    cmdSelect->setDefault(true);
    cmdCancel = IconButton(this, QStringLiteral("cmdCancel"), QStyle::SP_DialogCancelButton, QStringLiteral("Cancel"));
    layout->addLayout(ButtonRow(lblCount, {cmdSelect, cmdCancel}));

    connect(txtSearch, &QLineEdit::textChanged, this, &frmPickList::Filter);
    // The double-click and Select handlers accept only when Current has a value, so a hidden or
    // unselected row never closes the dialog as accepted.
    connect(mshlist, &QTableWidget::cellDoubleClicked, this, [this] {
        if (Current()) accept();
    });
    connect(cmdSelect, &QPushButton::clicked, this, [this] {
        if (Current()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mshlist, &QTableWidget::itemSelectionChanged, this, [this] { cmdSelect->setEnabled(Current().has_value()); });
    // The filter lets the arrow and page keys typed in the search box reach the table (see
    // eventFilter).
    txtSearch->installEventFilter(this);

    // The width counts each column as at least 120, plus 40: columns of 100, 200 and 260 give
    // 40+120+200+260 = 620, which lies inside 420..760.
    int width = 40;
    for (int c = 0; c < mshlist->columnCount(); ++c) width += std::max(mshlist->columnWidth(c), 120);
    resize(std::clamp(width, 420, 760), 460);
    // This runs after the items exist because position reads them, and updateCount follows so that
    // Select matches the preselected row.
    position(request.position);
    updateCount();
    txtSearch->setFocus();
}

std::optional<QString> frmPickList::Current() const
{
    const int r = mshlist->currentRow();
    // There is no value when no row is current, when the current row has been filtered out, or
    // when nothing is selected.
    if (r < 0 || mshlist->isRowHidden(r) || mshlist->selectedItems().isEmpty()) return std::nullopt;
    return mshlist->item(r, 0)->text();
}

void frmPickList::Filter(const QString& text)
{
    // An empty or blank text shows every row, and otherwise a row stays if any cell contains the
    // text, ignoring case: "ab" keeps "CAB".
    const QString wanted = text.trimmed();
    for (int r = 0; r < mshlist->rowCount(); ++r) {
        bool match = wanted.isEmpty();
        for (int c = 0; !match && c < mshlist->columnCount(); ++c)
            match = mshlist->item(r, c)->text().contains(wanted, Qt::CaseInsensitive);
        mshlist->setRowHidden(r, !match);
    }
    const int r = mshlist->currentRow();
    // If the current row is now hidden, the first visible row becomes current, so Current stays
    // usable while typing.
    if (r < 0 || mshlist->isRowHidden(r)) selectFirstVisible();
    updateCount();
}

bool frmPickList::eventFilter(QObject* watched, QEvent* event)
{
    // Up and down in the search box move through the list.
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
            // Returning true keeps the line edit from also handling the key.
            QApplication::sendEvent(mshlist, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPickList::position(const QString& text)
{
    const QString wanted = text.trimmed();
    if (!wanted.isEmpty()) {
        // Pass 0 looks for an exact code and pass 1 for a prefix, both ignoring case: with "A1"
        // and rows "A10" then "A1", the exact "A1" wins even though "A10" comes first.
        for (int pass = 0; pass < 2; ++pass)
            for (int r = 0; r < mshlist->rowCount(); ++r) {
                const QString code = mshlist->item(r, 0)->text();
                if (pass == 0 ? code.compare(wanted, Qt::CaseInsensitive) == 0 : code.startsWith(wanted, Qt::CaseInsensitive)) {
                    mshlist->selectRow(r);
                    mshlist->scrollToItem(mshlist->item(r, 0), QAbstractItemView::PositionAtCenter);
                    return;
                }
            }
    }
    // An empty text or no match falls back to the first visible row, which is row 0 at
    // construction.
    selectFirstVisible();
}

void frmPickList::selectFirstVisible()
{
    for (int r = 0; r < mshlist->rowCount(); ++r)
        if (!mshlist->isRowHidden(r)) {
            mshlist->selectRow(r);
            return;
        }
    // When no row is visible, the selection and current cell are cleared and Select is disabled,
    // so Current gives no value.
    mshlist->clearSelection();
    mshlist->setCurrentCell(-1, -1);
    cmdSelect->setEnabled(false);
}

void frmPickList::updateCount()
{
    int shown = 0;
    for (int r = 0; r < mshlist->rowCount(); ++r) shown += mshlist->isRowHidden(r) ? 0 : 1;
    // The label reads, for example, "10 item(s)" when none is hidden and "3 of 10 item(s)" when
    // filtered.
    lblCount->setText(shown == mshlist->rowCount() ? QStringLiteral("%1 item(s)").arg(shown)
                                                   : QStringLiteral("%1 of %2 item(s)").arg(shown).arg(mshlist->rowCount()));
    cmdSelect->setEnabled(Current().has_value());
}

std::optional<QString> DialogListChooser::Choose(const ListRequest& request)
{
    frmPickList dialog(request, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Accept is reached only through the two handlers that check Current first, so this reads the
    // row that was picked.
    return dialog.Current();
}

namespace {
ServiceSlot<ListChooser, DialogListChooser> g_chooser;
}

ListChooser& Chooser() { return g_chooser.Get(); }
ListChooser* SetListChooser(ListChooser* chooser) { return g_chooser.Install(chooser); }

} // namespace tallora::Fenwood
