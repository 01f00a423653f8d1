/*
 * Shows one prepared report in a top-level window. The constructor builds the page navigator, the
 * zoom list, a hidden command strip, the group tree and a scrolling page, and Form_Load then reads
 * and lays out the report before the first page appears. ShowPage renders through RenderPage at
 * m_zoom, while FitToWidth and SetZoom change the zoom and keep the list in step without firing
 * its handler. Printing, preview and the four exports all pass the command buttons to a BusyGuard
 * and report progress through PageRun, whose please-wait window appears only after an adjustable
 * delay.
 */
#include "reports/engine/frmReportViewer.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportExport.h"

#include "core/UserContext.h"
#include "core/frmProgressWait.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Messages.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <QSignalBlocker>
#include <QSplitter>
#include <QFileInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tallora {

namespace {

// Room for the window manager's frame: the borders and the title bar.
constexpr int kFrameWidth = 16, kFrameHeight = 40;
// The zoom list's entry that fits the page's width.
constexpr int kFitWidth = 0;

// The default chooser opens the save dialog in the home folder and offers the filter's
// ';;'-separated entries as its choices; SetSaveFileChooser replaces it for every viewer.
frmReportViewer::SaveFileChooser& Chooser()
{
    static frmReportViewer::SaveFileChooser chooser = [](QWidget* parent, const QString& title, const QString& filter) {
        return ChooseFileName(parent, title, QDir::homePath(), filter.split(QStringLiteral(";;")), true);
    };
    return chooser;
}

// The delay before the please-wait window is shared by every viewer and is changed through
// SetProgressAfterMs.
int& ProgressAfterMs()
{
    static int ms = frmReportViewer::kProgressAfterMs;
    return ms;
}

// The progress of a long export or print, page by page: after a moment the please-wait window
// shows the page reached with a Cancel button (holding the input of the other windows), and the
// events are processed between pages so that every window goes on painting.
class PageRun {
public:
    // The clock starts at construction, so the delay counts from the start of the print or export.
    explicit PageRun(QString doing) : m_doing(std::move(doing)) { m_clock.start(); }
    // The QPointer is null if the window is already gone, and deleting null does nothing.
    ~PageRun() { delete m_window.data(); }
    PageRun(const PageRun&) = delete;
    PageRun& operator=(const PageRun&) = delete;

    // The callback captures this, so it must not be called after the PageRun is destroyed.
    reports::ExportProgress Progress()
    {
        return [this](int done, int pages) { return Step(done, pages); };
    }

private:
    // This is called once per page with the number of pages done so far. The shown page is one
    // ahead, capped at the count: done 3 of 10 reads 'page 4 of 10', and done 10 of 10 reads 'page
    // 10 of 10'. Events are processed on the first call, then at most every 40 ms, and at once
    // when the window first opens. It returns false once Cancel has been pressed.
    bool Step(int done, int pages)
    {
        const qint64 now = m_clock.elapsed();
        const QString text = QStringLiteral("%1 page %2 of %3").arg(m_doing).arg(std::min(done + 1, pages)).arg(pages);
        bool yield = done == 0 || now - m_yielded >= 40;
        // The window opens at most once: never after a cancel, never on the final call, and only
        // after the delay.
        if (!m_window && !m_cancelled && done < pages && now >= ProgressAfterMs()) {
            m_window = new frmProgressWait(text);
            // Application modal, so the other windows take no input while it shows, yet they keep
            // painting through DoEvents.
            m_window->setWindowModality(Qt::ApplicationModal);
            m_window->ShowCancel([this] { m_cancelled = true; });
            m_window->Form_Load();
            m_window->show();
            yield = true;
        }
        if (yield) {
            if (m_window) m_window->lblDisplay->setText(text + QStringLiteral("..."));
            DoEvents();
            m_yielded = now;
        }
        return !m_cancelled;
    }

    QString m_doing;
    QElapsedTimer m_clock;
    qint64 m_yielded = 0;
    QPointer<frmProgressWait> m_window;
    bool m_cancelled = false;
};

} // namespace

// Returns the previous delay so that a caller can restore it.
int frmReportViewer::SetProgressAfterMs(int ms)
{
    const int previous = ProgressAfterMs();
    ProgressAfterMs() = ms;
    return previous;
}

