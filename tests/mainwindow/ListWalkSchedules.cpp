// The schedule screens in the random walk: Fixed Schedule, Fixed Schedule (Multiple), the
// department schedule grid (Schedule), the dated schedule of one employee (Multiple Schedule) and
// Batch Update Schedule.
// On the two grid screens the record is what the grid holds: the department's rows for its range,
// or the employee's rows; Save and Post write those rows only.
#include "ListWalk.h"
#include "entrykit/EntryGrid.h"
#include "platform/ui/EditScreen.h"
#include "platform/ui/FlexGrid.h"
#include "scheduleentry/ScheduleGridLayout.h"
#include "scheduleentry/frmMultipleScheduleEntry.h"
#include "scheduleentry/frmScheduleENtryTabular_New.h"
#include "shifts/ScheduleUpdateData.h"
#include "shifts/Timetable.h"
#include "shifts/frmBatchUpdateSchedule.h"
#include "platform/ui/DTPicker.h"
#include "shifts/frmBuildFixedSchedule.h"
#include "shifts/frmFixedScheduleMultiple.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace tallora;
using namespace tallora::walk;
using namespace tallora::schedgrid;

namespace {

QStringList Column(const WalkDb& db, const QString& query)
{
    QStringList out;
    for (const QStringList& r : db.rows(query)) out << r.value(0).trimmed();
    return out;
}

QStringList ShiftCodes(const WalkDb& db)
{
    return Column(db, QStringLiteral("SELECT Code FROM tbcShifts WHERE Code IN ('D7', 'D8', 'M6', 'MD', 'N10', 'R') ORDER BY Code"));
}

QStringList ActiveEmployees(const WalkDb& db)
{
    return Column(db, QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum"));
}

QStringList One(const QString& key)
{
    return key.isEmpty() ? QStringList() : QStringList{key};
}

// Types into a line box as the user does: focus, the text, and Enter now and then.
void TypeInto(QLineEdit* box, const QString& text, bool enter)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    if (enter) QTest::keyClick(box, Qt::Key_Return);
}

// ---- Fixed Schedule: one week per employee, the employee's seven days ----------------------------

Screen FixedWeeks(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyFixedScheduleEntry");
    s.table = QStringLiteral("tbtFixedSchedule");
    s.rowKey = [](const Row& r) { return r.at("empnum").trimmed(); };
    s.list = [](QWidget* w) { return static_cast<frmBuildFixedSchedule*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) { return One(static_cast<frmBuildFixedSchedule*>(w)->mshlist->TextMatrix(row, kFixedEmpnum).trimmed()); };
    s.boxKeys = [](QWidget* w) { return One(static_cast<frmBuildFixedSchedule*>(w)->txtEmpnum->text().trimmed()); };
    s.names = [](const QString& q, const QString& key) { return q.contains(key); };
    s.search = [](QWidget* w) { return static_cast<frmBuildFixedSchedule*>(w)->txtSearch; };
    s.searchCol = kFixedName;
    const QStringList codes = ShiftCodes(db);
    s.typeValue = [codes](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmBuildFixedSchedule*>(w);
        QLineEdit* box = f->txtFileValue[Below(rng, 7)];
        if (!box->isEnabled() || codes.isEmpty()) return;
        TypeInto(box, codes[Below(rng, int(codes.size()))], Below(rng, 2));
    };
    s.fillNew = [codes](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmBuildFixedSchedule*>(w);
        for (QLineEdit* box : f->txtFileValue)
            if (box->isEnabled() && !codes.isEmpty()) TypeInto(box, codes[Below(rng, int(codes.size()))], true);
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtFixedSchedule SET ShiftCode = CASE WHEN ShiftCode = 'D8' THEN 'D7' ELSE 'D8' END "
                              "WHERE Empnum = '%1' AND DayNum = 2").arg(key);
    };
    s.picks = ActiveEmployees(db);
    // kept: 3 and 4, a save under a question that named nobody, after which the list lit its
    // first row beside the week saved; 31, a search on a list emptied by deletes (the walk's own)
    s.fixedSeeds = {3, 4, 31};
    return s;
}

// ---- Fixed Schedule (Multiple): an employee's timetable of one school year and semester ----------

QString TimetableKey(const QString& empnum, const QString& year, const QString& semester)
{
    return empnum.isEmpty() || year.isEmpty() || semester.isEmpty() ? QString() : empnum + QLatin1Char('|') + year + QLatin1Char('|') + semester;
}

