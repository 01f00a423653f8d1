#pragma once
// A report definition: the text file kept in the REPORTS folder beside the program. One entry a
// line, "#" starts a comment line; parts of an entry are separated by "|".
//
//   parameter CompanyName                  the parameter fields, in their order; a field
//   parameter DateFrom | date              marked "date" takes a month/day/year date
//   parameters catalogue                   the thirty fields of the report screen: CompanyName,
//                                          CompanyAddress, Title, PeriodText, PayrollDate, UserId,
//                                          Value6, UserName, LeaveKind, UserId2, Empnum, Status,
//                                          Department, ReportGroup, DateFrom, DateTo, Section,
//                                          ScheduleCode, Flag, Value19, Sig1 .. Sig10
//   table Tallora.dbo.tbtDataMonth         the tables the query reads (database.owner.object)
//   query                                  the query: one SELECT, parameters as :Name
//   SELECT ... WHERE d.Empnum = :Empnum     @EmployeeFilter(m) and @DateRange(column) stand
//   end                                    for the catalogue's employee and date filters;
//                                          @LeaveDays, @LeaveDaysOfTheYear and
//                                          @LeaveShare(emp, day, code) for the leave days
//                                          (ReportDefinition.cpp says how they count)
//   orientation landscape                  portrait when not given
//   title {Title}                          texts; {Name} is a parameter field or, in group and
//   subtitle {PeriodText}                  detail texts, a column of the query
//   group Empnum | {Empnum}  {Name} | newpage     a grouping: key column, header text, options
//   column DATE | TransDate | 10 | left | date | none   caption, column, width, alignment,
//                                                        format, total (sum, count, none)
//   groupfooter Certified true and correct: ____________   a line under each group's totals
//   sign Prepared by | {UserName}          a signature line at the end of each group (when its
//                                          groups start new pages) or of the report
//   grandtotal GRAND TOTAL                 the report's totals line
//   note {Sig1}                            a free line at the end of the report
//
// Formats: text, date (MM/dd/yyyy), day (ddd), time (HH:mm), datetime, hhmm (minutes as h:mm),
// number, decimal.
#include <QString>
#include <QStringList>
#include <vector>

namespace tallora::reports {

struct ReportParameter {
    QString name;
    bool isDate = false;
};

struct ReportColumn {
    QString caption;
    QString field;
    double width = 10;            // relative to the other columns
    Qt::Alignment align = Qt::AlignLeft;
    QString format = QStringLiteral("text");
    QString total;                // "sum", "count" or empty
};

struct ReportGroup {
    QString field;
    QString header;               // text template
    bool newPage = false;
};

struct ReportSign {
    QString caption;
    QString name;                 // text template
};

struct ReportDefinition {
    QString fileName;             // as found on disk
    std::vector<ReportParameter> parameters;
    QStringList tables;           // locations: database.owner.object
    QString query;
    bool landscape = false;
    QString title;
    QString subtitle;
    std::vector<ReportGroup> groups;
    std::vector<ReportColumn> columns;
    QStringList groupFooter;
    std::vector<ReportSign> signs;
    QString grandTotal;
    QStringList notes;

    bool HasTotals() const;
};

// Minutes as the format hhmm prints them: "h:mm", rounded to the minute, "-" before a negative
// value. A value that is no number prints empty; one beyond whole-minute precision (2^53
// minutes) prints as the number of minutes.
QString MinutesText(double minutes);

// Reads a definition text; throws ReportError naming the line for an entry it does not know.
ReportDefinition ParseDefinition(const QString& text, const QString& fileName = QString());

// Opens the file at `path`; the file name is found without regard to letter case in its folder.
// Throws ReportError when there is no such file or it cannot be read.
ReportDefinition LoadDefinition(const QString& path);

// The file's real path: `path` itself, or the one file of its folder whose name equals its name
// without regard to case; empty when there is none.
QString FindReportFile(const QString& path);

} // namespace tallora::reports
