/*
 * Loads and saves the company profile through stored procedures, and builds the status-bar texts
 * for the current cut-off and the last processing run. The company is picked by gPayrollSetup's
 * multiple-company flag: the chosen company's code, or none. RefreshCompany fills the text fields
 * that the getters, the date helpers and SaveCommand read. ReadCurrentPeriod reloads the
 * timekeeping period, then the profile, then the cut-off panel.
 */
#include "core/clsCompanySetup.h"
#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"
#include "platform/ui/DoEvents.h"
#include "suite/clsFenwood.h"

namespace tallora {

namespace {

QString AsDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    // Text that ReadDateTimeText can parse comes back as month/day/year; any other text comes back
    // trimmed.
    if (const auto dt = ReadDateTimeText(t)) return dt->date().toString(QStringLiteral("MM/dd/yyyy"));
    return t;   // not a date: as it is
}

} // namespace

QString clsCompanySetup::ProfileCommand()
{
    // Only the exact text "1" passes the company code; any other value calls the procedure without
    // one.
    if (Ctx().gPayrollSetup().IsMultipleCompany() == QLatin1String("1"))
        return sql::Cmd(u"sp_GetCompanyProfile '{1}'", Ctx().gCompanyCode);
    return QStringLiteral("sp_GetCompanyProfile ");
}

bool clsCompanySetup::RefreshCompany()
{
    DoEvents();
    const bool multiple = Ctx().gPayrollSetup().IsMultipleCompany() == QLatin1String("1");
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(ProfileCommand());
    // With no profile row, every field, signatories included, is reset to empty.
    if (rs->AtEnd()) {
        *this = clsCompanySetup();
    } else {
        auto text = [&](const char* column) { return rs->Fields(QString::fromLatin1(column)).Text(); };
        m_companyName = text("CompanyName");
        m_payrollDate = text("PayrollDate");
        m_payrollDate2 = text("PayrollDate2");
        m_street = text("Street");
        m_barangay = text("Barangay");
        m_zipCode = text("ZIPCode");
        m_isFirstHalf = text("IsFirstHalf");
        m_isSameHalf = text("IsSameHalf");
        m_dataEntryStatus = text("DataEntryStatus");
        m_dataProcessStatus = text("DataProcessStatus");
        m_accumulationStatus = text("AccumulationStatus");
        m_dataEntryStatus2 = text("DataEntryStatus2");
        m_dataProcessStatus2 = text("DataProcessStatus2");
        m_accumulationStatus2 = text("AccumulationStatus2");
        // Columns ReportSignatory1 to ReportSignatory10 go to array slots 0 to 9.
        for (int i = 0; i < 10; ++i)
            m_signatories[size_t(i)] = rs->Fields(QStringLiteral("ReportSignatory%1").arg(i + 1)).Text();
    }
    rs->Close();
    // The panel shows Ctx().gCompanyName, not the CompanyName just read.
    if (multiple) MainWindow().SetCompanyPanel(QStringLiteral("Company Selected : ") + Ctx().gCompanyName);
    DoEvents();
    // Returns true whether or not a row was found.
    return true;
}

QString clsCompanySetup::SaveCommand() const
{
    // the company of the load: the one chosen when several are set up, else the default one ('')
    const bool multiple = Ctx().gPayrollSetup().IsMultipleCompany() == QLatin1String("1");
    // Only the four entry and process flags are sent; the accumulation flags and all other fields
    // are not.
    return sql::Cmd(u"sp_SaveCompanyProfile '{1}', '{2}', '{3}', '{4}', '{5}'", multiple ? Ctx().gCompanyCode : QString(),
                    m_dataEntryStatus, m_dataProcessStatus, m_dataEntryStatus2, m_dataProcessStatus2);
}

void clsCompanySetup::SaveCompanyProfile()
{
    Ctx().SQLConnection().Execute(SaveCommand());
    // Reloads so the fields hold what the procedure stored.
    RefreshCompany();
}

QString clsCompanySetup::GetCutOff()
{
    // Takes the newest period by PayrollDate; convert style 106 gives the day-month-name payroll
    // date and style 101 gives month/day/year cut-off dates.
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral(
        "Select Top 1 'Payroll Date: ' + CONVERT(VArchar(11), PayrollDate, 106) + '  ' + ' Cut Off: ' + "
        "CONVERT(VArchar(10), PeriodStart, 101) + ' - ' + CONVERT(VArchar(10), PeriodEnd, 101) As CurrentCutOff "
        "From tbcPayrollPeriod Order By PayrollDate Desc"));
    const QString text = rs->AtEnd() ? QString() : rs->Fields(QStringLiteral("CurrentCutOff")).Text();
    rs->Close();
    return text;
}

QString clsCompanySetup::GetLastProcessedDate()
{
    // Upload rows carry no processing time: they are left out rather than sorted last, so a
    // payroll date with only upload rows gives "".
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(
        sql::Cmd(u"Select Top 1 ProcessedDate From tbcProcessUploadLogs Where Payrolldate = '{1}' And ProcessedDate Is Not "
                 u"Null Order By processeddate Desc",
                 Ctx().gPayrollSetup().PayrollDate()));
    const QString text = rs->AtEnd() ? QString() : rs->Fields(QStringLiteral("ProcessedDate")).Text();
    rs->Close();
    return text;
}

QString clsCompanySetup::GetCurrentPayrollDate() const
{
    // Only the exact text "True" counts; any other spelling falls through to IsFirstHalf.
    if (m_isSameHalf == QLatin1String("True")) return AsDate(m_payrollDate);
    return GetCurrentPayrollDateByPass();
}

QString clsCompanySetup::GetCurrentPayrollDateByPass() const
{
    // IsFirstHalf "True" picks the first date; anything else, empty included, picks PayrollDate2.
    return AsDate(m_isFirstHalf == QLatin1String("True") ? m_payrollDate : m_payrollDate2);
}

QString clsCompanySetup::GetCompanyAddress() const
{
    // Without a list provider the place is "UNKNOWN", so it is left out of the address.
    const QString place = Ctx().gListProvider ? Ctx().gListProvider->objZIPCode().GetItem(m_zipCode) : QStringLiteral("UNKNOWN");
    QString address = m_street;
    if (!m_barangay.isEmpty()) address += QStringLiteral(", ");
    address += m_barangay;
    if (place != QLatin1String("UNKNOWN")) address += QStringLiteral(", ") + place;
    return address;
}

void ReadCurrentPeriod()
{
    UserContext& ctx = Ctx();
    // The period is read before the profile, and the panel is refreshed last.
    ctx.gPayrollSetup().Load_CurrentTimekeepingSettings();
    ctx.gCompanySetup().RefreshCompany();
    MainWindow().RefreshCutOffPanel();
}

} // namespace tallora
