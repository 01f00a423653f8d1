/*
 * Keeps the report parameters on one shared instance and passes them to whichever presenter is
 * installed; Show records a snapshot and a count before presenting, with or without a presenter.
 */
#include "reports/frmReportOption.h"
#include "core/CommandTable.h"

namespace tallora {

namespace {
frmReportOption::Presenter& ThePresenter()
{
    static frmReportOption::Presenter presenter;
    return presenter;
}
} // namespace

frmReportOption& frmReportOption::Instance()
{
    static frmReportOption instance;
    return instance;
}

void frmReportOption::Show()
{
    m_lastShown = Current();
    ++m_showCount;
    if (const Presenter& present = ThePresenter())
        present(*this);
}

bool frmReportOption::HasPresenter() { return static_cast<bool>(ThePresenter()); }

frmReportOption::Presenter frmReportOption::SetPresenter(Presenter presenter)
{
    Presenter previous = std::move(ThePresenter());
    ThePresenter() = std::move(presenter);
    // RegisterReportPresenter is told whether a presenter is now installed; an empty one gives
    // false.
    RegisterReportPresenter(HasPresenter());
    return previous;
}

// The presenter is a separate static, so Reset leaves it in place.
void frmReportOption::Reset()
{
    *this = frmReportOption();
}

} // namespace tallora
