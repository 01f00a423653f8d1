/*
 * Loads DTR test cases from JSON files and runs them through the DTR engine, checking the output
 * against each case's expectations. ReadCase turns a JSON object into a DtrCase: variant,
 * settings, input tables read through ReadTable and CellText, optional server lists that mark the
 * case finalised, and a required expect block. RunCase processes the input with a DtrEngine over a
 * DtrContext built from the case's settings and holidays. For a finalised case, FinalisedWorkRows
 * saves the work rows into a fresh test database and takes the stored minute cells back. Pairs,
 * work rows and overtime rows are then compared in that order, and the first mismatch is returned
 * as a message; an empty string means the case passed.
 */
#include "tests/processing/dtr_cases/DtrCaseFile.h"

#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrDateTime.h"
#include "processing/dtr/DtrEngine.h"
#include "processing/DataMonthSave.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace tallora::dtrcases {
namespace {

// A JSON cell as text: strings unchanged, integers without a fraction, null as "".
bool CellText(const QJsonValue& v, QString& out)
{
    // Arrays and objects fall to the default branch and are rejected, so a cell can never be a
    // nested value.
    switch (v.type()) {
    case QJsonValue::String:
        out = v.toString();
        return true;
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // A whole number loses its fraction and anything else keeps it, e.g. 480.0 gives "480" and
        // 7.5 gives "7.5", so cases can write minutes as plain JSON numbers.
        out = d == std::floor(d) ? QString::number(qint64(d)) : QString::number(d);
        return true;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.clear();
        return true;
    case QJsonValue::Bool:
        // Booleans become "1" or "0" so that flag-like settings can be written as true or false.
        out = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

// An array of arrays of cells; each inner array is padded with "" to `width` cells.
bool ReadTable(const QJsonValue& v, int width, const QString& what, QList<QStringList>& out,
               QString& error)
{
    out.clear();
    // An absent or null table is an empty table, so a case may leave out any table it does not
    // need.
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isArray()) {
        error = what + QStringLiteral(" is not an array");
        return false;
    }
    const QJsonArray rows = v.toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i].isArray()) {
            // Row and cell numbers in messages count from 1.
            error = QStringLiteral("%1 row %2 is not an array").arg(what).arg(i + 1);
            return false;
        }
        const QJsonArray cells = rows[i].toArray();
        // Longer rows are refused, but shorter ones are padded below, so callers can index cells 0
        // to width-1 without checks; a holidays row with one cell becomes three cells, the last
        // two "".
        if (width > 0 && cells.size() > width) {
            error = QStringLiteral("%1 row %2 has %3 cells, at most %4 expected")
                        .arg(what)
                        .arg(i + 1)
                        .arg(cells.size())
                        .arg(width);
            return false;
        }
        QStringList row;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            QString text;
            if (!CellText(cells[k], text)) {
                error = QStringLiteral("%1 row %2 cell %3 is not a text").arg(what).arg(i + 1).arg(k + 1);
                return false;
            }
            row << text;
        }
        while (row.size() < width)
            row << QString();
        out << row;
    }
    return true;
}

