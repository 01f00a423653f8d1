#pragma once
// " Filing of Late Overtime": overtime filed after its period, one filing at a time, for payment
// with a later payroll date. The list of the current payroll date's late filings on the left, the
// shown filing's employee and details on the right; New picks an employee for a new filing, Edit
// changes the shown one, Delete removes it. Edit and Delete act only on a filing shown from the
// list; a new filing is refused when it overlaps another late filing of the employee, an edit
// when it overlaps another than itself. An edit or delete of a filing that another user changed
// or deleted since it was shown writes nothing and says so.
#include "overtime/OvertimeData.h"
#include "platform/ui/EditScreen.h"

#include <QDateTime>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tallora {

class DTPicker;
class FlexGrid;

class frmLateOvertimeEntry : public EditScreen {
    Q_OBJECT
public:
    explicit frmLateOvertimeEntry(QWidget* parent = nullptr);

    void Form_Load();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdExit_Click();
    void mshlist_Click();
    void dtpOTDate_LostFocus();

    bool IsNewFiling() const { return m_newFiling; }
    // The filing shown from the list (its old values); none before a row was shown or after New.
    const std::optional<OvertimeRow>& Shown() const { return m_shown; }

    FlexGrid* mshlist = nullptr;
    QLineEdit* txtEmpnum = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtDepartment = nullptr;
    QLineEdit* txtPosition = nullptr;
    DTPicker* dtpPayrollDate = nullptr;
    DTPicker* dtpOTDate = nullptr;
    QLineEdit* txtCode = nullptr;
    DTPicker* dtpTimeIn = nullptr;
    DTPicker* dtpTimeOut = nullptr;
    QComboBox* CboType = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QLabel* lblType = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    // typing marks the screen only while a filing is being entered or edited
    bool CanMarkChanged() const override;

private:
    void LoadLateOvertimeList();
    void FormatLateOvertimeGrid();
    void LoadOvertimeTypes();
    void ShowLateOvertimeRow();
    void PickLateOvertimeEmployee();
    void ClearLateOvertimeFields();
    void EnableLateOvertimeFields(bool on);
    bool ValidateLateOvertime();
    // The filing an edit replaces (the one shown when Edit was clicked); none for a new one.
    std::optional<OvertimeData::EditedFiling> EditedTimes() const;
    // True (and the refusal said) when the user does not reach the employee shown.
    bool RefuseUnreached();
    void ShowEmployee(const QString& empnum);
    OvertimeRow Details() const;
    // A filing as its questions name it: "empnum name: time in - time out".
    static QString FilingText(const QString& empnum, const QString& name, const QDateTime& in, const QDateTime& out);
    QString ReportGroup() const;

    OvertimeData m_data;
    QStringList m_typeCodes;
    bool m_newFiling = true;
    int m_shownRow = 0;   // the list row of the filing shown; 0 when none
    std::optional<OvertimeRow> m_shown;
    QDateTime m_oldDate, m_oldIn, m_oldOut;
    QString m_shownPayroll;   // the shown filing's payroll date as listed
    // Another user changed the filing since it was shown: the message, and the list again when
    // the user asks for it.
    void StaleFiling();
};

} // namespace tallora
