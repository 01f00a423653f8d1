/*
 * Reads and writes each employee's fixed weekly schedule through stored procedures and queries on
 * one connection. List loads every employee's week. StoredWeek rebuilds one employee's stored week
 * as a seven-row picture keyed by day number 1 to 7. SaveWeek and DeleteWeek compare that picture
 * with the edits, build the procedure calls, and pass them to SaveChanges together with StoredWeek
 * as the way to re-read the week. CopyLogged runs a copy text and writes a user log entry for it.
 */
#include "shifts/FixedScheduleData.h"
#include "core/UserContext.h"
#include "platform/db/UserLog.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"

namespace tallora {

// The connection is taken once, at construction, and every read and write of this object goes
// through it.
FixedScheduleData::FixedScheduleData() : m_cn(Ctx().SQLConnection()) {}

void FixedScheduleData::LogCopy(const QString& withUserLogs, const QString& userId, const QString& empnum,
                                const QString& start, const QString& end)
{
    WriteUserLog(m_cn, withUserLogs, userId, empnum, CopyLogPhrase(), start, end);
}

DatedWrite FixedScheduleData::CopyLogged(const QString& copyText, const LoadedRows& shown, const QString& withUserLogs,
                                         const QString& userId, const QString& empnum, const QString& start, const QString& end)
{
    // The first callback writes the copy entry to the user log. The second re-reads the stored
    // week and yields true when it shows no difference from the shown week.
    return RunLoggedDatedWrite(m_cn, copyText, [&] { LogCopy(withUserLogs, userId, empnum, start, end); },
                               [&] { return shown.ComparedWith(StoredWeek(empnum)).None(); });
}

QString FixedScheduleData::ListText(bool byReportGroup, bool multipleCompany, const QString& reportGroup,
                                    const QString& company)
{
    // Report group takes precedence, so company is ignored when both flags are set. The company
    // call passes an empty first argument so that the company fills the second parameter.
    if (byReportGroup) return sql::Cmd(u"proc_TIMEKEEPING_Load_FixedSchedule '{1}'", reportGroup);
    if (multipleCompany) return sql::Cmd(u"proc_TIMEKEEPING_Load_FixedSchedule '', '{1}'", company);
    return QStringLiteral("proc_TIMEKEEPING_Load_FixedSchedule");
}

std::vector<FixedWeek> FixedScheduleData::List(const QString& listText)
{
    auto rs = m_cn.OpenRecordset(listText, adOpenForwardOnly, adLockReadOnly);
    std::vector<FixedWeek> weeks;
    auto text = [&rs](const QString& name) { return rs->Fields(name).Text(); };
    for (; !rs->AtEnd(); rs->MoveNext()) {
        FixedWeek w;
        w.empnum = text(QStringLiteral("Empnum"));
        w.name = text(QStringLiteral("EmployeeName"));
        // Columns Shift1..Shift7 and Type1..Type7 give each list exactly seven entries, with day 1
        // at index 0.
        for (int d = 1; d <= 7; ++d) {
            w.shiftCodes << text(QStringLiteral("Shift%1").arg(d));
            w.typeCodes << text(QStringLiteral("Type%1").arg(d));
        }
        w.department = text(QStringLiteral("Dept"));
        w.reportGroup = text(QStringLiteral("RepGroup"));
        // Sect is read only when the result set has that column; otherwise section stays empty.
        if (rs->HasField(QStringLiteral("Sect"))) w.section = text(QStringLiteral("Sect"));
        weeks.push_back(std::move(w));
    }
    rs->Close();
    return weeks;
}

QString FixedScheduleData::SaveDayText(const QString& empnum, int day, const QString& shiftCode, const QString& typeCode,
                                       const QString& userId)
{
    // The day number goes in unquoted, while the other arguments are quoted strings.
    return sql::Cmd(u"proc_TIMEKEEPING_Save_FixedSchedule  '{1}',  {#2},  '{3}',  '{4}',  '{5}' ", empnum, day, shiftCode,
                    typeCode, userId);
}

namespace {

// Index 0 is Sunday, so day number 1 is Sunday and 7 is Saturday.
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

} // namespace

LoadedRows FixedScheduleData::WeekPicture(const QStringList& shiftCodes, const QStringList& typeCodes)
{
    LoadedRows week({QStringLiteral("DAY"), QStringLiteral("SHIFT"), QStringLiteral("TYPE")}, QStringLiteral("DAY"));
    // value() gives an empty string past the end of a list, so short lists yield blank days
    // instead of failing.
    for (int d = 0; d < 7; ++d)
        week.Put(QString::number(d + 1), {QString::fromLatin1(kDayNames[d]), shiftCodes.value(d), typeCodes.value(d)});
    return week;
}

QString FixedScheduleData::StoredWeekText(const QString& empnum)
{
    return sql::Cmd(u"Select DayNum, Isnull(ShiftCode,'') [ShiftCode], Isnull(SchedType,'') [SchedType] "
                    u"From tbtFixedSchedule Where Empnum = '{1}' ",
                    empnum);
}

LoadedRows FixedScheduleData::StoredWeek(const QString& empnum)
{
    // Seven empty slots, so a day with no stored row stays blank.
    QStringList codes(7), types(7);
    auto rs = m_cn.OpenRecordset(StoredWeekText(empnum), adOpenForwardOnly, adLockReadOnly);
    for (; !rs->AtEnd(); rs->MoveNext()) {
        const int d = rs->Fields(QStringLiteral("DayNum")).Int() - 1;
        // Rows whose DayNum is outside 1..7 are skipped. If two rows share a day, the later row
        // wins.
        if (d < 0 || d > 6) continue;
        codes[d] = rs->Fields(QStringLiteral("ShiftCode")).Text();
        types[d] = rs->Fields(QStringLiteral("SchedType")).Text();
    }
    rs->Close();
    return WeekPicture(codes, types);
}

QStringList FixedScheduleData::ChangedDays(const LoadedRows& loaded, const QStringList& shiftCodes,
                                           const QStringList& typeCodes)
{
    QStringList days;
    for (int d = 0; d < 7; ++d) {
        const QString day = QString::number(d + 1);
        // The shift is compared case-insensitively but the type exactly. For example, "am1"
        // against "AM1" is unchanged, while type "r" against "R" counts as a change.
        if (loaded.Value(day, QStringLiteral("SHIFT")).compare(shiftCodes.value(d), Qt::CaseInsensitive) != 0 ||
            loaded.Value(day, QStringLiteral("TYPE")) != typeCodes.value(d))
            days << day;
    }
    return days;
}

RowsChange FixedScheduleData::SaveWeek(const QString& empnum, const LoadedRows& loaded, const QStringList& shiftCodes,
                                       const QStringList& typeCodes, const QString& userId)
{
    const QStringList days = ChangedDays(loaded, shiftCodes, typeCodes);
    // When no day changed, an empty RowsChange is returned and no database call is made.
    if (days.isEmpty()) return {};
    QStringList calls;
    for (const QString& day : days) {
        // Turns the day key back into an index: "3" gives index 2, and the save call then carries
        // day 3.
        const int d = day.toInt() - 1;
        calls << SaveDayText(empnum, d + 1, shiftCodes.value(d), typeCodes.value(d), userId);
    }
    return SaveChanges(m_cn, loaded, [&] { return StoredWeek(empnum); }, calls, days);
}

QString FixedScheduleData::DeleteText(const QString& empnum)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Delete_FixedSchedule '{1}' ", empnum);
}

