#pragma once
// The timekeeping settings (one text per row of tbcPayrollSetup), the current payroll period,
// the date range of the late-payroll schedules of one payroll date, and the lock state of one
// report group for one payroll date. Every value is text; "1" means on.
#include "platform/db/Connection.h"
#include <QString>
#include <array>

namespace tallora {

// The settings: property and the key it is read under (the upper-cased property name, but for
// ViewMachineNumber; TimeFormatOnTimekeeping has no row).
#define TALLORA_PAYROLL_SETTINGS(X)                                                   \
    X(AutoNumber, "AUTONUMBER")                                                      \
    X(ProcessOnce, "PROCESSONCE")                                                    \
    X(ViewMachineNumber, "VIEWMACNUM")                                               \
    X(PostOnce, "POSTONCE")                                                          \
    X(ImportBioscript, "IMPORTBIOSCRIPT")                                            \
    X(ScheduleEntryNumDays, "SCHEDULEENTRYNUMDAYS")                                  \
    X(ViewSection, "VIEWSECTION")                                                    \
    X(BioScriptFilter, "BIOSCRIPTFILTER")                                            \
    X(TKVersion, "TKVERSION")                                                        \
    X(ComputeNightPremiumOnOT, "COMPUTENIGHTPREMIUMONOT")                            \
    X(ViewTabularSchedEntry, "VIEWTABULARSCHEDENTRY")                                \
    X(ViewFailedLogsReport, "VIEWFAILEDLOGSREPORT")                                  \
    X(ViewPostedSchedReport, "VIEWPOSTEDSCHEDREPORT")                                \
    X(ViewNotPostedSchedReport, "VIEWNOTPOSTEDSCHEDREPORT")                          \
    X(ViewThirdPartyLogsReport, "VIEWTHIRDPARTYLOGSREPORT")                          \
    X(ViewMultiSchedEntry, "VIEWMULTISCHEDENTRY")                                    \
    X(ViewPassSlip, "VIEWPASSSLIP")                                                  \
    X(ViewFixedScheduleEntry, "VIEWFIXEDSCHEDULEENTRY")                              \
    X(ViewLateFiledOT, "VIEWLATEFILEDOT")                                            \
    X(ViewRegisterFingerPrint, "VIEWREGISTERFINGERPRINT")                            \
    X(ViewProcessLateFiledOT, "VIEWPROCESSLATEFILEDOT")                              \
    X(ViewOutbaseDTR, "VIEWOUTBASEDTR")                                              \
    X(ShowSchedType, "SHOWSCHEDTYPE")                                                \
    X(NightPremiumStart, "NIGHTPREMIUMSTART")                                        \
    X(ViewScheduleEntryForLatePayroll, "VIEWSCHEDULEENTRYFORLATEPAYROLL")            \
    X(ViewDTRComputerName, "VIEWDTRCOMPUTERNAME")                                    \
    X(ViewExemptedToLog, "VIEWEXEMPTEDTOLOG")                                        \
    X(ViewWithoutHolidayPrivilege, "VIEWWITHOUTHOLIDAYPRIVILEGE")                    \
    X(ViewFixedScheduleMultipleEntry, "VIEWFIXEDSCHEDULEMULTIPLEENTRY")              \
    X(WithSelectionByReportGroup, "WITHSELECTIONBYREPORTGROUP")                      \
    X(AllowUploadWithoutRestriction, "ALLOWUPLOADWITHOUTRESTRICTION")                \
    X(AutoRefreshImportDTR, "AUTOREFRESHIMPORTDTR")                                  \
    X(ViewSearchInTabularScheduleEntry, "VIEWSEARCHINTABULARSCHEDULEENTRY")          \
    X(ViewReportsIncompleteLogs, "VIEWREPORTSINCOMPLETELOGS")                        \
    X(ViewReportsWithoutLogsForWholeDay, "VIEWREPORTSWITHOUTLOGSFORWHOLEDAY")        \
    X(IsMultipleCompany, "ISMULTIPLECOMPANY")                                        \
    X(ViewUndertimeExemption, "VIEWUNDERTIMEEXEMPTION")                              \
    X(WithDepartmentInMultiSchedEntry, "WITHDEPARTMENTINMULTISCHEDENTRY")            \
    X(WithUserLogs, "WITHUSERLOGS")                                                  \
    X(WithProcessUploadLogs, "WITHPROCESSUPLOADLOGS")                                \
    X(LockTimekeepingAfterUploadToPayroll, "LOCKTIMEKEEPINGAFTERUPLOADTOPAYROLL")    \
    X(ViewFailuretoPunch, "VIEWFAILURETOPUNCH")                                      \
    X(ViewRetrieveSchedule, "VIEWRETRIEVESCHEDULE")                                  \
    X(CopyFixedScheduleByDateRange, "COPYFIXEDSCHEDULEBYDATERANGE")                  \
    X(With2HoursWithOffenses, "WITH2HOURSWITHOFFENSES")                              \
    X(With10TimesWithOffenses, "WITH10TIMESWITHOFFENSES")                            \
    X(ViewUploadPassSliptoPayroll, "VIEWUPLOADPASSSLIPTOPAYROLL")                    \
    X(ClientType, "CLIENTTYPE")                                                      \
    X(ViewDepartmentCutoff, "VIEWDEPARTMENTCUTOFF")                                  \
    X(AutoCopyFixedSchedule, "AUTOCOPYFIXEDSCHEDULE")                                \
    X(TimeFormatOnTimekeeping, "")                                                   \
    X(AllowPostAll, "ALLOWPOSTALL")                                                  \
    X(LockPostedSchedule, "LOCKPOSTEDSCHEDULE")

class clsPayrollSetup {
public:
    enum Setting : int {
#define TALLORA_SETTING_ENUM(name, key) k##name,
        TALLORA_PAYROLL_SETTINGS(TALLORA_SETTING_ENUM)
#undef TALLORA_SETTING_ENUM
        kSettingCount
    };

