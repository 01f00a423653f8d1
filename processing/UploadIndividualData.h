#pragma once
#include "core/PeriodRun.h"
#include <memory>
// The data of the individual upload to payroll, free of widgets: the checklist of active
// employees, the upload of one employee with its user-log row, and the period's uploaded mark.
#include "platform/db/Recordset.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tallora {

class Connection;

// Which employees the checklist shows: of the report group (all groups when empty), of the
// company when the settings say so, and, unless his level reaches every department, of the
// user's departments and of the sections his access rows reach of them.
struct ChecklistScope {
    QString withSelectionByReportGroup;
    QString isMultipleCompany;
    QString reportGroup;
    QString company;
    std::optional<QString> departments;   // the user's comma list; none: every department
    QString userId;                       // whose access rows keep the list with `departments`
};

// One employee of the checklist; `mark` and `tag` are the list's tick, blank as read.
struct ChecklistRow {
    QString mark;
    QString empnum;
    QString name;          // "Last, First Middle"
    QString tag;
    QString reportGroup;   // "C": a casual
};

// The period as the settings hold it, and the user-log switch.
struct UploadPeriod {
    QString payrollDate;
    QString startDate;
    QString endDate;
    QString withUserLogs;
    QString userId;
};

class UploadIndividualData {
public:
    explicit UploadIndividualData(Connection& cn) : m_cn(cn) {}
    UploadIndividualData();   // on the program's connection

    // The employee query of the scope: "Select '', Empnum , ... Order By Lastname, Firstname".
    static QString ChecklistStatement(const ChecklistScope& scope);
    // Its employees, in its order.
    std::vector<ChecklistRow> Checklist(const ChecklistScope& scope) const;

    // The lock of the group's upload across programs and clients (core/PeriodRun.h); not held,
    // with its refusal, while another program or client processes or uploads the group.
    std::unique_ptr<PeriodRunLock> LockGroupUpload(const QString& payrollDate, const QString& reportGroup) const
    {
        return std::make_unique<PeriodRunLock>(m_cn, PeriodRunLock::Kind::GroupUpload, payrollDate, reportGroup,
                                               PeriodRunLock::Note::Later);
    }
    // Whether the employee has processed rows in the period ("MM/dd/yyyy" dates): read only,
    // so that the upload notes who holds its lock only once it is sure to write.
    bool HasProcessedRows(const QString& empnum, const UploadPeriod& period) const;

    // Sends one employee to payroll, with the user-log row when the switch is on, in one
    // transaction: the employee is sent whole or not at all. The rows moved; 0 when the employee
    // has no processed rows in the period (then nothing is written, no user-log row either).
    // `refusedNow`, when given, runs first inside that transaction (the period marked uploaded
    // by another user since the question): true writes nothing and gives no value.
    std::optional<int> Upload(const QString& empnum, const UploadPeriod& period,
                              const std::function<bool()>& refusedNow = {}) const;
    // Marks the period uploaded.
    void MarkUploaded(const UploadPeriod& period) const;

private:
    Connection& m_cn;
};

} // namespace tallora
