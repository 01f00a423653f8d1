/*
 * Imports external DTR punches into a staging preview and uploads them to the log sheet.
 * ImportMode reads the payroll settings and chooses among a server pull by date range, a text-file
 * import and a spreadsheet path. cmdImport_Click checks the upload lock and the range, then
 * dispatches to one of them. Loaded rows become the grid's row source. FindPreviewColumns maps the
 * header names in kPreviewColumns to grid columns in m_previewCols, and every later cell read or
 * write (PreviewRow, ShowCorrection, the upload) goes through that map. Right clicks and Ctrl
 * shortcuts add, edit or delete a punch through frmImportDTREntry or SaveDeletedLog, and
 * cmdUpdate_Click uploads the rows. BeginBusy and EndBusy bracket each long step, and m_running
 * blocks re-entry.
 */
#include "punchlogs/frmImportDTR.h"
#include "core/EmployeeListPanel.h"
#include "core/UploadLock.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/DbError.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyedMenu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/SearchBox.h"
#include "punchlogs/frmImportDTREntry.h"
#include "punchlogs/modDTR.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <iterator>

namespace tallora {

namespace {

// Measurements are in twips. The full height is 7560 + 255 + 50 = 7865. The idle height is 7865 -
// 305 = 7560, which leaves the progress bar at y 7560 just out of view.
constexpr int kWidth = 9420;
constexpr int kProgressHeight = 255;
constexpr int kFullHeight = 7560 + kProgressHeight + 50;
constexpr int kBusyExtra = kProgressHeight + 50;

// Passed to WarnAlreadyUploaded by RefusedByUploadLock.
const QString kLockLine = QStringLiteral(" If you want to make changes on the logs, please contact payroll master.");
// the start of the server's refusal of punches of days of a period payroll has taken
const char* const kLockedDaysRefusal = "WARNING! Data has already been uploaded to payroll.\r\nThese days belong to a period";
// Shown when reading the lock, the mode or the dates fails before an import starts.
const QString kImportProblem = QStringLiteral("Problem encountered while importing DTR. Please contact EDP.");

// Text that is not numeric, including blank text, gives 0 through QString::toInt.
int AsNumber(const QString& setting) { return setting.trimmed().toInt(); }

// The preview's columns after the fixed column 0, each named as the server's result column names
// it, with the punch's field it carries, its width (0 hidden) and whether it is centred. The
// preview's cells are read and written through this table; a new column is one line here.
struct PreviewColumn {
    const char* name;
    // A pointer to member, so one loop can read or write any PreviewPunch field.
    QString PreviewPunch::*field;
    // Width in twips; the two hidden columns are still read for the date-time and the employee
    // number.
    int width;
    bool centred;
};
// The index of an entry here is also its index in m_previewCols. The grid's own column order comes
// from the server's header row.
constexpr PreviewColumn kPreviewColumns[] = {
    {"MACH. NO.", &PreviewPunch::number, 1200, false},  {"EMPLOYEE NAME", &PreviewPunch::name, 2500, false},
    {"DATE", &PreviewPunch::date, 1200, true},          {"TIME", &PreviewPunch::time, 1200, true},
    {"TYPE", &PreviewPunch::type, 820, true},           {"DATE TIME", &PreviewPunch::dateTime, 0, false},
    {"EMPNUM", &PreviewPunch::empnum, 0, false},
};

// The table's entry of a field.
constexpr int Entry(QString PreviewPunch::*field)
{
    // A linear scan that can run at compile time. It returns -1 for a field the table does not
    // list.
    for (int i = 0; i < int(std::size(kPreviewColumns)); ++i)
        if (kPreviewColumns[i].field == field) return i;
    return -1;
}

// Watches the preview for the right mouse button.
class RightButtonFilter : public QObject {
public:
    // The filter is parented to the viewport, so it is destroyed along with it.
    RightButtonFilter(frmImportDTR* form, QWidget* viewport) : QObject(viewport), m_form(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a right press is consumed (return true), so the grid itself never acts on it. Left
        // presses and every other event pass through.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton) {
                // The point is mapped from the viewport into grid coordinates, the coordinates
                // mshPreview_RightButton expects.
                const QPoint at = static_cast<QWidget*>(watched)->mapTo(m_form->mshPreview, me->position().toPoint());
                m_form->mshPreview_RightButton(at);
                return true;
            }
        }
        return false;
    }

private:
    frmImportDTR* m_form;
};

// The refusal of an upload from a preview older than another user's changes, naming the punches
// that are no longer staged (the first few of many).
QString StalePreviewText(const std::vector<LogSheetRow>& stale)
{
    // With 25 stale punches, 20 lines are listed followed by "... and 5 more."
    constexpr size_t kNamed = 20;
    QString text = QStringLiteral("Nothing was uploaded: another user deleted or corrected these punches after the preview was "
                                  "loaded:");
    for (size_t i = 0; i < stale.size() && i < kNamed; ++i) {
        const LogSheetRow& r = stale[i];
        text += QStringLiteral("\r\nMach. No. ") + r.number.trimmed() + QStringLiteral(": ") + r.date.trimmed() +
                QLatin1Char(' ') + r.time.trimmed() + QLatin1Char(' ') + r.type.trimmed();
    }
    if (stale.size() > kNamed) text += QStringLiteral("\r\n... and %1 more.").arg(stale.size() - kNamed);
    return text + QStringLiteral("\r\nDo you want to refresh the preview?");
}

QString PunchLine(const LogSheetRow& r)
{
    // Each line starts with CRLF, so appended lines stack under the heading.
    return QStringLiteral("\r\nMach. No. ") + r.number.trimmed() + QStringLiteral(": ") + r.date.trimmed() + QLatin1Char(' ') +
           r.time.trimmed() + QLatin1Char(' ') + r.type.trimmed();
}

