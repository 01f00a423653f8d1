#pragma once
// How a pick list asks the user to choose a row. The desktop chooser is the searchable list
// dialog (frmPickList); tests install ScriptedChooser, which answers from a queue.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tallora::Fenwood {

struct ListRequest {
    QString list;                    // the list's name, e.g. "objRepGroup"
    QString title;                   // the dialog's caption
    QStringList headers;             // column headings; column 0 is the code
    std::vector<QStringList> rows;   // the rows offered
    QString position;                // the text the list opens positioned on
};

class ListChooser {
public:
    virtual ~ListChooser() = default;
    // The code (column 0) of the row picked, or no value when the list was closed without one.
    virtual std::optional<QString> Choose(const ListRequest& request) = 0;
};

// The chooser in use (the list dialog unless another was installed).
ListChooser& Chooser();
// Installs a chooser (nullptr goes back to the dialog) and returns the previous one (nullptr
// when that was the dialog).
ListChooser* SetListChooser(ListChooser* chooser);

} // namespace tallora::Fenwood