Screen Timetables(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyFixedScheduleEntryMultiple");
    s.table = QStringLiteral("tbtFixedSchedule_Multiple");
    s.rowKey = [](const Row& r) { return TimetableKey(r.at("empnum").trimmed(), r.at("schoolyear").trimmed(), r.at("semester").trimmed()); };
    s.list = [](QWidget* w) { return static_cast<frmFixedScheduleMultiple*>(w)->mshEmpList; };
    s.litKeys = [](QWidget* w, int row) {
        auto* f = static_cast<frmFixedScheduleMultiple*>(w);
        return One(TimetableKey(f->mshEmpList->TextMatrix(row, kTlEmpnum).trimmed(), f->cboSchoolYear->currentText().trimmed(),
                                SemesterCode(f->cboSemester->currentText())));
    };
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmFixedScheduleMultiple*>(w);
        return One(TimetableKey(f->txtEmpnum->text().trimmed(), f->cboSchoolYear->currentText().trimmed(),
                                SemesterCode(f->cboSemester->currentText())));
    };
    s.names = [](const QString& q, const QString& key) {
        return q.contains(key.section(QLatin1Char('|'), 0, 0)) && q.contains(key.section(QLatin1Char('|'), 1, 1));
    };
    s.search = [](QWidget* w) { return static_cast<frmFixedScheduleMultiple*>(w)->txtSearch; };
    s.searchCol = kTlName;
    const QStringList codes = ShiftCodes(db);
    // the school year of the stored timetables (the demo's current one)
    const QString year = Column(db, QStringLiteral("SELECT MAX(SchoolYear) FROM tbtFixedSchedule_Multiple")).value(0);
    // A value: a school year or semester chosen (the stored timetables' most of the time), or a
    // timetable cell typed (a code, or remarks) and entered.
    s.typeValue = [codes, year](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmFixedScheduleMultiple*>(w);
        int what = Below(rng, 4);
        QComboBox* box = Below(rng, 2) ? f->cboSchoolYear : f->cboSemester;
        // with no school year or semester chosen, they are chosen first most of the time (for
        // an employee clicked first when none is shown)
        if ((f->cboSchoolYear->currentIndex() < 0 || f->cboSemester->currentIndex() < 0) && Below(rng, 4)) {
            if (f->txtEmpnum->text().isEmpty() && f->mshEmpList->Rows() > 1) {
                f->mshEmpList->setRow(1 + Below(rng, f->mshEmpList->Rows() - 1));
                emit f->mshEmpList->Click();
            }
            for (QComboBox* empty : {f->cboSchoolYear, f->cboSemester}) {
                const int index = empty->findText(empty == f->cboSchoolYear ? year : Semesters().value(Below(rng, 2)));
                if (empty->isEnabled() && empty->currentIndex() < 0 && index >= 0) {
                    empty->setCurrentIndex(index);
                    emit empty->activated(index);
                }
            }
            return;
        }
        if (what == 0) {
            if (!box->isEnabled() || box->count() == 0) return;
            int index = Below(rng, 3) ? box->findText(box == f->cboSchoolYear ? year
                                                                               : Semesters().value(Below(rng, 2)))
                                      : Below(rng, box->count());
            if (index < 0) index = 0;
            box->setCurrentIndex(index);
            emit box->activated(index);
            return;
        }
        FlexGrid* g = f->mshlist;
        if (!g->isEnabled() && f->cmdEdit->isEnabled() && Below(rng, 2)) f->cmdEdit->click();   // the timetable opened first
        if (!g->isEnabled() || g->Rows() < 2) return;
        g->setRow(1 + Below(rng, g->Rows() - 1));
        g->setCol(what == 1 && !codes.isEmpty() ? kTtCode : kTtRemarks);
        f->mshlist_Click();
        if (!f->txtEntry->isVisible()) return;
        f->txtEntry->setFocus();
        QTest::keyClicks(f->txtEntry, what == 1 ? codes[Below(rng, int(codes.size()))] : QString(QChar(u'A' + Below(rng, 26))));
        QTest::keyClick(f->txtEntry, Qt::Key_Return);
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtFixedSchedule_Multiple SET Remarks = 'OTHER PROGRAM' WHERE RowId = "
                              "(SELECT MIN(RowId) FROM tbtFixedSchedule_Multiple WHERE Empnum = '%1' AND SchoolYear = '%2' AND Semester = '%3')")
            .arg(key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1, 1), key.section(QLatin1Char('|'), 2, 2));
    };
    // New takes an employee without a timetable whom the user reaches (the list offers no other;
    // the walk's user works on report group RG1)
    s.picks = Column(db, QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' AND ReportGroupCode = 'RG1' "
                                        "AND Empnum NOT IN (SELECT Empnum FROM tbtFixedSchedule_Multiple) ORDER BY Empnum"));
    // kept: 12 and 30, the arrow keys and the search lit an employee not shown; 21, Delete of a
    // semester not stored said it deleted; 129, a save under a question that named nobody; 139,
    // New left Delete on; 191, the list lit its first row after a save; 211, Edit and Delete on
    // with no employee shown; 156 and 384, New took an employee the list does not offer (the
    // walk's own)
    s.fixedSeeds = {12, 21, 30, 129, 139, 156, 191, 211, 384};
    return s;
}

