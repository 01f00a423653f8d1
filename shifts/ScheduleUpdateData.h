#pragma once
// The batch schedule update and the previous month's retrieval: their command texts and their
// runs. Widget-free.
#include "core/UserReach.h"
#include "platform/db/Connection.h"
#include "shifts/ShiftData.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tallora {

// The batch update's employee list as the grid lays it out: one column of each `BatchEmployee`
// field, in its order, after the fixed column.
enum BatchListColumn { kBatchEmpnum = 1, kBatchName = 2, kBatchDept = 3, kBatchRepGroup = 4, kBatchSection = 5 };

// One employee of the batch update's list.
struct BatchEmployee {
    QString empnum;
    QString name;
    QString department;    // the user's reach is checked on these three
    QString reportGroup;
    QString section;
};

// What a batch update did: the employees whose date was written, the posted days kept and the
// days of a period already uploaded to payroll kept.
struct BatchOutcome {
    int updated = 0;
    int kept = 0;
    int uploaded = 0;
    int overtime = 0;      // dates kept because the shift would lie over filed overtime
    QString overtimeDay;   // the first of them named
};

class ScheduleUpdateData {
public:
    explicit ScheduleUpdateData(Connection& cn) : m_cn(cn) {}
    ScheduleUpdateData();   // on the program's connection

    ScheduleTypes Types() const { return LoadScheduleTypes(m_cn); }

    // The employees of the four filters (an empty value takes every one); the company follows
    // when several companies are set up.
    static QString EmployeeListText(const QString& status, const QString& department, const QString& reportGroup,
                                    const QString& section, bool multipleCompany, const QString& company);
    std::vector<BatchEmployee> EmployeeList(const QString& status, const QString& department, const QString& reportGroup,
                              const QString& section, bool multipleCompany, const QString& company);
    // One employee's schedule of the date, by the user (the encoder of the rows written); a
    // posted date is kept as it is when posted days are closed to him.
    static QString UpdateText(const QString& empnum, const QDate& date, const QString& shiftCode, const QString& typeCode,
                              const QString& userId, bool keepPosted);
    // Every employee's schedule of the date, or none (one transaction; the error goes on to the caller).
    BatchOutcome Update(const QStringList& empnums, const QDate& date, const QString& shiftCode, const QString& typeCode,
                        const QString& userId, bool keepPosted);
    // The previous month's schedules into the month of `month` (its first day is sent) for one
    // employee, by the user, posted days kept when they are closed to him.
    static QString RetrieveText(const QDate& month, const QString& reportGroup, const QString& userId, bool keepPosted,
                                const QString& empnum);
    // The active employees of the report group (every group when empty) that the user reaches.
    static QString RetrieveEmployeesText(const QString& reportGroup, const UserReach& reach);
    // Their employee numbers, as the retrieval reads them (its question counts them).
    QStringList RetrieveEmployees(const QString& reportGroup, const UserReach& reach);
    // The retrieval for every employee of RetrieveEmployeesText, read and written in one
    // transaction (the error goes on to the caller): what it did, summed.
    DatedWrite Retrieve(const QDate& month, const QString& reportGroup, const UserReach& reach, const QString& userId,
                        bool keepPosted);

private:
    Connection& m_cn;
};

} // namespace tallora
