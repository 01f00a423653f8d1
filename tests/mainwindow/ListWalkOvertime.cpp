// The overtime and late-payroll entry screens in the random walk: Overtime (the entry grid of one
// employee's filings), Late Filed Overtime (one late filing at a time), Schedule (Late Payroll)
// (the entry grid of one employee's rows of a payroll date) and the schedule change request.
//
// On the two grid screens the record is the employee the boxes name: the rows the grid shows for
// him are what Save writes, and the table may differ after a Save only in his rows of the grid's
// range. The list lights him. Their Save asks no question of its own (F2 writes the grid), so the
// questions are not asked to name him; Delete and Add edit the grid only and are typed values
// here, not writers.
#include "ListWalk.h"
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "entrykit/EntryGrid.h"
#include "latepayroll/frmChangeSchedule.h"
#include "latepayroll/frmLateScheduleEntry.h"
#include "entrykit/CursorGrid.h"
#include "platform/ui/KeyCodes.h"
#include "overtime/frmLateOvertimeEntry.h"
#include "overtime/frmOvertimeEntry.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/DateText.h"
#include "platform/ui/EditScreen.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tallora;
using namespace tallora::walk;
using entrygrid::Role;

namespace {

QString Iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The employee the boxes name: the number box, or while a number is being typed there (not yet
// loaded), the employee of the list whose name the name box shows.
QStringList NamedEmployee(QLineEdit* number, QLineEdit* name, FlexGrid* list)
{
    QString empnum = number->text().trimmed();
    if (number->hasFocus()) {
        empnum.clear();
        for (int r = 1; r < list->Rows() && !name->text().isEmpty(); ++r)
            if (list->TextMatrix(r, 1) == name->text()) empnum = list->TextMatrix(r, 0).trimmed();
    }
    return empnum.isEmpty() ? QStringList() : QStringList{empnum};
}

// A grid edit as a user makes one: a letter typed into a row's REMARKS and Enter (the row's
// completion runs, its questions answered at random), an hour typed over a TIME OUT, Delete on a
// row, or Add.
template <class F> void EditGrid(F* f, Rng& rng)
{
    entrygrid::EntryGrid& g = f->Entry();
    const int last = std::max(1, g.LastRow());
    switch (Below(rng, 6)) {
    case 5: {
        // an hour typed over a row's TIME OUT (the overtime grid asks AM or PM), and Enter
        f->mshList1->setFocus();
        f->mshList1->setRow(1 + Below(rng, last));
        f->mshList1->setCol(g.Col(Role::TimeOut));
        f->mshList1_Click();
        QApplication::processEvents();
        if (!f->dtpFileValue2->isVisible()) return;
        f->dtpFileValue2->setFocus();
        QTest::keyClicks(f->dtpFileValue2, QStringLiteral("%1").arg(1 + Below(rng, 11), 2, 10, QLatin1Char('0')));
        QTest::keyClick(f->dtpFileValue2, Qt::Key_Return);
        break;
    }
    case 0:
    case 1:
    case 2: {
        f->mshList1->setFocus();
        f->mshList1->setRow(1 + Below(rng, last));
        f->mshList1->setCol(g.Col(Role::Remarks));
        f->mshList1_Click();
        QApplication::processEvents();
        if (!f->txtEntry->isVisible()) return;
        f->txtEntry->setFocus();
        f->txtEntry->end(false);
        QTest::keyClicks(f->txtEntry, QString(QChar(u'a' + Below(rng, 26))));
        QTest::keyClick(f->txtEntry, Qt::Key_Return);
        break;
    }
    case 3:
        f->mshList1->setRow(1 + Below(rng, last));
        if (f->cmdDelete->isEnabled()) f->cmdDelete->click();
        break;
    default:
        if (f->cmdAdd->isEnabled()) f->cmdAdd->click();
        break;
    }
}

// Up to `n` employees of the screen's list who have stored rows, first; then a few without.
QStringList Listed(const WalkDb& db, const QString& withRows, int n)
{
    QStringList out;
    for (const QStringList& r : db.rows(withRows)) {
        if (out.size() >= n) break;
        out << r.value(0);
    }
    return out;
}

Screen OvertimeEntry(const WalkDb&)
{
    Screen s;
    s.key = QStringLiteral("keyOvertimeEntry");
    s.table = QStringLiteral("tbtOvertime");
    // the grid holds the filings from the day before the period on; an earlier filing is a
    // record of its own, never written by a Save
    const QDate start = ParseDate(Ctx().gPayrollSetup().StartDate()).value_or(QDate(2000, 1, 1)).addDays(-1);
    s.rowKey = [start](const Row& r) {
        const QString date = r.at("otdate").left(10);
        return date >= Iso(start) ? r.at("empnum") : r.at("empnum") + QStringLiteral("|") + date;
    };
    s.list = [](QWidget* w) { return static_cast<frmOvertimeEntry*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) {
        const QString empnum = static_cast<frmOvertimeEntry*>(w)->mshlist->TextMatrix(row, 0).trimmed();
        return empnum.isEmpty() ? QStringList() : QStringList{empnum};
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmOvertimeEntry*>(w);
        return NamedEmployee(f->txtFileValue[0], f->txtFileValue[1], f->mshlist);
    };
    // the grid's Save asks no question of the employee (what it asks is about the grid's rows)
    s.asksBeforeWrite = false;
    s.names = [](const QString& q, const QString& key) { return q.contains(key); };
    s.search = [](QWidget* w) { return static_cast<frmOvertimeEntry*>(w)->txtSearch; };
    s.keyBox = [](QWidget* w) { return static_cast<frmOvertimeEntry*>(w)->txtFileValue[0]; };
    s.keyTexts = [](QWidget* w) {
        FlexGrid* list = static_cast<frmOvertimeEntry*>(w)->mshlist;
        QStringList texts{QStringLiteral("NOSUCH")};
        for (int r = 1; r < list->Rows() && r < 12; ++r) texts << list->TextMatrix(r, 0).trimmed();
        return texts;
    };
    s.typeValue = [](QWidget* w, Rng& rng) { EditGrid(static_cast<frmOvertimeEntry*>(w), rng); };
    s.otherSave = [start](const QString& key) {
        return QStringLiteral("UPDATE tbtOvertime SET Remarks = 'OTHER PROGRAM' WHERE Empnum = '%1' AND OTDate >= '%2'")
            .arg(key.section(QLatin1Char('|'), 0, 0), Iso(start));
    };
    s.writers = {QStringLiteral("cmdSave")};
    // kept: 1 and 2, PgDn and Ctrl+Home lit another employee and left the grid on the one shown;
    // 3, a name found by the search box lit its employee without showing him
    s.fixedSeeds = {1, 2, 3};
    return s;
}

// A late filing: employee, overtime date and time in.
QString FilingKey(const QString& empnum, const QDateTime& in)
{
    return empnum + QLatin1Char('|') + in.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

Screen LateOvertime(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyLateFiledOvertimeEntry");
    s.table = QStringLiteral("tbtOvertime_LateFiled");
    s.rowKey = [](const Row& r) { return r.at("empnum") + QLatin1Char('|') + r.at("timein").left(16); };
    s.list = [](QWidget* w) { return static_cast<frmLateOvertimeEntry*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) {
        FlexGrid* g = static_cast<frmLateOvertimeEntry*>(w)->mshlist;
        const QString empnum = g->TextMatrix(row, 2).trimmed();
        const auto in = ParseDateTime(g->TextMatrix(row, 6).trimmed());
        return empnum.isEmpty() || !in ? QStringList() : QStringList{FilingKey(empnum, *in)};
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmLateOvertimeEntry*>(w);
        const QString empnum = f->txtEmpnum->text().trimmed();
        return empnum.isEmpty() || !f->dtpTimeIn->Value().isValid() ? QStringList()
                                                                    : QStringList{FilingKey(empnum, f->dtpTimeIn->Value())};
    };
    s.names = [](const QString& q, const QString& key) {
        const QDateTime in = QDateTime::fromString(key.section(QLatin1Char('|'), 1), QStringLiteral("yyyy-MM-dd HH:mm"));
        return q.contains(in.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
    };
    s.typeValue = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmLateOvertimeEntry*>(w);
        switch (Below(rng, 4)) {
        case 3:
            // filed for the next payroll date (the list holds the current one's filings)
            if (!f->dtpPayrollDate->isEnabled()) return;
            f->dtpPayrollDate->setValue(f->dtpPayrollDate->Date().addDays(15));
            break;
        case 0:
            if (!f->txtRemarks->isEnabled()) return;
            f->txtRemarks->setFocus();
            QTest::keyClicks(f->txtRemarks, QString(QChar(u'a' + Below(rng, 26))));
            break;
        case 1:
            if (!f->txtCode->isEnabled()) return;
            f->txtCode->setFocus();
            f->txtCode->end(false);
            QTest::keyClicks(f->txtCode, QString(QChar(u'A' + Below(rng, 26))));
            break;
        default: {
            // the time out moved by a quarter of an hour or more
            if (!f->dtpTimeOut->isEnabled()) return;
            f->dtpTimeOut->setValue(f->dtpTimeOut->Value().addSecs((Below(rng, 2) ? 1 : -1) * 900 * (1 + Below(rng, 4))));
            break;
        }
        }
    };
    s.fillNew = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmLateOvertimeEntry*>(w);
        const QDate day = f->dtpOTDate->Date().addDays(-Below(rng, 10));
        f->dtpOTDate->setValue(day);
        const QDateTime in(day, QTime(17 + Below(rng, 4), 30 * Below(rng, 2)));
        f->dtpTimeIn->setValue(in);
        f->dtpTimeOut->setValue(in.addSecs(3600 * (1 + Below(rng, 3))));
        f->txtCode->setFocus();
        QTest::keyClicks(f->txtCode, QStringLiteral("NTS"));
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtOvertime_LateFiled SET Remarks = 'OTHER PROGRAM' WHERE Empnum = '%1' AND TimeIn LIKE '%2%'")
            .arg(key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1));
    };
    // New opens the employee list: the employees with late filings, and a few others
    s.pickButton = QStringLiteral("cmdNew");
    s.picks = Listed(db, QStringLiteral("SELECT DISTINCT Empnum FROM tbtOvertime_LateFiled ORDER BY Empnum"), 3);
    s.picks << Listed(db, QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' AND ReportGroupCode = 'RG1' ORDER BY Empnum"), 2);
    s.writers = {QStringLiteral("cmdSave"), QStringLiteral("cmdDelete")};
    // kept: 1 and 4, a deletion and a save under a question that named no filing; 5, Ctrl+Home lit
    // another filing beside the one shown; 17 and 20, after a save the list read again lit
    // another filing than the one saved, which Delete then acted on; 24, 27 and 53, a filing
    // saved for another payroll date (no longer listed) left Delete on beside another lit filing
    s.fixedSeeds = {1, 4, 5, 17, 20, 24, 27, 53};
    return s;
}

Screen LateSchedule(const WalkDb&)
{
    Screen s;
    s.key = QStringLiteral("keyFileScheduleLatePayroll");
    s.table = QStringLiteral("tbtMultiSched_LatePayroll");
    s.rowKey = [](const Row& r) { return r.at("empnum") + QLatin1Char('|') + r.at("payrolldate").left(10); };
    s.list = [](QWidget* w) { return static_cast<frmLateScheduleEntry*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) {
        auto* f = static_cast<frmLateScheduleEntry*>(w);
        const QString empnum = f->mshlist->TextMatrix(row, 0).trimmed();
        return empnum.isEmpty() ? QStringList() : QStringList{empnum + QLatin1Char('|') + Iso(f->dtpPayrollDate->Date())};
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmLateScheduleEntry*>(w);
        QStringList keys = NamedEmployee(f->txtFileValue[0], f->txtFileValue[1], f->mshlist);
        for (QString& k : keys) k += QLatin1Char('|') + Iso(f->dtpPayrollDate->Date());
        return keys;
    };
    // the grid's Save asks no question of the employee (what it asks is about the grid's rows)
    s.asksBeforeWrite = false;
    s.names = [](const QString& q, const QString& key) { return q.contains(key.section(QLatin1Char('|'), 0, 0)); };
    s.search = [](QWidget* w) { return static_cast<frmLateScheduleEntry*>(w)->txtSearch; };
    s.keyBox = [](QWidget* w) { return static_cast<frmLateScheduleEntry*>(w)->txtFileValue[0]; };
    s.keyTexts = [](QWidget* w) {
        FlexGrid* list = static_cast<frmLateScheduleEntry*>(w)->mshlist;
        QStringList texts{QStringLiteral("NOSUCH")};
        for (int r = 1; r < list->Rows() && r < 12; ++r) texts << list->TextMatrix(r, 0).trimmed();
        return texts;
    };
    s.typeValue = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmLateScheduleEntry*>(w);
        if (Below(rng, 6) == 0) {
            // another payroll date picked: the rows of that date (asked first)
            f->dtpPayrollDate->setValue(f->dtpPayrollDate->Date().addDays(Below(rng, 2) ? 1 : -1));
            return;
        }
        EditGrid(f, rng);
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtMultiSched_LatePayroll SET Remarks = 'OTHER PROGRAM' WHERE Empnum = '%1' AND PayrollDate LIKE '%2%'")
            .arg(key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1));
    };
    s.writers = {QStringLiteral("cmdSave")};
    // kept: 1, PgDn lit another employee beside the rows shown; 3 and 4, a name found by the
    // search box lit its employee without showing him
    s.fixedSeeds = {1, 3, 4};
    return s;
}