frmReportViewer::SaveFileChooser frmReportViewer::SetSaveFileChooser(SaveFileChooser chooser)
{
    // The old chooser is moved out before the new one goes in, so it is handed back intact.
    SaveFileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

frmReportViewer::frmReportViewer(std::shared_ptr<reports::PreparedReport> report, QWidget* parent)
    : QWidget(parent, Qt::Window), m_report(std::move(report))
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Without a screen, the window is sized for a 1140 by 760 area.
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1140, 760);
    // With a free area of 1920 by 1040 at the origin, the window is 1140 by 760 and is placed at
    // (390, 120). The 120 is half of the height left over after the 40-pixel frame allowance.
    const QSize size = OpeningSize(room);
    resize(size);
    // centred in the free area; the frame's allowance stays above and around it
    move(room.x() + (room.width() - size.width()) / 2, room.y() + std::max(0, (room.height() - size.height() - kFrameHeight) / 2));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    CRViewer1 = new QWidget(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    outer->addWidget(CRViewer1);
    auto* v = new QVBoxLayout(CRViewer1);
    v->setContentsMargins(4, 4, 4, 4);

    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption, QWidget* parentWidget) {
        auto* b = new QPushButton(caption, parentWidget);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto* first = button("cmdFirst", QStringLiteral("|<"), CRViewer1);
    auto* prev = button("cmdPrevious", QStringLiteral("<"), CRViewer1);
    lblPage = new QLabel(CRViewer1);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setMinimumWidth(90);
    lblPage->setAlignment(Qt::AlignCenter);
    auto* next = button("cmdNext", QStringLiteral(">"), CRViewer1);
    auto* last = button("cmdLast", QStringLiteral(">|"), CRViewer1);
    cboZoom = new QComboBox(CRViewer1);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    // The 'Page Width' entry carries 0 (kFitWidth) as its data and the others carry their percent;
    // the list's handler dispatches on that data.
    cboZoom->addItem(QStringLiteral("Page Width"), kFitWidth);
    for (int z : {50, 75, 100, 125, 150, 200}) cboZoom->addItem(QStringLiteral("%1%").arg(z), z);
    // The index is chosen before the handler is connected, so nothing fires here; Form_Load fits
    // the width itself.
    cboZoom->setCurrentIndex(0);
    cmdMore = button("cmdMore", QStringLiteral("&More"), CRViewer1);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(prev), static_cast<QWidget*>(lblPage),
                       static_cast<QWidget*>(next), static_cast<QWidget*>(last)})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Zoom"), CRViewer1));
    bar->addWidget(cboZoom);
    bar->addStretch();
    bar->addWidget(cmdMore);
    v->addLayout(bar);

    pctMore = new QWidget(CRViewer1);
    pctMore->setObjectName(QStringLiteral("pctMore"));
    auto* more = new QHBoxLayout(pctMore);
    more->setContentsMargins(0, 2, 0, 2);
    // Each command is a button followed by a word-wrapped label that explains it, both inside
    // pctMore.
    auto command = [&](QPushButton*& b, const char* name, const QString& caption, const char* labelName, const QString& label) {
        b = button(name, caption, pctMore);
        auto* l = new QLabel(label, pctMore);
        l->setObjectName(QLatin1String(labelName));
        l->setWordWrap(true);
        l->setMaximumWidth(230);
        more->addWidget(b);
        more->addWidget(l);
    };
    command(imgPrint, "imgPrint", QStringLiteral("Print"), "Label1", QStringLiteral("Print report without closing the report window"));
    command(imgPreview, "imgPreview", QStringLiteral("Preview"), "Label4", QStringLiteral("Print preview"));
    command(imgExcel, "imgExcel", QStringLiteral("Excel"), "Label2", QStringLiteral("Export Report to Microsoft Excel Document"));
    command(imgRTF, "imgRTF", QStringLiteral("RTF"), "Label3", QStringLiteral("Export Report to Rich Text Format"));
    command(imgPDF, "imgPDF", QStringLiteral("PDF"), "Label6", QStringLiteral("Export Report to PDF Document"));
    command(imgCSV, "imgCSV", QStringLiteral("CSV"), "Label5", QStringLiteral("Export Report to Comma-Separated Values"));
    more->addStretch();
    // The strip stays hidden until More toggles it.
    pctMore->hide();
    v->addWidget(pctMore);

    auto* split = new QSplitter(CRViewer1);
    tvwGroups = new QTreeWidget(split);
    tvwGroups->setObjectName(QStringLiteral("tvwGroups"));
    tvwGroups->setHeaderHidden(true);
    tvwGroups->setMinimumWidth(160);
    m_scroll = new QScrollArea(split);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    picPage = new QLabel;
    picPage->setObjectName(QStringLiteral("picPage"));
    m_scroll->setWidget(picPage);
    // Viewport resizes reach eventFilter, which refits the page while fit-width is on.
    m_scroll->viewport()->installEventFilter(this);
    // Only the page area grows as the splitter widens; the tree keeps its share.
    split->setStretchFactor(1, 1);
    split->setSizes({260, 880});
    v->addWidget(split, 1);

    connect(first, &QPushButton::clicked, this, [this] { ShowPage(0); });
    // ShowPage clamps the index, so Previous on the first page and Next on the last page stay
    // where they are.
    connect(prev, &QPushButton::clicked, this, [this] { ShowPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { ShowPage(m_page + 1); });
    // With no pages, ShowPage(-1) returns before it clamps.
    connect(last, &QPushButton::clicked, this, [this] { ShowPage(m_report->PageCount() - 1); });
    connect(cboZoom, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (cboZoom->itemData(i).toInt() == kFitWidth) FitToWidth();
        else SetZoom(cboZoom->itemData(i).toInt());
    });
    connect(cmdMore, &QPushButton::clicked, this, [this] { cmdMore_Click(); });
    connect(imgPrint, &QPushButton::clicked, this, [this] { imgPrint_Click(); });
    connect(imgPreview, &QPushButton::clicked, this, [this] { imgPreview_Click(); });
    connect(imgExcel, &QPushButton::clicked, this, [this] { Export(ExportKind::Workbook); });
    connect(imgRTF, &QPushButton::clicked, this, [this] { Export(ExportKind::Rtf); });
    connect(imgPDF, &QPushButton::clicked, this, [this] { Export(ExportKind::Pdf); });
    connect(imgCSV, &QPushButton::clicked, this, [this] { Export(ExportKind::Csv); });
    // Each tree item carries its group's page in Qt::UserRole, set by FillGroupTree.
    connect(tvwGroups, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ShowPage(item->data(0, Qt::UserRole).toInt()); });
    // The workbook export is enabled only when reports::CanExportXlsx() returns true.
    imgExcel->setEnabled(reports::CanExportXlsx());
}

