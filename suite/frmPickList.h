#pragma once
#include "suite/ListChooser.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tallora::Fenwood {

// The searchable list dialog: typing in the search box keeps the rows that contain the text in
// any column; a double-click, Enter or "Select" picks the current row.
class frmPickList : public QDialog {
    Q_OBJECT
public:
    explicit frmPickList(const ListRequest& request, QWidget* parent = nullptr);

    // The code of the current visible row, or no value.
    std::optional<QString> Current() const;
    void Filter(const QString& text);

    QLineEdit* txtSearch = nullptr;
    QTableWidget* mshlist = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void position(const QString& text);
    void selectFirstVisible();
    void updateCount();
};

class DialogListChooser : public ListChooser {
public:
    std::optional<QString> Choose(const ListRequest& request) override;
};

} // namespace tallora::Fenwood
