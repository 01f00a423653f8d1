/*
 * Wraps one in-memory SQLite connection for tests. The constructor opens it, hands it to
 * RegisterFunctions and adds two constant functions under the flattened payroll names; the
 * destructor closes it. exec runs setup SQL and throws with SQLite's message and the statement.
 * rows prepares a single statement, steps it to the end and returns every column as text, with
 * NULL read as kNull. run passes T-SQL through Translate and then through rows, so a test can
 * check what the translated text yields.
 */
#pragma once
// An in-memory SQLite database with the T-SQL functions registered, for running translated
// statements and reading back their rows as text ("<null>" for NULL).

#include "server/tsql/Translator.h"

#include <QString>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace tallora::server::tsql::test {

using Rows = std::vector<std::vector<QString>>;

// A column that holds the text "<null>" reads the same as a NULL.
inline const QString kNull = QStringLiteral("<null>");

class TestDb {
public:
    TestDb()
    {
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK) throw std::runtime_error("cannot open database");
        // The connection is handed to RegisterFunctions before any statement runs on it.
        RegisterFunctions(m_db);
        // The payroll database's functions, as the server provides them.
        sqlite3_create_function_v2(m_db, "Payroll_fn_GetReportGroupCode", 0, SQLITE_UTF8, nullptr,
                                   [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_text(c, "G1", -1, SQLITE_STATIC); },
                                   nullptr, nullptr, nullptr);
        // Both functions take no arguments and return fixed text; SQLITE_STATIC fits because the
        // literals outlive every call.
        sqlite3_create_function_v2(m_db, "Payroll_fn_GetReportGroupDescription", 0, SQLITE_UTF8, nullptr,
                                   [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_text(c, "MAIN OFFICE", -1, SQLITE_STATIC); },
                                   nullptr, nullptr, nullptr);
    }
    ~TestDb() { sqlite3_close(m_db); }
    // Copying is deleted, since a copy would close the same handle a second time.
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    void exec(const QString& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            // err can stay null even on failure, so a fixed word stands in for the message.
            const std::string msg = err ? err : "error";
            sqlite3_free(err);
            throw std::runtime_error(msg + " in: " + sql.toStdString());
        }
    }

    // Runs one statement (plain SQLite) and returns its rows.
    Rows rows(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        // The tail pointer is null, so only the first statement of the text is prepared; anything
        // after it is never run.
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in: " + sql.toStdString());
        Rows out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<QString> row;
            // Every column, whatever its SQLite type, is read back as text.
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                    row.push_back(kNull);
                } else {
                    // The byte count is taken after sqlite3_column_text, so it measures that same
                    // UTF-8 text.
                    row.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                    sqlite3_column_bytes(st, i)));
                }
            }
            out.push_back(std::move(row));
        }
        // The message is copied before finalize, while it still describes the step that ended the
        // loop.
        const std::string err = sqlite3_errmsg(m_db);
        sqlite3_finalize(st);
        // The statement is finalized before the throw, so a failing step does not leave it open.
        if (rc != SQLITE_DONE) throw std::runtime_error(err);
        return out;
    }

    // Translates a T-SQL statement and runs it.
    Rows run(const QString& tsqlText) { return rows(Translate(tsqlText)); }

private:
    sqlite3* m_db = nullptr;
};

} // namespace tallora::server::tsql::test