bool frmReportViewer::Form_Load()
{
    try {
        if (!m_report) throw reports::ReportError(QStringLiteral("No report has been prepared."));
        m_report->Read();
        m_report->Layout();
    } catch (const DbError& e) {
        ShowMessage(QStringLiteral("The report could not be opened: ") + e.Description(), vbCritical, ApplicationTitle());
        // close() emits Closed, which the runtime uses to drop its current report, and the window
        // deletes itself because WA_DeleteOnClose is set.
        close();
        return false;
    }
    // The tree is hidden and disabled unless setShowGroupTree(true) was called before the load.
    tvwGroups->setVisible(m_showGroupTree);
    tvwGroups->setEnabled(m_showGroupTree);
    if (m_showGroupTree) FillGroupTree();
    // FitToWidth sets the zoom and renders only when the zoom changed or nothing is drawn yet;
    // ShowPage(0) then makes sure the first page and its label are shown.
    FitToWidth();
    ShowPage(0);
    return true;
}

void frmReportViewer::FillGroupTree()
{
    tvwGroups->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const reports::GroupMark& m : m_report->GroupMarks()) {
        // The parents list holds the last item seen at each level and is cut to the mark's level
        // before use. For levels 0, 1, 1, 0, the first mark is top level, the next two hang under
        // it, and the last starts a new top-level item.
        parents.resize(size_t(m.level));
        auto* item = parents.empty() ? new QTreeWidgetItem(tvwGroups) : new QTreeWidgetItem(parents.back());
        item->setText(0, m.label);
        item->setToolTip(0, m.label);   // a long name cut by the pane's width
        item->setData(0, Qt::UserRole, m.page);
        parents.push_back(item);
    }
}

