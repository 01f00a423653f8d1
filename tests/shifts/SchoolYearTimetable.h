#pragma once
// School-year timetables for the tests of the timetable screen and of its road from the menu:
// rows stored as the save procedure stores them, and the screen's school-year, semester and
// employee choices.
#include "platform/ui/FlexGrid.h"
#include "server/Engine.h"
#include "shifts/frmFixedScheduleMultiple.h"

#include <QComboBox>
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace tallora::test {

struct Stored { int day; const char* code; const char* in; const char* out; const char* type; };

// Timetable rows written as the save procedure stores them (times "yyyy-MM-dd HH:mm:ss").
inline void StoreTimetable(server::Engine& db, const char* empnum, const char* year, const char* semester,
                    std::initializer_list<Stored> rows)
{
    for (const Stored& r : rows)
        db.execute(QStringLiteral("INSERT INTO tbtFixedSchedule_Multiple (Empnum, DayNum, Code, TimeIn, TimeOut, SchedType, "
                                  "Remarks, SchoolYear, Semester) VALUES (?,?,?,?,?,?,'',?,?)"),
                   {empnum, r.day, r.code, *r.in ? QVariant(r.in) : QVariant(), *r.out ? QVariant(r.out) : QVariant(),
                    r.type, year, semester});
}

inline void Choose(frmFixedScheduleMultiple* f, const QString& year, const QString& semester)
{
    f->cboSchoolYear->setCurrentIndex(f->cboSchoolYear->findText(year));
    emit f->cboSchoolYear->activated(f->cboSchoolYear->currentIndex());
    f->cboSemester->setCurrentIndex(f->cboSemester->findText(semester));
    emit f->cboSemester->activated(f->cboSemester->currentIndex());
}

inline int ListRow(frmFixedScheduleMultiple* f, const QString& empnum)
{
    for (int r = 1; r < f->mshEmpList->Rows(); ++r)
        if (f->mshEmpList->TextMatrix(r, kTlEmpnum) == empnum) return r;
    return -1;
}

inline bool Pick(frmFixedScheduleMultiple* f, const QString& empnum)
{
    const int row = ListRow(f, empnum);
    if (row < 0) return false;
    f->mshEmpList->setRow(row);
    f->mshEmpList_Click();
    return true;
}

} // namespace tallora::test
