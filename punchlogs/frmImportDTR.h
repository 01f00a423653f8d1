#pragma once
// " Import External DTR Data": brings the time clocks' punches of a date range into a preview
// (pulled by the server, or read by the server from a punch file), marks broken in/out
// sequences, lets the timekeeper add, correct and delete punches, and uploads the previewed
// punches to the log sheet that DTR processing reads.
#include "punchlogs/ImportDtrData.h"
#include "punchlogs/modDTR.h"
#include <QDate>
#include <QWidget>
#include <initializer_list>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace tallora {

class BusyGuard;
class DTPicker;
class EmployeeListPanel;
class FlexGrid;
class KeyedMenu;
struct ImportDtrEntryValues;

// One row of the preview, read by its columns' names.
struct PreviewPunch {
    QString number;     // the machine number
    QString name;
    QString date;       // "MM/dd/yyyy"
    QString time;       // "hh:mm AM" once checked
    QString type;
    QString dateTime;   // "MM/dd/yyyy HH:mm:ss"
    QString empnum;
};

class frmImportDTR : public QWidget {
    Q_OBJECT
public:
    explicit frmImportDTR(QWidget* parent = nullptr);
    ~frmImportDTR() override;

    void Form_Load();

    void cmdBrowse_Click();
    void cmdImport_Click();
    void cmdUpdate_Click();
    // Reloads the preview as Import does, without the overwrite question and the file import.
    void cmdRefresh_Click();
    void cmdExit_Click();
    void txtFilename_Change();
    void txtSearch_KeyPress(int& keyAscii);

    // True when the staging table already holds punches of the chosen range.
    bool SearchImportedData();
    // The preview's three commands ("keyAdd", "keyEdit", "keyDelete"); fromPopUp places the entry
    // dialog beside the grid.
    void RunPreviewCommand(const QString& key, bool fromPopUp);
    // The right mouse button in the preview at a point of the grid (pixels).
    void mshPreview_RightButton(const QPoint& at);
    // A correction the server has taken (mode "0" added, "1" corrected, "2" deleted; the old
    // values name the row it was made on, the others the punch as it now stands): the preview
    // shows it, reloaded when AutoRefreshImportDTR is "1", else changed in place, so that an
    // upload sends the punches as corrected.
    void ShowCorrection(const ImportDtrEntryValues& c);

    // The import modes the settings select.
    enum class Mode { DateRange, TextFile, Spreadsheet };
    Mode ImportMode() const;

    QLabel* lblInfo = nullptr;
    QLabel* lblFilename = nullptr;
    QLineEdit* txtFilename = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblDateRange = nullptr;
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    DTPicker* dtpRange[2] = {nullptr, nullptr};
    QLabel* lblPreview = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    FlexGrid* mshPreview = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdExit = nullptr;
    QProgressBar* prbImport = nullptr;
    KeyedMenu* Menu = nullptr;
    QMenu* keyPopUp = nullptr;

private:
    // The period's upload lock read afresh; when it holds, the user is told and true is returned.
    bool RefusedByUploadLock();
    void ImportLogsByDateRange(const QDate& from, const QDate& to);
    void ImportLogsFromTextFile();
    void ImportLogsFromSpreadsheet();
    void ShowPreview(const RecordsetPtr& rs);
    void FormatPreviewGrid();
    // The preview's columns found by name in its header row (after each load); -1 for a missing one.
    void FindPreviewColumns();
    int PreviewCol(QString PreviewPunch::*field) const;
    bool PreviewHas(std::initializer_list<QString PreviewPunch::*> fields) const;
    PreviewPunch PreviewRow(int row) const;
    modDTR::LogColumns PreviewLogColumns() const;
    void SetPlaceholder();
    void BeginBusy(const QString& status);
    void EndBusy();
    void SetStatus(const QString& text);
    void ShowCount(int count, int unreadable = 0);
    bool IsRunning() const { return m_running; }
    void OpenEntry(const ImportDtrEntryValues& values, bool fromPopUp);
    void DeleteCurrentPunch();
    void UpdateDataStatus();

    ImportDtrData m_data;
    std::vector<int> m_previewCols;   // the grid column of each entry of the column table
    QGroupBox* m_fraFile = nullptr;
    QGroupBox* m_fraPreview = nullptr;
    QString m_dialogFileName;
    QDate m_previewFrom, m_previewTo;   // the range the preview was loaded for
    bool m_refreshOnly = false;
    // The preview holds imported punches not uploaded yet: a file refused afterwards leaves them,
    // and their Upload, as they were.
    bool m_previewToUpload = false;
    bool m_running = false;
    std::unique_ptr<BusyGuard> m_busy;   // the screen does not close while a step runs
    EmployeeListPanel* m_list = nullptr;
};

} // namespace tallora
