/*
 * Sets up the shared exemption list screen with the without-holiday-privilege list, its object
 * name and its title.
 */
#include "periods/frmWithoutHolidayPrivilege.h"

namespace tallora {

frmWithoutHolidayPrivilege::frmWithoutHolidayPrivilege(QWidget* parent)
    : ExemptionListScreen(WithoutHolidayPrivilegeList(), QStringLiteral("frmWithoutHolidayPrivilege"),
                          QStringLiteral(" Without Holiday Privilege"), parent)
{}

}   // namespace tallora
