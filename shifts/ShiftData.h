#pragma once
// The shift table as the shift screen reads and writes it: the list procedure, the save and
// delete commands and the payroll-wide grace period. Widget-free.
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace tallora {

// One shift as the screen holds it; every value is the text of its box.
struct ShiftRecord {
    QString code, description;
    QString inHH, inMM, outHH, outMM;
    QString binHH, binMM;     // end of the break
    QString boutHH, boutMM;   // start of the break
    bool active = true;
    QString workingHours;
    int nextDayFlag = 0;
    QString breakMinutes;     // "" counts as 0
    bool restDay = false;
    int payType = 1;          // 1 On Logs, 2 With Pay, 3 Without Pay, 4 Flexible
    QString flexiMinutes;     // "" counts as 0
};

// The columns of the list procedure, by position.
enum ShiftListColumn {
    kShiftCode = 1, kShiftDesc = 2, kShiftInHH = 4, kShiftInMM = 5, kShiftOutHH = 6, kShiftOutMM = 7,
    kShiftBinHH = 8, kShiftBinMM = 9, kShiftBoutHH = 10, kShiftBoutMM = 11, kShiftStatus = 12,
    kShiftWorkingHrs = 13, kShiftBreakMin = 14, kShiftPayType = 15, kShiftRestDay = 16, kShiftSection = 17,
    kShiftFlexiMin = 18, kShiftColumns = 19
};

class ShiftData {
public:
    explicit ShiftData(Connection& cn) : m_cn(cn) {}
    ShiftData();   // on the program's connection

    static QString ListText() { return QStringLiteral("proc_TIMEKEEPING_Shifts_MainList"); }
    // The list procedure's recordset (client-side, read-only).
    RecordsetPtr OpenList();

    // The save command: code, description and status quoted, every number bare and in its
    // shortest form, no blank between values. Throws sql::BadValue when a number box holds no
    // number (nothing is sent).
    static QString SaveText(const ShiftRecord& shift);
    void Save(const ShiftRecord& shift);
    static QString DeleteText(const QString& code);
    void Delete(const QString& code);

    // The grace period in minutes: row '010' of tbpBuildPayroll, rounded half to even; 0 without
    // the row.
    int GracePeriod();

private:
    Connection& m_cn;
};

// The schedule types, in code order: the descriptions shown and the codes kept beside them.
struct ScheduleTypes {
    QStringList descriptions;
    QStringList codes;
};
ScheduleTypes LoadScheduleTypes(Connection& cn);

} // namespace tallora