QImage frmReportViewer::RenderPage(int index) const
{
    const auto& g = m_report->Geometry();
    // Geometry is in points, and 96/72 turns points into screen pixels: a 612-point width gives an
    // 816-pixel image at 100% and a 408-pixel image at 50%.
    const double scale = m_zoom / 100.0 * (96.0 / 72.0);
    QImage image(QSize(int(g.width * scale), int(g.height * scale)), QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the page is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The painter is scaled so that PaintPage draws in the report's own point units.
    painter.scale(scale, scale);
    m_report->PaintPage(painter, index);
    return image;
}

void frmReportViewer::ShowPage(int index)
{
    if (!m_report || m_report->PageCount() == 0) return;
    // An index past either end is clamped: -1 shows the first page, and 12 in a 10-page report
    // shows the tenth.
    m_page = std::clamp(index, 0, m_report->PageCount() - 1);
    picPage->setPixmap(QPixmap::fromImage(RenderPage(m_page)));
    // The label is resized to the new pixmap so that the scroll area's range follows the zoom.
    picPage->adjustSize();
    // The label is one-based: m_page 2 of 10 reads '3 of 10'.
    lblPage->setText(QStringLiteral("%1 of %2").arg(m_page + 1).arg(m_report->PageCount()));
}

QSize frmReportViewer::OpeningSize(const QRect& available)
{
    // Each side is capped at 1140 by 760 and at the free area less the frame allowance, but never
    // goes below 320 by 240. An 800 by 600 area gives 784 by 560.
    return {std::max(320, std::min(1140, available.width() - kFrameWidth)), std::max(240, std::min(760, available.height() - kFrameHeight))};
}

void frmReportViewer::FitToWidth()
{
    // Fit mode is switched on before any early return.
    m_fitWidth = true;
    if (cboZoom->currentIndex() != 0) {
        // Signals are blocked so that selecting 'Page Width' does not call back into FitToWidth.
        const QSignalBlocker quiet(cboZoom);
        cboZoom->setCurrentIndex(0);
    }
    if (!m_report || m_report->PageCount() == 0) return;
    // the page area less its frame, the page's margin and a vertical scroll bar (kept in the
    // reckoning so that its coming and going does not change the zoom)
    const int room = m_scroll->width() - 2 * m_scroll->frameWidth() - m_scroll->verticalScrollBar()->sizeHint().width() - 4;
    const double natural = m_report->Geometry().width * 96.0 / 72.0;
    // The zoom is floored and then clamped to 25 to 400. A room of 800 pixels against a 612-point
    // page (816 pixels at 100%) gives 98%.
    const int percent = std::clamp(int(std::floor(room * 100.0 / natural)), 25, 400);
    // Rendering only on a change, or when no page has been drawn yet, keeps a resize that leaves
    // the zoom as it was from redrawing the page.
    if (percent != m_zoom || picPage->pixmap().isNull()) {
        m_zoom = percent;
        ShowPage(m_page);
    }
}

bool frmReportViewer::eventFilter(QObject* watched, QEvent* event)
{
    // Only viewport resizes in fit mode are acted on; every event is still passed on to QWidget's
    // filter.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_fitWidth) FitToWidth();
    return QWidget::eventFilter(watched, event);
}

void frmReportViewer::SetZoom(int percent)
{
    // A fixed zoom ends fit mode, so later resizes keep this zoom.
    m_fitWidth = false;
    m_zoom = std::clamp(percent, 25, 400);
    // A zoom with no list entry, such as 110, leaves the list's selection as it was.
    const int index = cboZoom->findData(m_zoom);
    if (index >= 0 && index != cboZoom->currentIndex()) {
        const QSignalBlocker quiet(cboZoom);
        cboZoom->setCurrentIndex(index);
    }
    if (m_report && m_report->PageCount() > 0) ShowPage(m_page);
}

// isHidden reads the widget's own flag, so this toggles the strip correctly even before the window
// is shown.
void frmReportViewer::cmdMore_Click() { pctMore->setVisible(pctMore->isHidden()); }

void frmReportViewer::SetUpPrinter(QPrinter& printer) const
{
    const auto& g = m_report->Geometry();
    // Full page with zero margins, so page coordinates start at the paper's corner.
    printer.setFullPage(true);
    // The size is given shorter side first and the orientation turns it: a 792 by 612 report
    // becomes a 612 by 792 page in landscape.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(std::min(g.width, g.height), std::max(g.width, g.height)), QPageSize::Point),
                                      g.width > g.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(m_report->Fill(m_report->Definition().title));
}

bool frmReportViewer::Print(QPrinter& printer) { return PrintPages(printer, QStringLiteral("Printing")); }

bool frmReportViewer::PrintPages(QPrinter& printer, const QString& doing)
{
    BusyGuard busy(this, {imgPrint, imgPreview, imgExcel, imgRTF, imgPDF, imgCSV});
    if (!busy.Acquired()) return false;
    // PageRun lives until PaintPages returns, so its please-wait window goes away when the run
    // ends.
    PageRun run(doing);
    return reports::PaintPages(*m_report, printer, run.Progress());
}

void frmReportViewer::imgPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    // The printer gets the report's page before the dialog opens, so the dialog starts from that
    // page; a cancelled dialog prints nothing.
    SetUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    Print(printer);
}

