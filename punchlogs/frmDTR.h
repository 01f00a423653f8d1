#pragma once
// " Daily Time Records Inquiry": one employee's raw punches over a date range, run through the
// punch-sequence check (red rows break the in/out sequence). Changes nothing.
#include "punchlogs/LogFilingsData.h"
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tallora {

class DTPicker;
class FlexGrid;

class frmDTR : public QWidget {
    Q_OBJECT
public:
    explicit frmDTR(QWidget* parent = nullptr);

    void Form_Load();
    void cmdFind_Click();

    DTPicker* dtpRange[2] = {};
    QPushButton* cmdFind = nullptr;
    QLineEdit* txtFileValue0 = nullptr;   // txtFileValue(0): employee or machine number
    QLineEdit* txtFileValue3 = nullptr;   // txtFileValue(3): the name, read-only
    QLabel* lblNumber = nullptr;
    QLabel* Label1 = nullptr;
    FlexGrid* mshPreview = nullptr;

private:
    bool ValidateInquiryEmployee();
    bool NotFound();
    void EmptyGrid();

    LogFilingsData m_data;
};

} // namespace tallora
