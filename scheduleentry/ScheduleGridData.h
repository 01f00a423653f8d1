#pragma once
// The department schedule grid's data: the load of a department's (or section's) employees
// against 31 days, the cut-off that proposes the range, the posting status of a range, the plot
// rule, and the save and posting of the plotted cells. Widget-free.
//
// A grid row as the load gives it: employee number, name, position, the first day's date
// ("MM/dd/yyyy"), then per day k (0..30) the shift code (column 4 + 2k) and its posted flag
// (column 5 + 2k: "1" posted, "0" not).
#include "platform/db/Connection.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tallora {

namespace schedgrid {
constexpr int kEmpnum = 0;
constexpr int kName = 1;
constexpr int kDisplay = 2;
constexpr int kFirstDay = 3;
constexpr int kFirstCode = 4;
constexpr int kDays = 31;
constexpr int kCols = kFirstCode + 2 * kDays;   // 66
constexpr int CodeCol(int day) { return kFirstCode + 2 * day; }
constexpr bool IsCodeCol(int col) { return col >= kFirstCode && col < kCols && (col - kFirstCode) % 2 == 0; }
}   // namespace schedgrid

struct GridCell {
    QString code;
    QString posted;   // "1" or "0"
};

struct GridRow {
    QString empnum;
    QString firstDay;   // the text of column 3
    std::vector<GridCell> cells;   // day 0 first
};

struct DateRange {
    QDate start;
    QDate end;
};

enum class GridPostingStatus { NoRow, Posted, NotPosted };

class ScheduleGridData {
public:
    explicit ScheduleGridData(Connection& cn) : m_cn(cn) {}

    // The load: start date (the start-date box's text), department, section, scope ("1" the
    // department, "2" its section) and the two values each caller passes (fifth, sixth).
    static QString LoadText(const QString& start, const QString& department, const QString& section, const QString& scope,
                            const QString& fifth, const QString& sixth);
    RecordsetPtr Load(const QString& start, const QString& department, const QString& section, const QString& scope,
                      const QString& fifth, const QString& sixth);

    // The cut-off of a department (scope "1") or section (scope "2"); none when no row is stored.
    static QString CutOffText(const QString& department, const QString& section, const QString& scope);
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
