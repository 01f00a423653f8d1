#pragma once
// The company and user values the report tests hand to the catalogue.
#include "reports/ReportCatalogue.h"

namespace tallora::test {

inline ReportContextValues FixedContext(bool multipleCompany = false)
{
    ReportContextValues c;
    c.companyName = QStringLiteral("Test Company");
    c.companyAddress = QStringLiteral("1 Main Street");
    c.payrollDate = QStringLiteral("01/25/2021");
    c.userId = QStringLiteral("ADMIN");
    c.userName = QStringLiteral("Ada Admin");
    for (int i = 0; i < 10; ++i) c.signatories[i] = QStringLiteral("Signatory %1").arg(i + 1);
    c.multipleCompany = multipleCompany;
    c.companyCode = QStringLiteral("02");
    return c;
}

} // namespace tallora::test