QString Quote(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Cells match when their texts are equal, or, for date-time cells, when both read as the same
// date-time ("01/06/2027" and "01/06/2027 00:00").
bool CellsMatch(const QString& expected, const QString& actual, bool dateTime)
{
    // The plain text comparison comes first, so a date-time parse only happens when the texts
    // differ.
    if (expected == actual)
        return true;
    if (!dateTime)
        return false;
    const DtrDateTime e = DtrDateTime::Parse(expected);
    const DtrDateTime a = DtrDateTime::Parse(actual);
    // Both sides must parse; two different texts that are not date-times never match, even in a
    // date-time column.
    return e.isValid() && a.isValid() && e == a;
}

QString CompareRows(const QString& what, const QList<QStringList>& expected,
                    const QList<DtrResultRow>& actual)
{
    const auto& headers = DtrColumnHeaders();
    // The common prefix of rows is checked first, so a wrong cell is reported before a wrong row
    // count.
    const qsizetype n = std::min(expected.size(), actual.size());
    for (qsizetype r = 0; r < n; ++r) {
        for (int c = 0; c < kDtrColumnCount; ++c) {
            // Indexing every column is in bounds because the expected rows were padded to
            // kDtrColumnCount by ReadTable.
            const QString& e = expected[r][c];
            const QString& a = actual[r][size_t(c)];
            // Only the time-in and time-out columns are compared as date-times; every other column
            // must match as text.
            if (!CellsMatch(e, a, c == kDtrTimeIn || c == kDtrTimeOut))
                return QStringLiteral("%1 row %2 column %3 (%4): expected %5, got %6")
                    .arg(what)
                    .arg(r + 1)
                    .arg(c)
                    .arg(QLatin1String(headers[size_t(c)]), Quote(e), Quote(a));
        }
    }
    if (expected.size() != actual.size()) {
        QString extra;
        if (actual.size() > expected.size()) {
            QStringList cells;
            // When there are more actual rows, n equals the expected count, so actual[n] is the
            // first row with nothing expected.
            for (const QString& cell : actual[n])
                cells << Quote(cell);
            extra = QStringLiteral("; first extra row: [%1]").arg(cells.join(QStringLiteral(", ")));
        }
        return QStringLiteral("%1: expected %2 rows, got %3%4")
            .arg(what)
            .arg(expected.size())
            .arg(actual.size())
            .arg(extra);
    }
    // An empty message means every row and the row count matched.
    return {};
}

}  // namespace

