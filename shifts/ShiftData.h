#pragma once
// The shift table as the shift screen reads and writes it: the list procedure, the save and
// delete commands and the payroll-wide grace period. Widget-free.
#include "core/ScheduleWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/LoadedRows.h"
#include <map>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace tallora {

// One shift as the screen holds it; every value is the text of its box. Listed shifts come back
// in the same form.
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
    QString section;          // listed only: the save keeps the stored section
    bool operator==(const ShiftRecord&) const = default;
};

// How many stored schedule rows name a shift: dated schedules, days of weekly fixed schedules and
// rows of school-year timetables.
struct ShiftUses {
    int dated = 0;
    int weekly = 0;
    int schoolYear = 0;
    int Total() const { return dated + weekly + schoolYear; }
    bool operator==(const ShiftUses&) const = default;
    // "160 dated schedule row(s) and 15 weekly schedule day(s)": the kinds that name it; empty
    // when none does.
    QString Text() const;
};

// A stored flag that reads as true: "True" or a number other than 0.
bool ReadsTrue(const QString& text);

class ShiftData {
public:
    explicit ShiftData(Connection& cn) : m_cn(cn) {}
    ShiftData();   // on the program's connection

    static QString ListText() { return QStringLiteral("proc_TIMEKEEPING_Shifts_MainList"); }
    // The shifts in code order, each value as the list procedure shows it as text; the next-day
    // flag is not listed (the screen works it out from the times). Each shift's stored row is
    // kept as loaded, for its save and delete.
    std::vector<ShiftRecord> List();

    // The save command: code, description and status quoted, every number bare and in its
    // shortest form, no blank between values. Throws sql::BadValue when a number box holds no
    // number (nothing is sent).
    static QString SaveText(const ShiftRecord& shift);
    void Save(const ShiftRecord& shift);
    // Saves a new shift unless its code is stored already, in any letter case (the key compares
    // without case): false then, and nothing is written.
    bool SaveNew(const ShiftRecord& shift);
    // Saves a listed shift's changes when it is stored as the list loaded it; nothing is written
    // when another user changed or deleted it since (the result says which).
    RowSaved SaveListed(const ShiftRecord& shift);
    static QString DeleteText(const QString& code);
    // The stored schedule rows that name the shift (the code compared as the key compares it).
    ShiftUses Uses(const QString& code);
    // Deletes the listed shift when it is stored as the list loaded it, the same way, and while
    // the schedules naming it are still the ones the user was told of (`told`), counted again in
    // the delete's transaction: when more or fewer name it now, nothing is deleted and
    // `usesNow` (when given) holds the new count.
    RowSaved Delete(const QString& code, const ShiftUses& told, std::optional<ShiftUses>* usesNow = nullptr);
    // The shift's row as the list loaded it (the code compared without case and blanks); a row
    // not stored for a code the list lacked.
    LoadedRow Loaded(const QString& code) const;
    static inline const FieldLabels kFields{
        {"Code", "Code"},           {"Description", "Description"}, {"InHH", "Time In"},     {"InMM", "Time In"},
        {"BoutHH", "Break Out"},    {"BoutMM", "Break Out"},        {"BinHH", "Break In"},   {"BinMM", "Break In"},
        {"OutHH", "Time Out"},      {"OutMM", "Time Out"},          {"Status", "Status"},    {"WorkingHrs", "Working Hours"},
        {"NextDayFlag", "Next Day"}, {"BreakMinutes", "Break Minutes"}, {"PayType", "Pay Type"}, {"RestDay", "Rest Day"},
        {"FlexiMinutes", "Flexible Minutes"}, {"SectionCode", "Section"}};

    // The grace period in minutes: row '010' of tbpBuildPayroll, rounded half to even; 0 without
    // the row.
    int GracePeriod();

private:
    // How many shifts carry the code (the key compares without case).
    int Stored(const QString& code);

    Connection& m_cn;
    std::map<QString, LoadedRow> m_loaded;
};

// The schedule types, in code order: the descriptions shown and the codes kept beside them.
struct ScheduleTypes {
    QStringList descriptions;
    QStringList codes;
};
ScheduleTypes LoadScheduleTypes(Connection& cn);


} // namespace tallora
