// The writers of dated schedules: the one INSERT of a row of tbtMultiSched, and the placing of a
// shift on a date.
#include "server/procedures/DatedSchedule.h"

#include "server/Engine.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace tallora::server {

bool IsRestDayCode(const QVariant& code)
{
    return code.toString().trimmed() == QLatin1String("R");
}

namespace {

// An empty code or department is stored NULL, never as an empty text: a row without a code is
// no shift of its own, and one without a department none of a blank department.
QVariant NullWhenEmpty(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}

} // namespace

QString FirstHalfCode(const QString& table, const QString& empnum, const QString& day, const QString& timeIn,
                      const QString& payrollDate)
{
    return QStringLiteral("(SELECT fh.Code FROM %1 fh WHERE fh.Empnum = %2 AND fh.sDate = %3 AND fh.TimeIn < %4%5 "
                          "AND nullif(trim(fh.Code), '') IS NOT NULL ORDER BY fh.TimeIn DESC LIMIT 1)")
        .arg(table, empnum, day, timeIn,
             payrollDate.isEmpty() ? QString() : QStringLiteral(" AND fh.PayrollDate = ") + payrollDate);
}

QString ShiftOfScheduleRow(const QString& table, const QString& alias)
{
    const bool late = table.endsWith(QLatin1String("_LatePayroll"), Qt::CaseInsensitive);
    const QString a = alias + QLatin1Char('.');
    return QStringLiteral("CASE WHEN nullif(trim(%1Code), '') IS NULL THEN %2 ELSE %1Code END")
        .arg(a, FirstHalfCode(table, a + QStringLiteral("Empnum"), a + QStringLiteral("sDate"), a + QStringLiteral("TimeIn"),
                              late ? a + QStringLiteral("PayrollDate") : QString()));
}

std::optional<QString> OvertimeUnder(Engine& db, const DatedRow& row)
{
    if (IsRestDayCode(row.code) || row.timeIn.isNull() || row.timeOut.isNull()) return std::nullopt;
    const QVariant in = StoredDateTime(row.timeIn);
    const QVariant out = StoredDateTime(row.timeOut);
    if (in.isNull() || out.isNull()) return std::nullopt;
    const ResultSet filed = db.query(QStringLiteral(
        "SELECT TimeFrom, TimeTo FROM tbtOvertime WHERE Empnum = ?1 AND TimeFrom < ?3 AND TimeTo > ?2 "
        "ORDER BY TimeFrom LIMIT 1"),
        {row.empnum, in, out});
    if (filed.rows.empty()) return std::nullopt;
    const auto shown = [](const QVariant& v, const char* format) {
        const QDateTime t = NaiveDateTime(StoredDateTime(v).toString());
        return t.isValid() ? t.toString(QLatin1String(format)) : v.toString();
    };
    return QStringLiteral("the schedule of employee %1 on %2 (%3 to %4) lies over the overtime filed from %5 to %6")
        .arg(row.empnum, shown(row.date, "MM/dd/yyyy"), shown(in, "MM/dd/yyyy HH:mm"), shown(out, "MM/dd/yyyy HH:mm"),
             shown(filed.rows[0][0], "MM/dd/yyyy HH:mm"), shown(filed.rows[0][1], "MM/dd/yyyy HH:mm"));
}

std::optional<QString> OvertimeUnder(Engine& db, const std::vector<DatedRow>& rows)
{
    for (const DatedRow& row : rows)
        if (auto under = OvertimeUnder(db, row)) return under;
    return std::nullopt;
}

void RefuseShiftOverOvertime(Engine& db, const DatedRow& row)
{
    if (const auto under = OvertimeUnder(db, row))
        throw ServerError(QStringLiteral("Schedule is in conflict with Overtime! The %1: a minute under both would be paid "
                                         "twice. Please check Overtime Entry first. Nothing was saved.")
                              .arg(under->mid(4)));
}

std::optional<QString> ScheduleUnder(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                                     bool lateFiling)
{
    const QVariant in = StoredDateTime(from);
    const QVariant out = StoredDateTime(to);
    if (empnum.isEmpty() || in.isNull() || out.isNull()) return std::nullopt;
    const QString notUploaded = lateFiling ? QStringLiteral(
        " AND NOT EXISTS (SELECT 1 FROM tbcPayrollPeriod p WHERE p.IsUploaded = 'Y' AND p.PeriodStart <= m.sDate "
        "AND p.PeriodEnd >= m.sDate)") : QString();
    const ResultSet shift = db.query(QStringLiteral(
        "SELECT m.sDate, m.TimeIn, m.TimeOut FROM tbtMultiSched m "
        "LEFT JOIN tbcShifts sh ON sh.Code = (%1) "
        "WHERE m.Empnum = ?1 AND m.TimeIn IS NOT NULL AND m.TimeOut IS NOT NULL AND m.TimeIn < ?3 AND m.TimeOut > ?2 "
        "AND trim(ifnull(m.Code, '')) <> 'R' AND ifnull(sh.RestDay, 0) = 0%2 "
        "ORDER BY m.TimeIn LIMIT 1").arg(ShiftOfScheduleRow(QStringLiteral("tbtMultiSched"), QStringLiteral("m")), notUploaded),
        {empnum, in, out});
    if (shift.rows.empty()) return std::nullopt;
    const auto shown = [](const QVariant& v, const char* format) {
        const QDateTime t = NaiveDateTime(StoredDateTime(v).toString());
        return t.isValid() ? t.toString(QLatin1String(format)) : v.toString();
    };
    return QStringLiteral("the overtime of employee %1 from %2 to %3 lies over the schedule on %4 (%5 to %6)")
        .arg(empnum, shown(in, "MM/dd/yyyy HH:mm"), shown(out, "MM/dd/yyyy HH:mm"), shown(shift.rows[0][0], "MM/dd/yyyy"),
             shown(shift.rows[0][1], "MM/dd/yyyy HH:mm"), shown(shift.rows[0][2], "MM/dd/yyyy HH:mm"));
}