void FixedScheduleData::Delete(const QString& empnum) { m_cn.Execute(DeleteText(empnum)); }

RowsChange FixedScheduleData::DeleteWeek(const QString& empnum, const LoadedRows& loaded)
{
    // Same path as SaveWeek, but with a single delete call and no list of days.
    return SaveChanges(m_cn, loaded, [&] { return StoredWeek(empnum); }, {DeleteText(empnum)});
}

QString FixedScheduleData::CopyText(const QString& empnum, const QString& userId, bool keepPosted)
{
    // A copy without a range passes two empty date arguments.
    return sql::Cmd(u"proc_TIMEKEEPING_Copy_FixedSchedule '{1}', '', ''", empnum) + WriterValues(userId, keepPosted);
}

QString FixedScheduleData::CopyRangeText(const QString& empnum, const QDate& from, const QDate& to, const QString& userId,
                                         bool keepPosted)
{
    // Dates are written month first, so month 3, day 2 becomes "03/02/yyyy".
    return sql::Cmd(u"proc_TIMEKEEPING_Copy_FixedSchedule '{1}', '{2}','{3}'", empnum,
                    from.toString(QStringLiteral("MM/dd/yyyy")), to.toString(QStringLiteral("MM/dd/yyyy"))) +
           WriterValues(userId, keepPosted);
}

} // namespace tallora
