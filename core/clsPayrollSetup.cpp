/*
 * Loads payroll settings from tbcPayrollSetup into a fixed array, plus the current timekeeping
 * period, the late-payroll schedule range and the holder of a payroll lock. The key and name
 * tables are expanded from the same TALLORA_PAYROLL_SETTINGS list, so index i in each, and in the
 * settings array, is the same setting. Period loads refresh the main window's panels when the
 * period changes.
 */
#include "core/clsPayrollSetup.h"
#include "platform/db/Clock.h"
#include "core/MainWindowHost.h"
#include "core/UserContext.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"
#include "platform/ui/DoEvents.h"

#include <QDate>
#include <QHash>

namespace tallora {

namespace {

// Expanded in the same order as kNames, so the two tables stay parallel.
const char* const kKeys[] = {
#define TALLORA_SETTING_KEY(name, key) key,
    TALLORA_PAYROLL_SETTINGS(TALLORA_SETTING_KEY)
#undef TALLORA_SETTING_KEY
};
const char* const kNames[] = {
#define TALLORA_SETTING_NAME(name, key) #name,
    TALLORA_PAYROLL_SETTINGS(TALLORA_SETTING_NAME)
#undef TALLORA_SETTING_NAME
};

const QHash<QString, int>& KeyIndex()
{
    // Built once, on first use.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < clsPayrollSetup::kSettingCount; ++i)
            if (*kKeys[i]) h.insert(QString::fromLatin1(kKeys[i]), i);
        return h;
    }();
    return index;
}

// A date as the program sends it, "MM/dd/yyyy"; a text that is no date is sent as it is.
QString DateText(const QString& text)
{
    const QString t = text.trimmed();
    if (const auto dt = ReadDateTimeText(t)) return dt->date().toString(QStringLiteral("MM/dd/yyyy"));
    return t;
}

// A schedule date read back: "MM/dd/yyyy" whatever form the server gave it in.
QString ScheduleDate(const Field& f)
{
    if (f.IsNull()) return QString();
    const QDateTime dt = f.DateTime();
    // A value that is not a valid date-time comes back as its text.
    return dt.isValid() ? dt.date().toString(QStringLiteral("MM/dd/yyyy")) : f.Text();
}

} // namespace

QString clsPayrollSetup::Key(int index) { return QString::fromLatin1(kKeys[index]); }
QString clsPayrollSetup::PropertyName(int index) { return QString::fromLatin1(kNames[index]); }

QString clsPayrollSetup::SettingsStatement()
{
    return QStringLiteral("Select Isnull(Property,'') [Property], Isnull(Value,'') [Value] From tbcPayrollSetup ");
}

QString clsPayrollSetup::BioScriptFileFilter() const
{
    return BioScriptFilter() == QLatin1String("0") ? QStringLiteral("Microsoft Excel Files (*.XLS)|*.XLS;|")
                                                   : QStringLiteral("Text Files(*.txt)|*.txt;|");
}

bool clsPayrollSetup::PayrollSetup()
{
    DoEvents();
    // Closes a still-open earlier recordset before replacing it.
    if (m_rsSettings && m_rsSettings->State() == adStateOpen) m_rsSettings->Close();
    m_rsSettings = Ctx().SQLConnection().OpenRecordset(SettingsStatement(), adOpenForwardOnly, adLockReadOnly);
    if (m_rsSettings->AtEnd()) {
        // Only an empty table clears every setting; otherwise keys absent from the table keep
        // their earlier values.
        for (QString& s : m_settings) s.clear();
    } else {
        const QHash<QString, int>& index = KeyIndex();
        for (m_rsSettings->MoveFirst(); !m_rsSettings->AtEnd(); m_rsSettings->MoveNext()) {
            // If a key appears more than once, the last row wins.
            const QString key = m_rsSettings->Fields(QStringLiteral("Property")).Text().trimmed().toUpper();
            const auto it = index.constFind(key);
            if (it != index.constEnd())
                m_settings[size_t(*it)] = m_rsSettings->Fields(QStringLiteral("Value")).Text().trimmed();
        }
    }
    m_rsSettings->Close();
    DoEvents();
    return true;
}