// The refusal of an upload of the range whose staged punches changed after the preview was
// loaded: the punches staged since and those no longer staged (the first few of many each).
QString ChangedRangeText(const StagedChange& change, const QDate& from, const QDate& to)
{
    constexpr size_t kNamed = 20;
    // The same 20-line cap applies to the added list and to the gone list separately.
    const auto lines = [](const std::vector<LogSheetRow>& rows) {
        QString text;
        for (size_t i = 0; i < rows.size() && i < kNamed; ++i) text += PunchLine(rows[i]);
        if (rows.size() > kNamed) text += QStringLiteral("\r\n... and %1 more.").arg(rows.size() - kNamed);
        return text;
    };
    QString text = QStringLiteral("Nothing was uploaded: the imported punches of ") + FormatDate(from, kDateForm) +
                   QStringLiteral(" to ") + FormatDate(to, kDateForm) +
                   QStringLiteral(" changed after the preview was loaded (another user imported, deleted or corrected punches).");
    // A section appears only when it has rows, so a change that only removed punches shows one
    // list.
    if (!change.added.empty()) text += QStringLiteral("\r\nImported since, not in the preview:") + lines(change.added);
    if (!change.gone.empty()) text += QStringLiteral("\r\nIn the preview, no longer imported:") + lines(change.gone);
    return text + QStringLiteral("\r\nDo you want to refresh the preview?");
}

} // namespace

frmImportDTR::frmImportDTR(QWidget* parent) : QWidget(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmImportDTR"), QStringLiteral(" Import External DTR Data"), Placement::TopLeft);

    // Built at full height; Form_Load and EndBusy shrink it to hide the progress bar.
    form.Size(kWidth, kFullHeight);
    m_fraFile = form.Frame(QStringLiteral("fraFile"), QString(), {120, 60, 9180, 2160});
    const FormBuilder file = form.In(m_fraFile);
    lblInfo = file.Label(QStringLiteral("lblInfo"), QString(), {120, 300, 8900, 700});
    lblInfo->setWordWrap(true);
    lblFilename = file.Label(QStringLiteral("lblFilename"), QStringLiteral("Imported Data Filename :"), {120, 1240, 2400, 285});
    txtFilename = file.Text(QStringLiteral("txtFilename"), {2580, 1200, 5880, 315}, TextLimit::Unsaved());
    cmdBrowse = file.Button(QStringLiteral("cmdBrowse"), QStringLiteral("..."), {8520, 1200, 480, 315}, [this] { cmdBrowse_Click(); });
    lblDateRange = file.Label(QStringLiteral("lblDateRange"), QStringLiteral("Date Range :"), {120, 1690, 1400, 285});
    lblFrom = file.Label(QStringLiteral("lblFrom"), QStringLiteral("From"), {2580, 1690, 500, 285});
    dtpRange[0] = file.Date(Indexed("dtpRange", 0), {3120, 1640, 1900, 315});
    lblTo = file.Label(QStringLiteral("lblTo"), QStringLiteral("To"), {5220, 1690, 400, 285});
    dtpRange[1] = file.Date(Indexed("dtpRange", 1), {5700, 1640, 1900, 315});
    for (DTPicker* p : dtpRange) p->setFormat(dtpShortDate);

    m_fraPreview = form.Frame(QStringLiteral("fraPreview"), QString(), {120, 2280, 9180, 4560});
    const FormBuilder preview = form.In(m_fraPreview);
    lblPreview = preview.Label(QStringLiteral("lblPreview"), QStringLiteral("Preview of Imported Data"), {120, 270, 3000, 285});
    Label1 = preview.Label(QStringLiteral("Label1"), QStringLiteral("Search :"), {5280, 270, 720, 285});
    txtSearch = preview.Text(QStringLiteral("txtSearch"), {6000, 230, 3000, 315}, TextLimit::Unsaved());
    // The status label and the grid share one rectangle. BeginBusy shows the label in place of the
    // grid, and EndBusy shows the grid again.
    lblStatus = preview.Label(QStringLiteral("lblStatus"), QStringLiteral("Status"), {120, 640, 8940, 3800});
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->hide();
    mshPreview = preview.Grid(QStringLiteral("mshPreview"), {120, 640, 8940, 3800});
    mshPreview->setSelectionMode(flexSelectionByRow);
    mshPreview->setBackColorBkg(vbWhite);

    cmdImport = form.Button(QStringLiteral("cmdImport"), QStringLiteral("Import DTR Records"), {120, 6960, 2100, 450},
                            [this] { cmdImport_Click(); });
    cmdUpdate = form.Button(QStringLiteral("cmdUpdate"), QStringLiteral("Upload to Log Sheet"), {2340, 6960, 2100, 450},
                            [this] { cmdUpdate_Click(); });
    cmdRefresh = form.Button(QStringLiteral("cmdRefresh"), QStringLiteral("Refresh"), {4560, 6960, 1500, 450},
                             [this] { cmdRefresh_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("Exit"), {7800, 6960, 1500, 450}, [this] { cmdExit_Click(); });
    // Shown only after the first date-range or text-file import; the spreadsheet path never shows
    // it.
    cmdRefresh->hide();
    prbImport = form.Progress(QStringLiteral("prbImport"), {0, 7560, kWidth, kProgressHeight});

    // The preview's command menu: served through its shortcuts; the bar itself is not shown.
    Menu = form.MenuBar(QStringLiteral("Menu"), [this](const QString& key) {
        // The top-level key only opens the pop-up. The other keys come from Ctrl shortcuts and run
        // with fromPopUp false, so the entry screen keeps its default place.
        if (key != QLatin1String("keyPopUp")) RunPreviewCommand(key, false);
    }, false);
    // Pop-up items pass fromPopUp true, so OpenEntry places the entry screen near the grid.
    keyPopUp = form.PopUp(QStringLiteral("keyPopUp"), QStringLiteral("PopUp"),
                          {{QStringLiteral("keyAdd"), QStringLiteral("&Add New"), [this] { RunPreviewCommand(QStringLiteral("keyAdd"), true); }},
                           {QStringLiteral("keyEdit"), QStringLiteral("&ViewEdit"), [this] { RunPreviewCommand(QStringLiteral("keyEdit"), true); }},
                           {QStringLiteral("keyDelete"), QStringLiteral("&Delete"), [this] { RunPreviewCommand(QStringLiteral("keyDelete"), true); }}});

    connect(txtFilename, &QLineEdit::textChanged, this, [this] { txtFilename_Change(); });
    EmployeeListPanel::Rule list;
    // The name entry is at index 1, so the search column is 2, counting the fixed column 0.
    list.searchCol = 1 + Entry(&PreviewPunch::name);   // after the fixed column
    list.firstRow = EmployeeListPanel::kFixedRows;
    list.skipLoneRow = true;
    m_list = new EmployeeListPanel(mshPreview, txtSearch, list, this);
    // Pressing is watched on the viewport, where the grid's mouse events arrive.
    mshPreview->viewport()->installEventFilter(new RightButtonFilter(this, mshPreview->viewport()));
    // All entries are -1 here, so the commands and the upload find no columns until a preview
    // loads.
    FindPreviewColumns();   // none until a preview is loaded
}

frmImportDTR::~frmImportDTR() = default;

frmImportDTR::Mode frmImportDTR::ImportMode() const
{
    const clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // ImportBioscript other than 1 means a date-range pull. Otherwise a non-zero BioScriptFilter
    // means a text file; e.g. "1" and "0" give Spreadsheet.
    if (AsNumber(setup.ImportBioscript()) != 1) return Mode::DateRange;
    return AsNumber(setup.BioScriptFilter()) != 0 ? Mode::TextFile : Mode::Spreadsheet;
}

void frmImportDTR::Form_Load()
{
    // The idle size hides the progress strip below the window.
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kFullHeight - kBusyExtra));

    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    setup.Load_CurrentTimekeepingSettings();

    // The menu is emptied first, so loading the form again does not duplicate its entries. It then
    // gets Ctrl+A, Ctrl+E and Ctrl+D.
    Menu->RemoveAll();
    Menu->Add(KeyedMenu::kTopLevel, QStringLiteral("keyPopUp"), 0, QStringLiteral("&PopUp"), {}, 0, 0, 0, true, true);
    Menu->Add(QStringLiteral("keyPopUp"), QStringLiteral("keyAdd"), 0, QStringLiteral("&Add New"), {}, vbCtrlMask, 'A', 0, true, true);
    Menu->Add(QStringLiteral("keyPopUp"), QStringLiteral("keyEdit"), 0, QStringLiteral("&View/Edit"), {}, vbCtrlMask, 'E', 0, true, true);
    Menu->Add(QStringLiteral("keyPopUp"), QStringLiteral("keyDelete"), 0, QStringLiteral("&Delete"), {}, vbCtrlMask, 'D', 0, true, true);

    txtFilename->clear();
    // The date-range mode needs no file, so Import is enabled at once.
    if (ImportMode() == Mode::DateRange) {
        cmdImport->setEnabled(true);
        lblFilename->hide();
        txtFilename->hide();
        cmdBrowse->hide();
        // The date row moves up into the place of the hidden file row.
        for (QLabel* l : {lblDateRange, lblFrom, lblTo}) l->move(l->x(), TwipsToPixels(1200));
        for (DTPicker* p : dtpRange) p->move(p->x(), TwipsToPixels(1150));
        // the file row's place is taken: the preview moves up into it and grows by as much
        const int gained = TwipsToPixels(2160 - 1660);
        m_fraFile->resize(m_fraFile->width(), TwipsToPixels(1660));
        m_fraPreview->setGeometry(m_fraPreview->x(), m_fraPreview->y() - gained, m_fraPreview->width(), m_fraPreview->height() + gained);
        for (QWidget* w : {static_cast<QWidget*>(mshPreview), static_cast<QWidget*>(lblStatus)})
            w->resize(w->width(), w->height() + gained);
    } else {
        // In the file modes, Import stays disabled until txtFilename_Change sees a name.
        cmdImport->setEnabled(false);
        lblFilename->show();
        txtFilename->show();
        cmdBrowse->show();
    }
    const std::optional<QDate> start = ParseDate(setup.StartDate()), end = ParseDate(setup.EndDate());
    // Both period dates must parse, or Form_Load throws a DbError and stops before setting the
    // pickers.
    if (!start || !end) throw DbError(QStringLiteral("Type mismatch"), QStringLiteral("frmImportDTR"));
    dtpRange[0]->setValue(*start);
    // The end is one day after the period's end date; the start is left as it is.
    dtpRange[1]->setValue(end->addDays(1));
    // Upload is enabled only after a preview has loaded.
    cmdUpdate->setEnabled(false);
    SetPlaceholder();
    lblInfo->setText(QStringLiteral("This part of the system enables you to import / pick-up data from a text file. "
                                    "Please enter the file to import data from."));
}