// ---- Schedule: the department grid, its employees against the days of its range -----------------

Screen DepartmentGrid(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyScheduleEntry");
    s.table = QStringLiteral("tbtMultiSched");
    // A stored row belongs to the department of its employee.
    std::map<QString, QString> departmentOf;
    for (const QStringList& r : db.rows(QStringLiteral("SELECT Empnum, DepartmentCode FROM tbcMaster")))
        departmentOf[r.value(0).trimmed()] = r.value(1).trimmed();
    s.rowKey = [departmentOf](const Row& r) {
        const auto d = departmentOf.find(r.at("empnum").trimmed());
        return d == departmentOf.end() ? QStringLiteral("?") : d->second;
    };
    s.journal = QStringLiteral("tbtPostSchedLogs");
    s.journalKeys = [](const Row& r) { return QStringList{r.at("departmentcode").trimmed()}; };
    s.list = [](QWidget* w) { return static_cast<frmScheduleENtryTabular_New*>(w)->mshlist; };
    s.litKeys = [departmentOf](QWidget* w, int row) {
        const auto d = departmentOf.find(static_cast<frmScheduleENtryTabular_New*>(w)->mshlist->TextMatrix(row, kEmpnum).trimmed());
        return d == departmentOf.end() ? QStringList() : QStringList{d->second};
    };
    // The record shown is the department whose employees the grid holds (a code typed over the
    // department box is not loaded: Save and Post refuse it and name the grid's).
    s.boxKeys = [departmentOf](QWidget* w) {
        FlexGrid* g = static_cast<frmScheduleENtryTabular_New*>(w)->mshlist;
        QStringList keys;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            const auto d = departmentOf.find(g->TextMatrix(r, kEmpnum).trimmed());
            if (d != departmentOf.end() && !keys.contains(d->second)) keys << d->second;
        }
        return keys;
    };
    s.names = [](const QString& q, const QString& key) { return q.contains(key); };
    s.keyBox = [](QWidget* w) { return static_cast<frmScheduleENtryTabular_New*>(w)->txtFileValue[2]; };
    const QStringList departments = Column(db, QStringLiteral("SELECT DISTINCT DepartmentCode FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY 1"));
    s.keyTexts = [departments](QWidget*) { return departments + QStringList{QStringLiteral("ZZZ")}; };
    const QStringList codes = ShiftCodes(db);
    // A code typed into a day of an employee (or a day cleared) and entered.
    s.typeValue = [codes](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmScheduleENtryTabular_New*>(w);
        FlexGrid* g = f->mshlist;
        const int days = f->ShownDays();
        if (g->Rows() <= g->FixedRows() || days <= 0 || codes.isEmpty()) return;
        g->setRow(g->FixedRows() + Below(rng, g->Rows() - g->FixedRows()));
        g->setCol(CodeCol(Below(rng, days)));
        f->mshlist_Click();
        if (f->txtSchedCode->isHidden()) return;
        f->txtSchedCode->setFocus();
        f->txtSchedCode->selectAll();
        if (Below(rng, 6)) QTest::keyClicks(f->txtSchedCode, codes[Below(rng, int(codes.size()))]);
        else QTest::keyClick(f->txtSchedCode, Qt::Key_Delete);
        QTest::keyClick(f->txtSchedCode, Qt::Key_Return);
    };
    std::map<QString, QStringList> employeesOf;
    for (const auto& [empnum, department] : departmentOf) employeesOf[department] << QStringLiteral("'%1'").arg(empnum);
    s.otherSave = [employeesOf](const QString& key) {
        const auto e = employeesOf.find(key);
        const QString in = e == employeesOf.end() ? QStringLiteral("''") : e->second.join(QStringLiteral(", "));
        return QStringLiteral("UPDATE tbtMultiSched SET Code = CASE WHEN Code = 'D8' THEN 'D7' ELSE 'D8' END WHERE SchedId = "
                              "(SELECT MIN(SchedId) FROM tbtMultiSched WHERE Empnum IN (%1) AND Code <> 'R')").arg(in);
    };
    s.pickButton = QStringLiteral("cmdShowList(2)");
    s.picks = departments;
    s.writers = {QStringLiteral("cmdButton(0)"), QStringLiteral("cmdButton(5)")};
    // kept: 1, a post with no day left to post logged a posting and said it posted; 13, a save
    // under a question that named no department; 11, a department code typed over the box taken
    // for the record shown (the description's own)
    s.fixedSeeds = {1, 11, 13};
    return s;
}

