// The demo's shift table beyond the day shifts of the processing demo (mid, night with a break
// after midnight, split and flexible-break shifts, leave codes), and a weekly fixed schedule for
// every third active employee.
#include "server/Engine.h"
#include "server/demo/DemoAreas.h"

namespace tallora::server {

namespace {

struct DemoShift {
    const char* code;
    const char* description;
    int inH, inM, outH, outM, binH, binM, boutH, boutM;
    double hours;
    int nextDay, breakMinutes;
    const char* payType;
    int restDay;
    const char* section;
};

const DemoShift kMoreShifts[] = {
    {"MD", "Mid 12:00-21:00", 12, 0, 21, 0, 17, 0, 16, 0, 8, 0, 0, "1", 0, ""},
    {"N12", "Night 20:00-08:00", 20, 0, 8, 0, 1, 0, 0, 0, 11, 1, 0, "1", 0, ""},
    {"N11", "Night 23:00-07:00", 23, 0, 7, 0, 0, 0, 0, 0, 8, 1, 0, "1", 0, ""},
    {"SP", "Split 07:00-11:00 / 15:00-19:00", 7, 0, 19, 0, 15, 0, 11, 0, 8, 0, 0, "1", 0, ""},
    {"FB", "Day 08:00-17:00 flexible break", 8, 0, 17, 0, 0, 0, 0, 0, 8, 0, 60, "1", 0, ""},
    {"FLX", "Flexible 40 hours", 8, 0, 17, 0, 13, 0, 12, 0, 8, 0, 0, "4", 0, ""},
    {"EL", "Emergency Leave", 8, 0, 17, 0, 13, 0, 12, 0, 8, 0, 0, "2", 0, ""},
    {"LWOP", "Leave Without Pay", 8, 0, 17, 0, 13, 0, 12, 0, 8, 0, 0, "3", 0, ""},
    {"OB", "Official Business", 8, 0, 17, 0, 13, 0, 12, 0, 8, 0, 0, "2", 0, ""},
};

} // namespace

void AddShiftsDemo(DemoContext& ctx)
{
    Engine& db = ctx.db;
    for (const DemoShift& s : kMoreShifts)
        db.execute(QStringLiteral(
            "INSERT INTO tbcShifts (Code, Description, InHH, InMM, OutHH, OutMM, BinHH, BinMM, BoutHH, BoutMM, Status, "
            "WorkingHrs, NextDayFlag, BreakMinutes, PayType, RestDay, FlexiMinutes, SectionCode) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,'1',?,?,?,?,?,0,?)"),
            {s.code, s.description, s.inH, s.inM, s.outH, s.outM, s.binH, s.binM, s.boutH, s.boutM, s.hours, s.nextDay,
             s.breakMinutes, s.payType, s.restDay, s.section});

    // Weekly fixed schedules: offices Monday to Friday on the day shift, wards and posts on a
    // rotation of day, mid and night shifts with two rest days.
    const ResultSet employees = db.query(QStringLiteral(
        "SELECT Empnum, ifnull(DepartmentCode, '') FROM tbcMaster WHERE EmployeeStatusCode = '1' ORDER BY Empnum"));
    const QString ins = QStringLiteral(
        "INSERT INTO tbtFixedSchedule (Empnum, DayNum, ShiftCode, SchedType, EncodedBy, EncodedDate) VALUES (?,?,?,?, 'ADMIN', ?)");
    const QString now = StoredNow();
    const char* const office[7] = {"R", "D8", "D8", "D8", "D8", "D8", "R"};
    const char* const rotations[3][7] = {
        {"R", "D7", "D7", "MD", "MD", "D7", "R"},
        {"N10", "N10", "R", "R", "N10", "N10", "N10"},
        {"MD", "R", "MD", "MD", "R", "SP", "SP"},
    };
    int index = 0;
    for (const QVariantList& e : employees.rows) {
        if (index++ % 3 != 0) continue;
        const QString dept = e[1].toString();
        const bool ward = dept == QLatin1String("NUR") || dept == QLatin1String("LAB") || dept == QLatin1String("SEC");
        const char* const* week = ward ? rotations[ctx.pick(3)] : office;
        for (int d = 0; d < 7; ++d)
            db.execute(ins, {e[0], d + 1, week[d], ward ? "2" : "1", now});
    }
}

} // namespace tallora::server