std::optional<QString> OvertimeOverShiftRefusal(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to,
                                                bool lateFiling)
{
    const auto under = ScheduleUnder(db, empnum, from, to, lateFiling);
    if (!under) return std::nullopt;
    return QStringLiteral("Overtime is in conflict with Schedule! The %1: a minute under both would be paid twice. Please "
                          "check Schedule Entry first. Nothing was saved.")
        .arg(under->mid(4));
}

void RefuseOvertimeOverShift(Engine& db, const QString& empnum, const QVariant& from, const QVariant& to, bool lateFiling)
{
    if (const auto refusal = OvertimeOverShiftRefusal(db, empnum, from, to, lateFiling)) throw ServerError(*refusal);
}

void InsertDatedRow(Engine& db, const DatedRow& row)
{
    RefuseShiftOverOvertime(db, row);
    const bool rest = IsRestDayCode(row.code);
    db.execute(QStringLiteral(
        "INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type, Remarks, DepartmentCode, Posted, EncodedBy, "
        "EncodedDate, FixedCopy) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"),
        {row.empnum, row.date, NullWhenEmpty(row.code), rest ? QVariant() : row.timeIn, rest ? QVariant() : row.timeOut, row.type,
         row.remarks, NullWhenEmpty(row.department), row.posted, row.encodedBy, row.encodedDate,
         row.fixedCopy ? QVariant(QStringLiteral("1")) : QVariant()});
}

namespace {

struct ShiftTimes {
    bool found = false;
    bool restDay = false;
    int inH = 0, inM = 0, boutH = 0, boutM = 0, binH = 0, binM = 0, outH = 0, outM = 0;
};

ShiftTimes ReadShift(Engine& db, const QString& code)
{
    const ResultSet rs = db.query(QStringLiteral(
        "SELECT InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, ifnull(RestDay, 0) FROM tbcShifts WHERE Code = ?1"),
        {code});
    ShiftTimes s;
    if (rs.rows.empty()) return s;
    const QVariantList& r = rs.rows.front();
    s.found = true;
    s.inH = r[0].toInt(); s.inM = r[1].toInt();
    s.boutH = r[2].toInt(); s.boutM = r[3].toInt();
    s.binH = r[4].toInt(); s.binM = r[5].toInt();
    s.outH = r[6].toInt(); s.outM = r[7].toInt();
    s.restDay = r[8].toInt() != 0;
    return s;
}

struct TimeSpan { QDateTime from, to; };

// The shift's working spans on a date. Each time that is not later than the time before it
// (hours and minutes compared) falls on the next day.
std::vector<TimeSpan> PlaceShift(const ShiftTimes& s, const QDate& date)
{
    if (!s.found || s.restDay) return {};
    auto next = [&](const QDateTime& before, int h, int m) {
        QDateTime t(before.date(), QTime(h, m), Qt::UTC);
        if (t <= before) t = QDateTime(before.date().addDays(1), QTime(h, m), Qt::UTC);
        return t;
    };
    const QDateTime in(date, QTime(s.inH, s.inM), Qt::UTC);
    const bool hasBreak = s.boutH * 60 + s.boutM != s.binH * 60 + s.binM;
    if (!hasBreak) return {{in, next(in, s.outH, s.outM)}};
    const QDateTime bout = next(in, s.boutH, s.boutM);
    const QDateTime bin = next(bout, s.binH, s.binM);
    return {{in, bout}, {bin, next(bin, s.outH, s.outM)}};
}

} // namespace

std::vector<DatedRow> ShiftRows(Engine& db, const QString& empnum, const QDate& date, const QString& code,
                                const QString& type, const QString& remarks, const QString& by, bool fixedCopy)
{
    DatedRow row;
    row.empnum = empnum;
    row.date = StoredText(date);
    row.code = code;
    row.type = type;
    row.remarks = remarks;
    row.department = db.scalar(QStringLiteral("SELECT DepartmentCode FROM tbcMaster WHERE Empnum = ?1"), {empnum});
    row.encodedBy = by;
    row.encodedDate = StoredNow();
    row.fixedCopy = fixedCopy;
    const std::vector<TimeSpan> spans = PlaceShift(ReadShift(db, code), date);
    if (spans.empty()) return {row};
    std::vector<DatedRow> rows;
    for (const TimeSpan& t : spans) {
        row.timeIn = StoredText(t.from);
        row.timeOut = StoredText(t.to);
        rows.push_back(row);
    }
    return rows;
}

void ReplaceDatedRows(Engine& db, const QString& empnum, const QDate& date, const std::vector<DatedRow>& rows)
{
    db.execute(QStringLiteral("DELETE FROM tbtMultiSched WHERE Empnum = ?1 AND sDate = ?2"), {empnum, StoredText(date)});
    for (const DatedRow& row : rows) InsertDatedRow(db, row);
}

// Replaces the employee's dated rows of a date with the shift's rows.
void WriteDatedSchedule(Engine& db, const QString& empnum, const QDate& date, const QString& code,
                        const QString& type, const QString& remarks, const QString& by, bool fixedCopy)
{
    ReplaceDatedRows(db, empnum, date, ShiftRows(db, empnum, date, code, type, remarks, by, fixedCopy));
}

} // namespace tallora::server
