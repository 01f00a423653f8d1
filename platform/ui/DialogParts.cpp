/*
 * Builds the shared pieces of Qt-layout dialogs. ShapeDialog names and titles a dialog and removes
 * its context-help button. IconButton makes a named button carrying the parent style's standard
 * icon, and ButtonRow lays out the dialog's foot row.
 */
#include "platform/ui/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tallora {

void ShapeDialog(QDialog* dialog, const QString& name, const QString& title)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QPushButton* IconButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon, const QString& caption)
{
    return Named<QPushButton>(name, parent->style()->standardIcon(icon), caption, parent);
}

QHBoxLayout* ButtonRow(QLabel* note, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    if (note) row->addWidget(note);
    // The stretch keeps the note, when one is given, at the left and pushes the buttons to the
    // right edge.
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

} // namespace tallora
