#pragma once
// The company profile (sp_GetCompanyProfile) as far as the program reads it: name and address,
// the payroll dates and flags of the two halves of the month, the status flags of each half and
// the report signatories; and the two status-bar texts of the main window (current cut-off,
// last processing run).
#include "platform/db/Connection.h"
#include <QString>
#include <array>

namespace tallora {

class clsCompanySetup {
public:
    // Loads the profile: the company chosen in the company list when several companies are set
    // up (and then writes the company panel of the main window), else the default company.
    bool RefreshCompany();
    // "Payroll Date: dd Mon yyyy   Cut Off: mm/dd/yyyy - mm/dd/yyyy" of the newest period, or "".
    QString GetCutOff();
    // The newest processing time of the current payroll date, or "".
    QString GetLastProcessedDate();
    // The payroll date of the current half, "MM/dd/yyyy" ("" when not set).
    QString GetCurrentPayrollDate() const;
    // The payroll date chosen by IsFirstHalf alone, "MM/dd/yyyy".
    QString GetCurrentPayrollDateByPass() const;
    // Street, barangay and the place name of the ZIP code on one line.
    QString GetCompanyAddress() const;
    // Stores the status flags of the two halves (DataEntryStatus, DataProcessStatus and their
    // second-half twins, as set through the setters) for the company loaded, then reloads.
    void SaveCompanyProfile();
    // The command text of the save.
    QString SaveCommand() const;

    QString CompanyName() const { return m_companyName; }
    QString PayrollDate() const { return m_payrollDate; }
    QString PayrollDate2() const { return m_payrollDate2; }
    QString Street() const { return m_street; }
    QString Barangay() const { return m_barangay; }
    QString ZIPCode() const { return m_zipCode; }
    QString IsFirstHalf() const { return m_isFirstHalf; }
    QString IsSameHalf() const { return m_isSameHalf; }

    QString DataEntryStatus() const { return m_dataEntryStatus; }
    void setDataEntryStatus(const QString& v) { m_dataEntryStatus = v; }
    QString DataProcessStatus() const { return m_dataProcessStatus; }
    void setDataProcessStatus(const QString& v) { m_dataProcessStatus = v; }
    QString AccumulationStatus() const { return m_accumulationStatus; }
    QString DataEntryStatus2() const { return m_dataEntryStatus2; }
    void setDataEntryStatus2(const QString& v) { m_dataEntryStatus2 = v; }
    QString DataProcessStatus2() const { return m_dataProcessStatus2; }
    void setDataProcessStatus2(const QString& v) { m_dataProcessStatus2 = v; }
    QString AccumulationStatus2() const { return m_accumulationStatus2; }

    // ReportSignatory1 .. ReportSignatory10 (n from 1 to 10).
    QString ReportSignatory(int n) const { return n >= 1 && n <= 10 ? m_signatories[size_t(n - 1)] : QString(); }

    // The command text of the profile load.
    static QString ProfileCommand();

private:
    QString m_companyName, m_payrollDate, m_payrollDate2, m_street, m_barangay, m_zipCode;
    QString m_isFirstHalf, m_isSameHalf;
    QString m_dataEntryStatus, m_dataProcessStatus, m_accumulationStatus;
    QString m_dataEntryStatus2, m_dataProcessStatus2, m_accumulationStatus2;
    std::array<QString, 10> m_signatories;
};

// What a screen that proposes the current period reads as it opens: the period (gPayrollSetup)
// and the company profile's payroll dates (gCompanySetup) as stored now, not as they were at
// login (another user may have opened the next period since); the status bar's cut-off follows.
void ReadCurrentPeriod();

} // namespace tallora
