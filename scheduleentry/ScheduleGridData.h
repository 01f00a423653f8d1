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
    QString code;
    QString posted;   // "1" or "0"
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

    // The cell saves of the grid's rows: every non-empty cell of the first `shownDays` days that
    // falls on or after `periodStart` (none without a period start), with its own flag or, when posting, "1". A row whose
    // first-day text is not a date is named in `badRows` and sends nothing.
    static QStringList CellWalk(const std::vector<GridRow>& rows, int shownDays, const QDate& periodStart, bool post,
                                const QString& user, QStringList* badRows = nullptr);

    // Runs the commands in one transaction: all land or none (the error is rethrown).
    void Send(const QStringList& commands);

private:
    Connection& m_cn;
};

}   // namespace tallora
