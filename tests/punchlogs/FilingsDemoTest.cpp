// The demo organisation's filings, as the screens show them.
#include "core/clsPayrollSetup.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "punchlogs/frmPassSlip.h"
#include "tests/support/ScreenFixture.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "platform/ui/FlexGrid.h"

using namespace tallora;

namespace {

class FilingsDemo : public test::ScreenTest {
protected:
    FilingsDemo() : ScreenTest(test::Organisation::Demo) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gUserId = QStringLiteral("ADMIN");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(Ctx().SQLConnection());
        Ctx().gPayrollSetup().PayrollSetup();
    }
    Fenwood::ScriptedChooser lists;
};

TEST_F(FilingsDemo, OutbaseDaysPassSlipsComputersAndFingersAreThere)
{
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT Empnum) FROM tbtLogSheet WHERE EntryMode = 'B' AND Source = 'OUTBASED DTR'"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtAlteredLog WHERE Remarks = 'OUTBASED DTR'"), 6);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcComputerName"), 3);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT PassType) FROM tbtPassSlip"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcFingerPrint"), 3);

    auto* slips = Open<frmPassSlip>();
    EXPECT_EQ(slips->mshlist->Rows(), 5);   // the four slips of the period

    const QString empnum = Scalar("SELECT MIN(Empnum) FROM tbtAlteredLog WHERE Remarks = 'OUTBASED DTR'");
    auto* outbase = Open<frmOutbaseDTR>();
    lists.Pick(empnum);
    Click(outbase, "cmdShowList");
    int editable = 0;
    for (int r = 1; r < outbase->mshDTR->Rows(); ++r)
        if (outbase->mshDTR->TextMatrix(r, 5) == "Y") ++editable;
    EXPECT_EQ(editable, 2);
}

} // namespace
