#pragma once
// The department schedule grid's data: the load of a department's (or section's) employees
// against 31 days, the cut-off that proposes the range, the posting status of a range, the plot
// rule, and the save and posting of the plotted cells. Widget-free; the grid's columns are the
// screen's layout (ScheduleGridLayout.h).
#include "platform/db/Connection.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tallora {

struct GridCell {
    QString code;     // a shift code; a day of several codes shows them all ("VL/D7")
    QString posted;   // "1" or "0"
    QString stamp;    // the stored day as loaded ("" no row): changes with any change to its rows
};

// One employee's row of the load: the first day's date as the load gives it ("MM/dd/yyyy"),
// then the days from it on.
struct GridRow {
    QString empnum;
    QString firstDay;
    std::vector<GridCell> cells;   // day 0 first
    QString name;
    QString position;
};

struct DateRange {
    QDate start;
    QDate end;
};

enum class GridPostingStatus { NoRow, Posted, NotPosted };

// The values a grid was loaded with, so that a save reads the same rows again.
struct GridLoad {
    QString start, department, section, scope, fifth, sixth;
};

// A day of the loaded grid whose stored rows changed since the load (an employee no longer
// listed has no date).
struct StaleDay {
    QString empnum;
    QString name;
    QDate date;
    QString was;   // the code the grid loaded
    QString now;   // the code stored now ("" none)
    QString wasPosted, nowPosted;   // the posted marks, as loaded and as stored now ("1" posted)
};

class ScheduleGridData {
public:
    // The days of a load (D1/P1 to D31/P31).
    static constexpr int kDays = 31;

    explicit ScheduleGridData(Connection& cn) : m_cn(cn) {}
    ScheduleGridData();   // on the program's connection

    // The load: start date (the start-date box's text), department, section, scope ("1" the
    // department, "2" its section) and the two values each caller passes (fifth, sixth).
    static QString LoadText(const QString& start, const QString& department, const QString& section, const QString& scope,
                            const QString& fifth, const QString& sixth);
    std::vector<GridRow> Load(const QString& start, const QString& department, const QString& section,
                              const QString& scope, const QString& fifth, const QString& sixth);

    // The cut-off of a department (scope "1") or section (scope "2"); none when no row is stored.
    std::optional<DateRange> CutOff(const QString& department, const QString& section, const QString& scope);

    static QString StatusText(const QString& department, const QString& section, const QString& start,
                              const QString& end, const QString& scope, const QString& reportGroup);
    GridPostingStatus Status(const QString& department, const QString& section, const QString& start, const QString& end,
                             const QString& scope, const QString& reportGroup);

    // The plot rule of users without level "04": shifts paid on logs or flexible, and "R"; no
    // leave-type code.
    static bool IsLeaveCode(const QString& code);
    static QString PlotRuleText(const QString& code);
    bool CanPlotScheduleCode(const QString& code);

    static QString CellSaveText(const QString& empnum, const QDate& date, const QString& code, const QString& posted,
                                const QString& user);
    static QString PostLogText(const QString& user, const QString& department, const QDate& start, const QString& section);

    // What a save or a posting sends for the grid's rows, against the rows as they were loaded:
    // a day the user gave another code (not an emptied one) on or after `periodStart` (none
    // without a period start), within the first `shownDays` days, with its own flag or, when
    // posting, "1"; when posting, also every other loaded day with rows that is not yet posted,
    // marked posted as it stands (the cell save with an empty code). Nothing else: a day
    // untouched keeps every stored row. A row whose first-day text is not a date is named in
    // `badRows` and sends nothing.
    static QStringList ChangedCells(const std::vector<GridRow>& loaded, const std::vector<GridRow>& shown, int shownDays,
                                    const QDate& periodStart, bool post, const QString& user, QStringList* badRows = nullptr);
    // The mark of a day posted (or not) with its rows as they stand.
    static QString MarkPostedText(const QString& empnum, const QDate& date, const QString& posted, const QString& user);

    // The loaded days (the first `shownDays` of each loaded employee) whose stored rows differ
    // now from the load.
    std::vector<StaleDay> StaleDays(const GridLoad& load, const std::vector<GridRow>& loaded, int shownDays);

    // Runs the commands in one transaction: all land or none (the error is rethrown). With a
    // load, the transaction first reads the grid's days again, and when any changed since they
    // were loaded it writes nothing and returns them.
    std::vector<StaleDay> Send(const QStringList& commands, const GridLoad* load = nullptr,
                               const std::vector<GridRow>* loaded = nullptr, int shownDays = 0);

private:
    Connection& m_cn;
};

}   // namespace tallora
