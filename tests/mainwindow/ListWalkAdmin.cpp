// The administration's list screens in the random walk: User Settings (a user's access rows) and
// Process DTR (the processed days of the employee the list lights). Process DTR's Details window
// only reads: it has no writing button and is not walked.
#include "ListWalk.h"
#include "platform/ui/FlexGrid.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmProcessLateOT.h"
#include "toplevel/frmUserSettings.h"

#include <QPushButton>
#include <QTest>

using namespace tallora;
using namespace tallora::walk;

namespace {

// An access row's key: its department and section, as stored and as the boxes show them.
QString AccessKey(const QString& department, const QString& section)
{
    return department.trimmed().toUpper() + QLatin1Char('|') + section.trimmed().toUpper();
}

// The access rows of one user (not the one logged in: the walk's own rights stay as they are).
// The record is the access row the boxes show (department and section); Save writes it, or adds
// the one typed after New; Delete removes it. The menu rights are not ticked by the walk.
Screen AccessRows(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyUserSettings");
    s.table = QStringLiteral("tbUserSettings");
    QString user;
    for (const QStringList& r : db.rows(QStringLiteral("SELECT UserID FROM tbUserSettings WHERE UserLevel <> '04' ORDER BY UserID LIMIT 1")))
        user = r.value(0);
    s.where = QStringLiteral("UserID = '%1'").arg(user);
    s.rowKey = [](const Row& r) { return AccessKey(r.at("departmentcode"), r.at("sectioncode")); };
    s.list = [](QWidget* w) { return static_cast<frmUserSettings*>(w)->mshDepartment; };
    s.litKeys = [](QWidget* w, int row) {
        FlexGrid* g = static_cast<frmUserSettings*>(w)->mshDepartment;
        return g->TextMatrix(row, 0).trimmed().isEmpty() ? QStringList() : QStringList{AccessKey(g->TextMatrix(row, 1), g->TextMatrix(row, 8))};
    };
    // the row shown: a level in its box (the boxes are empty while no row is shown)
    s.boxKeys = [](QWidget* w) {
        auto* f = static_cast<frmUserSettings*>(w);
        return f->txtEntry[2]->text().trimmed().isEmpty() ? QStringList() : QStringList{AccessKey(f->txtEntry[5]->text(), f->txtEntry[7]->text())};
    };
    s.names = [](const QString& q, const QString& key) {
        const QString section = key.section(QLatin1Char('|'), 1);
        return q.contains(QStringLiteral("Department: %1, Section: %2")
                              .arg(key.section(QLatin1Char('|'), 0, 0), section.isEmpty() ? QStringLiteral("none") : section));
    };
    // codes each box may be given (few, so that a typed row meets a listed one now and then)
    QStringList levels, rights, departments, sections;
    for (const QStringList& r : db.rows(QStringLiteral("SELECT Code FROM tbcUserLevel ORDER BY Code"))) levels << r.value(0);
    for (const QStringList& r : db.rows(QStringLiteral("SELECT Code FROM tbcUserRights ORDER BY Code LIMIT 3"))) rights << r.value(0);
    for (const QStringList& r : db.rows(QStringLiteral("SELECT DISTINCT DepartmentCode FROM tbUserSettings WHERE UserID = '%1'").arg(user)))
        departments << r.value(0);
    for (const QStringList& r : db.rows(QStringLiteral("SELECT Code FROM tbcDepartment ORDER BY Code LIMIT 2"))) departments << r.value(0);
    sections << QString();
    for (const QStringList& r : db.rows(QStringLiteral("SELECT DISTINCT SectionCode FROM tbUserSettings WHERE UserID = '%1'").arg(user)))
        sections << r.value(0);
    const auto type = [levels, rights, departments, sections](frmUserSettings* f, int box, Rng& rng) {
        const QStringList& codes = box == 2 ? levels : box == 5 ? departments : box == 7 ? sections : rights;
        QLineEdit* edit = f->txtEntry[box];
        if (!edit->isEnabled() || codes.isEmpty()) return;
        edit->setFocus();
        edit->selectAll();
        const QString code = codes[Below(rng, int(codes.size()))];
        if (code.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
        else QTest::keyClicks(edit, code);
    };
    s.typeValue = [type](QWidget* w, Rng& rng) {
        const int boxes[] = {2, 3, 4, 5, 7};
        type(static_cast<frmUserSettings*>(w), boxes[Below(rng, 5)], rng);
    };
    s.fillNew = [type](QWidget* w, Rng& rng) {
        for (int box : {2, 3, 4, 5, 7}) type(static_cast<frmUserSettings*>(w), box, rng);
    };
    s.otherSave = [user](const QString& key) {
        return QStringLiteral("UPDATE tbUserSettings SET RightCode2 = 'OTHER PROGRAM' WHERE UserID = '%1' AND "
                              "COALESCE(DepartmentCode, '') = '%2' AND COALESCE(SectionCode, '') = '%3'")
            .arg(user, key.section(QLatin1Char('|'), 0, 0), key.section(QLatin1Char('|'), 1));
    };
    // the user is found by the search box and taken with Enter
    s.setUp = [user](QWidget* w) {
        auto* f = static_cast<frmUserSettings*>(w);
        f->txtFileValue->setFocus();
        QTest::keyClicks(f->txtFileValue, user);
        QTest::keyClick(f->txtFileValue, Qt::Key_Return);
    };
    s.newButton = QStringLiteral("cmdFileValue(8)");
    s.editButton = QStringLiteral("cmdFileValue(9)");
    s.saveButton = QStringLiteral("cmdFileValue(0)");
    s.deleteButton = QStringLiteral("cmdFileValue(6)");
    s.writers = {s.saveButton, s.deleteButton};
    // the last access row deleted: after "successfully deleted" a warning says he reaches no one now
    s.doneWords = {QStringLiteral("has no access row left")};
    // kept: 2 and 4, an arrow key lit another access row while the boxes kept the one shown;
    // 197 and 233, Delete after a save (the boxes emptied) removed the row just saved
    s.fixedSeeds = {2, 4, 197, 233};
    return s;
}

// The employees of the report group; the record is the employee the list lights (the screen has
// no boxes): Process writes his processed days, Delete Logs removes them. Process all and Delete
// Logs of all employees write every listed employee by design and are not pressed.
Screen ProcessedDays(const WalkDb&)
{
    Screen s;
    s.key = QStringLiteral("keyProcessDTR");
    s.table = QStringLiteral("tbtDataMonth");
    s.rowKey = [](const Row& r) { return r.at("empnum").trimmed(); };
    s.list = [](QWidget* w) { return static_cast<frmProcessDTR*>(w)->mshEmpList; };
    s.litKeys = [](QWidget* w, int row) {
        const QString empnum = static_cast<frmProcessDTR*>(w)->mshEmpList->TextMatrix(row, 1).trimmed();
        return empnum.isEmpty() ? QStringList() : QStringList{empnum};
    };
    s.boxKeys = [](QWidget* w) {
        FlexGrid* g = static_cast<frmProcessDTR*>(w)->mshEmpList;
        const int row = g->Row();
        const QString empnum = row >= 1 && row < g->Rows() ? g->TextMatrix(row, 1).trimmed() : QString();
        return empnum.isEmpty() ? QStringList() : QStringList{empnum};
    };
    s.names = [](const QString& q, const QString& key) { return q.contains(key); };
    s.search = [](QWidget* w) { return static_cast<frmProcessDTR*>(w)->txtSearch; };
    s.typeValue = [](QWidget*, Rng&) {};
    s.otherSave = [](const QString& key) { return QStringLiteral("UPDATE tbtDataMonth SET WorkMin = WorkMin + 1 WHERE Empnum = '%1'").arg(key); };
    s.writers = {QStringLiteral("cmdCompute"), QStringLiteral("cmdDelete")};
    s.doneWords = {QStringLiteral("Processing done")};
    s.fixedSeeds = {3, 4};   // kept: Process and Delete Logs asked about "the selected employee", naming none
    return s;
}

// The special payroll's processing: the employees of the payroll date shown; the record is the
// employee the list lights, Process writes his rows of that payroll date. Process all writes every
// listed employee by design and is not pressed.
Screen SpecialPayrollDays(const WalkDb&)
{
    Screen s;
    s.key = QStringLiteral("keyProcessLateFiledOT");
    s.table = QStringLiteral("tbtDataMonth_LatePayroll");
    s.rowKey = [](const Row& r) { return r.at("empnum").trimmed(); };
    s.list = [](QWidget* w) { return static_cast<frmProcessLateOT*>(w)->mshEmpList; };
    s.litKeys = [](QWidget* w, int row) {
        const QString empnum = static_cast<frmProcessLateOT*>(w)->mshEmpList->TextMatrix(row, 1).trimmed();
        return empnum.isEmpty() ? QStringList() : QStringList{empnum};
    };
    s.boxKeys = [](QWidget* w) {
        FlexGrid* g = static_cast<frmProcessLateOT*>(w)->mshEmpList;
        const int row = g->Row();
        const QString empnum = row >= 1 && row < g->Rows() ? g->TextMatrix(row, 1).trimmed() : QString();
        return empnum.isEmpty() ? QStringList() : QStringList{empnum};
    };
    s.names = [](const QString& q, const QString& key) { return q.contains(key); };
    s.search = [](QWidget* w) { return static_cast<frmProcessLateOT*>(w)->txtSearch; };
    s.typeValue = [](QWidget*, Rng&) {};
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtDataMonth_LatePayroll SET WorkMin = WorkMin + 1 WHERE Empnum = '%1'").arg(key);
    };
    s.writers = {QStringLiteral("cmdCompute")};
    s.newButton = s.editButton = s.deleteButton = s.saveButton = QString();
    s.doneWords = {QStringLiteral("Processing done")};
    return s;
}

const bool registered = AddScreen(&AccessRows) && AddScreen(&ProcessedDays) && AddScreen(&SpecialPayrollDays);

} // namespace
