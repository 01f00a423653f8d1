#pragma once
// The report parameter screen: the window behind frmReportOption. A caller sets frmReportOption's
// values and shows it; this screen loads with the caller's dates, resets its filters to the
// report and the user's reach each time it is activated, and on "Print/View" runs the report's
// preparation, builds the thirty values and opens the report (PrepareReport, ShowReport).
//
//   frmReportOption::Instance().setReportCode(12);
//   frmReportOption::Instance().Show();          // Screens().Show<frmReportOptionForm>(), Activate()
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tallora {

class DTPicker;

class frmReportOptionForm : public QWidget {
    Q_OBJECT
public:
    explicit frmReportOptionForm(QWidget* parent = nullptr);

    void Form_Load();
    // The activation steps: filters reset from frmReportOption's values and the user's reach,
    // the report's title and file taken from the catalogue.
    // Fills the screen for the report asked for; a fill that does not finish (its wait for the
    // database cancelled, the connection lost) says why and closes the screen, half-set as it is.
    void Activate();

    // "Print/View" and "Close".
    void cmdOK_Click();
    void cmdExit_Click();
    // A list button (k 0 to 5).
    void cmdShowList_Click(int k);

    QString ReportTitle() const { return m_title; }
    QString ReportFile() const { return m_file; }

    // How the screen that opened this one is shown again when it closes (by its class name).
    using ReturnOpener = std::function<void(const QString& screen)>;
    static ReturnOpener SetReturnOpener(ReturnOpener opener);

    QTabWidget* SSTab1 = nullptr;
    std::array<QLineEdit*, 6> txtReport{};
    std::array<QPushButton*, 6> cmdShowList{};
    std::array<QLabel*, 6> lblDescription{};
    std::array<QRadioButton*, 3> optEmployee{}, OptStatus{}, OptDepartment{}, optDate{}, optGroup{}, optSection{};
    std::array<DTPicker*, 2> dtpRange{};
    QGroupBox* fraSection = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void BuildControls();
    void Option(int filter, int index);
    void RefreshDescription(int k);
    void ShowEmployeeName(const QString& empnum);
    bool CheckReach();
    void ShowReachedSection(const QString& dept, const QString& wanted);
    static void Highlight(QPushButton* button, bool on);

    QString m_folder;
    QString m_title;
    QString m_file;
    QString m_leaveKind;
    QStringList m_values;
    bool m_groupTree = true;
    bool m_watchingArea = false;
    bool m_leftArea = false;   // another window of the main window was active since
};

} // namespace tallora
