#pragma once
// The date range of a weekly fixed-schedule copy: a modal dialog of its own, without caption.
// The caller reads blnCopy, StartDate and EndDate after it closes.
#include <QDate>
#include <QDialog>

class QPushButton;

namespace tallora {

class DTPicker;

class frmBuildFixedScheduleDate : public QDialog {
    Q_OBJECT
public:
    explicit frmBuildFixedScheduleDate(QWidget* parent = nullptr);

    void Form_Load();
    void cmdSave_Click();

    bool blnCopy = false;   // true only when the user confirmed a range
    QDate StartDate;
    QDate EndDate;

    DTPicker* dtpRange[2] = {};   // "From", "To"
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
};

} // namespace tallora
