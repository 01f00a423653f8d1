#pragma once
// The weekly fixed schedules as the weekly screen and its copy read and write them: the list
// procedure, the save of one week (the old rows removed and seven days saved, in one
// transaction), the delete, the copy into dated schedules and its user-log row. Widget-free.
#include "platform/db/Connection.h"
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

    static QString DeleteStatement(const QString& empnum);
    // One day: day 1 (Sunday) to 7 (Saturday).
    static QString SaveDayText(const QString& empnum, int day, const QString& shiftCode, const QString& typeCode,
                               const QString& userId);
    // The employee's week, Sunday first: removes the old rows and saves seven days in one
    // transaction; on a failure nothing changed and the error goes on to the caller.
    void SaveWeek(const QString& empnum, const QStringList& shiftCodes, const QStringList& typeCodes, const QString& userId);
    static QString DeleteText(const QString& empnum);
    void Delete(const QString& empnum);

    // The copy of one employee's week into dated schedules: the current period, or a range.
    static QString CopyText(const QString& empnum);
    static QString CopyRangeText(const QString& empnum, const QDate& from, const QDate& to);
    void Copy(const QString& copyText) { m_cn.Execute(copyText); }
    static QString CopyLogPhrase() { return QStringLiteral("Copied schedule from Fixed Schedule Entry"); }
    // The user-log row of one employee's copy (when `withUserLogs` is "1").
    void LogCopy(const QString& withUserLogs, const QString& userId, const QString& empnum, const QString& start,
                 const QString& end);

private:
    Connection& m_cn;
};

} // namespace tallora
