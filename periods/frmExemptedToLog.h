#pragma once
#include "periods/ExemptionListScreen.h"

namespace tallora {

// The list of employees exempted from punching in and out.
class frmExemptedToLog : public ExemptionListScreen {
    Q_OBJECT
public:
    explicit frmExemptedToLog(QWidget* parent = nullptr);
};

}   // namespace tallora
