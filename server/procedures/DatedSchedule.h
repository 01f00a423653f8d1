#pragma once
// The one way a shift is placed on a date for an employee (Shifts.cpp): the date's dated rows
// replaced with the shift's, times rolled forward past midnight, a break splitting the day in
// two rows, a rest day as one row without times. Every procedure that writes dated schedules
// goes through it, so that processing reads them all in one shape.
#include <QDate>
#include <QString>

namespace tallora::server {

class Engine;

void WriteDatedSchedule(Engine& db, const QString& empnum, const QDate& date, const QString& code,
                        const QString& type, const QString& remarks, const QString& by);

} // namespace tallora::server