// The grid column of a field, or -1 when the loaded header lacks it.
int frmImportDTR::PreviewCol(QString PreviewPunch::*field) const { return m_previewCols[size_t(Entry(field))]; }

// True only when every field given has a column. A placeholder grid fails for any field.
bool frmImportDTR::PreviewHas(std::initializer_list<QString PreviewPunch::*> fields) const
{
    for (QString PreviewPunch::*f : fields)
        if (PreviewCol(f) < 0) return false;
    return true;
}

// Fields whose column was not found stay empty in the result.
PreviewPunch frmImportDTR::PreviewRow(int row) const
{
    PreviewPunch p;
    for (size_t i = 0; i < std::size(kPreviewColumns); ++i)
        if (m_previewCols[i] >= 0) p.*(kPreviewColumns[i].field) = mshPreview->TextMatrix(row, m_previewCols[i]);
    return p;
}

// Resets every entry to -1, then scans the non-fixed columns. For each entry, the first column
// whose header matches wins; e.g. a "DATE" header in column 3 maps the date field to 3.
void frmImportDTR::FindPreviewColumns()
{
    m_previewCols.assign(std::size(kPreviewColumns), -1);
    // Without a header row there is nothing to match.
    if (mshPreview->FixedRows() < 1) return;
    for (int c = mshPreview->FixedCols(); c < mshPreview->Cols(); ++c)
        for (size_t i = 0; i < std::size(kPreviewColumns); ++i)
            if (m_previewCols[i] < 0 && mshPreview->TextMatrix(0, c) == QLatin1String(kPreviewColumns[i].name)) m_previewCols[i] = c;
}

