// The T-SQL translator: any text translates or is refused with TranslateError, and what it
// translates SQLite can at least prepare or refuse with its own error (never crash on).
#include "fuzz/FuzzText.h"
#include "server/tsql/Translator.h"

#include <sqlite3.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        tallora::server::tsql::RegisterFunctions(d);
        sqlite3_exec(d, "CREATE TABLE T (a, b, c, d); CREATE TABLE tbcMaster (EmpNum, Lastname, DepartmentCode);",
                     nullptr, nullptr, nullptr);
        return d;
    }();
    const QString text = tallora::fuzz::Text(data, size);
    QString sql;
    try {
        sql = tallora::server::tsql::Translate(text);
    } catch (const tallora::server::tsql::TranslateError&) {
        return 0;
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) == SQLITE_OK && st) {
        // A few rows at most: a fuzzed join must not run for long.
        for (int i = 0; i < 16 && sqlite3_step(st) == SQLITE_ROW; ++i) {}
    }
    sqlite3_finalize(st);
    return 0;
}