void clsPayrollSetup::Load_CurrentTimekeepingSettings()
{
    // A snapshot of the period before the read, compared below.
    const std::array<QString, 3> held{m_payrollDate, m_startDate, m_endDate};
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Get_Settings "));
    if (rs->AtEnd()) {
        m_payrollDate.clear();
        m_startDate.clear();
        m_endDate.clear();
        m_isUploaded.clear();
    } else {
        m_payrollDate = rs->Fields(QStringLiteral("PayrollDate")).Text();
        m_startDate = rs->Fields(QStringLiteral("PeriodStart")).Text();
        m_endDate = rs->Fields(QStringLiteral("PeriodEnd")).Text();
        m_isUploaded = rs->Fields(QStringLiteral("IsUploaded")).Text();
    }
    rs->Close();
    // the status bar follows the period read: a program left open across a new period does not
    // go on showing the old one
    if (held != std::array<QString, 3>{m_payrollDate, m_startDate, m_endDate} && !held[0].isEmpty()) {
        MainWindow().RefreshCutOffPanel();
        MainWindow().RefreshLastProcessedPanel();
    }
}

QString clsPayrollSetup::PeriodText() const
{
    const auto mdy = [](const QString& text) {
        const auto date = ReadDateTimeText(text.trimmed());
        return date ? date->date().toString(QStringLiteral("MM/dd/yyyy")) : text.trimmed();
    };
    return mdy(m_startDate) + QStringLiteral(" - ") + mdy(m_endDate) + QStringLiteral(" (payroll date ") + mdy(m_payrollDate) +
           QLatin1Char(')');
}

QString clsPayrollSetup::LatePayrollStatement(const QString& payrollDate)
{
    // Min and Max always yield one row; with no schedule both are null, which ScheduleDate turns
    // into "".
    return QStringLiteral("Select Min(sDate) StartDate, Max(sDate) EndDate") + QStringLiteral(" From tbtMultiSched_LatePayroll ") +
           QStringLiteral(" Where payrolldate = '") + sql::Esc(payrollDate) + QStringLiteral("' ");
}

void clsPayrollSetup::Load_LatePayroll_Dates(const QString& strPayrollDate)
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(LatePayrollStatement(strPayrollDate));
    QString start, end;
    if (!rs->AtEnd()) {
        start = ScheduleDate(rs->Fields(QStringLiteral("StartDate")));
        end = ScheduleDate(rs->Fields(QStringLiteral("EndDate")));
    }
    if (start.isEmpty() && end.isEmpty()) {
        // With no schedule dates, today is used as both start and end.
        start = end = Today().toString(QStringLiteral("MM/dd/yyyy"));
    }
    m_specialStart = start;
    m_specialEnd = end;
    rs->Close();
}

QString clsPayrollSetup::LockStatement(const QString& payrollDate, const QString& reportGroup)
{
    // Takes one active lock row, ordered by OpenedBy descending. The left join gives " (id)" when
    // the opener has no name row.
    return QStringLiteral(" Select top 1 Isnull(B.[Name],'') + ' (' +  Isnull(A.OpenedBy,'') + ')' [OpenedBy], "
                          "Isnull(A.OpenedDate,'') [OpenedDate] ") +
           QStringLiteral(" From tbtlocksettings A ") +
           QStringLiteral("     Left Outer Join Password..tbPasswordMain B On A.OpenedBy = B.EmployeeID ") +
           sql::Cmd(u" Where Payrolldate = '{1}' And ReportGroupCode = '{2}' And Status = 'A' ", DateText(payrollDate),
                    reportGroup) +
           QStringLiteral(" Order By OpenedBy Desc ");
}

void clsPayrollSetup::Load_LockSettings(const QString& strPayrollDate, const QString& strReportGroup)
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(LockStatement(strPayrollDate, strReportGroup));
    // No active lock clears both fields.
    if (rs->AtEnd()) {
        m_openedBy.clear();
        m_openedDate.clear();
    } else {
        m_openedBy = rs->Fields(QStringLiteral("OpenedBy")).Text();
        m_openedDate = rs->Fields(QStringLiteral("OpenedDate")).Text();
    }
    rs->Close();
}

} // namespace tallora
