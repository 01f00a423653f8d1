#pragma once
// "Retrieve Schedule": has the server copy the previous month's schedules of the report group
// into the chosen month.
#include <QWidget>

class QPushButton;

namespace tallora {

class DTPicker;

class frmRetrieveSchedule : public QWidget {
    Q_OBJECT
public:
    explicit frmRetrieveSchedule(QWidget* parent = nullptr);

    void Form_Load();
    void cmdSave_Click();

    DTPicker* dtpDate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
};

} // namespace tallora
