#pragma once
namespace tallora {
// Installs the report engine, the report parameter screen as frmReportOption's presenter, and
// registers the date-range report screen with the dispatcher.
void RegisterReports();
} // namespace tallora