// The schedule change request (opened by the main window's request button, not a menu): the
// record is the employee's date the boxes name, its requested rows what Save writes; the list of
// his dates lights it. Edit stands in Delete's place in the check that the date shown is the one
// lit (the screen deletes nothing).
Screen ChangeSchedule(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("frmChangeSchedule");
    s.table = QStringLiteral("tbtNewSchedule");
    s.kept = {QStringLiteral("tbtChangeScheduleRequest")};
    // a request's rows with its reason and requester: a save of the reason alone writes the header
    s.compared = QStringLiteral("SELECT n.*, h.Reason AS RequestReason, h.RequestedBy AS RequestRequestedBy FROM tbtNewSchedule n "
                                "LEFT JOIN tbtChangeScheduleRequest h ON h.Refnum = n.Refnum");
    s.rowKey = [](const Row& r) { return r.at("empnum").trimmed() + QLatin1Char('|') + r.at("transdate").left(10); };
    const auto day = [](const QString& shown) {
        const QDate d = QDate::fromString(shown.trimmed(), QStringLiteral("MM/dd/yyyy"));
        return d.isValid() ? Iso(d) : QString();
    };
    s.list = [](QWidget* w) { return static_cast<frmChangeSchedule*>(w)->mshlist; };
    s.litKeys = [day](QWidget* w, int row) {
        auto* f = static_cast<frmChangeSchedule*>(w);
        const QString empnum = f->txtEmpnum->text().trimmed(), date = day(f->mshlist->TextMatrix(row, 0));
        return empnum.isEmpty() || date.isEmpty() ? QStringList() : QStringList{empnum + QLatin1Char('|') + date};
    };
    s.boxKeys = [day](QWidget* w) {
        auto* f = static_cast<frmChangeSchedule*>(w);
        const QString empnum = f->txtEmpnum->text().trimmed(), date = day(f->txtDate->text());
        return empnum.isEmpty() || date.isEmpty() ? QStringList() : QStringList{empnum + QLatin1Char('|') + date};
    };
    s.names = [](const QString& q, const QString& key) {
        const QDate d = QDate::fromString(key.section(QLatin1Char('|'), 1), Qt::ISODate);
        return q.contains(key.section(QLatin1Char('|'), 0, 0)) && q.contains(d.toString(QStringLiteral("MM/dd/yyyy")));
    };
    QStringList codes;
    for (const QStringList& r : db.rows(QStringLiteral("SELECT Code FROM tbcShifts WHERE Status = '1' ORDER BY Code LIMIT 4")))
        codes << r.value(0).trimmed();
    if (codes.isEmpty()) codes << QStringLiteral("NOSUCH");
    std::pair<QString, QString> type;   // (code, description)
    for (const QStringList& r : db.rows(QStringLiteral("SELECT Code, Description FROM tbcSchedType ORDER BY Code LIMIT 1")))
        type = {r.value(0).trimmed(), r.value(1).trimmed()};
    // a letter of the reason, or a shift code typed into the new schedule's first row and Enter
    s.typeValue = [codes, type](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmChangeSchedule*>(w);
        if (f->txtReason->isReadOnly()) return;
        if (Below(rng, 2)) {
            f->txtReason->setFocus();
            f->txtReason->end(false);
            QTest::keyClicks(f->txtReason, QString(QChar(u'A' + Below(rng, 26))));
            return;
        }
        f->mshSchedNew->setRow(1);
        f->mshSchedNew->setCol(0);
        f->Cursor().OpenCurrent();
        if (!f->txtEntry->isVisible()) return;
        f->txtEntry->setText(codes[Below(rng, int(codes.size()))]);
        int enter = vbKeyReturn;
        f->Cursor().EditorKey(enter, 0, entrygrid::CellEditor::Text);
        // each row's type, as its list gives one
        f->Cursor().HideEditors();
        for (int r = 1; r < f->mshSchedNew->Rows() && !type.first.isEmpty(); ++r)
            if (!f->mshSchedNew->TextMatrix(r, 0).trimmed().isEmpty()) {
                f->mshSchedNew->setTextMatrix(r, 3, type.second);
                f->mshSchedNew->setTextMatrix(r, 4, type.first);
            }
        if (f->txtReason->text().trimmed().isEmpty()) f->txtReason->setText(QStringLiteral("WALK"));
        f->MarkChanged();
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtNewSchedule SET Remarks = 'OTHER PROGRAM' WHERE Empnum = '%1' AND TransDate LIKE '%2%'")
            .arg(key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1));
    };
    s.pickButton = QStringLiteral("cmdDepartment");
    s.picks = Listed(db,
                     QStringLiteral("SELECT DISTINCT Empnum FROM tbtMultiSched WHERE sDate >= (SELECT MIN(PeriodStart) FROM "
                                    "tbcPayrollPeriod WHERE IsCurrent = '1') ORDER BY Empnum"),
                     3);
    s.writers = {QStringLiteral("cmdSave")};
    s.newButton = QString();
    s.deleteButton = QStringLiteral("cmdEdit");
    // kept: 2, 8 and 30, a request saved under a question that named neither employee nor date
    s.fixedSeeds = {2, 8, 30};
    return s;
}

const bool registered = AddScreen(&OvertimeEntry) && AddScreen(&LateOvertime) && AddScreen(&LateSchedule) &&
                        AddScreen(&ChangeSchedule);

} // namespace