// ---- Multiple Schedule: the dated schedule of the employee the grid holds ----------------------------

Screen EmployeeSchedules(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyMultipleScheduleEntry");
    s.table = QStringLiteral("tbtMultiSched");
    s.rowKey = [](const Row& r) { return r.at("empnum").trimmed(); };
    s.list = [](QWidget* w) { return static_cast<frmMultipleScheduleEntry*>(w)->mshlist; };
    s.litKeys = [](QWidget* w, int row) { return One(static_cast<frmMultipleScheduleEntry*>(w)->mshlist->TextMatrix(row, 0).trimmed()); };
    // The record shown is the employee whose rows the grid holds: the name box names him (a
    // number typed over the number box is not loaded until Enter; Save names the held one).
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmMultipleScheduleEntry*>(w);
        const QString name = f->txtFileValue[1]->text().trimmed();
        for (int r = 1; !name.isEmpty() && r < f->mshlist->Rows(); ++r)
            if (f->mshlist->TextMatrix(r, 1).trimmed() == name) return One(f->mshlist->TextMatrix(r, 0).trimmed());
        return QStringList();
    };
    s.names = [](const QString& q, const QString& key) { return q.contains(key); };
    s.search = [](QWidget* w) { return static_cast<frmMultipleScheduleEntry*>(w)->txtSearch; };
    s.keyBox = [](QWidget* w) { return static_cast<frmMultipleScheduleEntry*>(w)->txtFileValue[0]; };
    const QStringList employees = ActiveEmployees(db);
    s.keyTexts = [employees](QWidget*) { return employees + QStringList{QStringLiteral("999999")}; };
    // A value: remarks typed into a row and entered, or the row deleted from the grid.
    s.typeValue = [](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmMultipleScheduleEntry*>(w);
        FlexGrid* g = f->mshList1;
        if (f->Entry().LastRow() < 1) return;
        g->setRow(1 + Below(rng, f->Entry().LastRow()));
        if (Below(rng, 5) == 0) {
            f->cmdDelete->click();
            return;
        }
        g->setCol(f->Entry().Col(entrygrid::Role::Remarks));
        f->mshList1_Click();
        if (!f->txtEntry->isVisible()) return;
        f->txtEntry->setFocus();
        QTest::keyClicks(f->txtEntry, QString(QChar(u'A' + Below(rng, 26))));
        QTest::keyClick(f->txtEntry, Qt::Key_Return);
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtMultiSched SET Remarks = 'OTHER PROGRAM' WHERE SchedId = "
                              "(SELECT MIN(SchedId) FROM tbtMultiSched WHERE Empnum = '%1')").arg(key);
    };
    s.writers = {QStringLiteral("cmdSave")};
    // F2 saves the grid's rows without a question: they are in sight, and the box names whose
    // they are (the record check still holds every save to them; a question it asks names him).
    s.asksBeforeWrite = false;
    s.picks = employees;
    // kept: 1, 2 and 3, the search and PgDn/Home/End lit an employee whose rows the grid did not
    // hold; then a number typed over the box taken for the record (the description's own)
    s.fixedSeeds = {1, 2, 3};
    return s;
}

