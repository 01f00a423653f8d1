// The punch-log import of a large punch file through the import screen's own code path,
// offscreen: a 120,000-line attlog file (2,000 employees, 15 days, four punches a day) read by the
// server, staged, read back into the preview and checked; then every previewed punch uploaded to
// the log sheet. Reports the seconds of each step.
#include "bench/BenchSupport.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Messages.h"
#include "punchlogs/frmImportDTR.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tallora;

namespace {

// Four punches a working day for every machine number, from the period's first day on.
int WritePunchFile(const QString& path, const QStringList& machines, const QDate& first, int days)
{
    QByteArray out;
    int lines = 0;
    for (const QString& m : machines)
        for (int d = 0; d < days; ++d) {
            const QDate day = first.addDays(d);
            const int shift = lines % 7;
            const QTime punches[] = {QTime(7, 40 + shift, 11), QTime(12, shift, 3), QTime(12, 50 + shift, 40),
                                     QTime(17, 2 + shift, 9)};
            for (int p = 0; p < 4; ++p) {
                out += QStringLiteral("%1\t%2 %3\t1\t%4\t1\t0\r\n")
                           .arg(m, 9)
                           .arg(day.toString(Qt::ISODate), punches[p].toString(QStringLiteral("HH:mm:ss")))
                           .arg(p % 2 == 0 ? 0 : 1)
                           .toUtf8();
                ++lines;
            }
        }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(out);
    return lines;
}

void BM_ImportAndUpload(benchmark::State& state)
{
    QTemporaryDir dir;
    auto cn = bench::DemoDatabase(dir.filePath(QStringLiteral("bench.db")), 2000);
    bench::YesMessages answers;
    SetMessageService(&answers);
    bench::LogInAdministrator(*cn);
    cn->Execute(QStringLiteral("Update tbcPayrollSetup Set Value = '1' Where Property = 'ImportBioscript'"));
    Ctx().gPayrollSetup().PayrollSetup();
    Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();

    QStringList machines;
    for (auto rs = cn->OpenRecordset(QStringLiteral("Select Top 2000 MachineNum From tbcMaster Where EmployeeStatusCode = '1' Order By MachineNum"));
         !rs->AtEnd(); rs->MoveNext())
        machines << rs->Fields(0).Text();
    const QDate first = QDate::fromString(Ctx().gPayrollSetup().StartDate(), QStringLiteral("MM/dd/yyyy"));
    const QString punchFile = dir.filePath(QStringLiteral("attlog.dat"));
    const int lines = WritePunchFile(punchFile, machines, first, 15);

    double importSeconds = 0, uploadSeconds = 0;
    int previewed = 0;
    for (auto _ : state) {
        frmImportDTR screen;
        screen.Form_Load();
        screen.dtpRange[0]->setValue(first);
        screen.dtpRange[1]->setValue(first.addDays(14));
        screen.txtFilename->setText(punchFile);
        QElapsedTimer t;
        t.start();
        screen.cmdImport_Click();
        importSeconds = t.nsecsElapsed() / 1e9;
        previewed = screen.mshPreview->Rows() - 1;
        t.restart();
        screen.cmdUpdate_Click();
        uploadSeconds = t.nsecsElapsed() / 1e9;
    }
    state.counters["lines"] = lines;
    state.counters["previewed"] = previewed;
    state.counters["import_s"] = importSeconds;
    state.counters["upload_s"] = uploadSeconds;
    ResetUserContext();
    SetMessageService(nullptr);
}
BENCHMARK(BM_ImportAndUpload)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return bench::RunScreenBenchmarks(argc, argv); }