    // Loads every setting; a setting without a row keeps its value. Returns true.
    bool PayrollSetup();

#define TALLORA_SETTING_ACCESSORS(name, key)                                           \
    QString name() const { return m_settings[k##name]; }                                \
    void set##name(const QString& value) { m_settings[k##name] = value; }
    TALLORA_PAYROLL_SETTINGS(TALLORA_SETTING_ACCESSORS)
#undef TALLORA_SETTING_ACCESSORS

    QString Setting(int index) const { return m_settings.at(size_t(index)); }
    // The key a setting is read under ("" for TimeFormatOnTimekeeping).
    static QString Key(int index);
    static QString PropertyName(int index);

    // The file-dialog filter of the log import file chosen by BioScriptFilter.
    QString BioScriptFileFilter() const;

    // The current payroll period (proc_TIMEKEEPING_Get_Settings). When the period read is
    // another than the one held (another user opened the next period while this program stayed
    // open), the main window's status bar shows it anew.
    void Load_CurrentTimekeepingSettings();
    // The period held, as a question names it: "12/01/2026 - 12/15/2026 (payroll date
    // 12/20/2026)".
    QString PeriodText() const;
    QString PayrollDate() const { return m_payrollDate; }
    void setPayrollDate(const QString& v) { m_payrollDate = v; }
    QString StartDate() const { return m_startDate; }
    void setStartDate(const QString& v) { m_startDate = v; }
    QString EndDate() const { return m_endDate; }
    void setEndDate(const QString& v) { m_endDate = v; }
    QString IsUploadedToPayroll() const { return m_isUploaded; }
    void setIsUploadedToPayroll(const QString& v) { m_isUploaded = v; }

    // The first and last late-payroll schedule date of a payroll date ("MM/dd/yyyy"); today
    // for both when the payroll date has none.
    void Load_LatePayroll_Dates(const QString& strPayrollDate);
    QString SpecialPayroll_StartDate() const { return m_specialStart; }
    void setSpecialPayroll_StartDate(const QString& v) { m_specialStart = v; }
    QString SpecialPayroll_EndDate() const { return m_specialEnd; }
    void setSpecialPayroll_EndDate(const QString& v) { m_specialEnd = v; }

    // The lock state of a report group for a payroll date: OpenedBy is "name (code)" of the
    // lock row, "" when the group is not locked.
    void Load_LockSettings(const QString& strPayrollDate, const QString& strReportGroup);
    QString OpenedBy() const { return m_openedBy; }
    void setOpenedBy(const QString& v) { m_openedBy = v; }
    QString OpenedDate() const { return m_openedDate; }
    void setOpenedDate(const QString& v) { m_openedDate = v; }
    QString LockedBy() const { return m_lockedBy; }
    void setLockedBy(const QString& v) { m_lockedBy = v; }
    QString LockedDate() const { return m_lockedDate; }
    void setLockedDate(const QString& v) { m_lockedDate = v; }
    // True when the last lock state loaded is locked.
    bool IsLocked() const { return !m_openedBy.trimmed().isEmpty(); }

    // The statements the object sends (for the screens that show or test them).
    static QString SettingsStatement();
    static QString LatePayrollStatement(const QString& payrollDate);
    static QString LockStatement(const QString& payrollDate, const QString& reportGroup);

private:
    std::array<QString, kSettingCount> m_settings;
    RecordsetPtr m_rsSettings;
    QString m_payrollDate, m_startDate, m_endDate, m_isUploaded;
    QString m_specialStart, m_specialEnd;
    QString m_openedBy, m_openedDate, m_lockedBy, m_lockedDate;
};

} // namespace tallora
