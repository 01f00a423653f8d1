// The set-up and period list screens in the random walk: Shifts, Holidays, Timekeeping Settings,
// Exempted to Log, Without Holiday Privilege, Undertime Exemption.
#include "ListWalk.h"
#include "periods/ExemptionListScreen.h"
#include "periods/frmHolidays.h"
#include "periods/frmPayrollPeriod.h"
#include "periods/frmUndertimeExemption.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "shifts/frmShiftSchedules.h"

#include <QComboBox>
#include <QTest>

using namespace tallora;
using namespace tallora::walk;

namespace {

QStringList OneKey(const QString& key) { return key.isEmpty() ? QStringList() : QStringList{key}; }

// The codes of a list's first column, and one that is listed nowhere.
QStringList ListedCodes(FlexGrid* g, int col, const QString& unlisted)
{
    QStringList texts{unlisted};
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (!g->TextMatrix(r, col).trimmed().isEmpty()) texts << g->TextMatrix(r, col).trimmed();
    return texts;
}

void TypeLetter(QLineEdit* box, Rng& rng)
{
    if (!box->isEnabled() || box->isReadOnly()) return;
    box->setFocus();
    box->end(false);
    QTest::keyClicks(box, QString(QChar(u'a' + Below(rng, 26))));
}

Screen Shifts(const WalkDb&)
{
    Screen s;
    s.key = QStringLiteral("keyShifts");
    s.table = QStringLiteral("tbcShifts");
    s.rowKey = [](const auto& r) { return r.at("code").trimmed().toUpper(); };
    s.list = [](QWidget* w) { return static_cast<frmShiftSchedules*>(w)->mshPeriodList; };
    s.litKeys = [](QWidget* w, int row) {
        return OneKey(static_cast<frmShiftSchedules*>(w)->mshPeriodList->TextMatrix(row, kShiftCode).trimmed().toUpper());
    };
    s.boxKeys = [](QWidget* w) { return OneKey(static_cast<frmShiftSchedules*>(w)->txtShift->text().trimmed().toUpper()); };
    s.names = [](const QString& q, const QString& key) {
        return q.contains(QStringLiteral("Shift ") + key, Qt::CaseInsensitive) || q.contains(QLatin1Char('"') + key + QLatin1Char('"'));
    };
    s.search = [](QWidget* w) { return static_cast<frmShiftSchedules*>(w)->txtSearch; };
    s.keyBox = [](QWidget* w) { return static_cast<frmShiftSchedules*>(w)->txtShift; };
    s.keyTexts = [](QWidget* w) { return ListedCodes(static_cast<frmShiftSchedules*>(w)->mshPeriodList, kShiftCode, QStringLiteral("W9")); };
    s.typeValue = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmShiftSchedules*>(w);
        if (Below(rng, 3)) {
            TypeLetter(f->txtDescription, rng);
        } else if (f->chkStatus->isEnabled()) {
            f->chkStatus->click();
        }
    };
    s.fillNew = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmShiftSchedules*>(w);
        f->txtShift->setFocus();
        QTest::keyClicks(f->txtShift, QStringLiteral("W%1").arg(Below(rng, 9)));
        f->txtDescription->setFocus();
        QTest::keyClicks(f->txtDescription, QStringLiteral("Walk shift"));
        const int in = 6 + Below(rng, 6);
        f->cmbHour[0]->setCurrentIndex(in);
        f->cmbHour[1]->setCurrentIndex(in + 8);
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbcShifts SET Description = 'OTHER PROGRAM' WHERE Code = '%1'").arg(key);
    };
    s.newButton = QStringLiteral("cmdAdd");
    s.asksBeforeWrite = false;   // a shift is saved without a question; Delete asks, naming it
    // kept: 4 and 5, a listed code typed over the shift shown (the box stayed open after New),
    // then Edit and Save, wrote the shown shift's details onto the typed one; 8, a code in use
    // refused at Save without saying that nothing was saved
    s.fixedSeeds = {4, 5, 8};
    return s;
}

