/*
 * Hands ExemptionListScreen the exempted-to-log list, this screen's object name and its caption.
 */
#include "periods/frmExemptedToLog.h"

namespace tallora {

frmExemptedToLog::frmExemptedToLog(QWidget* parent)
    : ExemptionListScreen(ExemptedToLogList(), QStringLiteral("frmExemptedToLog"), QStringLiteral(" Exempted to Log"), parent)
{}

}   // namespace tallora
