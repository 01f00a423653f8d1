#pragma once
// The report catalogue and the report parameter screen's data: which title and file a report
// code opens, the thirty positional values every catalogued report receives, the per-code
// adjustments and the preparation procedures sent before some reports. Free of widgets.
//
//   const CatalogueEntry* e = FindReport(12);           // "DAILY TIME RECORD REPORT", "DTR_NEW.RPT"
//   ReportFilters f; f.dateFrom = ...;                    // what the screen's boxes hold
//   QStringList values = BuildReportValues(12, f, ReportContextValues::FromUser());
//   PrepareReportData(12, values);                      // the code's preparation procedure, if any
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tallora {

class Connection;

struct CatalogueEntry {
    int code = 0;
    QString title;
    QString file;
    QString leaveKind;          // value 8 ("LEAVES", ...); empty for most codes
    QString value18;            // "0", "1" or empty
    bool dtrPreparation = false;    // sends proc_TIMEKEEPING_Report_DTR_New_Intialized
    bool failedLogsPreparation = false;
    bool punchDaysPreparation = false;   // sends proc_TIMEKEEPING_ReportPunchDayCounts_Initialized
    bool groupTree = true;
    bool needsScheduleCode = false;
};

// Every code of the catalogue, in code order.
const std::vector<CatalogueEntry>& ReportCatalogue();
// nullptr for a code outside the catalogue (1, 6, 8, 10 and anything beyond 2..47).
const CatalogueEntry* FindReport(int code);

// What the parameter screen's boxes and pickers hold (dates invalid when a picker holds none).
struct ReportFilters {
    QString empnum, status, department, group, section, scheduleCode;
    QString scheduleDescription;   // the schedule code's description (codes 21 and 25)
    QDate dateFrom, dateTo;
};

// The values that come from the company and the user.
struct ReportContextValues {
    QString companyName, companyAddress, payrollDate, userId, userName;
    QString signatories[10];
    bool multipleCompany = false;
    QString companyCode;
    // Reads them from the user context (the company profile reloaded first).
    static ReportContextValues FromUser();
};

// The thirty values (positions 0 to 29) for a report code.
QStringList BuildReportValues(int code, const ReportFilters& filters, const ReportContextValues& context);

// The data-preparation command of a code, built from its values ("" when the code has none).
QString PreparationCommand(int code, const QStringList& values);
// Sends the code's preparation command on the session's connection; nothing when it has none.
void PrepareReportData(int code, const QStringList& values);

// The report folder: the program's folder followed by "\REPORTS\", in this platform's form.
QString ReportFolder();

} // namespace tallora