Screen Holidays(const WalkDb&)
{
    Screen s;
    s.key = QStringLiteral("keyHoliday");
    s.table = QStringLiteral("tbcHoliday");
    s.rowKey = [](const auto& r) { return r.at("code").trimmed().toUpper(); };
    s.list = [](QWidget* w) { return static_cast<frmHolidays*>(w)->mshFileValue; };
    s.litKeys = [](QWidget* w, int row) { return OneKey(static_cast<frmHolidays*>(w)->mshFileValue->TextMatrix(row, 0).trimmed().toUpper()); };
    s.boxKeys = [](QWidget* w) { return OneKey(static_cast<frmHolidays*>(w)->txtFileValue[0]->text().trimmed().toUpper()); };
    s.names = [](const QString& q, const QString& key) { return q.contains(QStringLiteral("Holiday ") + key, Qt::CaseInsensitive); };
    s.search = [](QWidget* w) {
        QLineEdit* box = static_cast<frmHolidays*>(w)->txtSearch;
        QTest::mouseClick(box, Qt::LeftButton);   // a click takes away the grey prompt
        return box;
    };
    s.keyBox = [](QWidget* w) { return static_cast<frmHolidays*>(w)->txtFileValue[0]; };
    s.keyTexts = [](QWidget* w) { return ListedCodes(static_cast<frmHolidays*>(w)->mshFileValue, 0, QStringLiteral("WALKH")); };
    s.typeValue = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmHolidays*>(w);
        if (Below(rng, 4)) TypeLetter(f->txtFileValue[1 + Below(rng, 2)], rng);
        else if (f->chkFileValue[1]->isEnabled()) f->chkFileValue[1]->click();
    };
    s.fillNew = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmHolidays*>(w);
        f->txtFileValue[1]->setFocus();
        QTest::keyClicks(f->txtFileValue[1], QStringLiteral("Walk day %1").arg(Below(rng, 9)));
        QTest::keyClicks(f->txtFileValue[2], QStringLiteral("Happy walk day!"));
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbcHoliday SET Greetings = 'OTHER PROGRAM' WHERE Code = '%1'").arg(key);
    };
    s.newButton = QStringLiteral("cmdFileValue(0)");
    s.deleteButton = QStringLiteral("cmdFileValue(1)");
    s.editButton = QString();
    s.writers = {QStringLiteral("cmdFileValue(3)"), QStringLiteral("cmdFileValue(1)")};
    s.saveButton = QStringLiteral("cmdFileValue(3)");   // New then fills a new holiday's boxes
    s.fixedSeeds = {1, 2, 3};   // kept: a holiday saved (1, 2) and deleted (3) under questions that named none
    return s;
}

