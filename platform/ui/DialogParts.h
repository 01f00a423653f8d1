#pragma once
// The parts the dialogs laid out with Qt layouts share (the log-in dialog, the pick list, the
// company list): the window's name and title, controls made already named, buttons with the
// platform's standard icons and the row they stand in at the foot of the dialog.
//
//   ShapeDialog(this, "frmPickList", request.title);
//   txtSearch = Named<QLineEdit>("txtSearch", this);
//   cmdSelect = IconButton(this, "cmdSelect", QStyle::SP_DialogApplyButton, "Select");
//   layout->addLayout(ButtonRow(lblCount, {cmdSelect, cmdCancel}));
//
// Screens placed at twips rectangles use FormBuilder instead.
#include <QStyle>
#include <QString>
#include <initializer_list>
#include <utility>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace tallora {

// Names the dialog, gives it its title and takes the help button off its title bar.
void ShapeDialog(QDialog* dialog, const QString& name, const QString& title);

// A control made with `args` (its parent last, as Qt constructors take it) and named `name`.
template <class W, class... A> W* Named(const QString& name, A&&... args)
{
    auto* w = new W(std::forward<A>(args)...);
    w->setObjectName(name);
    return w;
}

// A push button named `name` showing the style's standard `icon` before its caption.
QPushButton* IconButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon, const QString& caption);

// The foot row of a dialog: `note` (when given) on the left, the buttons on the right.
QHBoxLayout* ButtonRow(QLabel* note, std::initializer_list<QPushButton*> buttons);

} // namespace tallora
