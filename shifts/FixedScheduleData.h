#pragma once
// The weekly fixed schedules as the weekly screen and its copy read and write them: the list
// procedure, the save of one week (the days changed, in one transaction that first sees whether
// another user changed them), the delete, the copy into dated schedules and its user-log row.
// Widget-free.
#include "platform/db/Connection.h"
#include "platform/db/LoadedRows.h"
#include "shifts/ShiftData.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tallora {

// One employee's listed week.
struct FixedWeek {
    QString empnum, name;
    QStringList shiftCodes, typeCodes;   // Sunday first, seven each
    QString department, reportGroup;
    QString section;   // "" when the list procedure gives none
};

class FixedScheduleData {
public:
    explicit FixedScheduleData(Connection& cn) : m_cn(cn) {}
    FixedScheduleData();   // on the program's connection

    ScheduleTypes Types() const { return LoadScheduleTypes(m_cn); }

    // The list procedure in its form: by report group when the program works by report group,
    // else by company when several companies are set up, else the bare name.
    static QString ListText(bool byReportGroup, bool multipleCompany, const QString& reportGroup, const QString& company);
    // The weeks the list procedure returns, in its order (by name).
    std::vector<FixedWeek> List(const QString& listText);

    // One day: day 1 (Sunday) to 7 (Saturday).
    static QString SaveDayText(const QString& empnum, int day, const QString& shiftCode, const QString& typeCode,
                               const QString& userId);
    // A week as a picture of its seven days, by day number "1" to "7": the day's name, shift code
    // and type code (a day without a row: both empty). An employee without a week has seven
    // empty days.
    static LoadedRows WeekPicture(const QStringList& shiftCodes, const QStringList& typeCodes);
    static QString StoredWeekText(const QString& empnum);
    LoadedRows StoredWeek(const QString& empnum);
    // The day numbers whose shift code (in any letter case) or type differ from `loaded`.
    static QStringList ChangedDays(const LoadedRows& loaded, const QStringList& shiftCodes, const QStringList& typeCodes);
    // Saves the days of the employee's week that differ from `loaded` (the week as shown), in one
    // transaction that first reads the week again: when another user changed one of those days
    // since, nothing is written and that change comes back (its days' names). None(): written,
    // or nothing differed. On a failure nothing changed and the error goes on to the caller.
    RowsChange SaveWeek(const QString& empnum, const LoadedRows& loaded, const QStringList& shiftCodes,
                        const QStringList& typeCodes, const QString& userId);
    static QString DeleteText(const QString& empnum);
    void Delete(const QString& empnum);
    // Deletes the employee's week only while it is stored as `loaded` shows it; else writes
    // nothing and gives the days another user changed (or deleted) since.
    RowsChange DeleteWeek(const QString& empnum, const LoadedRows& loaded);

    // The copy of one employee's week into dated schedules: the current period (its two dates
    // left empty), or a range; then the user, who is the encoder of the rows written, and whether
    // posted days are closed to him (they are then kept as they are).
    static QString CopyText(const QString& empnum, const QString& userId, bool keepPosted);
    static QString CopyRangeText(const QString& empnum, const QDate& from, const QDate& to, const QString& userId,
                                 bool keepPosted);
    // The copy and, only when it wrote a day, its user-log row (LogCopy), in one transaction that
    // first reads the employee's week again: when it is no longer stored as `shown` (WeekPicture
    // of the week the screen showed), nothing is written and the result says `changed`.
    DatedWrite CopyLogged(const QString& copyText, const LoadedRows& shown, const QString& withUserLogs,
                          const QString& userId, const QString& empnum, const QString& start, const QString& end);
    static QString CopyLogPhrase() { return QStringLiteral("Copied schedule from Fixed Schedule Entry"); }
    // The user-log row of one employee's copy (when `withUserLogs` is "1").
    void LogCopy(const QString& withUserLogs, const QString& userId, const QString& empnum, const QString& start,
                 const QString& end);

private:
    Connection& m_cn;
};

} // namespace tallora