// A stored or listed "MM/dd/yyyy" date as "yyyy-MM-dd".
QString IsoDay(const QString& text)
{
    const QString t = text.trimmed();
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("MM/dd/yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : t.left(10);
}

Screen PayrollPeriods(const WalkDb&)
{
    Screen s;
    s.key = QStringLiteral("keyTimekeepingSettings");
    s.table = QStringLiteral("tbcPayrollPeriod");
    // Saving a period makes it the current one: the other periods' IsCurrent follows.
    s.ignoredColumns = {QStringLiteral("IsCurrent")};
    s.kept = {QStringLiteral("tbcDepartmentCutOff")};
    s.rowKey = [](const auto& r) {
        return IsoDay(r.at("payrolldate")) + QLatin1Char('|') + IsoDay(r.at("periodstart")) + QLatin1Char('|') + IsoDay(r.at("periodend"));
    };
    s.list = [](QWidget* w) { return static_cast<frmPayrollPeriod*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) {
        FlexGrid* g = static_cast<frmPayrollPeriod*>(w)->mshlist;
        if (g->TextMatrix(row, 1).trimmed().isEmpty()) return QStringList();
        return QStringList{IsoDay(g->TextMatrix(row, 1)) + QLatin1Char('|') + IsoDay(g->TextMatrix(row, 2)) + QLatin1Char('|') +
                           IsoDay(g->TextMatrix(row, 3))};
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmPayrollPeriod*>(w);
        return QStringList{f->dtpNewPayrollDate->Date().toString(Qt::ISODate) + QLatin1Char('|') +
                           f->dtpNewStartDate->Date().toString(Qt::ISODate) + QLatin1Char('|') +
                           f->dtpNewEndDate->Date().toString(Qt::ISODate)};
    };
    s.names = [](const QString& q, const QString& key) {
        return q.contains(QDate::fromString(key.left(10), Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy")));
    };
    s.typeValue = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmPayrollPeriod*>(w);
        DTPicker* box = Below(rng, 2) ? f->dtpNewEndDate : (Below(rng, 2) ? f->dtpNewStartDate : f->dtpNewPayrollDate);
        if (!box->isEnabled()) return;
        box->setValue(box->Date().addDays(Below(rng, 2) ? 1 + Below(rng, 3) : -1 - Below(rng, 3)));
        f->MarkChanged();   // as a pick in the calendar marks it
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y' WHERE PayrollDate LIKE '%1%'").arg(key.left(10));
    };
    s.writers = {QStringLiteral("cmdSave")};
    // No Delete here: Edit, which opens the period shown for a save, stands in the check that a
    // period shown is the one the list lights.
    s.deleteButton = QStringLiteral("cmdEdit");
    s.asksBeforeWrite = false;   // a period is saved without a question (the fixed schedules' copy is off in the demo)
    s.fixedSeeds = {1, 3, 7};    // kept: an arrow key lit another period while the boxes kept the one clicked
    return s;
}

template <const char* Key, const char* Table>
Screen ExemptionList(const WalkDb& db)
{
    Screen s;
    s.key = QString::fromLatin1(Key);
    s.table = QString::fromLatin1(Table);
    s.rowKey = [](const auto& r) { return r.at("empnum").trimmed(); };
    s.list = [](QWidget* w) { return static_cast<ExemptionListScreen*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) { return OneKey(static_cast<ExemptionListScreen*>(w)->mshlist->TextMatrix(row, 1).trimmed()); };
    // the record is the list itself: the employees it shows
    s.boxKeys = [](QWidget* w) {
        QStringList keys;
        for (const ListedEmployee& e : static_cast<ExemptionListScreen*>(w)->ListedEmployees())
            if (!e.empnum.trimmed().isEmpty()) keys << e.empnum.trimmed();
        return keys;
    };
    s.names = [](const QString& q, const QString& key) { return q.contains(key); };
    s.typeValue = [](QWidget*, Rng&) {};
    s.otherSave = [table = s.table](const QString& key) { return QStringLiteral("DELETE FROM %1 WHERE Empnum = '%2'").arg(table, key); };
    s.pickButton = QStringLiteral("cmdAdd");
    QStringList listed;
    for (const QStringList& r : db.rows(QStringLiteral("SELECT Empnum FROM %1").arg(s.table))) listed << r.value(0).trimmed();
    for (const QStringList& r : db.rows(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum LIMIT 8")))
        if (!listed.contains(r.value(0).trimmed())) s.picks << r.value(0).trimmed();
    // three of them listed before the walk; the rest to add
    for (int i = 0; i < 3 && !s.picks.isEmpty(); ++i)
        s.setUpRows << QStringLiteral("INSERT INTO %1 (Empnum) VALUES ('%2')").arg(s.table, s.picks.takeFirst());
    s.picks << listed.value(0);   // one already listed: refused
    s.writers = {QStringLiteral("cmdSave")};
    s.removers = {QStringLiteral("cmdRemove")};
    // kept: Remove (1, 3) and Save (2) under questions that named no employee
    s.fixedSeeds = {1, 2, 3};
    return s;
}
constexpr char kExemptedKey[] = "keyExemptedToLog", kExemptedTable[] = "tbtExemptedToLog";
constexpr char kWithoutKey[] = "keyWithoutHolidayPrivilege", kWithoutTable[] = "tbtWithoutHolidayPrivilege";

Screen UndertimeExemptions(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyUndertimeExemption");
    s.table = QStringLiteral("tbtUndertimeExemption");
    // more periods around the demo's (whose day follows today): days before and after it
    const auto rows = db.rows(QStringLiteral("SELECT MIN(DateStart) FROM tbtUndertimeExemption"));
    QDate demoDay = rows.empty() ? QDate() : QDate::fromString(rows.front().value(0).left(10), Qt::ISODate);
    if (!demoDay.isValid()) demoDay = QDate(2026, 12, 4);
    const auto at = [demoDay](int days, const char* time) {
        return demoDay.addDays(days).toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(time);
    };
    s.setUpRows = {QStringLiteral("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) VALUES "
                              "('%1', '%2', 'Walk one'), ('%3', '%4', 'Walk two'), ('%5', '%6', 'Walk three'), "
                              "('%7', '%8', 'Walk four')")
                   .arg(at(-2, "08:00:00"), at(-2, "12:00:00"), at(3, "13:00:00"), at(3, "17:00:00"), at(5, "08:00:00"),
                        at(5, "17:00:00"), at(7, "15:00:00"))
                   .arg(at(7, "17:00:00"))};
    s.rowKey = [](const auto& r) { return r.at("datestart").left(16) + QLatin1Char('|') + r.at("dateend").left(16); };
    s.list = [](QWidget* w) { return static_cast<frmUndertimeExemption*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) {
        FlexGrid* g = static_cast<frmUndertimeExemption*>(w)->mshlist;
        const QString from = StoredMinute(g->TextMatrix(row, 0)), to = StoredMinute(g->TextMatrix(row, 1));
        return from.isEmpty() || to.isEmpty() ? QStringList() : QStringList{from + QLatin1Char('|') + to};
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmUndertimeExemption*>(w);
        const QString from = StoredMinute(f->dtpFrom->DisplayText()), to = StoredMinute(f->dtpTo->DisplayText());
        return from.isEmpty() || to.isEmpty() ? QStringList() : QStringList{from + QLatin1Char('|') + to};
    };
    s.names = [](const QString& q, const QString& key) { return q.contains(ShownMinute(key.section(QLatin1Char('|'), 0, 0))); };
    const auto moved = [](MaskEdBox* box, int minutes) {
        const QDateTime t = QDateTime::fromString(box->DisplayText(), QStringLiteral("MM/dd/yyyy HH:mm"));
        if (t.isValid()) box->setDigits(t.addSecs(60 * minutes).toString(QStringLiteral("MM/dd/yyyy HH:mm")));
    };
    s.typeValue = [moved](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmUndertimeExemption*>(w);
        if (!f->fraEntry->isEnabled()) return;
        if (Below(rng, 3) == 0) {
            TypeLetter(f->txtRemarks, rng);
            return;
        }
        moved(Below(rng, 2) ? f->dtpFrom : f->dtpTo, (Below(rng, 2) ? 1 : -1) * 30 * (1 + Below(rng, 4)));
        f->MarkChanged();   // as typing marks it
    };
    s.fillNew = [demoDay](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmUndertimeExemption*>(w);
        const QDateTime from(demoDay.addDays(Below(rng, 14) - 3), QTime(8 + Below(rng, 8), 0));
        f->dtpFrom->setDigits(from.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
        f->dtpTo->setDigits(from.addSecs(3600 * (1 + Below(rng, 3))).toString(QStringLiteral("MM/dd/yyyy HH:mm")));
        f->txtRemarks->setFocus();
        QTest::keyClicks(f->txtRemarks, QStringLiteral("Walk"));
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtUndertimeExemption SET Remarks = 'OTHER PROGRAM' WHERE DateStart LIKE '%1%'")
            .arg(key.section(QLatin1Char('|'), 0, 0));
    };
    // kept: 1 and 2, an arrow key lit another period while the boxes kept theirs; 3, New left Edit
    // and Delete on; 8, 24 and 37, a saved period shown while the list lit another
    s.fixedSeeds = {1, 2, 3, 8, 24, 37};
    return s;
}

const bool registered = AddScreen(&Shifts) && AddScreen(&Holidays) && AddScreen(&PayrollPeriods) &&
                        AddScreen(&ExemptionList<kExemptedKey, kExemptedTable>) &&
                        AddScreen(&ExemptionList<kWithoutKey, kWithoutTable>) && AddScreen(&UndertimeExemptions);

} // namespace
