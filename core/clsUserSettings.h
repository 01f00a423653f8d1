/*
 * Declares clsUserSettings, whose rights all come from the TALLORA_USER_RIGHTS list. That one list
 * yields the enum of indexes, a getter and setter for each right, and, in the source file, the
 * table of the group and code each right is loaded under. The second macro argument, XALSO, marks
 * a row that loads an already declared right under another group. In the enum and the accessors it
 * expands to nothing, so no duplicate enumerator or function is made. The accessors only hold
 * meaningful values after Refresh_UserSettings has run with gUserId set.
 */
#pragma once
// The logged-in user's menu rights: one text per right ("1" = granted), loaded per right group
// (1 File, 2 Setup, 3 Activities, 4 Reports, 5 Maintenance) from proc_TIMEKEEPING_Get_UserSettings.
#include <QString>
#include <array>

namespace tallora {

// Group, code as compared, right. Group 1 codes are compared trimmed and upper-cased; the others
// exactly. "keyMenuPassSettings" sets MaintenanceMenuSettings in group 3 and in group 5.
#define TALLORA_USER_RIGHTS(X, XALSO) \
    X(1, "KEYFILE", File) \
    X(1, "KEYDATAENTRY", FileDataEntry) \
    X(1, "KEYFIXEDSCHEDULE", FileFixedSchedule) \
    X(1, "KEYSCHEDULEENTRY", FileSchedule) \
    X(1, "KEYMULTIPLESCHEDULEENTRY", FileMultipleSchedule) \
    X(1, "KEYFILESCHEDULELATEPAYROLL", FileScheduleLatePayroll) \
    X(1, "KEYOVERTIMEENTRY", FileOvertime) \
    X(1, "KEYLATEFILEDOVERTIMEENTRY", FileLateFiledOT) \
    X(1, "KEYPASSSLIP", FilePassSlip) \
    X(1, "KEYOUTBASEDTRENTRY", FileOutbaseDTR) \
    X(1, "KEYBATCHUPDATESCHEDULE", FileBatchUpdateSchedule) \
    X(1, "KEYREGISTERFINGERPRINT", FileRegisterFingerPrint) \
    X(1, "KEYFIXEDSCHEDULEMULTIPLE", FileFixedScheduleMultiple) \
    X(1, "KEYFILERETRIEVESCHEDULE", FileRetrieveSchedule) \
    X(2, "keySetup", Setup) \
    X(2, "keyShifts", SetupShifts) \
    X(2, "keyHoliday", SetupHolidays) \
    X(2, "keyTimekeepingSettings", SetupTimekeepingSettings) \
    X(2, "keyDepartmentCutoff", SetupDepartmentCutoff) \
    X(3, "keyActivities", Activities) \
    X(3, "keyDTRInquiry", ActivitiesDTRInquiry) \
    X(3, "keyImportDTR", ActivitiesImportDTR) \
    X(3, "keyProcessDTR", ActivitiesProcessDTR) \
    X(3, "keyProcessLateFiledOT", ActivitiesProcessLateFiledOT) \
    X(3, "keyUploadToPayroll", ActivitiesUploadtoPayroll) \
    X(3, "keyLockTimekeeping", ActivitiesLockTimekeeping) \
    X(3, "keyUnLockTimekeeping", ActivitiesUnLockTimekeeping) \
    X(3, "keyUploadPassSliptoPayroll", ActivitiesUploadPassSliptoPayroll) \
    XALSO(3, "keyMenuPassSettings", MaintenanceMenuSettings) \
    X(4, "keyReports", Reports) \
    X(4, "keyLogsReport", ReportsLogsReport) \
    X(4, "keyEmployeeLogs", ReportsEmployeeLogs) \
    X(4, "keyEmployeeLogsTabular", ReportsEmployeeLogsTabular) \
    X(4, "keyFailedLogs", ReportsFailedLogs) \
    X(4, "keyAlteredLogs", ReportsAlteredLogs) \
    X(4, "keyThirdPartyLogs", ReportsThirdPartyLogs) \
    X(4, "keyThirdPartyLogsTabular", ReportsThirdPartyLogsTabular) \
    X(4, "keyTardiness", ReportsTardiness) \
    X(4, "keyUndertime", ReportsUndertime) \
    X(4, "keyAbsences", ReportsAbsences) \
    X(4, "keyOvertime", ReportsOvertime) \
    X(4, "keyReportHoliday", ReportsHoliday) \
    X(4, "keySummaryofLeaves", ReportsSummaryofLeaves) \
    X(4, "keyPostedSchedule", ReportsPostedSchedule) \
    X(4, "keyUnpostSchedule", ReportsNotYetPostedSchedule) \
    X(4, "keyDTR", ReportsDTR) \
    X(4, "keyLeaveSummary", LeaveSummary) \
    X(4, "keyLeaves", ReportsLeaves) \
    X(4, "keyReportsSchedule", ReportsSchedule) \
    X(4, "keyReportsQuestionableLogs", ReportsQuestionableLogs) \
    X(4, "keyReportsPassSlip", ReportsPassSlip) \
    X(4, "keyReportsTardinessUndertimeFrequency", ReportsTardinessUndertimeFrequency) \
    X(4, "keyReportsWithoutTardy", ReportsWithoutTardy) \
    X(4, "keyReportsIncompleteLogs", ReportsIncompleteLogs) \
    X(4, "keyReportsWithoutLogsForWholeDay", ReportsWithoutLogsForWholeDay) \
    X(5, "keyMaintenance", Maintenance) \
    X(5, "keyUserSettings", MaintenanceUserSettings) \
    X(5, "keyDTRComputerName", MaintenanceComputerName) \
    X(5, "keyExemptedToLog", MaintenanceExemptedToLog) \
    X(5, "keyWithoutHolidayPrivilege", MaintenanceWithoutHolidayPrivilege) \
    X(5, "keyUndertimeExemption", MaintenanceUndertimeExemption) \
    X(5, "keyMenuPassSettings", MaintenanceMenuSettings) \
    X(5, "keyLockUnlockScheduleEntry", MaintenanceLockUnlockSchedEntry)

class clsUserSettings {
public:
    // The enumerators follow the order of the X rows, so kFile is 0. kRightCount counts only the X
    // rows, because the XALSO row is skipped, and it sizes m_rights.
    enum RightIndex : int {
#define TALLORA_RIGHT_ENUM(group, code, name) k##name,
// TALLORA_RIGHT_SKIP stays defined through the accessor expansion below and is undefined only
// after it.
#define TALLORA_RIGHT_SKIP(group, code, name)
        TALLORA_USER_RIGHTS(TALLORA_RIGHT_ENUM, TALLORA_RIGHT_SKIP)
#undef TALLORA_RIGHT_ENUM
        kRightCount
    };

    // Reloads the five groups for gUserId.
    void Refresh_UserSettings();

// The generated accessors index m_rights with operator[], which is unchecked. That is sound
// because each one uses its own enumerator.
#define TALLORA_RIGHT_ACCESSORS(group, code, name)                                       \
    QString name() const { return m_rights[k##name]; }                                  \
    void set##name(const QString& value) { m_rights[k##name] = value; }
    TALLORA_USER_RIGHTS(TALLORA_RIGHT_ACCESSORS, TALLORA_RIGHT_SKIP)
#undef TALLORA_RIGHT_ACCESSORS
#undef TALLORA_RIGHT_SKIP

    QString Right(int index) const { return m_rights.at(size_t(index)); }
    void SetRight(int index, const QString& value) { m_rights.at(size_t(index)) = value; }
    static QString RightName(int index);

    // The command text of one group's load.
    static QString GroupCommand(const QString& userId, int group);

private:
    // Called by Refresh_UserSettings for groups 1 to 5 in turn; each call makes one round trip to
    // the database.
    void loadGroup(int group);
    std::array<QString, kRightCount> m_rights;
};

} // namespace tallora
