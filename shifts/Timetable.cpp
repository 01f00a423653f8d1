/*
 * Holds the timetable rules that need no widgets: the school-year and semester choices, the
 * semester's code, a weekday's storage date, how a shift's clock times become grid times, and the
 * checks made before a save. FillShift writes times that TimetableTime later moves onto one
 * reference week. Because of that, ValidateTimetable and CheckTimetableOverlap compare rows only
 * by weekday and time of day. DayNumber is the one gate for a row's day: a text that is not 1-7
 * counts as no day in StorageDate, in validation and in the overlap check.
 */
#include "shifts/Timetable.h"
#include "platform/ui/DateText.h"

namespace tallora {

namespace {

// Added to the end of every refusal message; the leading space keeps it apart from the sentence
// before it.
const QString kNotSaved = QStringLiteral(" Data has NOT been saved.");
// The week every stored time is read on: January 1 of this year is a Sunday.
constexpr int kReferenceYear = 2006;

// Gives 0 for a text that is not an integer or lies outside 1-7, and callers read 0 as false. For
// example " 3 " gives 3, while "8" and "x" both give 0.
int DayNumber(const QString& dayNo)
{
    bool ok = false;
    const int d = dayNo.trimmed().toInt(&ok);
    return ok && d >= 1 && d <= 7 ? d : 0;
}

// Builds the grid text of one clock time on the given date, in the kDateTimeForm layout.
QString TimeText(const QDate& date, int h, int m)
{
    return FormatDate(QDateTime(date, QTime(h, m)), QString::fromLatin1(kDateTimeForm));
}

} // namespace

// An empty code has no digit, so it counts as dayless here; CheckTimetableOverlap also asks for a
// non-empty code before it exempts a row.
bool IsDaylessCode(const QString& code)
{
    for (QChar c : code)
        if (c.isDigit()) return false;
    return true;
}

QStringList SchoolYears(int currentYear)
{
    QStringList years;
    // For currentYear 2009 the list is 2007-2008, 2008-2009, 2009-2010; a currentYear before 2007
    // gives an empty list.
    for (int y = 2007; y <= currentYear; ++y) years << QStringLiteral("%1-%2").arg(y).arg(y + 1);
    return years;
}

QStringList Semesters()
{
    return {QStringLiteral("1st Semester"), QStringLiteral("2nd Semester"), QStringLiteral("Summer")};
}

QString SemesterCode(const QString& semesterText)
{
    const QString t = semesterText.trimmed();
    if (t.isEmpty()) return {};
    // Only the first character decides: "Summer" gives "4", "1st Semester" gives "1" and "2nd
    // Semester" gives "2". Any other non-digit start gives "", which ValidateTimetable treats as
    // no semester.
    if (t.front() == QLatin1Char('S')) return QStringLiteral("4");
    return t.front().isDigit() ? QString(t.front()) : QString();
}

QDate StorageDate(const QString& dayNo, int year)
{
    const int d = DayNumber(dayNo);
    // For dayNo "3" the result is January 3 of `year`; a day that is not 1-7 gives a null QDate,
    // which RowsToSave treats as a row without a day.
    return d ? QDate(year, 1, d) : QDate();
}

std::vector<FilledSpan> FillShift(const ShiftClock& s, const QString& code, const QDate& day)
{
    // The lambda updates date and before on each call, so every time is placed relative to the
    // time placed just before it.
    QDate date = day;
    int before = -1;   // minutes of the time placed last
    // The next time of the shift: on the day of the one before, or the day after when it is not
    // later than that one.
    auto place = [&](int h, int m) {
        const int minutes = h * 60 + m;
        // Example: a 22:00-06:00 shift on January 2 places 1320 minutes on January 2; 360 is not
        // later than 1320, so the time out lands on January 3.
        if (before >= 0 && minutes <= before) date = date.addDays(1);
        before = minutes;
        return TimeText(date, h, m);
    };
    if (!s.HasBreak()) {
        const QString in = place(s.inH, s.inM);
        // When in equals out and the code is dayless, the result is one span with no length on the
        // day itself. A working code such as 08:00-08:00 goes on to place(), which moves its time
        // out to the next day.
        if (s.inH * 60 + s.inM == s.outH * 60 + s.outM && IsDaylessCode(code)) return {{in, in}};
        return {{in, place(s.outH, s.outM)}};
    }
    // The four times are placed in order (in, break start, break end, out), so a break that runs
    // past midnight carries the rest of the shift onto the next day.
    const QString in = place(s.inH, s.inM);
    const QString bout = place(s.boutH, s.boutM);
    const QString bin = place(s.binH, s.binM);
    return {{in, bout}, {bin, place(s.outH, s.outM)}};
}

std::optional<QDateTime> TimetableTime(const QString& text)
{
    const auto t = ParseDateTime(text.trimmed());
    if (!t) return std::nullopt;
    const QDate d = t->date();
    // Keeps the date's distance from January 1 of its own year. For example, January 3, 2010
    // becomes January 3 of the reference year, and a time past midnight on January 8 stays January
    // 8, so its order after January 7 holds.
    return QDateTime(QDate(kReferenceYear, 1, 1).addDays(QDate(d.year(), 1, 1).daysTo(d)), t->time());
}

TimetableVerdict ValidateTimetable(const QString& empnum, const QString& schoolYear, const QString& semester,
                                   const std::vector<TimetableRow>& rows, bool showSchedType)
{
    // Checks stop at the first failure; the form-level refusals carry row 0, so no grid row is
    // pointed at.
    if (empnum.trimmed().isEmpty()) return {QStringLiteral("Please select employee first.") + kNotSaved};
    // Remarks are not looked at here: a single row with no code and no times counts as no
    // schedule, and row 1 is shown.
    if (rows.size() == 1 && rows[0].code.isEmpty() && rows[0].timeIn.isEmpty() && rows[0].timeOut.isEmpty())
        return {QStringLiteral("Please enter new schedule.") + kNotSaved, 1};
    if (schoolYear.trimmed().isEmpty()) return {QStringLiteral("Please select school year.") + kNotSaved};
    if (SemesterCode(semester).isEmpty()) return {QStringLiteral("Please select semester.") + kNotSaved};
    for (int i = 0; i < int(rows.size()); ++i) {
        const TimetableRow& r = rows[size_t(i)];
        const int n = i + 1;
        // The blank test includes remarks, so a row that holds only remarks still needs a valid
        // day.
        const bool blank = r.code.isEmpty() && r.timeIn.isEmpty() && r.timeOut.isEmpty() && r.remarks.isEmpty();
        // A row that holds anything needs its weekday; an empty appended row is left out at save.
        if (!DayNumber(r.dayNo) && !blank)
            return {QStringLiteral("Row ") + QString::number(n) + QStringLiteral(" has no day.") + kNotSaved, n};
        // A row with neither time passes the time checks, as a day kept without hours does.
        if (r.timeIn.isEmpty() && r.timeOut.isEmpty()) continue;
        if (r.timeIn.isEmpty()) return {QStringLiteral("Time In is empty.") + kNotSaved, n};
        if (r.timeOut.isEmpty()) return {QStringLiteral("Time Out is empty.") + kNotSaved, n};
        const auto in = TimetableTime(r.timeIn), out = TimetableTime(r.timeOut);
        if (!in || !out)
            return {QStringLiteral("Row ") + QString::number(n) + QStringLiteral(" has invalid date format.") + kNotSaved, n};
        // Equal times pass this check; CheckTimetableOverlap refuses them unless the row's code is
        // dayless.
        if (*out < *in) return {QStringLiteral("Time In should be lesser than Time Out.") + kNotSaved, n};
        // The type is required only when the screen shows the type column.
        if (showSchedType && r.type.isEmpty()) return {QStringLiteral("Type in empty.") + kNotSaved, n};
    }
    return {};
}

TimetableVerdict CheckTimetableOverlap(const std::vector<TimetableRow>& rows)
{
    struct Span { int day; QDateTime in, out; bool exempt; };
    std::vector<std::optional<Span>> spans;
    for (const TimetableRow& r : rows) {
        const auto in = TimetableTime(r.timeIn), out = TimetableTime(r.timeOut);
        // An empty entry keeps the vector index equal to the grid row, so messages name the right
        // rows.
        if (!in || !out || !DayNumber(r.dayNo)) spans.emplace_back();
        else spans.push_back(Span{DayNumber(r.dayNo), *in, *out, !r.code.isEmpty() && IsDaylessCode(r.code)});
    }
    for (size_t i = 0; i < spans.size(); ++i)
        for (size_t j = i + 1; j < spans.size(); ++j) {
            const auto& a = spans[i];
            const auto& b = spans[j];
            // Rows with unreadable times or no day, and pairs on different weekdays, are never
            // compared.
            if (!a || !b || a->day != b->day) continue;
            // Intervals are half-open: 08:00-12:00 and 12:00-17:00 pass, because 12:00 < 12:00 is
            // false. The second clause catches two identical spans with no length (08:00-08:00
            // twice), which the strict test misses.
            if ((a->in < b->out && b->in < a->out) || (a->in == b->in && a->out == b->out))
                return {QStringLiteral("Data in row %1 is conflict with data in row %2.").arg(i + 1).arg(j + 1) + kNotSaved,
                        int(j + 1)};
            // This runs for each pair on the same weekday that did not overlap; the row named is
            // the one whose span has no length, trying a before b.
            for (const auto* s : {&a, &b})
                if ((*s)->in == (*s)->out && !(*s)->exempt)
                    return {QStringLiteral("Time In and Time Out should not the same time.") + kNotSaved,
                            int((s == &a ? i : j) + 1)};
        }
    return {};
}

} // namespace tallora
