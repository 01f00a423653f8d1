#pragma once
// The check both roads end with: the processing screen, choosing an employee, loads the night
// shifts copied for him, each from 22:00 to 06:00 of the next day.
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/SearchBox.h"
#include "processing/frmProcessDTR.h"

#include <gtest/gtest.h>

namespace tallora::test {

inline void ExpectNightShiftsLoaded(frmProcessDTR& dtr, const QString& empnum)
{
    const int row = FindRowStartingWith(*dtr.mshEmpList, 1, empnum);
    ASSERT_GT(row, 0) << empnum.toStdString();
    dtr.mshEmpList->setRow(row);
    dtr.mshEmpList_DblClick();
    ASSERT_FALSE(dtr.EmployeeInput().schedules.isEmpty()) << empnum.toStdString();
    for (const auto& s : dtr.EmployeeInput().schedules) {
        const auto in = ParseDateTime(s.timeIn), out = ParseDateTime(s.timeOut);
        ASSERT_TRUE(in && out) << s.timeIn.toStdString() << " - " << s.timeOut.toStdString();
        EXPECT_EQ(in->time(), QTime(22, 0));
        EXPECT_EQ(*out, in->addSecs(8 * 3600));
    }
}

} // namespace tallora::test