modDTR::LogColumns frmImportDTR::PreviewLogColumns() const
{
    // The machine, time and type columns that the modDTR checks read.
    return {PreviewCol(&PreviewPunch::number), PreviewCol(&PreviewPunch::time), PreviewCol(&PreviewPunch::type)};
}

// Turns the grid into one header cell reading "No items to display." That header matches no table
// name, so the map ends all -1.
void frmImportDTR::SetPlaceholder()
{
    mshPreview->setFixedCols(0);
    mshPreview->setRows(2);
    mshPreview->setCols(1);
    mshPreview->setFixedRows(1);
    mshPreview->Clear();
    // The grid's own width: its viewport is not laid out yet while the screen is being built.
    mshPreview->setColWidth(0, PixelsToTwips(mshPreview->width() - 2 * mshPreview->frameWidth()));
    mshPreview->setTextMatrix(0, 0, QStringLiteral("No items to display."));
    FindPreviewColumns();
}

// The preview shows the staged rows from a compact copy of their texts, not from cells of its
// own; the recordset's rows are taken as they came (packed by the server when many), which
// closes it.
void frmImportDTR::ShowPreview(const RecordsetPtr& rs)
{
    std::shared_ptr<CompactRows> rows = CompactRows::FromRows(rs->TakeRows());
    // Column 0 becomes fixed; FormatPreviewGrid then hides it along with any column the table
    // lacks.
    mshPreview->setFixedCols(1);
    mshPreview->setRowSource(std::move(rows));
    FindPreviewColumns();
}

void frmImportDTR::FormatPreviewGrid()
{
    // the fixed column and any column the table does not name are hidden
    for (int c = 0; c < mshPreview->Cols(); ++c) mshPreview->setColWidth(c, 0);
    // Each found column gets its table width, and its cells and header are centred where the table
    // says so.
    for (size_t i = 0; i < std::size(kPreviewColumns); ++i) {
        const int c = m_previewCols[i];
        if (c < 0) continue;
        mshPreview->setColWidth(c, kPreviewColumns[i].width);
        if (kPreviewColumns[i].centred) {
            mshPreview->setColAlignment(c, flexAlignCenterCenter);
            mshPreview->setColAlignmentFixed(c, flexAlignCenterCenter);
        }
    }
}

void frmImportDTR::SetStatus(const QString& text)
{
    // DoEvents lets the new text paint before the blocking work continues.
    lblStatus->setText(text);
    DoEvents();
}

// The busy display: wait pointer, the commands that change data disabled, the window taller by
// the progress bar, the grid hidden behind the status text.
void frmImportDTR::BeginBusy(const QString& status)
{
    // m_running is set first, so clicks handled during the DoEvents calls of the work return at
    // once.
    m_running = true;
    // Held until EndBusy resets it.
    m_busy = std::make_unique<BusyGuard>(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget* w : {static_cast<QWidget*>(cmdImport), static_cast<QWidget*>(cmdUpdate), static_cast<QWidget*>(cmdRefresh),
                       static_cast<QWidget*>(cmdBrowse), static_cast<QWidget*>(txtFilename),
                       static_cast<QWidget*>(dtpRange[0]), static_cast<QWidget*>(dtpRange[1])})
        w->setEnabled(false);
    // The window grows by kBusyExtra to uncover the progress bar, and the MDI sub-window is
    // resized to match.
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kFullHeight));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->adjustSize();
    mshPreview->hide();
    lblStatus->show();
    SetStatus(status);
}

void frmImportDTR::EndBusy()
{
    // Import and Upload are not re-enabled here; each caller sets them from the outcome.
    QApplication::restoreOverrideCursor();
    for (QWidget* w : {static_cast<QWidget*>(cmdRefresh), static_cast<QWidget*>(cmdBrowse), static_cast<QWidget*>(txtFilename),
                       static_cast<QWidget*>(dtpRange[0]), static_cast<QWidget*>(dtpRange[1])})
        w->setEnabled(true);
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kFullHeight - kBusyExtra));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->adjustSize();
    mshPreview->show();
    m_busy.reset();
    m_running = false;
}

void frmImportDTR::ShowCount(int count, int unreadable)
{
    // Counts below 2 use the singular, so 0 also reads "0 record has been imported."
    QString text = QString::number(count) + (count < 2 ? QStringLiteral(" record") : QStringLiteral(" records")) +
                   QStringLiteral(" has been imported.");
    // The skipped-lines sentence is added only when at least one line was unreadable.
    if (unreadable > 0)
        text += QStringLiteral("\r\n") + QString::number(unreadable) +
                (unreadable == 1 ? QStringLiteral(" line of the file could not be read and was skipped.")
                                 : QStringLiteral(" lines of the file could not be read and were skipped."));
    MsgBox(text, vbInformation + vbOKOnly);
}

void frmImportDTR::cmdBrowse_Click()
{
    try {
        const QString filter = Ctx().gPayrollSetup().BioScriptFileFilter();
        // A cancelled dialog keeps the previous chosen name, which is written back to the box.
        if (const std::optional<QString> chosen = FileDialogs().OpenFileName(filter, QStringLiteral("Open"))) m_dialogFileName = *chosen;
        txtFilename->setText(m_dialogFileName);
        cmdUpdate->setEnabled(false);
        // A new file invalidates the preview for upload until it is imported.
        cmdImport->setEnabled(true);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("ERROR: ") + e.Description());
    }
}

void frmImportDTR::txtFilename_Change() { cmdImport->setEnabled(!txtFilename->text().isEmpty()); }

