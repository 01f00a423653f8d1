#pragma once
#include "periods/ExemptionListScreen.h"

namespace tallora {

// The list of employees without holiday privilege.
class frmWithoutHolidayPrivilege : public ExemptionListScreen {
    Q_OBJECT
public:
    explicit frmWithoutHolidayPrivilege(QWidget* parent = nullptr);
};

}   // namespace tallora
