#pragma once
// frmReportViewer: the window that shows one prepared report: its pages at a zoom, the group
// tree when asked for, print (dialog and preview) and export to a workbook, rich-text, PDF or CSV
// file.
// A top-level window created anew for every report; it keeps its report as its own.
//
//   auto* v = new frmReportViewer(report);   // report: PreparedReport, not yet read
//   v->setShowGroupTree(true);               // before the load
//   v->setWindowTitle(caption);
//   if (v->Form_Load()) v->show();           // reads and lays out; false: told the user, closed
#include "reports/engine/PreparedReport.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTreeWidget;

namespace tallora {

class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(std::shared_ptr<reports::PreparedReport> report, QWidget* parent = nullptr);

    void setShowGroupTree(bool show) { m_showGroupTree = show; }
    // Reads the report, lays out its pages and shows the first. On a failure it tells the user
    // the reason, closes itself and returns false.
    bool Form_Load();

    std::shared_ptr<reports::PreparedReport> Report() const { return m_report; }
    int CurrentPage() const { return m_page; }
    void ShowPage(int index);
    // Zoom in percent of the page's natural size.
    void SetZoom(int percent);
    int Zoom() const { return m_zoom; }
    // The page's width fills the window's page area, and keeps filling it as the window is
    // resized, until another zoom is chosen. The viewer opens so.
    void FitToWidth();
    bool FitsWidth() const { return m_fitWidth; }
    // The window's size when it opens: as large as a letter page beside the group tree wants,
    // within the screen's free area with room for the window's frame and title bar.
    static QSize OpeningSize(const QRect& available);
    // The page at the current zoom, as the window shows it.
    QImage RenderPage(int index) const;

    // Gives the printer the report's page size and orientation, and prints every page on it (the
    // print command asks for the printer first; the preview draws through the same road). False
    // when the user stopped it.
    void SetUpPrinter(QPrinter& printer) const;
    bool Print(QPrinter& printer);

    enum class ExportKind { Workbook, Rtf, Pdf, Csv };
    // Asks for the file name and exports; a cancelled dialog does nothing. The outcome (where the
    // file went, or why it failed) is told to the user. True when a file was written.
    bool Export(ExportKind kind);
    // Exports to `file` without asking; the outcome is told to the user as above. Stopped by the
    // user, it says nothing, returns false and leaves no file (an older one as it was).
    bool ExportTo(ExportKind kind, const QString& file);

    // A long export or print shows the please-wait window after this many milliseconds: the page
    // reached and a Cancel button; the windows go on painting meanwhile. Returns the previous.
    static constexpr int kProgressAfterMs = 300;
    static int SetProgressAfterMs(int ms);

    // How the export asks for a file name (tests answer in its place): title and filter in,
    // the chosen file out ("" for cancel). Returns the previous chooser.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;
    static SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser);

    QWidget* CRViewer1 = nullptr;
    QPushButton* cmdMore = nullptr;
    QWidget* pctMore = nullptr;
    QPushButton* imgPrint = nullptr;
    QPushButton* imgPreview = nullptr;
    QPushButton* imgExcel = nullptr;
    QPushButton* imgRTF = nullptr;
    QPushButton* imgPDF = nullptr;
    QPushButton* imgCSV = nullptr;
    QTreeWidget* tvwGroups = nullptr;
    QLabel* picPage = nullptr;
    QLabel* lblPage = nullptr;
    QComboBox* cboZoom = nullptr;

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdMore_Click();
    void imgPrint_Click();
    void imgPreview_Click();
    bool PrintPages(QPrinter& printer, const QString& doing);
    void FillGroupTree();

    std::shared_ptr<reports::PreparedReport> m_report;
    bool m_showGroupTree = false;
    int m_page = 0;
    int m_zoom = 100;
    bool m_fitWidth = false;
    QScrollArea* m_scroll = nullptr;
};

} // namespace tallora