void frmImportDTR::cmdImport_Click()
{
    // Refresh calls this too, so the guard covers both buttons.
    if (m_running) return;
    Mode mode;
    QDate from, to;
    try {
        // The lock is checked before anything else; a DbError here, or in reading the mode or
        // dates, gives the import-problem message.
        if (RefusedByUploadLock()) return;
        mode = ImportMode();
        from = dtpRange[0]->Date();
        to = dtpRange[1]->Date();
        // The range is checked only for the date-range mode. For example, 03/16 to 03/01 is
        // refused.
        if (mode == Mode::DateRange && to < from) {
            MsgBox(QStringLiteral("Please check date range"), vbInformation + vbOKOnly);
            dtpRange[1]->setFocus();
            return;
        }
    } catch (const DbError&) {
        MsgBox(kImportProblem, vbCritical + vbOKOnly);
        return;
    }
    switch (mode) {
    case Mode::DateRange:
        cmdRefresh->show();
        ImportLogsByDateRange(from, to);
        break;
    case Mode::TextFile:
        ImportLogsFromTextFile();
        cmdRefresh->show();
        break;
    case Mode::Spreadsheet:
        ImportLogsFromSpreadsheet();
        break;
    }
}

void frmImportDTR::ImportLogsByDateRange(const QDate& from, const QDate& to)
{
    BeginBusy(QStringLiteral("Loading... Please wait..."));
    // count stays -1 if the pull fails, which also keeps Upload disabled.
    prbImport->setValue(0);
    int count = -1;
    try {
        const clsPayrollSetup& setup = Ctx().gPayrollSetup();
        const bool multiple = setup.IsMultipleCompany() == QLatin1String("1");
        // The range is initialised on the server before it is pulled, with the multiple-company
        // flag and the current company code.
        m_data.InitializeRange(from, to, multiple, Ctx().gCompanyCode);
        RecordsetPtr rs = m_data.PullRange(from, to, multiple, Ctx().gCompanyCode);
        count = rs->RecordCount();
        ShowPreview(rs);
        // The preview range is recorded only after the preview has loaded; corrections and the
        // upload use it.
        m_previewFrom = from;
        m_previewTo = to;
        SetStatus(QStringLiteral("Validating data..."));
        // The pair check runs only when rows came back.
        if (count > 0) modDTR::CheckPunchPairs(*mshPreview, PreviewLogColumns(), objectName());
        FormatPreviewGrid();
        ShowCount(count);
        lblStatus->hide();
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("ERROR: ") + e.Description());
        count = -1;
    }
    EndBusy();
    cmdImport->setEnabled(false);
    // Upload is allowed only when more than one record came back; a single pulled punch leaves it
    // disabled.
    m_previewToUpload = count > 1;
    cmdUpdate->setEnabled(count > 1);
    DoEvents();
}

void frmImportDTR::ImportLogsFromTextFile()
{
    BeginBusy(QStringLiteral("Loading... Please wait..."));
    bool ok = false;
    bool previewReplaced = false;
    try {
        const QString path = txtFilename->text();
        // The path is checked before the range is read or anything is imported.
        if (!ImportDtrData::IsAcceptedPath(path)) throw DbError(ImportDtrData::InvalidPathText(), QStringLiteral("frmImportDTR"));
        const QDate from = dtpRange[0]->Date(), to = dtpRange[1]->Date();
        // Whether imported data already exists for the range decides whether overwriting is asked
        // about.
        const bool found = SearchImportedData();
        RecordsetPtr rs;
        PunchFileReport report;
        // A refresh never imports; it reads back what is stored. A fresh import with nothing
        // stored overwrites without asking. With data stored, the user is asked, and No is the
        // default.
        bool overwrite = !m_refreshOnly;
        if (!m_refreshOnly && found)
            overwrite = ShowMessage(QStringLiteral("Do you want to overwrite existing data?"), vbQuestion + vbYesNo + vbDefaultButton2,
                                    ApplicationTitle()) == vbYes;
        // declined means the user kept the existing data; a refresh is never declined.
        const bool declined = !m_refreshOnly && !overwrite;
        DoEvents();
        if (overwrite)
            rs = m_data.ImportFile(path, from, to, Ctx().gPayrollSetup().TKVersion() == QLatin1String("1"), found, report);
        else
            rs = m_data.ReadBack(from, to);
        const int count = rs ? rs->RecordCount() : 0;
        // A null recordset means nothing in the file falls in the range, which is told apart from
        // an empty one.
        if (!rs) {
            // nothing of the file falls in the range: the range keeps what it held
            const int readable = report.punches + report.duplicates;
            MsgBox(QStringLiteral("The file you selected holds no punch from ") + FormatDate(from, kDateForm) +
                       QStringLiteral(" to ") + FormatDate(to, kDateForm) + QStringLiteral(": ") + QString::number(readable) +
                       (readable == 1 ? QStringLiteral(" readable line, ") : QStringLiteral(" readable lines, ")) +
                       QString::number(report.unreadable) +
                       (report.unreadable == 1 ? QStringLiteral(" unreadable line.") : QStringLiteral(" unreadable lines.")) +
                       QStringLiteral(" Nothing has been changed. Please select another file."),
                   vbInformation + vbOKOnly);
        } else if (count == 0 && declined) {
            MsgBox(QStringLiteral("Nothing was imported from the file: the existing data was kept, and no imported punch of ") +
                       FormatDate(from, kDateForm) + QStringLiteral(" to ") + FormatDate(to, kDateForm) +
                       QStringLiteral(" is stored now."),
                   vbInformation + vbOKOnly);
        } else if (count == 0) {
            MsgBox(QStringLiteral("The File you selected is empty. Please select another file."), vbInformation + vbOKOnly);
        } else {
            // Only this branch replaces the preview, which then takes the new range.
            previewReplaced = true;
            ShowPreview(rs);
            m_previewFrom = from;
            m_previewTo = to;
            FormatPreviewGrid();
            SetStatus(QStringLiteral("Importing data..."));
            modDTR::CheckPunchPairs(*mshPreview, PreviewLogColumns(), objectName());
            ok = true;
            if (declined)
                // nothing of the file went in: the preview shows what was imported before
                MsgBox(QStringLiteral("Nothing was imported from the file: the existing data was kept. The preview shows the ") +
                           QString::number(count) + (count == 1 ? QStringLiteral(" punch") : QStringLiteral(" punches")) +
                           QStringLiteral(" imported before for ") + FormatDate(from, kDateForm) + QStringLiteral(" to ") +
                           FormatDate(to, kDateForm) + QLatin1Char('.'),
                       vbInformation + vbOKOnly);
            else
                ShowCount(count, report.unreadable);
        }
        if (rs) rs->Close();
        lblStatus->hide();
    } catch (const DbError& e) {
        MsgBox(e.Description());
    }
    EndBusy();
    cmdImport->setEnabled(false);
    // a file refused leaves the preview, and the Upload of what it holds, as they were
    if (previewReplaced) m_previewToUpload = ok;
    cmdUpdate->setEnabled(m_previewToUpload);
    DoEvents();
}