bool ReadCase(const QString& path, DtrCase& out, QString& error)
{
    // Resetting first keeps nothing from an earlier case, and the path is set before any failure
    // so the caller can name the file in an error.
    out = DtrCase();
    out.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open the file");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The offset is the position in the file's bytes where parsing stopped.
        error = QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    if (!doc.isObject()) {
        error = QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject o = doc.object();
    out.name = o.value(QStringLiteral("name")).toString();

    // A case without a variant key is processed as regular.
    const QString variant = o.value(QStringLiteral("variant")).toString(QStringLiteral("regular"));
    if (variant == u"regular") {
        out.settings.variant = DtrVariant::Regular;
    } else if (variant == u"special") {
        out.settings.variant = DtrVariant::Special;
    } else {
        error = QStringLiteral("unknown variant %1").arg(Quote(variant));
        return false;
    }

    const QJsonValue settingsValue = o.value(QStringLiteral("settings"));
    // A missing settings object reads as an empty one, so every setting keeps its default.
    if (!settingsValue.isUndefined() && !settingsValue.isObject()) {
        error = QStringLiteral("settings is not an object");
        return false;
    }
    const QJsonObject settings = settingsValue.toObject();
    QString text;
    if (settings.contains(QStringLiteral("GracePeriod"))) {
        if (!CellText(settings.value(QStringLiteral("GracePeriod")), text)) {
            error = QStringLiteral("GracePeriod is not a number");
            return false;
        }
        bool ok = true;
        // A number or text passes through CellText and then toInt: 5 or "5" give 5, null gives 0,
        // true gives 1, and "abc" fails.
        out.settings.gracePeriod = text.isEmpty() ? 0 : text.trimmed().toInt(&ok);
        if (!ok) {
            error = QStringLiteral("GracePeriod %1 is not a number").arg(Quote(text));
            return false;
        }
    }
    if (settings.contains(QStringLiteral("NightPremiumStart"))) {
        if (!CellText(settings.value(QStringLiteral("NightPremiumStart")), text)) {
            error = QStringLiteral("NightPremiumStart is not a text");
            return false;
        }
        // The value is kept as text; a number such as 22 is stored as "22".
        out.settings.nightPremiumStart = text;
    }
    if (settings.contains(QStringLiteral("ComputeNightPremiumOnOT"))) {
        if (!CellText(settings.value(QStringLiteral("ComputeNightPremiumOnOT")), text)) {
            error = QStringLiteral("ComputeNightPremiumOnOT is not a text");
            return false;
        }
        out.settings.computeNightPremiumOnOT = text;
    }

    // The same table is reused, which works because ReadTable clears it at the start of each call.
    QList<QStringList> table;
    if (!ReadTable(o.value(QStringLiteral("holidays")), 3, QStringLiteral("holidays"), table, error))
        return false;
    for (const QStringList& r : table)
        out.holidays.push_back({r[0], r[1], r[2]});
    if (!ReadTable(o.value(QStringLiteral("schedules")), 6, QStringLiteral("schedules"), table, error))
        return false;
    for (const QStringList& r : table)
        out.input.schedules.push_back({r[0], r[1], r[2], r[3], r[4], r[5]});
    if (!ReadTable(o.value(QStringLiteral("overtime")), 5, QStringLiteral("overtime"), table, error))
        return false;
    for (const QStringList& r : table)
        out.input.overtime.push_back({r[0], r[1], r[2], r[3], r[4]});
    if (!ReadTable(o.value(QStringLiteral("logs")), 2, QStringLiteral("logs"), table, error))
        return false;
    for (const QStringList& r : table)
        out.input.logs.push_back({r[0], r[1]});

    // the server's lists, for the finalisation
    if (o.contains(QStringLiteral("undertime_exemptions"))) {
        // Both ends of each period must parse as date-times here, because FinalisedWorkRows
        // converts them with Stored, which needs a valid date-time.
        if (!ReadTable(o.value(QStringLiteral("undertime_exemptions")), 2, QStringLiteral("undertime_exemptions"), table, error))
            return false;
        for (const QStringList& r : table) {
            if (!DtrDateTime::Parse(r[0]).isValid() || !DtrDateTime::Parse(r[1]).isValid()) {
                error = QStringLiteral("undertime_exemptions holds a period that is not two date-times");
                return false;
            }
            out.undertimeExemptions.push_back({r[0], r[1]});
        }
        // The presence of the key alone makes the case finalised, even with an empty list.
        out.finalised = true;
    }
    // Each key is paired with the field it sets; a present key must be a JSON boolean, anything
    // else fails the case.
    for (const auto& [key, target] : {std::pair<const char*, bool*>{"exempted_to_log", &out.exemptedToLog},
                                      std::pair<const char*, bool*>{"without_holiday_privilege", &out.withoutHolidayPrivilege}}) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) continue;
        if (!v.isBool()) {
            error = QStringLiteral("%1 is not true or false").arg(QLatin1String(key));
            return false;
        }
        *target = v.toBool();
        // A value of false still marks the case finalised, because the key is present.
        out.finalised = true;
    }
    if (o.contains(QStringLiteral("leave_with_pay_codes"))) {
        const QJsonValue v = o.value(QStringLiteral("leave_with_pay_codes"));
        if (!v.isArray()) {
            error = QStringLiteral("leave_with_pay_codes is not an array");
            return false;
        }
        // Unlike table cells, codes must be JSON strings; a number is refused.
        for (const QJsonValue& code : v.toArray()) {
            if (!code.isString()) {
                error = QStringLiteral("leave_with_pay_codes holds a code that is not a text");
                return false;
            }
            out.leaveWithPayCodes << code.toString();
        }
        out.finalised = true;
    }
    // the engine credits an unpunched holiday to an employee exempted to log, as the screen tells it
    out.input.exemptedToLog = out.exemptedToLog;

    const QJsonValue expectValue = o.value(QStringLiteral("expect"));
    // The expect block is required, but each of its parts is optional; a part left out stays unset
    // and RunCase skips that comparison.
    if (!expectValue.isObject()) {
        error = QStringLiteral("expect is missing or not an object");
        return false;
    }
    const QJsonObject expect = expectValue.toObject();
    if (expect.contains(QStringLiteral("pairs"))) {
        if (!ReadTable(expect.value(QStringLiteral("pairs")), 2, QStringLiteral("expect.pairs"), table, error))
            return false;
        QList<DtrPunchPair> pairs;
        for (const QStringList& r : table)
            pairs.push_back({r[0], r[1]});
        // The pairs are set even when the table is empty, so "pairs": [] demands that the engine
        // produce no pairs.
        out.expectPairs = pairs;
    }
    if (expect.contains(QStringLiteral("work"))) {
        // Work and overtime rows are padded to the full column count, which CompareRows relies on.
        if (!ReadTable(expect.value(QStringLiteral("work")), kDtrColumnCount, QStringLiteral("expect.work"),
                       table, error))
            return false;
        out.expectWork = table;
    }
    if (expect.contains(QStringLiteral("overtime"))) {
        if (!ReadTable(expect.value(QStringLiteral("overtime")), kDtrColumnCount,
                       QStringLiteral("expect.overtime"), table, error))
            return false;
        out.expectOvertime = table;
    }
    return true;
}

