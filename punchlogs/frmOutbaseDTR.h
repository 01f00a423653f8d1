#pragma once
// " Outbased DTR Entry": work done off site entered for one employee as a time-in and time-out
// pair of logs, listed beside the employee's other logs; a pair is added, changed or deleted here
// (never a clock's log, which the list shows red), and each log written is journalled as an
// altered-log record with the remark "OUTBASED DTR".
#include "platform/ui/EditScreen.h"
#include "punchlogs/LogFilingsData.h"
#include <QDateTime>

class QLineEdit;
class QPushButton;

namespace tallora {

class FlexGrid;
class MaskEdBox;

class frmOutbaseDTR : public EditScreen {
    Q_OBJECT
public:
    explicit frmOutbaseDTR(QWidget* parent = nullptr);

    void Form_Load();

    void cmdShowList_Click();
    void mshDTR_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();

    bool IsNewEntry() const { return m_isNew; }

    QLineEdit* txtFileValue[4] = {};        // employee number, name, department, position
    QPushButton* cmdShowList = nullptr;
    MaskEdBox* dtpFileValue[2] = {};        // time-in, time-out
    QLineEdit* txtFileValueType[3] = {};    // [1] type of the time-in, [2] of the time-out ([0] unused)
    FlexGrid* mshDTR = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    bool CanMarkChanged() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormatOutbaseLogGrid();
    void ShadeOutbaseLogGrid();
    void LoadOutbaseLogs();
    void ReloadList();
    void ClearEntryFields();
    void EnableEntryFields(bool enabled);
    void EntryField_KeyPress(int index, int& key);
    bool ValidateOutbaseEntry();
    QString ConflictMessage(const QString& empnum) const;
    bool Refuse(const QString& message, int focusField);
    // The rows of the pair around `row` (time-in first); false when the row has no partner.
    bool PairRows(int row, int& inRow, int& outRow) const;
    // The listed log shown on a grid row; nullptr for a row without one.
    const OutbaseLogRow* Log(int row) const;
    bool Locked(int row) const;   // a clock's log, which the screen does not change
    QDateTime FieldTime(int index) const;
    // Another user changed or deleted the pair since it was listed: says so (nothing was
    // `done`) and offers to list the stored logs again.
    void StalePair(const QString& done);
    // The pair the boxes show: forgotten (by New), found again on the list (false when none is
    // shown or the list no longer holds it as shown), named in a question.
    void ForgetShownPair();
    bool ShownPair(int& inRow, int& outRow) const;
    QString ShownPairText() const;

    LogFilingsData m_data;
    std::vector<OutbaseLogRow> m_logs;   // the list's rows, in the grid's order
    bool m_isNew = true;
    QDateTime m_oldIn, m_oldOut;
    OutbaseLogRow m_shownIn, m_shownOut;   // the selected pair's logs as listed
    int m_shownRow = 0;   // the list row whose pair the fields were filled from
    int m_litRow = 0;     // the row the list lit when a row was last shown (New keeps the light)
};

} // namespace tallora