// A DbError counts as "no existing data", so the import goes ahead without the overwrite question.
bool frmImportDTR::SearchImportedData()
{
    try {
        return m_data.HasImportedData(dtpRange[0]->Date(), dtpRange[1]->Date());
    } catch (const DbError&) {
        MsgBox(QStringLiteral("Problem encountered while searching imported data. Please contact EDP."), vbCritical + vbOKOnly);
        return false;
    }
}

void frmImportDTR::ImportLogsFromSpreadsheet()
{
    MsgBox(QStringLiteral("ERROR: "));
    mshPreview->show();
}

void frmImportDTR::cmdRefresh_Click()
{
    if (m_running) return;
    // The flag holds only for the nested import, making the text mode read back instead of
    // importing.
    m_refreshOnly = true;
    cmdImport_Click();
    m_refreshOnly = false;
}

void frmImportDTR::cmdExit_Click() { close(); }

// Search keys are handed to the employee list panel.
void frmImportDTR::txtSearch_KeyPress(int& keyAscii) { m_list->SearchKey(keyAscii); }

void frmImportDTR::mshPreview_RightButton(const QPoint& at)
{
    // The menu opens only once Import is disabled, i.e. after a load or a refusal, and never while
    // busy.
    if (cmdImport->isEnabled() || m_running) return;
    // the menu's commands act on the row clicked: it becomes the current row first
    const int row = mshPreview->RowAt(at.y());
    // A click on the header or below the last row does nothing.
    if (row < mshPreview->FixedRows() || row >= mshPreview->Rows()) return;
    mshPreview->setRow(row);
    mshPreview->setRowSel(row);
    const QPoint place(at.x(), at.y() + TwipsToPixels(2900));
    keyPopUp->popup(mapToGlobal(place));
}

void frmImportDTR::RunPreviewCommand(const QString& key, bool fromPopUp)
{
    // A data row of a loaded preview is needed; nothing changes while an import or upload runs.
    if (m_running || mshPreview->Row() < 1 ||
        !PreviewHas({&PreviewPunch::number, &PreviewPunch::name, &PreviewPunch::date, &PreviewPunch::type, &PreviewPunch::dateTime}))
        return;
    const PreviewPunch punch = PreviewRow(mshPreview->Row());
    const std::optional<QDateTime> when = ParseDateTime(punch.dateTime);
    // A row whose date-time does not parse is ignored.
    if (!when) return;
    const QString type = punch.type;
    if (key != QLatin1String("keyAdd") && key != QLatin1String("keyEdit") && key != QLatin1String("keyDelete")) return;
    // the import is the organisation's; its corrections only of employees the user reaches
    try {
        // A DbError during the reach check is shown, and nothing opens.
        if (!m_data.ReachesMachine(punch.number, UserReach::Current())) {
            const QString employee = punch.empnum.isEmpty() ? QString() : punch.empnum + QStringLiteral(" - ") + punch.name;
            ShowMessage(ImportDtrData::OutOfReachText(punch.number, employee), vbExclamation + vbOKOnly, ApplicationTitle());
            return;
        }
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("ERROR: ") + e.Description());
        return;
    }
    if (key == QLatin1String("keyDelete")) {
        DeleteCurrentPunch();
        return;
    }
    ImportDtrEntryValues v;
    v.MachineNum = punch.number;
    v.Employee = punch.name;
    // A known employee number is shown as "number - name".
    if (!punch.empnum.isEmpty()) v.Employee = punch.empnum + QStringLiteral(" - ") + v.Employee;
    v.TransDate = when->date();
    v.TransTime = *when;
    v.OldTransTime = *when;
    // The entry screen gets the preview's range, which was set when the preview loaded.
    v.RangeFrom = m_previewFrom;
    v.RangeTo = m_previewTo;
    v.OldPunchType = type;
    if (key == QLatin1String("keyAdd")) {
        v.PunchType = type.startsWith(QLatin1Char('I')) ? QStringLiteral("O") : QStringLiteral("I");
        v.OldTransDate = when->date();
        v.Mode = QStringLiteral("0");
    } else if (key == QLatin1String("keyEdit")) {
        // Editing takes the old date from the DATE cell, which must parse, and keeps the first
        // letter of the type.
        const std::optional<QDate> shown = ParseDate(punch.date);
        if (!shown) return;
        v.PunchType = type.left(1);
        v.OldTransDate = *shown;
        v.Mode = QStringLiteral("1");
    } else {
        return;
    }
    OpenEntry(v, fromPopUp);
}

void frmImportDTR::OpenEntry(const ImportDtrEntryValues& values, bool fromPopUp)
{
    // An open entry screen whose unsaved changes the user keeps is left alone, and nothing new
    // opens.
    if (auto* open = Screens().Find<frmImportDTREntry>(); open && !open->DisregardChanges()) return;
    auto* dlg = Screens().Show<frmImportDTREntry>();
    if (!dlg) return;
    dlg->LoadEntry(values);
    if (fromPopUp) {
        const QPoint place(mshPreview->width() - TwipsToPixels(3000), mshPreview->mapTo(this, QPoint(0, 0)).y() + TwipsToPixels(1000));
        if (QMdiSubWindow* sub = Screens().SubWindowOf(dlg))
            sub->move(place);
        else
            dlg->move(place);
    }
}

