#pragma once
// frmReportDate: asks for a date range and shows the logs report "THIRD PARTY LOGS" for it.
// Opened by the menu keys "keyThirdPartyLogs" and "keyThirdPartyLogsTabular"; reads and writes
// nothing but the company's cut-off date.
#include <QStringList>
#include <QWidget>
#include <array>

class QPushButton;

namespace tallora {

class DTPicker;

class frmReportDate : public QWidget {
    Q_OBJECT
public:
    explicit frmReportDate(QWidget* parent = nullptr);
    void Form_Load();
    void cmdOK_Click();
    // The thirty values of the logs report for the pickers' dates.
    QStringList ReportValues() const;

    std::array<DTPicker*, 2> dtpRange{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPrint = nullptr;
};

} // namespace tallora
