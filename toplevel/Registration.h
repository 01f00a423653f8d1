#pragma once

namespace tallora {

// Registers every action and screen of this folder with the command table: the upload to payroll
// (behind the optional menu password), the special-payroll and pass-slip uploads, lock and unlock
// of timekeeping, switching the report group, and the screens frmSelectCompany (switch company),
// frmUserSettings and frmMenuPasswordSetting. Once at program start, after the main window is
// installed.
void RegisterTopLevel();

} // namespace tallora
