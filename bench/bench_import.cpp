// The punch-log import of a large punch file through the import screen's own code path,
// offscreen: a 120,000-line attlog file (2,000 employees, 15 days, four punches a day; the
// argument is the days: 15, 60 for 480,000 lines with `--benchmark_filter=/60`, or 125 for a
// million with `/125`) read by the server, staged, read back into the preview and checked; then
// every previewed punch uploaded to the log sheet.
//
// Each step is paired with its raw limit, measured right after it on the same machine:
//  - import: the file read and parsed, each punch inserted into one table of the staging table's
//    shape and indexes, in a fresh file (WAL, synchronous NORMAL, the import's page cache), one
//    prepared statement with bound values, one transaction;
//  - upload: each previewed punch inserted into a fresh log sheet of the same shape and indexes
//    by one prepared insert with the duplicate check (no punch of that employee, type and minute
//    there yet), one transaction.
// The import and upload run TALLORA_BENCH_RUNS times (5 by default), each on a fresh copy of the
// demo database; the times are the medians, the ratios the medians of the runs' ratios to their
// limits. peak_MiB is the peak memory of the runs (the high-water mark is reset once the demo is
// made), import_peak_MiB the same as it stood at the end of the imports (before their uploads),
// start_MiB the process's resident memory at that reset (the libraries and the heap the demo's
// creation left); process_peak_MiB the whole process's, the demo's creation included.
// With TALLORA_BENCH_DUMP naming a file, the first run's preview (every cell's text and each
// row's shade), its staged punches and the log sheet's rows after the upload are written there
// (one line a row), to compare two builds' work.
#include "bench/BenchSupport.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Messages.h"
#include "punchlogs/frmImportDTR.h"
#include "server/Server.h"
#include "server/SqliteEngine.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <cstring>
#include <string>
#include <vector>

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

void Check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const std::string& sql) { Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every row of a table in the order of its key, its columns' texts joined by '|'.
void DumpTable(Connection& cn, QFile& out, const QString& table, const QString& key)
{
    out.write("-- " + table.toUtf8() + '\n');
    for (auto rs = cn.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key)); !rs->AtEnd(); rs->MoveNext()) {
        QStringList row;
        for (int c = 0; c < rs->FieldCount(); ++c) row << (rs->Fields(c).IsNull() ? QStringLiteral("<null>") : rs->Fields(c).Text());
        out.write(row.join(QLatin1Char('|')).toUtf8() + '\n');
    }
}

int Runs()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TALLORA_BENCH_RUNS", &ok);
    return ok && n > 0 ? n : 5;
}

// Resets the process's high-water mark of resident memory (Linux); false where it cannot.
bool ResetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// A figure of /proc/self/status in MiB (VmHWM: the high-water mark of resident memory since the
// last reset; VmRSS: resident memory now); -1 where unknown.
double StatusMiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}
double PeakMemoryMiB() { return StatusMiB("VmHWM"); }

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The text of a table and its indexes in the database file, their columns' collations with them:
// the limits compare texts as the server does (see FreshTable).
std::vector<std::string> TableSchema(const QString& file, const char* table)
{
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr));
    sqlite3_stmt* st = nullptr;
    Check(db, sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL ORDER BY type DESC",
                                 -1, &st, nullptr));
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                          .toStdString());
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

sqlite3* FreshTable(const QString& file, const std::vector<std::string>& schema)
{
    QFile::remove(file);
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    // the server's text comparison, which the tables' indexes are declared with: a punch of
    // machine "7" is the one of "7 " to the staging table's index too
    sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, &server::CompareTsql);
    Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    for (const std::string& s : schema) Exec(db, s);
    return db;
}

// The import's limit: the attlog file read and parsed (badge, date-time, status), the punches
// inserted into one table of the staging table's shape, with the import's page cache, as the
// import sends them: up to 100 rows a statement (`INSERT OR IGNORE ... VALUES (...), (...)`),
// one prepared statement for the full batches and one for the rest. The employee number is the
// badge (the import looks each badge's employee up; a punch without one would go into the index
// of such punches too). Seconds.
constexpr int kRowsPerInsert = 100;

