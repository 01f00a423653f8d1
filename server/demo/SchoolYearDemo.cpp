// School-year timetables of the current school year for a group of employees who teach: the
// first and second semesters, classes on a split day shift three days a week and on the morning
// shift on the other two, the weekend rows left blank as the screen keeps them.
#include "server/Engine.h"
#include "server/Clock.h"
#include "server/demo/DemoAreas.h"

#include <QDate>

namespace tallora::server {

namespace {

struct ClassRow { int day; const char* code; int inH, outH; const char* type; };

// Monday, Wednesday and Friday on the split day shift (two rows split at the break), Tuesday and
// Thursday on the morning shift; and the other way round in the second semester.
const ClassRow kFirstSemester[] = {
    {1, "", 0, 0, ""}, {2, "D7", 7, 11, "4"}, {2, "D7", 12, 16, "4"}, {3, "M6", 6, 14, "1"}, {4, "D7", 7, 11, "4"},
    {4, "D7", 12, 16, "4"}, {5, "M6", 6, 14, "1"}, {6, "D7", 7, 11, "4"}, {6, "D7", 12, 16, "4"}, {7, "", 0, 0, ""}};
const ClassRow kSecondSemester[] = {
    {1, "", 0, 0, ""}, {2, "M6", 6, 14, "1"}, {3, "D7", 7, 11, "4"}, {3, "D7", 12, 16, "4"}, {4, "M6", 6, 14, "1"},
    {5, "D7", 7, 11, "4"}, {5, "D7", 12, 16, "4"}, {6, "M6", 6, 14, "1"}, {7, "", 0, 0, ""}};

} // namespace

void AddSchoolYearDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    const QDate today = ClockToday();
    const int start = today.month() >= 6 ? today.year() : today.year() - 1;   // school years begin in June
    const QString schoolYear = QStringLiteral("%1-%2").arg(start).arg(start + 1);
    const ResultSet employees = db.query(QStringLiteral(
        "SELECT Empnum FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum"));
    const QString ins = QStringLiteral(
        "INSERT INTO tbtFixedSchedule_Multiple (Empnum, DayNum, Code, TimeIn, TimeOut, SchedType, Remarks, SchoolYear, "
        "Semester, EncodedDate) VALUES (?,?,?,?,?,?,'',?,?,?)");
    const QString now = StoredNow();
    auto time = [&](int day, int hour) -> QVariant {
        return StoredText(QDateTime(QDate(today.year(), 1, day), QTime(hour, 0)));
    };
    int index = 0, added = 0;
    for (const QVariantList& e : employees.rows) {
        if (index++ % 3 != 1 || added == 6) continue;
        ++added;
        for (const auto& [rows, count, semester] :
             {std::tuple{kFirstSemester, std::size(kFirstSemester), "1"}, std::tuple{kSecondSemester, std::size(kSecondSemester), "2"}})
            for (std::size_t i = 0; i < count; ++i) {
                const ClassRow& r = rows[i];
                const bool blank = *r.code == '\0';
                db.execute(ins, {e[0], r.day, r.code, blank ? QVariant() : time(r.day, r.inH),
                                 blank ? QVariant() : time(r.day, r.outH), r.type, schoolYear, semester, now});
            }
    }
}

} // namespace tallora::server