void frmImportDTR::DeleteCurrentPunch()
{
    // RunPreviewCommand checked that the row's date-time parses, so the dereference below has a
    // value.
    const PreviewPunch punch = PreviewRow(mshPreview->Row());
    // the question names the punch deleted: its machine number, employee, day, time and type
    const QString employee = punch.empnum.trimmed().isEmpty() ? punch.name.trimmed()
                                                              : punch.empnum.trimmed() + QStringLiteral(" - ") + punch.name.trimmed();
    if (ShowMessage(QStringLiteral("Are you sure you want to delete this transaction?\r\nMach. No. ") + punch.number.trimmed() +
                        (employee.isEmpty() ? QString() : QStringLiteral(" (") + employee + QLatin1Char(')')) +
                        QStringLiteral(": ") + punch.date.trimmed() + QLatin1Char(' ') + punch.time.trimmed() + QLatin1Char(' ') +
                        punch.type.trimmed(),
                    vbQuestion + vbYesNo, ApplicationTitle()) != vbYes)
        return;
    ImportDtrEntryValues deleted;
    deleted.MachineNum = punch.number;
    deleted.OldTransTime = *ParseDateTime(punch.dateTime);
    deleted.OldTransDate = deleted.OldTransTime.date();
    deleted.OldPunchType = punch.type;
    // Mode "2" makes ShowCorrection remove the row and add none.
    deleted.Mode = QStringLiteral("2");
    try {
        m_data.SaveDeletedLog(deleted.MachineNum, deleted.OldTransTime, deleted.OldPunchType, Ctx().gUserId);
    } catch (const DbError& e) {
        MsgBox(e.Description(), vbCritical + vbOKOnly, ApplicationTitle());
        return;
    }
    ShowMessage(QStringLiteral("DTR was successfully deleted."), vbInformation + vbOKOnly, ApplicationTitle());
    ShowCorrection(deleted);
}

void frmImportDTR::ShowCorrection(const ImportDtrEntryValues& c)
{
    // With auto-refresh "1", the whole preview is read again instead of being patched.
    if (Ctx().gPayrollSetup().AutoRefreshImportDTR() == QLatin1String("1")) {
        cmdRefresh_Click();
        return;
    }
    FlexGrid& g = *mshPreview;
    if (!PreviewHas({&PreviewPunch::number, &PreviewPunch::name, &PreviewPunch::date, &PreviewPunch::time, &PreviewPunch::type,
                     &PreviewPunch::dateTime, &PreviewPunch::empnum}))
        return;
    const int numberCol = PreviewCol(&PreviewPunch::number), whenCol = PreviewCol(&PreviewPunch::dateTime);
    const int typeCol = PreviewCol(&PreviewPunch::type);
    // The stored date-time must match this text exactly for the row to be found.
    const QString form = QStringLiteral("MM/dd/yyyy HH:mm:ss");
    // the row the correction was made on, and the employee's rows around it
    int source = -1, groupEnd = -1;
    // groupEnd ends on the machine's last row. source is its first row with the old date-time and
    // type.
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, numberCol) != c.MachineNum) continue;
        groupEnd = r;
        if (source < 0 && g.TextMatrix(r, whenCol) == c.OldTransTime.toString(form) && g.TextMatrix(r, typeCol) == c.OldPunchType)
            source = r;
    }
    if (source < 0) {   // the row is not in view as it was: the preview is read again
        cmdRefresh_Click();
        return;
    }
    const PreviewPunch was = PreviewRow(source);
    // An edit (mode 1) or a delete (mode 2) removes the source row, and the group's end moves up
    // one.
    if (c.Mode != QLatin1String("0")) {
        g.RemoveItem(source);
        --groupEnd;
    }
    if (c.Mode == QLatin1String("0") || c.Mode == QLatin1String("1")) {
        const QDateTime when(c.TransDate, c.TransTime.time());
        // The new row goes before the machine's first later punch, or else after its last row.
        // Example: rows 4–6 hold 08:00, 12:00 and 17:00; a 13:00 punch goes in at row 6.
        int at = groupEnd + 1;
        for (int r = 1; r <= groupEnd; ++r) {
            if (g.TextMatrix(r, numberCol) != c.MachineNum) continue;
            const auto other = ParseDateTime(g.TextMatrix(r, whenCol));
            if (other && when < *other) {
                at = r;
                break;
            }
        }
        // Name and employee number are copied from the row the correction was made on.
        PreviewPunch added = was;
        added.number = c.MachineNum;
        added.date = when.toString(QStringLiteral("MM/dd/yyyy"));
        added.time = when.toString(QStringLiteral("HH:mm:ss"));
        // the type as it is stored: I, O, or X for any other (the range upload compares them)
        const int code = ImportDtrData::EntryPunchCode(c.PunchType.trimmed().left(1));
        added.type = code == 1 ? QStringLiteral("I") : code == 3 ? QStringLiteral("O") : QStringLiteral("X");
        added.dateTime = added.date + QLatin1Char(' ') + added.time;
        // One cell per grid column; unmapped columns stay empty. They are joined by tabs, as
        // AddItem expects.
        QStringList cells(g.Cols());
        for (size_t i = 0; i < std::size(kPreviewColumns); ++i)
            if (m_previewCols[i] >= 0) cells[m_previewCols[i]] = added.*(kPreviewColumns[i].field);
        g.AddItem(cells.join(QLatin1Char('\t')), at);
    }
    // The marks are cleared and the pair check runs again on the whole grid, but only when data
    // rows remain.
    modDTR::ClearLogMarks(g);
    if (g.Rows() > 1) modDTR::CheckPunchPairs(g, PreviewLogColumns(), objectName());
}

bool frmImportDTR::RefusedByUploadLock()
{
    clsPayrollSetup& setup = Ctx().gPayrollSetup();
    // Settings are reloaded, so the lock reflects the server's state now.
    setup.Load_CurrentTimekeepingSettings();
    if (!IsLockedByUpload(setup)) return false;
    WarnAlreadyUploaded(kLockLine);
    return true;
}