sqlite3_stmt* PrepareRows(sqlite3* db, int rows)
{
    std::string sql = "INSERT OR IGNORE INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) VALUES ";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(3 * i + 1), d = std::to_string(3 * i + 2), t = std::to_string(3 * i + 3);
        sql += (i ? ", (?" : "(?") + n + ", ?" + n + ", ?" + d + ", ?" + t + ", '0')";
    }
    sqlite3_stmt* st = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr));
    return st;
}

[[gnu::noinline]] double RawImportSeconds(const QString& punchFile, const QString& file, const std::vector<std::string>& schema)
{
    sqlite3* db = FreshTable(file, schema);
    // the page cache the import itself takes for its time
    Exec(db, "PRAGMA cache_size = -65536");
    const auto start = std::chrono::steady_clock::now();
    QFile in(punchFile);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("no punch file");
    const QByteArray all = in.readAll();
    sqlite3_stmt* full = PrepareRows(db, kRowsPerInsert);
    Exec(db, "BEGIN IMMEDIATE");
    // the texts stay in the file's buffer until their statement has run
    struct Row { const char* badge; int badgeLength; const char* at; const char* type; };
    std::array<Row, kRowsPerInsert> batch;
    int held = 0;
    const auto flush = [&](sqlite3_stmt* st, int rows) {
        for (int i = 0; i < rows; ++i) {
            sqlite3_bind_text(st, 3 * i + 1, batch[size_t(i)].badge, batch[size_t(i)].badgeLength, SQLITE_STATIC);
            sqlite3_bind_text(st, 3 * i + 2, batch[size_t(i)].at, 19, SQLITE_STATIC);
            sqlite3_bind_text(st, 3 * i + 3, batch[size_t(i)].type, 1, SQLITE_STATIC);
        }
        Check(db, sqlite3_step(st));
        sqlite3_reset(st);
    };
    const char* p = all.constData();
    const char* const end = p + all.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        const char* fields[4];
        const char* ends[4];
        int n = 0;
        for (const char* f = p; n < 4 && f < eol; ++n) {
            const char* tab = static_cast<const char*>(memchr(f, '\t', size_t(eol - f)));
            if (!tab) tab = eol;
            fields[n] = f;
            ends[n] = tab;
            f = tab + 1;
        }
        if (n == 4) {
            const char* badge = fields[0];
            while (badge < ends[0] && *badge == ' ') ++badge;
            // the file's "yyyy-MM-dd HH:mm:ss" is the stored form: its digits checked, it goes in as it is
            bool digits = ends[1] - fields[1] == 19;
            for (int i = 0; digits && i < 19; ++i)
                digits = (i == 4 || i == 7 || i == 10 || i == 13 || i == 16) || (fields[1][i] >= '0' && fields[1][i] <= '9');
            if (!digits) throw std::runtime_error("unreadable punch line");
            batch[size_t(held++)] = Row{badge, int(ends[0] - badge), fields[1], *fields[3] == '0' ? "I" : "O"};
            if (held == kRowsPerInsert) {
                flush(full, held);
                held = 0;
            }
        }
        p = eol + 1;
    }
    if (held) {
        sqlite3_stmt* rest = PrepareRows(db, held);
        flush(rest, held);
        sqlite3_finalize(rest);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(full);
    const double seconds = Since(start);
    sqlite3_close(db);
    return seconds;
}

// One previewed punch as the upload's limit inserts it, its texts in place (a copy of a large
// import's punches stays small beside the import's own memory).
struct RawPunch {
    char machine[24], empnum[24], when[20], direction;
    quint8 machineSize, empnumSize;
};

