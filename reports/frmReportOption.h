#pragma once
// frmReportOption: the values handed to the report parameter screen, one instance shared by
// every caller.
//
//   auto& report = frmReportOption::Instance();
//   report.setDateFrom(period.StartDate());
//   report.setDateTo(period.EndDate());
//   report.setReportCode(11);
//   report.Show();                      // the screen shows the report chosen by the code
//
// Setting a value only stores it; it does not load the screen. Show() hands the values to the
// screen through the presenter installed by the report screen (SetPresenter); while none is
// installed Show() only records what it was handed. LastShown() is what the last Show() saw.
#include <QString>
#include <functional>

namespace tallora {

class frmReportOption {
public:
    static frmReportOption& Instance();

    QString FormName() const { return m_formName; }
    void setFormName(const QString& value) { m_formName = value; }
    QString DateFrom() const { return m_dateFrom; }
    void setDateFrom(const QString& value) { m_dateFrom = value; }
    QString DateTo() const { return m_dateTo; }
    void setDateTo(const QString& value) { m_dateTo = value; }
    int ReportCode() const { return m_reportCode; }
    void setReportCode(int value) { m_reportCode = value; }
    // Optional: the employee and the report group the screen preselects.
    QString Empnum() const { return m_empnum; }
    void setEmpnum(const QString& value) { m_empnum = value; }
    QString ReportGroup() const { return m_reportGroup; }
    void setReportGroup(const QString& value) { m_reportGroup = value; }
    // The section the screen preselects; the department and status are kept only.
    QString SectionCode() const { return m_sectionCode; }
    void setSectionCode(const QString& value) { m_sectionCode = value; }
    QString DepartmentCode() const { return m_departmentCode; }
    void setDepartmentCode(const QString& value) { m_departmentCode = value; }
    QString Status() const { return m_status; }
    void setStatus(const QString& value) { m_status = value; }

    struct Values {
        QString FormName;
        QString DateFrom;
        QString DateTo;
        int ReportCode = 0;
        QString Empnum;
        QString ReportGroup;
        QString DepartmentCode;
        QString SectionCode;
        bool operator==(const Values&) const = default;
    };
    Values Current() const { return {m_formName,  m_dateFrom,    m_dateTo,         m_reportCode,
                                    m_empnum,    m_reportGroup, m_departmentCode, m_sectionCode}; }

    // Shows the report parameter screen with the current values.
    void Show();
    Values LastShown() const { return m_lastShown; }
    int ShowCount() const { return m_showCount; }

    // The report screen's way of being shown; returns the previous presenter.
    using Presenter = std::function<void(frmReportOption&)>;
    static Presenter SetPresenter(Presenter presenter);
    // Whether a report screen has been installed to show the values.
    static bool HasPresenter();

    // Empties the values and the record (tests).
    void Reset();

private:
    frmReportOption() = default;
    QString m_formName;
    QString m_dateFrom;
    QString m_dateTo;
    int m_reportCode = 0;
    QString m_empnum;
    QString m_reportGroup;
    QString m_sectionCode;
    QString m_departmentCode;
    QString m_status;
    Values m_lastShown;
    int m_showCount = 0;
};

} // namespace tallora