void frmImportDTR::cmdUpdate_Click()
{
    if (m_running) return;
    // The period may have been marked uploaded since the preview was loaded: the lock is read
    // now, as the import reads it.
    try {
        if (RefusedByUploadLock()) return;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("ERROR: ") + e.Description());
        return;
    }
    BeginBusy(QStringLiteral("Uploading imported data..."));
    prbImport->setMinimum(1);
    // The bar runs from 1 to the grid's row count, and never to less than 1.
    prbImport->setMaximum(std::max(1, mshPreview->Rows()));
    bool ok = false;
    // each row read from the preview as the upload comes to it
    const int numberCol = PreviewCol(&PreviewPunch::number), dateCol = PreviewCol(&PreviewPunch::date);
    const int timeCol = PreviewCol(&PreviewPunch::time), typeCol = PreviewCol(&PreviewPunch::type);
    // A missing column yields empty text rather than reading column -1.
    const auto text = [this](int r, int c) { return c < 0 ? QString() : mshPreview->TextMatrix(r, c); };
    const auto row = [&](int i) {
        // Upload index i reads grid row i + 1, below the header.
        const int r = i + 1;
        return LogSheetRow{text(r, numberCol), text(r, dateCol), text(r, timeCol), text(r, typeCol)};
    };
    // The number of data rows, never negative.
    const int rows = std::max(0, mshPreview->Rows() - 1);
    int added = 0;
    bool refresh = false;
    try {
        const clsPayrollSetup& setup = Ctx().gPayrollSetup();
        DoEvents();
        // Redraw stays off during the upload; each catch and the line after them turn it back on.
        mshPreview->setRedraw(false);
        EventPump pump;   // the progress a few times a second
        added = m_data.UploadToLogSheet(rows, row, setup.ClientType(), setup.IsMultipleCompany() == QLatin1String("1"),
                                        Ctx().gCompanyCode, [this, &pump](int r) {
                                            // The bar moves every 64th row and at the last. Events
                                            // are pumped at most every 256th row, and only when
                                            // the pump is due.
                                            if (r % 64 == 0 || r == mshPreview->Rows() - 1) prbImport->setValue(r);
                                            if (r % 256 == 0 && pump.Due()) pump.Pump();
                                        },
                                        m_previewFrom, m_previewTo);
        ok = true;
    } catch (const PreviewOutOfDate& e) {
        // (ClientType "7") the range's staged punches are not those the preview shows
        mshPreview->setRedraw(true);
        refresh = ShowMessage(ChangedRangeText(e.Change(), m_previewFrom, m_previewTo), vbExclamation + vbYesNo,
                              ApplicationTitle()) == vbYes;
    } catch (const DbError& e) {
        mshPreview->setRedraw(true);
        // A preview older than the period (a program left open while another user began the next
        // one) may hold punches of days of a period payroll has taken: the server judges each
        // punch by the day it belongs to (an arrival before midnight for a shift from midnight is
        // the next day's), names those days and uploads nothing.
        const bool locked = e.Description().startsWith(QLatin1String(kLockedDaysRefusal));
        // The preview may be older than another user's deletion or correction of its punches:
        // the server refused the upload, and the punches are named (read afresh, nothing written).
        std::vector<LogSheetRow> stale;
        try {
            // A failure to read the stale rows leaves the list empty, so the plain error is shown.
            if (!locked) stale = m_data.StaleRows(rows, row, m_previewFrom, m_previewTo);
        } catch (const DbError&) {
            // the refusal's own text says what was wrong
        }
        if (locked)
            MsgBox(e.Description(), vbCritical + vbOKOnly);
        else if (stale.empty())
            MsgBox(QStringLiteral("ERROR: ") + e.Description());
        else
            refresh = ShowMessage(StalePreviewText(stale), vbExclamation + vbYesNo, ApplicationTitle()) == vbYes;
    }
    mshPreview->setRedraw(true);
    // After a refusal, Upload stays enabled. A refresh the user accepted runs only after EndBusy,
    // since cmdRefresh_Click returns at once while m_running is set.
    if (!ok) {
        EndBusy();
        cmdImport->setEnabled(false);
        cmdUpdate->setEnabled(true);
        DoEvents();
        if (refresh) cmdRefresh_Click();
        return;
    }
    DoEvents();
    // every punch of the preview was in the log sheet already: nothing was written, nor is the
    // period's data marked entered again
    if (added == 0)
        MsgBox(QStringLiteral("Nothing to upload: every punch of the preview is already in the log sheet."),
               vbInformation + vbOKOnly);
    else
        MsgBox(QStringLiteral("Uploading has been successfully completed."), vbInformation + vbOKOnly);
    EndBusy();
    cmdImport->setEnabled(false);
    // A completed upload cannot be repeated from this preview.
    m_previewToUpload = false;
    cmdUpdate->setEnabled(false);
    lblStatus->hide();
    // The data status changes only when at least one punch was written.
    if (added > 0) UpdateDataStatus();
}

// The data-entry and processing status of the payroll half the upload fed.
void frmImportDTR::UpdateDataStatus()
{
    // The company row is re-read first, so the statuses are saved over current values.
    clsCompanySetup& company = Ctx().gCompanySetup();
    company.RefreshCompany();
    // Not the same half: only the half IsFirstHalf names (compared ignoring case) is marked
    // entered and unprocessed. The same half marks both.
    if (company.IsSameHalf() != QLatin1String("True")) {
        if (company.IsFirstHalf().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            company.setDataEntryStatus(QStringLiteral("1"));
            company.setDataProcessStatus(QStringLiteral("0"));
        } else {
            company.setDataEntryStatus2(QStringLiteral("1"));
            company.setDataProcessStatus2(QStringLiteral("0"));
        }
    } else {
        company.setDataEntryStatus(QStringLiteral("1"));
        company.setDataEntryStatus2(QStringLiteral("1"));
        company.setDataProcessStatus(QStringLiteral("0"));
        company.setDataProcessStatus2(QStringLiteral("0"));
    }
    company.SaveCompanyProfile();
}

} // namespace tallora
