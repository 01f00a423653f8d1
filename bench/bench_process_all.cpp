// Processing every employee of a large demo organisation through the processing screen's own
// code path (load, pair, compute, save, finalise), the screen shown and its progress painted on
// the offscreen platform, from the Yes of the question to "Processing done!". Reports the time of a run
// and the processor time of its thread (`cpu_s`, which the machine's load stretches less),
// employee-days per second, the process's peak memory, and the time of a raw insert of the
// same rows measured in the same benchmark: the rows the run saved, inserted into a fresh file
// with the same table and index (WAL, synchronous NORMAL), 50 rows a prepared statement with
// bound values, in one transaction. "ratio" is the run's time over the raw insert's.
//
// The machine this runs on is shared, so one run says little: the whole organisation is
// processed several times over (as a timekeeper presses "Process" several times a period), then
// as many times again, each run followed by a raw insert of its rows. The time reported is the
// median run, the ratio the median of the ratios of those pairs (the two of a pair meet the same
// load of the machine); the fastest and slowest runs stand beside them. TALLORA_BENCH_RUNS sets
// the number of runs of each kind (default 5).
//
// With TALLORA_BENCH_PG naming a PostgreSQL server (a libpq URI, as `scripts/pg-cluster.sh start`
// prints it) the organisation is made in a database of its own on that server and processed
// there, the same number of runs; there is no raw insert then (its figure is the file's), so
// the figure to compare is the median run beside the file's.
// BM_ProcessAllEmployeesAfterAYear does the same on the same organisation after a year of work:
// for each of the 24 half-month periods before the current one, its dated schedules, punches,
// processed rows uploaded to payroll, period row and processing and upload logs, copied day by
// day from the current period's (each past day from a day of the same weekday). Its ratio beside
// BM_ProcessAllEmployees' is the figure to watch: a run reads no more for the years behind it.
// (On a file only.)
// BM_ProcessAllServerBesideFile gives, for the administrator's runs on the server, the statements
// sent and the waits for the server's answer (round trips) an employee
// (`statements_per_employee`, `waits_per_employee`), the program's processor time
// (`client_cpu_s`) and, with TALLORA_BENCH_SERVER_PID naming the postmaster of a cluster on this
// machine (the first line of its data folder's postmaster.pid), its processes' (`server_cpu_s`).
// With TALLORA_BENCH_DUMP naming a file, every stored row of the processed days' table is
// written there at the end (one line a row, its columns' texts), to compare two builds' rows.
#include "bench/BenchSupport.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "processing/frmProcessDTR.h"
#include "server/Engine.h"
#include "server/Server.h"
#include "server/SqliteEngine.h"
#include "server/demo/DemoAreas.h"
#include "server/pg/PgSession.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

using namespace tallora;

namespace {

const char* const kColumns = "Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, Type, "
                             "ShiftCode, NPMin, Kind, HolidayMin, Holiday2Min, NP2Min, NP3Min";
constexpr int kColumnCount = 16;

using Value = std::variant<std::monostate, sqlite3_int64, std::string>;

void Check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

void Exec(sqlite3* db, const std::string& sql) { Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)); }

// The saved rows and the text of the table and index they live in (their collations with them).
struct SavedRows {
    std::vector<std::string> schema;
    std::vector<Value> values;   // kColumnCount per row
    qint64 rows = 0;
};

// The rows of the processed days' table dated from `from` to before `to` (the period the runs
// processed: the runs' rows, whatever else the table holds).
SavedRows ReadSaved(const QString& file, const std::string& from, const std::string& to)
{
    SavedRows out;
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr));
    sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, &server::CompareTsql);
    sqlite3_stmt* st = nullptr;
    Check(db, sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE tbl_name = 'tbtDataMonth' AND sql IS NOT NULL "
                                     "ORDER BY type DESC", -1, &st, nullptr));
    while (sqlite3_step(st) == SQLITE_ROW) out.schema.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    Check(db, sqlite3_prepare_v2(db, (std::string("SELECT ") + kColumns +
                                      " FROM tbtDataMonth WHERE TransDate >= ?1 AND TransDate < ?2 ORDER BY DataMonthId").c_str(),
                                 -1, &st, nullptr));
    sqlite3_bind_text(st, 1, from.data(), int(from.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, to.data(), int(to.size()), SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < kColumnCount; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: out.values.emplace_back(std::monostate{}); break;
            case SQLITE_INTEGER: out.values.emplace_back(sqlite3_column_int64(st, c)); break;
            default: out.values.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            }
        }
        ++out.rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int Runs()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TALLORA_BENCH_RUNS", &ok);
    return ok && n > 0 ? n : 5;
}