// Batch Update Schedule: the record is the day of every employee listed (a few departments of a
// handful of employees each, so that the question can name them all); Update writes those days
// and nobody else's, after a question that names each employee and the day. The walk's days lie
// past the demo's planned schedules.
Screen BatchUpdate(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyBatchUpdateSchedule");
    s.table = QStringLiteral("tbtMultiSched");
    const QStringList last = Column(db, QStringLiteral("SELECT MAX(sDate) FROM tbtMultiSched"));
    QDate first = QDate::fromString(last.value(0).left(10), Qt::ISODate);
    first = (first.isValid() ? first : QDate(2027, 1, 1)).addDays(20);
    s.where = QStringLiteral("sDate >= '%1' AND sDate < '%2'").arg(first.toString(Qt::ISODate), first.addDays(4).toString(Qt::ISODate));
    s.rowKey = [](const Row& r) { return r.at("empnum").trimmed() + QLatin1Char('|') + r.at("sdate").left(10); };
    const auto day = [](QWidget* w) { return static_cast<frmBatchUpdateSchedule*>(w)->dtpDate->Date().toString(Qt::ISODate); };
    s.list = [](QWidget* w) { return static_cast<frmBatchUpdateSchedule*>(w)->mshlist; };
    s.litKeys = [day](QWidget* w, int row) {
        const QString empnum = static_cast<frmBatchUpdateSchedule*>(w)->mshlist->TextMatrix(row, kBatchEmpnum).trimmed();
        return empnum.isEmpty() ? QStringList() : QStringList{empnum + QLatin1Char('|') + day(w)};
    };
    s.boxKeys = [day](QWidget* w) {
        FlexGrid* g = static_cast<frmBatchUpdateSchedule*>(w)->mshlist;
        QStringList keys;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            if (const QString empnum = g->TextMatrix(r, kBatchEmpnum).trimmed(); !empnum.isEmpty())
                keys << empnum + QLatin1Char('|') + day(w);
        return keys;
    };
    s.wholeList = true;
    s.names = [](const QString& q, const QString& key) {
        const QDate d = QDate::fromString(key.section(QLatin1Char('|'), 1), Qt::ISODate);
        return q.contains(key.section(QLatin1Char('|'), 0, 0)) && q.contains(d.toString(QStringLiteral("MM/dd/yyyy")));
    };
    s.search = [](QWidget* w) { return static_cast<frmBatchUpdateSchedule*>(w)->txtSearch; };
    s.searchCol = kBatchName;
    const QStringList departments =
        Column(db, QStringLiteral("SELECT DepartmentCode FROM tbcMaster WHERE EmployeeStatusCode = '1' GROUP BY DepartmentCode "
                                  "HAVING COUNT(*) BETWEEN 2 AND 8 ORDER BY DepartmentCode LIMIT 3"));
    const QStringList codes = ShiftCodes(db);
    const auto department = [departments](frmBatchUpdateSchedule* f, Rng& rng, bool enter) {
        if (departments.isEmpty()) return;
        f->optOne[2]->click();
        f->txtReport[2]->setText(departments[Below(rng, int(departments.size()))]);
        if (enter) QTest::keyClick(f->txtReport[2], Qt::Key_Return);
    };
    const auto schedule = [codes](frmBatchUpdateSchedule* f, Rng& rng) {
        if (!codes.isEmpty()) f->txtCode->setText(codes[Below(rng, int(codes.size()))]);
        const int type = Below(rng, std::max(1, f->CboType->count()));
        f->CboType->setCurrentIndex(type);
        emit f->CboType->activated(type);
    };
    // a department of a few employees, the first of the walk's days, a shift and a type
    s.setUp = [department, schedule, first](QWidget* w) {
        auto* f = static_cast<frmBatchUpdateSchedule*>(w);
        Rng rng(7);
        department(f, rng, true);
        f->dtpDate->setValue(first);
        schedule(f, rng);
    };
    // another of the walk's days, department (now and then typed without Enter: the list stays on
    // the one before), shift or type
    s.typeValue = [department, schedule, first](QWidget* w, Rng& rng) {
        auto* f = static_cast<frmBatchUpdateSchedule*>(w);
        switch (Below(rng, 4)) {
        case 0: f->dtpDate->setValue(first.addDays(Below(rng, 4))); break;
        case 1: department(f, rng, Below(rng, 4) != 0); break;
        default: schedule(f, rng); break;
        }
    };
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtMultiSched SET Remarks = 'OTHER PROGRAM' WHERE Empnum = '%1' AND sDate LIKE '%2%'")
            .arg(key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1));
    };
    s.writers = {QStringLiteral("cmdSave")};
    s.newButton = s.editButton = s.deleteButton = s.saveButton = QString();
    return s;
}

const bool registered = AddScreen(&FixedWeeks) && AddScreen(&Timetables) && AddScreen(&DepartmentGrid) && AddScreen(&EmployeeSchedules) &&
                        AddScreen(&BatchUpdate);

} // namespace
