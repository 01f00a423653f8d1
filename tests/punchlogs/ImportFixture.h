#pragma once
// The import screen's fixture: the small organisation (machine numbers 1 to 4), the current period
// 01/01/2027 - 01/15/2027, and punches in the clocks' memory.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "punchlogs/frmImportDTR.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"
#include "platform/ui/SearchBox.h"
#include "tests/support/Printers.h"
#include "punchlogs/modDTR.h"
#include "tests/support/ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace tallora::test {

class ImportScreenTest : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('LockTimekeepingAfterUploadToPayroll', '1'),
              ('TKVersion', '1'), ('AutoRefreshImportDTR', '0'), ('ImportBioscript', '0'), ('BioScriptFilter', '1');
        )"));
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Reload();
    }

    // Changes a setting as the settings screen would, and rereads the settings.
    void Set(const QString& property, const QString& value)
    {
        Setting(property, value);
        Reload();
    }
    void Reload() { Ctx().gPayrollSetup().PayrollSetup(); }
    void FileMode() { Set(QStringLiteral("ImportBioscript"), QStringLiteral("1")); }

    // Punches in the clocks' memory: machine number, "yyyy-MM-dd HH:mm:ss", direction.
    void Clock(const QString& machine, const QString& when, const QString& direction)
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtClockTransaction (MachineNum, TransDate, Direction) VALUES (?, ?, ?)"),
                         {machine, when, direction});
    }

    // A punch file in a temporary folder; its full path.
    QString File(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(tmp.path()).filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << path.toStdString();
        f.write(content);
        return path;
    }

    frmImportDTR* OpenImport() { return Open<frmImportDTR>(); }
    void Range(frmImportDTR* f, const QDate& from, const QDate& to)
    {
        f->dtpRange[0]->setValue(from);
        f->dtpRange[1]->setValue(to);
    }
    bool Enabled(QWidget* f, const char* name) { return Control<QWidget>(f, QString::fromLatin1(name))->isEnabled(); }
    // The preview's data rows, columns 1 to 5, tab-joined.
    QStringList Preview(frmImportDTR* f)
    {
        QStringList rows;
        for (int r = 1; r < f->mshPreview->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c) cells << f->mshPreview->TextMatrix(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QTemporaryDir tmp;
};

} // namespace tallora::test
