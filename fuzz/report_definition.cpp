// The report-definition reader: any text is read or refused with a ReportError, never another
// failure; a column's hh:mm format prints any number (the input's first bytes as minutes).
#include "fuzz/FuzzText.h"
#include "reports/engine/ReportDefinition.h"
#include "reports/engine/ReportError.h"

#include <cmath>
#include <cstring>

using namespace tallora;
using namespace tallora::reports;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::Text(data, size);
    try {
        const ReportDefinition d = ParseDefinition(text, QStringLiteral("fuzz.rpt"));
        d.HasTotals();
    } catch (const ReportError&) {
        // a definition refused with the line named
    }
    if (size >= sizeof(double)) {
        double minutes;
        std::memcpy(&minutes, data, sizeof minutes);
        const QString shown = MinutesText(minutes);
        if (std::isfinite(minutes) && shown.isEmpty()) fuzz::Broken("a number printed as nothing", text);
    }
    MinutesText(text.size() * -61.5);
    return 0;
}
