#pragma once
// Questions about the logged-in user's reach, answered from the suite's access rows
// (tbUserSettings, sp_SearchUserSettings), and the company cut-off date. Keeps no state.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tallora {

class clsSetup {
public:
    // True when the user (gUserId) holds an access row for the department.
    bool AllowedDeptCode(const QString& strDeptCode);
    // True when the user holds the section of the department, or the whole department.
    bool AllowedSectCode(const QString& strSectCode, const QString& strDepartmentCode);
    // True when one of the user's access rows has the level (both trimmed, without regard to case).
    bool CheckUserLevel(const QString& strUserId, const QString& strLevelToSearch);
    // True when posted schedule days are closed to the user (gUserId): the setting
    // LockPostedSchedule is "1" and he holds neither level 04 nor the right to lock and unlock
    // the schedule entry. Every road that writes dated schedules keeps such days as they are (the
    // entry screens, the department grid, the copies, the batch update and the retrieval), and
    // the cut-off screen's Unpost is refused.
    bool PostedDaysLocked();
    // The cut-off date of the company set-up (the last row's); now when there is no row.
    QDateTime getCutOffDate();
};

} // namespace tallora
