// The punch logs' list screens in the random walk: DTR Computer Name, Pass Slip, Outbase DTR, and
// the preview of Import DTR.
#include "ListWalk.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/EditScreen.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "punchlogs/frmDTRComputerName.h"
#include "punchlogs/ImportDtrData.h"
#include "punchlogs/frmImportDTR.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "punchlogs/frmPassSlip.h"

#include <QPushButton>
#include <QTest>

using namespace tallora;
using namespace tallora::walk;

namespace {

// Builds the walk's screen for computer names, keyed by the trimmed, upper-cased name, so a list
// cell "walk-pc " and a box holding "Walk-PC" both give "WALK-PC".
Screen ComputerNames(const WalkDb&)
{
    Screen s;
    s.key = QStringLiteral("keyDTRComputerName");
    s.table = QStringLiteral("tbcComputerName");
    s.rowKey = [](const auto& r) { return r.at("computername").trimmed().toUpper(); };
    s.list = [](QWidget* w) { return static_cast<frmDTRComputerName*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) {
        const QString name = static_cast<frmDTRComputerName*>(w)->mshlist->TextMatrix(row, 0).trimmed().toUpper();
        // A blank cell yields no key rather than an empty one, so blank rows match no record.
        return name.isEmpty() ? QStringList() : QStringList{name};
    };
    s.boxKeys = [](QWidget* w) {
        const QString name = static_cast<frmDTRComputerName*>(w)->txtComputerName->text().trimmed().toUpper();
        return name.isEmpty() ? QStringList() : QStringList{name};
    };
    // Keys are upper-cased while the question may show the name in its stored case, so the match
    // ignores case.
    s.names = [](const QString& q, const QString& key) { return q.contains(key, Qt::CaseInsensitive); };
    s.keyBox = [](QWidget* w) { return static_cast<frmDTRComputerName*>(w)->txtComputerName; };
    s.keyTexts = [](QWidget* w) {
        auto* f = static_cast<frmDTRComputerName*>(w);
        // "WALK-PC" is put first, then each non-blank name of column 0 from row 1 down; row 0 is
        // skipped and, unlike the other screens' lists, the start is fixed at 1 rather than read
        // from FixedRows().
        QStringList texts{QStringLiteral("WALK-PC")};
        for (int r = 1; r < f->mshlist->Rows(); ++r)
            if (!f->mshlist->TextMatrix(r, 0).trimmed().isEmpty()) texts << f->mshlist->TextMatrix(r, 0).trimmed();
        return texts;
    };
    s.typeValue = [](QWidget* w, Rng& rng) {
        QLineEdit* box = static_cast<frmDTRComputerName*>(w)->txtSaveAs;
        box->setFocus();
        // end(false) moves the cursor to the end without selecting, so the click appends one
        // letter instead of replacing the text; a draw of 2 appends 'C'.
        box->end(false);
        QTest::keyClicks(box, QString(QChar(u'A' + Below(rng, 26))));
    };
    s.otherSave = [](const QString& key) {
        // The key goes in as it stands: "PC01" gives WHERE ComputerName = 'PC01'.
        return QStringLiteral("UPDATE tbcComputerName SET SaveAs = 'OTHER PROGRAM' WHERE ComputerName = '%1'").arg(key);
    };
    // kept: a listed name typed, then the Save As box clicked (which loads the name's row, as
    // leaving the box does), then Save
    s.fixedSeeds = {20, 29};
    return s;
}

Screen PassSlips(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyPassSlip");
    s.table = QStringLiteral("tbtPassSlip");
    // Departure is cut to the minute: empnum "000123" and departure "2027-01-04 08:15:00" give
    // "000123|2027-01-04 08:15".
    s.rowKey = [](const auto& r) { return r.at("empnum") + QLatin1Char('|') + r.at("departure").left(16); };
    s.list = [](QWidget* w) { return static_cast<frmPassSlip*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) {
        FlexGrid* g = static_cast<frmPassSlip*>(w)->mshlist;
        // Columns 2 and 10 hold the employee number and the departure; if either comes out empty
        // after StoredMinute, the row yields no key.
        const QString empnum = g->TextMatrix(row, 2).trimmed(), departure = StoredMinute(g->TextMatrix(row, 10));
        return empnum.isEmpty() || departure.isEmpty() ? QStringList() : QStringList{empnum + QLatin1Char('|') + departure};
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmPassSlip*>(w);
        const QString empnum = f->txtEmpnum->text().trimmed();
        // The box key formats the departure picker's value as "yyyy-MM-dd HH:mm", the same 16
        // characters rowKey keeps, so a shown slip and its stored row give equal keys.
        return empnum.isEmpty() ? QStringList()
                                : QStringList{empnum + QLatin1Char('|') + f->dtpDeparture->Value().toString(QStringLiteral("yyyy-MM-dd HH:mm"))};
    };
    // section(…, 1) takes everything after the first '|', that is the departure minute, which the
    // question must show through ShownMinute.
    s.names = [](const QString& q, const QString& key) { return q.contains(ShownMinute(key.section(QLatin1Char('|'), 1))); };
    s.search = [](QWidget* w) { return static_cast<frmPassSlip*>(w)->txtSearch; };
    s.typeValue = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmPassSlip*>(w);
        QLineEdit* box = Below(rng, 2) ? f->txtPurpose : f->txtDestination;
        // A disabled box is left alone, so nothing is typed while the slip is not open for
        // editing.
        if (!box->isEnabled()) return;
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, QString(QChar(u'a' + Below(rng, 26))));
    };
    s.fillNew = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmPassSlip*>(w);
        const QDate start = f->dtpDate->Date();
        const QDate day = start.addDays(Below(rng, 10));
        f->dtpDate->setValue(day);
        // Departure falls on the quarter hour from 08:00 to 15:45: hour draw 2 and quarter draw 3
        // give 10:45; expected arrival is then 11:45, and an actual-arrival draw of 1 adds 75
        // minutes, giving 12:00.
        const QDateTime out(day, QTime(8 + Below(rng, 8), 15 * Below(rng, 4)));
        f->dtpDeparture->setValue(out);
        f->dtpExpectedArrival->setValue(out.addSecs(3600));
        f->dtpActualArrival->setValue(out.addSecs(3600 + 60 * 15 * Below(rng, 3)));
        f->txtDestination->setFocus();
        QTest::keyClicks(f->txtDestination, QStringLiteral("Walk"));
        QTest::keyClicks(f->txtPurpose, QStringLiteral("Errand"));
    };
    s.otherSave = [](const QString& key) {
        // The minute key gets ":00" appended to meet the stored seconds: "000123|2027-01-04 08:15"
        // matches Departure = '2027-01-04 08:15:00'.
        return QStringLiteral("UPDATE tbtPassSlip SET Purpose = 'OTHER PROGRAM' WHERE Empnum = '%1' AND Departure = '%2:00'")
            .arg(key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1));
    };
    s.pickButton = QStringLiteral("cmdNew");
    s.picks = {};
    // The picks are every employee who already has a slip, followed by the first three active
    // employees by number.
    for (const QStringList& r : db.rows(QStringLiteral("SELECT DISTINCT Empnum FROM tbtPassSlip ORDER BY Empnum"))) s.picks << r.value(0);
    for (const QStringList& r : db.rows(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum LIMIT 3")))
        s.picks << r.value(0);
    s.fixedSeeds = {3, 5};   // kept: a new slip saved under a question that named no slip
    return s;
}

Screen OutbaseLogs(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyOutbaseDTREntry");
    s.table = QStringLiteral("tbtLogSheet");
    QStringList employees;
    // At most two employees who have rows with EntryMode 'B' are taken; with none, the filter
    // becomes Empnum IN (''), which matches no row.
    for (const QStringList& r : db.rows(QStringLiteral("SELECT DISTINCT Empnum FROM tbtLogSheet WHERE EntryMode = 'B' ORDER BY Empnum LIMIT 2")))
        employees << QStringLiteral("'%1'").arg(r.value(0));
    s.where = QStringLiteral("Empnum IN (%1)").arg(employees.isEmpty() ? QStringLiteral("''") : employees.join(", "));
    // e is a copy, so stripping its quotes leaves the list built for the filter untouched.
    for (QString e : employees) s.picks << e.remove(QLatin1Char('\''));
    s.journal = QStringLiteral("tbtAlteredLog");
    s.rowKey = [](const auto& r) { return r.at("empnum") + QLatin1Char('|') + r.at("logdate").left(16) + QLatin1Char('|') + r.at("direction"); };
    s.journalKeys = [](const auto& r) {
        // An altered-log row yields both its new and its old key, so it relates to the pair it was
        // moved to and to the pair it was moved from.
        return QStringList{r.at("empnum") + QLatin1Char('|') + r.at("logdate").left(16) + QLatin1Char('|') + r.at("direction"),
                           r.at("empnum") + QLatin1Char('|') + r.at("oldlogdate").left(16) + QLatin1Char('|') + r.at("olddirection")};
    };
    s.list = [](QWidget* w) { return static_cast<frmOutbaseDTR*>(w)->mshDTR; };
    s.litKeys = [](QWidget* w, int row) {
        FlexGrid* g = static_cast<frmOutbaseDTR*>(w)->mshDTR;
        const auto key = [g](int r) {
            return g->TextMatrix(r, 1).trimmed() + QLatin1Char('|') + StoredMinute(g->TextMatrix(r, 2)) + QLatin1Char('|') +
                   g->TextMatrix(r, 3).trimmed();
        };
        // Rows outside 1..Rows()-1 count as having no type, so a lit row at either edge never
        // pairs with a row off the grid.
        const auto type = [g](int r) { return r >= 1 && r < g->Rows() ? g->TextMatrix(r, 3).trimmed() : QString(); };
        if (type(row).isEmpty()) return QStringList();
        // the pair around the row: a time-in and the time-out after it
        const int in = type(row) == QLatin1String("I") ? row : row - 1, out = in + 1;
        if (type(in) == QLatin1String("I") && type(out) == QLatin1String("O")) return QStringList{key(in), key(out)};
        return QStringList{key(row)};
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmOutbaseDTR*>(w);
        const QString empnum = f->txtFileValue[0]->text().trimmed();
        QStringList keys;
        const QString in = StoredMinute(f->dtpFileValue[0]->Text()), out = StoredMinute(f->dtpFileValue[1]->Text());
        // Both boxes must read as a time; the keys then come in the order time-in, time-out, the
        // same order litKeys gives a pair.
        if (empnum.isEmpty() || in.isEmpty() || out.isEmpty()) return keys;
        return QStringList{empnum + QStringLiteral("|") + in + QStringLiteral("|I"), empnum + QStringLiteral("|") + out + QStringLiteral("|O")};
    };
    // The question is matched on the minute field alone, the middle part of the key.
    s.names = [](const QString& q, const QString& key) { return q.contains(ShownMinute(key.section(QLatin1Char('|'), 1, 1))); };
    const auto moved = [](MaskEdBox* box, int minutes) {
        const QDateTime t = QDateTime::fromString(box->Text(), QStringLiteral("MM/dd/yyyy HH:mm"));
        // Text that does not parse leaves the box unchanged; otherwise the box is set to the time
        // shifted by the given minutes.
        if (t.isValid()) box->setDigits(t.addSecs(60 * minutes).toString(QStringLiteral("MM/dd/yyyy HH:mm")));
    };
    s.typeValue = [moved](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmOutbaseDTR*>(w);
        MaskEdBox* box = f->dtpFileValue[Below(rng, 2)];
        if (!box->isEnabled()) return;
        // The shift is 15 to 120 minutes in steps of 15, either way: a draw of 1 for the sign and
        // 3 for the step gives +60.
        moved(box, (Below(rng, 2) ? 1 : -1) * 15 * (1 + Below(rng, 8)));
        f->MarkChanged();   // as typing marks it
    };
    s.fillNew = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmOutbaseDTR*>(w);
        // If the setup's start date does not parse, 2027-01-01 is used.
        const QDate start = ParseDate(Ctx().gPayrollSetup().StartDate()).value_or(QDate(2027, 1, 1));
        // The time-in falls on a whole hour from 06:00 to 17:00 on one of the 12 days from the
        // start; the time-out is 1 to 4 hours later.
        const QDateTime in(start.addDays(Below(rng, 12)), QTime(6 + Below(rng, 12), 0));
        f->dtpFileValue[0]->setDigits(in.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
        f->dtpFileValue[1]->setDigits(in.addSecs(3600 * (1 + Below(rng, 4))).toString(QStringLiteral("MM/dd/yyyy HH:mm")));
        f->MarkChanged();
    };
    s.otherSave = [](const QString& key) {
        const QString when = key.section(QLatin1Char('|'), 1, 1);
        const QDateTime t = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm"));
        // The stored log is moved forward one minute: "000123|2027-01-05 08:00|I" sets LogDate to
        // '2027-01-05 08:01:00' where LogDate = '2027-01-05 08:00:00' and Direction = 'I'.
        return QStringLiteral("UPDATE tbtLogSheet SET LogDate = '%1' WHERE Empnum = '%2' AND LogDate = '%3:00' AND Direction = '%4'")
            .arg(t.addSecs(60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), key.section(QLatin1Char('|'), 0, 0), when,
                 key.section(QLatin1Char('|'), 2, 2));
    };
    s.pickButton = QStringLiteral("cmdShowList");
    // kept: 492, a deletion refused by the question that says another user changed the pair;
    // 456, 484 and 578, a new pair whose time-out falls on the minute of a stored time-out (the
    // clock's 12:00) wrote the time-in alone and journalled the time-out as added
    s.fixedSeeds = {492, 456, 484, 578};
    return s;
}


// Import DTR: after the pull of the period's punches, the record is the punch the preview lights;
// the preview menu's Delete removes it (and, with the demo's automatic refresh, the preview is
// read again). Import and Upload write the whole range and are not pressed here.
Screen ImportPreview(const WalkDb&)
{
    Screen s;
    s.key = QStringLiteral("keyImportDTR");
    s.table = QStringLiteral("tbtHandpunch");
    s.kept = {QStringLiteral("tbtAlteredLog"), QStringLiteral("tbtLogSheet"), QStringLiteral("tbtClockTransaction")};
    s.rowKey = [](const Row& r) {
        // Stored punches are keyed to the second: machine "3", "2027-01-05 08:00:12" and type "I"
        // give "3|2027-01-05 08:00:12|I", the same form the preview key rebuilds from column 6.
        return r.at("machinenum").trimmed() + QLatin1Char('|') + r.at("transdate").left(19) + QLatin1Char('|') +
               r.at("punchtype").trimmed();
    };
    // the preview's columns: machine number 1, date-time 6 ("MM/dd/yyyy HH:mm:ss"), type 5
    const auto key = [](FlexGrid* g, int row) {
        const QDateTime t = QDateTime::fromString(g->TextMatrix(row, 6).trimmed(), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        const QString machine = g->TextMatrix(row, 1).trimmed();
        // A preview row with no machine number or with an unreadable date-time yields no key.
        return machine.isEmpty() || !t.isValid()
                   ? QStringList()
                   : QStringList{machine + QLatin1Char('|') + t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('|') +
                                 g->TextMatrix(row, 5).trimmed()};
    };
    s.list = [](QWidget* w) { return static_cast<frmImportDTR*>(w)->mshPreview; };
    s.litKeys = [key](QWidget* w, int row) { return key(static_cast<frmImportDTR*>(w)->mshPreview, row); };
    // no boxes: the punch shown is the one lit
    s.boxKeys = [key](QWidget* w) {
        FlexGrid* g = static_cast<frmImportDTR*>(w)->mshPreview;
        // Only a current row inside the data rows gives a key; a row on the fixed header or past
        // the end gives none.
        return g->Row() >= g->FixedRows() && g->Row() < g->Rows() ? key(g, g->Row()) : QStringList();
    };
    s.names = [](const QString& q, const QString& k) {
        const QDateTime t = QDateTime::fromString(k.section(QLatin1Char('|'), 1, 1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Both the machine and the punch time in 12-hour form must appear: "3|2027-01-05
        // 08:00:12|I" needs "Mach. No. 3" and "01/05/2027 08:00 AM".
        return q.contains(QStringLiteral("Mach. No. ") + k.section(QLatin1Char('|'), 0, 0)) &&
               q.contains(t.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")));
    };
    s.search = [](QWidget* w) { return static_cast<frmImportDTR*>(w)->txtSearch; };
    s.searchCol = 2;
    s.typeValue = [](QWidget*, Rng&) {};
    // The walk starts only after Import is clicked, which fills the preview.
    s.setUp = [](QWidget* w) { static_cast<frmImportDTR*>(w)->cmdImport->click(); };
    // another timekeeper's deletion of the punch from his preview (the clock's punch voided)
    s.otherSave = [](const QString& k) {
        // section(…, 2) takes the punch type to the end of the key; the deletion is issued in the
        // name of user "ADMIN".
        return ImportDtrData::DeleteLogCommand(
            k.section(QLatin1Char('|'), 0, 0), QDateTime::fromString(k.section(QLatin1Char('|'), 1, 1), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            k.section(QLatin1Char('|'), 2), QStringLiteral("ADMIN"));
    };
    s.writers = {QStringLiteral("keyDelete")};
    s.newButton = s.editButton = s.deleteButton = s.saveButton = QString();
    // the deletion's own message, then the refreshed preview's count
    s.doneWords = {QStringLiteral("has been imported")};
    return s;
}

// The && chain stops at the first AddScreen that returns false, so any screen after it is not
// added.
const bool registered = AddScreen(&ComputerNames) && AddScreen(&PassSlips) && AddScreen(&OutbaseLogs) && AddScreen(&ImportPreview);

} // namespace