constexpr int kRowsPerInsert = 50;

// An insert of `rows` rows of the table, one parameter a column.
sqlite3_stmt* PrepareRows(sqlite3* db, int rows)
{
    std::string sql = std::string("INSERT INTO tbtDataMonth (") + kColumns + ") VALUES ";
    for (int r = 0; r < rows; ++r) {
        sql += r ? ",(?" : "(?";
        for (int c = 1; c < kColumnCount; ++c) sql += ",?";
        sql += ")";
    }
    sqlite3_stmt* st = nullptr;
    Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr));
    return st;
}

// Seconds to insert the saved rows into a fresh file of the same kind, with the program's page
// cache: the fastest honest form, 50 rows a prepared statement with bound values (one more for
// the rest), one transaction.
[[gnu::noinline]] double RawInsertSeconds(const QString& file, const SavedRows& saved)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    // the server's text comparison, which the table's index is declared with
    sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr, &server::CompareTsql);
    Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -16384;");
    for (const std::string& s : saved.schema) Exec(db, s);

    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* full = PrepareRows(db, kRowsPerInsert);
    Exec(db, "BEGIN IMMEDIATE");
    size_t v = 0;
    const auto insert = [&](sqlite3_stmt* st, int rows) {
        for (int p = 1; p <= rows * kColumnCount; ++p, ++v) {
            const Value& value = saved.values[v];
            if (const auto* i = std::get_if<sqlite3_int64>(&value))
                sqlite3_bind_int64(st, p, *i);
            else if (const auto* t = std::get_if<std::string>(&value))
                sqlite3_bind_text(st, p, t->data(), int(t->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(st, p);
        }
        Check(db, sqlite3_step(st));
        sqlite3_reset(st);
    };
    qint64 left = saved.rows;
    for (; left >= kRowsPerInsert; left -= kRowsPerInsert) insert(full, kRowsPerInsert);
    if (left > 0) {
        sqlite3_stmt* rest = PrepareRows(db, int(left));
        insert(rest, int(left));
        sqlite3_finalize(rest);
    }
    Exec(db, "COMMIT");
    sqlite3_finalize(full);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_close(db);
    return seconds;
}

// Processes every employee once through the screen, as a run below does.
void ProcessAllOnce()
{
    frmProcessDTR screen;
    screen.Form_Load();
    screen.show();
    QApplication::processEvents();
    screen.cmdProcessAll_Click();
}

constexpr int kHistoryPeriods = 24;   // a year of half-month periods

// What a year of work before the current period leaves behind.
struct History {
    qint64 schedules = 0, punches = 0, uploaded = 0;
};

// Adds a year of work before the demo's current period to the demo in `file`: for each of the
// 24 half-month periods before it, every day's dated schedules and punches, the processed rows
// as they were uploaded to payroll (type 'R', with the period's payroll date), the period (uploaded,
// not current) and its processing and upload logs. Each past day is a copy of a day of the
// current period of the same weekday (the wards' rest days go by weekday), as near its place in
// the period as the period allows, moved back to its own date; its processed rows are those a run
// of the current period gives (processed once here, on the program's own road, and cleared again
// after, as the processing clears an employee's rows before it saves).
History AddAYearOfHistory(const QString& file)
{
    {
        std::unique_ptr<Connection> cn = OpenEmbeddedConnection(file);
        bench::YesMessages answers;
        SetMessageService(&answers);
        bench::LogInAdministrator(*cn);
        ProcessAllOnce();
        ResetUserContext();
        SetMessageService(nullptr);
    }
    server::Server srv(file);
    server::Engine& db = srv.engine();
    const QVariantList current =
        db.query(QStringLiteral("SELECT PeriodStart, PeriodEnd FROM tbcPayrollPeriod WHERE IsCurrent = '1'")).rows.at(0);
    const QDate start = QDate::fromString(current[0].toString().left(10), Qt::ISODate);
    const QDate end = QDate::fromString(current[1].toString().left(10), Qt::ISODate);
    const auto stored = [](const QDate& d) { return server::StoredText(d); };

    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    // each past day: the current period's day it is copied from, and how far back it lies
    db.exec(QStringLiteral("CREATE TEMP TABLE HistoryDay (Src TEXT, Back TEXT, PayrollDate TEXT, UploadedDate TEXT);"
                           "CREATE INDEX temp.ixHistoryDay ON HistoryDay (Src)"));
    server::DemoPeriod period = server::HalfMonthOf(start.addDays(-1));
    for (int k = 0; k < kHistoryPeriods; ++k, period = server::HalfMonthOf(period.start.addDays(-1))) {
        const QString uploaded = period.payroll.addDays(-2).toString(Qt::ISODate) + QStringLiteral(" 09:15:00");
        for (QDate d = period.start; d <= period.end; d = d.addDays(1)) {
            QDate from = d.addDays(7 * ((d.daysTo(start) + 6) / 7));   // the first day of its weekday
            while (from.addDays(7) <= end && start.daysTo(from) + 3 < period.start.daysTo(d)) from = from.addDays(7);
            db.execute(QStringLiteral("INSERT INTO HistoryDay VALUES (?, ?, ?, ?)"),
                       {from.toString(Qt::ISODate), QStringLiteral("-%1 days").arg(d.daysTo(from)), stored(period.payroll),
                        uploaded});
        }
        db.execute(QStringLiteral("INSERT OR IGNORE INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, "
                                  "IsCurrent) VALUES (?, ?, ?, 'Y', '0')"),
                   {stored(period.payroll), stored(period.start), stored(period.end)});
        db.execute(QStringLiteral("INSERT INTO tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, ProcessedDate, "
                                  "ProcessedBy) VALUES (?, ?, ?, ?, 'ADMIN')"),
                   {stored(period.payroll), stored(period.start), stored(period.end),
                    period.end.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 17:42:10")});
        db.execute(QStringLiteral("INSERT INTO tbcProcessUploadLogs (PayrollDate, PeriodStart, PeriodEnd, UploadedDate, UploadedBy) "
                                  "SELECT ?1, ?2, ?3, ?4, 'ADMIN' WHERE NOT EXISTS (SELECT 1 FROM tbcProcessUploadLogs "
                                  "WHERE PayrollDate = ?1 AND UploadedDate IS NOT NULL)"),
                   {stored(period.payroll), stored(period.start), stored(period.end), uploaded});
    }
    History h;
    h.schedules = db.execute(QStringLiteral(
        "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, Posted, EncodedBy, "
        "EncodedDate, FixedCopy) "
        "SELECT s.Empnum, datetime(s.sDate, h.Back), s.Code, datetime(s.TimeIn, h.Back), datetime(s.TimeOut, h.Back), s.Type, "
        "s.Remarks, s.DepartmentCode, s.Posted, s.EncodedBy, datetime(s.EncodedDate, h.Back), s.FixedCopy "
        "FROM tbtMultiSched s JOIN HistoryDay h ON h.Src = substr(s.sDate, 1, 10) ORDER BY s.Empnum, 2"));
    h.punches = db.execute(QStringLiteral(
        "INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source, EncodedBy, EncodedDate) "
        "SELECT l.MachineNum, l.Empnum, datetime(l.LogDate, h.Back), l.Direction, l.EntryMode, l.Source, l.EncodedBy, "
        "datetime(l.EncodedDate, h.Back) "
        "FROM tbtLogSheet l JOIN HistoryDay h ON h.Src = substr(l.LogDate, 1, 10) ORDER BY l.Empnum, 3"));
    h.uploaded = db.execute(QStringLiteral(
        "INSERT INTO tbpPayrollDTR (PayrollDate, PayrollType, Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, "
        "UndertimeMin, WorkMin, Type, ShiftCode, NPMin, Kind, HolidayMin, Holiday2Min, NP2Min, NP3Min, UploadedDate) "
        "SELECT h.PayrollDate, 'R', d.Empnum, datetime(d.TransDate, h.Back), datetime(d.TimeIn, h.Back), "
        "datetime(d.TimeOut, h.Back), d.SchedMin, d.TardyMin, d.UndertimeMin, d.WorkMin, d.Type, d.ShiftCode, d.NPMin, d.Kind, "
        "d.HolidayMin, d.Holiday2Min, d.NP2Min, d.NP3Min, h.UploadedDate "
        "FROM tbtDataMonth d JOIN HistoryDay h ON h.Src = substr(d.TransDate, 1, 10) ORDER BY 1, d.Empnum, 4"));
    // the processed days' table holds the current processing only
    db.execute(QStringLiteral("DELETE FROM tbtDataMonth"));
    db.exec(QStringLiteral("DROP TABLE HistoryDay; COMMIT"));
    return h;
}

void ProcessAllEmployees(benchmark::State& state, bool afterAYear)
{
    const int employees = int(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    const QString serverUri = bench::BenchServerUri();
    if (afterAYear && !serverUri.isEmpty()) {
        state.SkipWithError("the year of history is made on a file only");
        for (auto _ : state) {
        }
        return;
    }
    std::unique_ptr<bench::ServerDemo> onServer;
    std::unique_ptr<Connection> onFile;
    History history;
    if (!serverUri.isEmpty()) {
        onServer = std::make_unique<bench::ServerDemo>(serverUri, employees);
    } else if (afterAYear) {
        bench::DemoDatabase(file, employees).reset();
        history = AddAYearOfHistory(file);
        onFile = OpenEmbeddedConnection(file);
    } else {
        onFile = bench::DemoDatabase(file, employees);
    }
    std::unique_ptr<Connection>& cn = onServer ? onServer->Cn() : onFile;
    bench::YesMessages answers;
    SetMessageService(&answers);
    bench::LogInAdministrator(*cn);
    // TALLORA_BENCH_REPORT_GROUP=RG1: the employees of one report group, as the program lists
    // them after that group is picked at the login (to set beside the program's own time)
    Ctx().gReportGroupCode = qEnvironmentVariable("TALLORA_BENCH_REPORT_GROUP");

    int listed = 0;
    int days = 0;
    std::vector<double> runs;
    std::vector<double> cpus;   // the processor time of the runs' thread, beside their time
    std::vector<double> raws;
    std::vector<double> ratios;
    rusage usage{};
    qint64 savedRows = 0;
    std::string periodFrom, periodTo;   // the processed days, as stored
    for (auto _ : state) {
        frmProcessDTR screen;
        screen.Form_Load();   // every report group (none picked): the whole organisation
        // shown, as the user has it: the progress area is painted while the run goes on (the
        // offscreen platform paints too)
        screen.show();
        QApplication::processEvents();
        listed = screen.mshEmpList->Rows() - 1;
        const clsPayrollSetup& setup = Ctx().gPayrollSetup();
        const QDate first = QDate::fromString(setup.StartDate(), QStringLiteral("MM/dd/yyyy"));
        const QDate last = QDate::fromString(setup.EndDate(), QStringLiteral("MM/dd/yyyy"));
        days = int(first.daysTo(last)) + 1;
        periodFrom = server::StoredText(first).toStdString();
        periodTo = server::StoredText(last.addDays(1)).toStdString();
        const auto processAll = [&] {
            const double cpuStart = bench::ThreadCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            screen.cmdProcessAll_Click();
            runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpus.push_back(bench::ThreadCpuSeconds() - cpuStart);
        };
        for (int run = Runs(); run > 0; --run) processAll();
        // the peak of the runs themselves, before the raw insert's copy of the rows
        getrusage(RUSAGE_SELF, &usage);
        if (onServer) {
            for (int run = Runs(); run > 0; --run) processAll();
            savedRows = cn->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth"))->Fields(0).Int64();
            state.SetIterationTime(Median(runs));
            continue;
        }
        // Then each run again, each followed by a raw insert of the rows it saved: the two of a
        // pair meet the same load of the machine, and the ratio is the median of the pairs'.
        const SavedRows saved = ReadSaved(file, periodFrom, periodTo);
        savedRows = saved.rows;
        for (int run = 0; run < Runs(); ++run) {
            processAll();
            raws.push_back(RawInsertSeconds(dir.filePath(QStringLiteral("raw%1.db").arg(run)), saved));
            ratios.push_back(runs.back() / raws.back());
        }
        state.SetIterationTime(Median(runs));
    }
    if (const QString dump = qEnvironmentVariable("TALLORA_BENCH_DUMP"); !dump.isEmpty()) {
        QFile out(dump);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the dump");
        auto rs = cn->OpenRecordset(QStringLiteral("SELECT * FROM tbtDataMonth ORDER BY DataMonthId"));
        for (rs->MoveFirst(); !rs->AtEnd(); rs->MoveNext()) {
            QStringList row;
            for (int c = 0; c < rs->FieldCount(); ++c) row << (rs->Fields(c).IsNull() ? QStringLiteral("<null>") : rs->Fields(c).Text());
            out.write(row.join(QLatin1Char('|')).toUtf8() + '\n');
        }
    }
    ResetUserContext();
    SetMessageService(nullptr);
    cn.reset();
    onServer.reset();

    state.SetItemsProcessed(state.iterations() * qint64(listed) * days);
    state.counters["employees"] = listed;
    state.counters["days"] = days;
    state.counters["rows"] = double(savedRows);
    state.counters["runs"] = double(runs.size());
    state.counters["cpu_s"] = Median(cpus);
    state.counters["fastest_s"] = *std::min_element(runs.begin(), runs.end());
    state.counters["slowest_s"] = *std::max_element(runs.begin(), runs.end());
    if (!raws.empty()) {
        state.counters["raw_insert_s"] = Median(raws);
        state.counters["ratio"] = Median(ratios);
    }
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
    if (afterAYear) {
        state.counters["history_schedules"] = double(history.schedules);
        state.counters["history_punches"] = double(history.punches);
        state.counters["history_uploaded"] = double(history.uploaded);
    }
}

void BM_ProcessAllEmployees(benchmark::State& state) { ProcessAllEmployees(state, false); }
BENCHMARK(BM_ProcessAllEmployees)->Arg(300)->Arg(2000)->Arg(4000)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// The same after a year of work behind the current period (AddAYearOfHistory).
void BM_ProcessAllEmployeesAfterAYear(benchmark::State& state) { ProcessAllEmployees(state, true); }
BENCHMARK(BM_ProcessAllEmployeesAfterAYear)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// Process all on a server beside the file, and a limited timekeeper's beside the administrator's,
// in one invocation (TALLORA_BENCH_PG names the server; without it the benchmark is skipped).
// The same demo is made in a file and in a database of its own on the server; then each round
// processes the whole organisation on the file, on the server as the administrator, and on the
// server as TALLORA_BENCH_USER (default 001007, the demo's level-02 timekeeper, her reach held by
// the database as the login holds it) on a session of her own, one after the other, so that the
// three of a round meet the same load. Reports the median of each, "server_over_file" (the median
// of the rounds' server run over their file run), "cpu_server_over_file" (the same of the
// processor time: the program's and, with TALLORA_BENCH_SERVER_PID, the server's processes' over
// the file run's; a figure that the machine's other work leaves nearly alone) and
// "user_over_admin" (the median of the rounds' user's time a saved row over the administrator's).
void BM_ProcessAllServerBesideFile(benchmark::State& state)
{
    const QString serverUri = bench::BenchServerUri();
    if (serverUri.isEmpty()) {
        state.SkipWithError("TALLORA_BENCH_PG names no server");
        for (auto _ : state) {
        }
        return;
    }
    const int employees = int(state.range(0));
    QString user = qEnvironmentVariable("TALLORA_BENCH_USER");
    if (user.isEmpty()) user = QStringLiteral("001007");
    QTemporaryDir dir;
    std::unique_ptr<Connection> file = bench::DemoDatabase(dir.filePath(QStringLiteral("bench.db")), employees);
    bench::ServerDemo server(serverUri, employees);
    std::unique_ptr<Connection> theirs = server.Open();
    bench::YesMessages answers;
    SetMessageService(&answers);
    bool heldReach = false;

    // One run of process all as `who` over `cn`: its seconds, and the employees it listed.
    const auto run = [&](Connection& cn, const QString& who, QStringList* listed) {
        bench::LogIn(cn, who, !who.isEmpty() && !heldReach);
        if (!who.isEmpty()) heldReach = true;
        frmProcessDTR screen;
        screen.Form_Load();
        screen.show();
        QApplication::processEvents();
        if (listed) {
            listed->clear();
            for (int i = 1; i < screen.mshEmpList->Rows(); ++i) *listed << screen.mshEmpList->TextMatrix(i, 1);
        }
        const auto start = std::chrono::steady_clock::now();
        screen.cmdProcessAll_Click();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> onFile, asAdmin, asUser, serverOverFile, userOverAdmin, adminCpu;
    // the administrator's runs: the statements sent to the server and the waits for its answers
    // (round trips), and the program's own processor time
    std::vector<double> adminStatements, adminWaits, serverCpu;
    // the processor time of the file's runs (the program alone), and of the server's (the program
    // and the server's processes together) over it: the work each takes, whatever the machine's
    // load did to the wall time
    std::vector<double> fileCpu, cpuServerOverFile;
    QStringList adminList, userList;
    qint64 adminRows = 0, userRows = 0;
    for (auto _ : state) {
        for (int round = 0; round < Runs(); ++round) {
            const double fileCpuBefore = bench::ThreadCpuSeconds();
            onFile.push_back(run(*file, QString(), nullptr));
            fileCpu.push_back(bench::ThreadCpuSeconds() - fileCpuBefore);
            const double serverCpuBefore = bench::ServerCpuSeconds();
            const server::pg::ExchangeCounts before = server::pg::Exchanges();
            const double cpuBefore = bench::ThreadCpuSeconds();
            asAdmin.push_back(run(*server.Cn(), QString(), &adminList));
            adminCpu.push_back(bench::ThreadCpuSeconds() - cpuBefore);
            const server::pg::ExchangeCounts after = server::pg::Exchanges();
            adminStatements.push_back(double(after.statements - before.statements));
            adminWaits.push_back(double(after.waits - before.waits));
            serverCpu.push_back(bench::ServerCpuSeconds() - serverCpuBefore);
            cpuServerOverFile.push_back((adminCpu.back() + serverCpu.back()) / fileCpu.back());
            asUser.push_back(run(*theirs, user, &userList));
            if (round == 0) {
                // the rows each run saves: every processed row, and those of her employees
                bench::LogIn(*server.Cn(), QString(), false);
                adminRows = server.Cn()->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth"))->Fields(0).Int64();
                userRows = server.Cn()
                               ->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum IN ('") +
                                               sql::InList(userList.join(QLatin1Char(','))) + QStringLiteral("')"))
                               ->Fields(0)
                               .Int64();
                if (userRows == 0) throw std::runtime_error("the limited user's run saved no row");
            }
            serverOverFile.push_back(asAdmin.back() / onFile.back());
            userOverAdmin.push_back((asUser.back() / double(userRows)) / (asAdmin.back() / double(adminRows)));
        }
        state.SetIterationTime(Median(asAdmin));
    }
    ResetUserContext();
    SetMessageService(nullptr);
    state.counters["employees"] = double(adminList.size());
    state.counters["rows"] = double(adminRows);
    state.counters["user_employees"] = double(userList.size());
    state.counters["user_rows"] = double(userRows);
    state.counters["file_s"] = Median(onFile);
    state.counters["server_s"] = Median(asAdmin);
    state.counters["server_fastest_s"] = *std::min_element(asAdmin.begin(), asAdmin.end());
    state.counters["server_slowest_s"] = *std::max_element(asAdmin.begin(), asAdmin.end());
    state.counters["user_s"] = Median(asUser);
    state.counters["user_fastest_s"] = *std::min_element(asUser.begin(), asUser.end());
    state.counters["user_slowest_s"] = *std::max_element(asUser.begin(), asUser.end());
    state.counters["admin_us_row"] = Median(asAdmin) / double(adminRows) * 1e6;
    state.counters["user_us_row"] = Median(asUser) / double(userRows) * 1e6;
    state.counters["server_over_file"] = Median(serverOverFile);
    state.counters["client_cpu_s"] = Median(adminCpu);
    state.counters["server_cpu_s"] = Median(serverCpu);
    state.counters["file_cpu_s"] = Median(fileCpu);
    state.counters["cpu_server_over_file"] = Median(cpuServerOverFile);
    state.counters["statements_per_employee"] = Median(adminStatements) / double(adminList.size());
    state.counters["waits_per_employee"] = Median(adminWaits) / double(adminList.size());
    state.counters["user_over_admin"] = Median(userOverAdmin);
}
BENCHMARK(BM_ProcessAllServerBesideFile)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char** argv) { return bench::RunScreenBenchmarks(argc, argv); }