namespace {

// A date-time of the case in the stored form ("yyyy-MM-dd HH:mm:ss").
QString Stored(const QString& gridText)
{
    const DtrDateTime t = DtrDateTime::Parse(gridText);
    const int secs = t.secondsOfDay();
    // Seconds of the day are split into hours, minutes and seconds, e.g. 29100 gives 08:05:00.
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(t.year(), 4, 10, QLatin1Char('0'))
        .arg(t.month(), 2, 10, QLatin1Char('0'))
        .arg(t.dayOfMonth(), 2, 10, QLatin1Char('0'))
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QDate DayOf(const DtrDateTime& t) { return QDate(t.year(), t.month(), t.dayOfMonth()); }

// The work rows as Process DTR stores them: the employee's punches, the server's lists and a
// period from the first to the last day of the case on a database of its own (on PostgreSQL
// with TALLORA_TEST_ENGINE=postgres), the rows saved and finalised by the program's own save,
// then read back: the finalised cells replace the engine's.
QString FinalisedWorkRows(const DtrCase& c, const DtrResult& result, QList<DtrResultRow>& out)
{
    // Each call builds a database of its own, so no rows from another case can be read back.
    test::TestDatabase db;
    server::Engine& e = db.server->engine();
    // One fixed employee number ties the logs and exemption lists to the rows the save stores.
    const QString empnum = QStringLiteral("000001");
    QDate first, last;
    // Schedules and overtime move both ends of the period, while logs can only move its start;
    // texts that do not parse are skipped.
    const auto day = [&](const QString& text, bool widen) {
        const DtrDateTime t = DtrDateTime::Parse(text);
        if (!t.isValid()) return;
        const QDate d = DayOf(t);
        if (!first.isValid() || d < first) first = d;
        if (widen && (!last.isValid() || d > last)) last = d;
    };
    for (const DtrScheduleRow& s : c.input.schedules) day(s.date, true);
    for (const DtrOvertimeRow& o : c.input.overtime) day(o.date, true);
    for (const DtrLogRow& l : c.input.logs) day(l.dateTime, false);
    // Logs alone never set the last day, so a case with only logs is refused here.
    if (!first.isValid() || !last.isValid()) return QStringLiteral("a finalised case needs schedules");
    // The payroll date falls five days after the period's last day, and the period is marked
    // current and not uploaded.
    e.execute(QStringLiteral("INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent) "
                             "VALUES (?1, ?2, ?3, 'N', '1')"),
              {last.addDays(5).toString(Qt::ISODate) + QStringLiteral(" 00:00:00"),
               first.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"), last.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")});
    for (const DtrLogRow& l : c.input.logs)
        e.execute(QStringLiteral("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES (?1, ?2, ?3)"),
                  {empnum, Stored(l.dateTime), l.direction});
    for (const auto& [from, to] : c.undertimeExemptions)
        e.execute(QStringLiteral("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) VALUES (?1, ?2, 'case')"),
                  {Stored(from), Stored(to)});
    if (c.exemptedToLog) e.execute(QStringLiteral("INSERT INTO tbtExemptedToLog (Empnum) VALUES (?1)"), {empnum});
    if (c.withoutHolidayPrivilege)
        e.execute(QStringLiteral("INSERT INTO tbtWithoutHolidayPrivilege (Empnum) VALUES (?1)"), {empnum});
    for (const QString& code : c.leaveWithPayCodes)
        e.execute(QStringLiteral("INSERT INTO tbcShifts (Code, Description, PayType) VALUES (?1, 'Leave', '2')"), {code});
    // The period handed to the save carries the same three days as the inserted payroll row, in
    // month/day/year form.
    const DataMonthPeriod period{last.addDays(5).toString(QStringLiteral("MM/dd/yyyy")),
                                 first.toString(QStringLiteral("MM/dd/yyyy")), last.toString(QStringLiteral("MM/dd/yyyy"))};
    try {
        // An exception from the save becomes the case's failure message instead of ending the test
        // run.
        SaveDataMonth(*db.cn, DataMonthSaveStatements(empnum, result.workRows, result.overtimeRows, period, {}));
    } catch (const std::exception& x) {
        return QStringLiteral("the save failed: ") + QString::fromUtf8(x.what());
    }
    // The selected columns are in the order that indexes 0 to 9 are read below, and the rows are
    // sorted by date and time in, which the loop expects to follow the engine's row order.
    const std::vector<QStringList> stored = db.rows(QStringLiteral(
        "SELECT TimeIn, TimeOut, TardyMin, UndertimeMin, WorkMin, SchedMin, HolidayMin, Holiday2Min, NP2Min, NP3Min "
        "FROM tbtDataMonth WHERE Kind = 'W' ORDER BY TransDate, TimeIn"));
    out = result.workRows;
    // The counts must agree before rows are paired by position.
    if (stored.size() != size_t(out.size()))
        return QStringLiteral("the save stored %1 work rows of %2").arg(stored.size()).arg(out.size());
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QStringList& s = stored[size_t(i)];
        DtrResultRow& r = out[i];
        // The times are compared as date-times because the stored text and the engine's text are
        // written differently for the same moment.
        if (!CellsMatch(r[kDtrTimeIn], s[0], true) || !CellsMatch(r[kDtrTimeOut], s[1], true))
            return QStringLiteral("stored work row %1 is %2 - %3, computed %4 - %5")
                .arg(i + 1)
                .arg(s[0], s[1], r[kDtrTimeIn], r[kDtrTimeOut]);
        // Only the minute columns take the stored values; every other cell keeps the engine's
        // text.
        r[kDtrTardy] = s[2];
        r[kDtrUndertime] = s[3];
        r[kDtrWorkMin] = s[4];
        r[kDtrScheduledMin] = s[5];
        r[kDtrHoliday] = s[6];
        r[kDtrHoliday2] = s[7];
        r[kDtrNp2] = s[8];
        r[kDtrNp3] = s[9];
    }
    return {};
}

} // namespace

