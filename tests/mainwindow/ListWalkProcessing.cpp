// The processing screens in the random walk: Upload to Payroll (Individual).
#include "ListWalk.h"
#include "platform/ui/FlexGrid.h"
#include "processing/frmUploadToPayrollIndividual.h"

#include <QCheckBox>
#include <QDate>
#include <QTest>

using namespace tallora;
using namespace tallora::walk;

namespace {

// "yyyy-MM-dd..." stored as "MM/dd/yyyy", as the screens say a date.
QString ShownDay(const QString& stored)
{
    const QDate d = QDate::fromString(stored.trimmed().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : stored.trimmed();
}

// The list's column of a header's title (-1: none).
int ColumnOf(FlexGrid* g, const QString& title)
{
    for (int c = 0; c < g->Cols(); ++c)
        if (g->TextMatrix(0, c).trimmed().compare(title, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Upload to Payroll (Individual): the record is the set of ticked employees (hidden ones too: the
// casual filter hides rows it leaves ticked), whichever row is lit; Upload sends their processed
// days of the current period to payroll and nobody else's, after a question that names each of
// them and the period it marks uploaded, and no listed employee who is not ticked. A No sends
// nothing. Payroll's rows are compared by employee (every payroll date: an upload touches the
// current one only); the period's uploaded mark is put back before each sequence, so that each
// opens on a period not yet uploaded. Uploads stay restricted, as the demo has them: the
// question then also says that nobody else of the period can be sent afterwards. The first
// upload that sends someone closes the screen, which ends the sequence; one that sends nobody
// (the ticked employees have no processed day) leaves it open and says so.
Screen UploadIndividual(const WalkDb& db)
{
    Screen s;
    s.key = QStringLiteral("keyUploadToPayrollIndividual");
    s.table = QStringLiteral("tbpPayrollDTR");
    s.journal = QStringLiteral("tbtUserLogs");
    s.kept = {QStringLiteral("tbcPayrollPeriod"), QStringLiteral("tbtDataMonth")};
    s.rowKey = [](const Row& r) { return r.at("empnum").trimmed(); };
    s.journalKeys = [](const Row& r) { return QStringList{r.at("empnum").trimmed()}; };
    s.list = [](QWidget* w) { return static_cast<frmUploadToPayrollIndividual*>(w)->mshlist; };
    const auto empnumOf = [](QWidget* w, int row) {
        FlexGrid* g = static_cast<frmUploadToPayrollIndividual*>(w)->mshlist;
        const int c = ColumnOf(g, QStringLiteral("Empnum"));
        return c < 0 ? QString() : g->TextMatrix(row, c).trimmed();
    };
    s.litKeys = [empnumOf](QWidget* w, int row) {
        const QString empnum = empnumOf(w, row);
        return empnum.isEmpty() ? QStringList() : QStringList{empnum};
    };
    s.boxKeys = [empnumOf](QWidget* w) {
        auto* f = static_cast<frmUploadToPayrollIndividual*>(w);
        QStringList keys;
        for (int r = f->mshlist->FixedRows(); r < f->mshlist->Rows(); ++r)
            if (f->IsTicked(r))
                if (const QString empnum = empnumOf(w, r); !empnum.isEmpty()) keys << empnum;
        return keys;
    };
    s.wholeList = true;
    // the employee on a line of his own ("    000123 Name"), and the period the upload marks
    const std::vector<QStringList> period =
        db.rows(QStringLiteral("SELECT PeriodStart, PeriodEnd, PayrollDate FROM tbcPayrollPeriod WHERE IsCurrent = '1' "
                               "ORDER BY PayrollDate DESC LIMIT 1"));
    const QString periodText = period.empty() ? QString()
                                              : ShownDay(period[0].value(0)) + QStringLiteral(" - ") + ShownDay(period[0].value(1)) +
                                                    QStringLiteral(" (payroll date ") + ShownDay(period[0].value(2)) + QLatin1Char(')');
    s.names = [periodText](const QString& q, const QString& key) {
        return !periodText.isEmpty() && q.contains(periodText) && q.contains(QStringLiteral("\n    ") + key + QLatin1Char(' '));
    };
    // two processed days of the period for two employees in three (the rest have none: their
    // upload sends nothing and says so)
    if (!period.empty()) {
        const QDate start = QDate::fromString(period[0].value(0).left(10), Qt::ISODate);
        const std::vector<QStringList> active =
            db.rows(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum"));
        for (size_t i = 0; i < active.size() && start.isValid(); ++i) {
            if (i % 3 == 2) continue;
            for (int day = 0; day < 2; ++day)
                s.setUpRows << QStringLiteral("INSERT INTO tbtDataMonth (Empnum, TransDate, Kind, SchedMin, WorkMin, ShiftCode) "
                                              "SELECT '%1', '%2 00:00:00', 'W', 480, %3, 'D8' WHERE NOT EXISTS (SELECT 1 FROM "
                                              "tbtDataMonth WHERE Empnum = '%1' AND TransDate LIKE '%2%')")
                                   .arg(active[i].value(0).trimmed(), start.addDays(day).toString(Qt::ISODate))
                                   .arg(470 + int(i) + day);
        }
    }
    s.search = [](QWidget* w) { return static_cast<frmUploadToPayrollIndividual*>(w)->txtSearch; };
    s.searchCol = 3;   // the name
    // the casual filter (it ticks the casuals, and hides and unticks everyone else)
    s.typeValue = [](QWidget* w, Rng&) { static_cast<frmUploadToPayrollIndividual*>(w)->chkFileValue->click(); };
    // another program processes the employee again: the upload sends what is stored when it runs
    s.otherSave = [](const QString& key) {
        return QStringLiteral("UPDATE tbtDataMonth SET WorkMin = COALESCE(WorkMin, 0) + 1 WHERE Empnum = '%1'").arg(key);
    };
    s.writers = {QStringLiteral("cmdUpload")};
    s.newButton = s.editButton = s.deleteButton = s.saveButton = QString();
    return s;
}

const bool registered = AddScreen(&UploadIndividual);

} // namespace