void frmReportViewer::imgPreview_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    // The preview asks for its pages on each paint request and gets them through the same
    // PrintPages, labelled 'Preparing'.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintPages(*p, QStringLiteral("Preparing")); });
    preview.exec();
}

bool frmReportViewer::Export(ExportKind kind)
{
    QString title, filter, suffix;
    switch (kind) {
    case ExportKind::Workbook:
        title = QStringLiteral("Export Report to Microsoft Excel Document");
        filter = QStringLiteral("Microsoft Excel Workbook (*.xlsx)");
        suffix = QStringLiteral(".xlsx");
        break;
    case ExportKind::Rtf:
        title = QStringLiteral("Export Report to Rich Text Format");
        filter = QStringLiteral("Rich Text Format (*.rtf)");
        suffix = QStringLiteral(".rtf");
        break;
    case ExportKind::Pdf:
        title = QStringLiteral("Export Report to PDF Document");
        filter = QStringLiteral("PDF Document (*.pdf)");
        suffix = QStringLiteral(".pdf");
        break;
    case ExportKind::Csv:
        title = QStringLiteral("Export Report to Comma-Separated Values");
        filter = QStringLiteral("Comma-Separated Values (*.csv)");
        suffix = QStringLiteral(".csv");
        break;
    }
    QString file = Chooser()(this, title, filter);
    // A cancelled or blank answer exports nothing.
    if (file.trimmed().isEmpty()) return false;
    // The suffix is compared without case: 'q1.PDF' is kept as it is, while 'q1' becomes 'q1.pdf'.
    if (!file.endsWith(suffix, Qt::CaseInsensitive)) {
        file += suffix;
        // the dialog asked about the name without its suffix: a file of the full name is not
        // replaced unasked
        if (QFileInfo::exists(file) &&
            ShowMessage(QDir::toNativeSeparators(file) + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                        vbYesNo + vbExclamation + vbDefaultButton2, title) != vbYes)
            return false;
    }
    return ExportTo(kind, file);
}

bool frmReportViewer::ExportTo(ExportKind kind, const QString& file)
{
    BusyGuard busy(this, {imgPrint, imgPreview, imgExcel, imgRTF, imgPDF, imgCSV});
    if (!busy.Acquired()) return false;
    try {
        // PageRun is created inside the try, so its please-wait window is gone before any message
        // box appears, after a failure as well.
        PageRun run(QStringLiteral("Exporting"));
        bool written = false;
        switch (kind) {
        case ExportKind::Workbook: written = reports::ExportXlsx(*m_report, file, run.Progress()); break;
        case ExportKind::Rtf: written = reports::ExportRtf(*m_report, file, run.Progress()); break;
        case ExportKind::Pdf: written = reports::ExportPdf(*m_report, file, run.Progress()); break;
        case ExportKind::Csv: written = reports::ExportCsv(*m_report, file, run.Progress()); break;
        }
        if (!written) return false;   // stopped by the user: nothing to tell
    } catch (const DbError& e) {
        ShowMessage(QStringLiteral("The report could not be exported: ") + e.Description(), vbCritical, ApplicationTitle());
        return false;
    }
    ShowMessage(QStringLiteral("The report has been exported to ") + QDir::toNativeSeparators(file) + QLatin1Char('.'),
                vbInformation, ApplicationTitle());
    return true;
}

void frmReportViewer::closeEvent(QCloseEvent* event)
{
    // Closed is emitted before the base handling, and the runtime's handler clears its current
    // report.
    emit Closed();
    QWidget::closeEvent(event);
}

} // namespace tallora