QString RunCase(const DtrCase& c)
{
    // The context carries the case's settings and holidays, and the engine reads them while it
    // processes the input.
    DtrContext context(c.settings, c.holidays);
    DtrEngine engine(context);
    const DtrResult result = engine.Process(c.input);
    QList<DtrResultRow> finalised;
    if (c.finalised) {
        // Finalisation is only supported for the regular variant, so a finalised special case
        // fails without processing further.
        if (c.settings.variant != DtrVariant::Regular) return QStringLiteral("only the regular processing is finalised");
        const QString error = FinalisedWorkRows(c, result, finalised);
        if (!error.isEmpty()) return error;
    }

    if (c.expectPairs) {
        const QList<DtrPunchPair>& e = *c.expectPairs;
        const QList<DtrPunchPair>& a = result.pairs;
        // Pairs are compared like table rows: the common prefix first, then the count.
        const qsizetype n = std::min(e.size(), a.size());
        for (qsizetype i = 0; i < n; ++i) {
            if (!CellsMatch(e[i].in, a[i].in, true))
                return QStringLiteral("pairs row %1 IN: expected %2, got %3").arg(i + 1).arg(Quote(e[i].in), Quote(a[i].in));
            if (!CellsMatch(e[i].out, a[i].out, true))
                return QStringLiteral("pairs row %1 OUT: expected %2, got %3")
                    .arg(i + 1)
                    .arg(Quote(e[i].out), Quote(a[i].out));
        }
        if (e.size() != a.size())
            return QStringLiteral("pairs: expected %1 rows, got %2").arg(e.size()).arg(a.size());
    }
    if (c.expectWork) {
        // A finalised case is checked against the rows read back from the database, while overtime
        // is always checked against the engine's output.
        const QString diff = CompareRows(QStringLiteral("work"), *c.expectWork, c.finalised ? finalised : result.workRows);
        if (!diff.isEmpty())
            return diff;
    }
    if (c.expectOvertime) {
        const QString diff = CompareRows(QStringLiteral("overtime"), *c.expectOvertime, result.overtimeRows);
        if (!diff.isEmpty())
            return diff;
    }
    // An empty string means every expectation the case gave was met.
    return {};
}

}  // namespace tallora::dtrcases