// The upload's limit: every punch by one prepared insert with the duplicate check, into a log
// sheet of the real one's shape. Seconds.
[[gnu::noinline]] double RawUploadSeconds(const std::vector<RawPunch>& punches, const QString& file,
                                          const std::vector<std::string>& schema)
{
    sqlite3* db = FreshTable(file, schema);
    const auto start = std::chrono::steady_clock::now();
    const std::string now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    sqlite3_stmt* st = nullptr;
    Check(db, sqlite3_prepare_v2(db, "INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source, EncodedDate) "
                                     "SELECT ?1, ?2, ?3, ?4, 'C', 'Import', ?5 WHERE NOT EXISTS (SELECT 1 FROM tbtLogSheet l "
                                     "WHERE l.Empnum = ?2 AND l.LogDate >= ?6 AND l.LogDate <= ?7 AND l.Direction = ?4)",
                                 -1, &st, nullptr));
    Exec(db, "BEGIN IMMEDIATE");
    char minuteFrom[] = "yyyy-MM-dd HH:mm:00", minuteTo[] = "yyyy-MM-dd HH:mm:59.999";
    for (const RawPunch& r : punches) {
        memcpy(minuteFrom, r.when, 16);
        memcpy(minuteTo, r.when, 16);
        sqlite3_bind_text(st, 1, r.machine, r.machineSize, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, r.empnum, r.empnumSize, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, r.when, 19, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, &r.direction, 1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, now.data(), int(now.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 6, minuteFrom, 19, SQLITE_STATIC);
        sqlite3_bind_text(st, 7, minuteTo, 23, SQLITE_STATIC);
        Check(db, sqlite3_step(st));
        sqlite3_reset(st);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(st);
    const double seconds = Since(start);
    sqlite3_close(db);
    return seconds;
}

// The staged punches of a database file as the upload's limit takes them.
std::vector<RawPunch> StagedPunches(const QString& file)
{
    std::vector<RawPunch> out;
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr));
    // the server's text comparison (without regard to case, trailing blanks ignored), which the
    // employees' columns are declared with
    sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, &server::CompareTsql);
    sqlite3_stmt* st = nullptr;
    Check(db, sqlite3_prepare_v2(db, "SELECT h.MachineNum, m.Empnum, h.Transdate, substr(h.PunchType, 1, 1) FROM tbtHandpunch h "
                                     "JOIN tbcMaster m ON h.MachineNum = m.MachineNum "
                                     // in the preview's order, which the upload sends
                                     "ORDER BY CAST(h.MachineNum AS TEXT) COLLATE BINARY, h.Transdate, h.HandpunchId",
                                 -1, &st, nullptr));
    const auto text = [&](int col, char* to, size_t room) {
        const int n = sqlite3_column_bytes(st, col);
        if (size_t(n) > room) throw std::runtime_error("a staged punch's text is longer than the limit's copy holds");
        memcpy(to, sqlite3_column_text(st, col), size_t(n));
        return quint8(n);
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        RawPunch p{};
        p.machineSize = text(0, p.machine, sizeof p.machine);
        p.empnumSize = text(1, p.empnum, sizeof p.empnum);
        if (text(2, p.when, sizeof p.when) != 19) throw std::runtime_error("a staged punch's date-time is not in the stored form");
        text(3, &p.direction, 1);
        out.push_back(p);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void BM_ImportAndUpload(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pristine = dir.filePath(QStringLiteral("demo.db"));
    bench::DemoDatabase(pristine, 2000).reset();
    const std::vector<std::string> stagingSchema = TableSchema(pristine, "tbtHandpunch");
    const std::vector<std::string> logSheetSchema = TableSchema(pristine, "tbtLogSheet");
    bench::YesMessages answers;
    SetMessageService(&answers);
    const bool peakReset = ResetPeakMemory();
    const double startMiB = StatusMiB("VmRSS");   // the demo made, before the first run

    const int days = std::max(15, int(state.range(0)));
    QString punchFile;
    int lines = 0, previewed = 0;
    qint64 uploaded = 0;
    double importPeak = -1;
    std::vector<double> imports, uploads, rawImports, rawUploads, importRatios, uploadRatios;
    for (auto _ : state) {
        for (int run = 0; run < Runs(); ++run) {
            const QString file = dir.filePath(QStringLiteral("run%1.db").arg(run));
            QFile::remove(file);
            QFile::copy(pristine, file);
            auto cn = OpenEmbeddedConnection(file);
            bench::LogInAdministrator(*cn);
            cn->Execute(QStringLiteral("Update tbcPayrollSetup Set Value = '1' Where Property = 'ImportBioscript'"));
            Ctx().gPayrollSetup().PayrollSetup();
            Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
            const QDate first = QDate::fromString(Ctx().gPayrollSetup().StartDate(), QStringLiteral("MM/dd/yyyy"));
            if (punchFile.isEmpty()) {
                QStringList machines;
                for (auto rs = cn->OpenRecordset(QStringLiteral(
                         "Select Top 2000 MachineNum From tbcMaster Where EmployeeStatusCode = '1' Order By MachineNum"));
                     !rs->AtEnd(); rs->MoveNext())
                    machines << rs->Fields(0).Text();
                punchFile = dir.filePath(QStringLiteral("attlog.dat"));
                lines = WritePunchFile(punchFile, machines, first, days);
            }
            {
                frmImportDTR screen;
                screen.Form_Load();
                screen.dtpRange[0]->setValue(first);
                screen.dtpRange[1]->setValue(first.addDays(days - 1));
                screen.txtFilename->setText(punchFile);
                auto start = std::chrono::steady_clock::now();
                screen.cmdImport_Click();
                imports.push_back(Since(start));
                importPeak = std::max(importPeak, peakReset ? PeakMemoryMiB() : -1);
                rawImports.push_back(RawImportSeconds(punchFile, dir.filePath(QStringLiteral("raw-import.db")), stagingSchema));
                importRatios.push_back(imports.back() / rawImports.back());
                previewed = screen.mshPreview->Rows() - 1;
                std::unique_ptr<QFile> dump;
                if (const QString name = qEnvironmentVariable("TALLORA_BENCH_DUMP"); run == 0 && !name.isEmpty()) {
                    dump = std::make_unique<QFile>(name);
                    if (!dump->open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the dump");
                    FlexGrid& grid = *screen.mshPreview;
                    dump->write("-- preview\n");
                    for (int r = 0; r < grid.Rows(); ++r) {
                        QStringList row;
                        for (int c = 0; c < grid.Cols(); ++c) row << grid.TextMatrix(r, c);
                        row << QString::number(qint64(grid.CellBackColorAt(r, 1)));
                        dump->write(row.join(QLatin1Char('|')).toUtf8() + '\n');
                    }
                    DumpTable(*cn, *dump, QStringLiteral("tbtHandpunch"), QStringLiteral("HandpunchId"));
                }
                start = std::chrono::steady_clock::now();
                screen.cmdUpdate_Click();
                uploads.push_back(Since(start));
                if (dump) DumpTable(*cn, *dump, QStringLiteral("tbtLogSheet"), QStringLiteral("LogId"));
            }
            {
                // the limit's own copy of the punches is made once the screen is gone, so that the
                // peak is the import's and the upload's, not the benchmark's (the staged rows stay
                // after the upload)
                const std::vector<RawPunch> punches = StagedPunches(file);
                rawUploads.push_back(RawUploadSeconds(punches, dir.filePath(QStringLiteral("raw-upload.db")), logSheetSchema));
                uploadRatios.push_back(uploads.back() / rawUploads.back());
            }
            uploaded = cn->OpenRecordset(QStringLiteral("Select Count(*) From tbtLogSheet Where Source = 'Import'"))->Fields(0).Int64();
            ResetUserContext();
            cn.reset();
            QFile::remove(file);
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["lines"] = lines;
    state.counters["previewed"] = previewed;
    state.counters["uploaded"] = double(uploaded);
    state.counters["import_s"] = Median(imports);
    state.counters["import_raw_s"] = Median(rawImports);
    state.counters["import_ratio"] = Median(importRatios);
    state.counters["upload_s"] = Median(uploads);
    state.counters["upload_raw_s"] = Median(rawUploads);
    state.counters["upload_ratio"] = Median(uploadRatios);
    state.counters["peak_MiB"] = peakReset ? PeakMemoryMiB() : -1;
    state.counters["import_peak_MiB"] = importPeak;
    state.counters["start_MiB"] = startMiB;
    state.counters["process_peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
    SetMessageService(nullptr);
}
BENCHMARK(BM_ImportAndUpload)->Arg(15)->Arg(60)->Arg(125)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return bench::RunScreenBenchmarks(argc, argv); }
