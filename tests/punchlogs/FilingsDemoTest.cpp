// The demo organisation's filings, as the screens show them.
#include "core/clsPayrollSetup.h"
#include "punchlogs/frmDTR.h"
#include "punchlogs/frmDTRComputerName.h"
#include "punchlogs/frmOutbaseDTR.h"
#include "punchlogs/frmRegisterFingerPrint.h"
#include "punchlogs/frmPassSlip.h"
#include "tests/punchlogs/FilingsFixture.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "platform/ui/FlexGrid.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace tallora;

namespace {

// Fixture for the demo organisation's filing screens, signed in as ADMIN at user level "04", with
// pick lists answered through a scripted chooser.
class FilingsDemo : public test::ScreenTest {
protected:
    FilingsDemo() : ScreenTest(test::Organisation::Demo) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gUserId = QStringLiteral("ADMIN");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(Ctx().SQLConnection());
        // The payroll settings are reread only after the user and the list provider are set in the
        // context.
        Ctx().gPayrollSetup().PayrollSetup();
    }
    // Pick queues the answer for the next pick list a screen shows, so it must come before the
    // click that opens that list.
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
    EXPECT_GE(Count("SELECT COUNT(*) FROM tbtPassSlip"), 3);
    // The grid's first row is its header, so its row count is one more than the number of pass
    // slips.
    EXPECT_EQ(slips->mshlist->Rows(), 1 + Count("SELECT COUNT(*) FROM tbtPassSlip"));   // all in the period

    // MIN gives the same employee on every run, one who has outbased entries.
    const QString empnum = Scalar("SELECT MIN(Empnum) FROM tbtAlteredLog WHERE Remarks = 'OUTBASED DTR'");
    auto* outbase = Open<frmOutbaseDTR>();
    lists.Pick(empnum);
    Click(outbase, "cmdShowList");
    int editable = 0;
    // Row 0 is the header; column 5 holds "Y" on the rows this screen lets the user edit.
    for (int r = 1; r < outbase->mshDTR->Rows(); ++r)
        if (outbase->mshDTR->TextMatrix(r, 5) == "Y") ++editable;
    EXPECT_EQ(editable, 2);
}

} // namespace

namespace {

// Saves pictures of the filing screens on the demo data when TALLORA_SCREENSHOTS names a folder.
TEST_F(FilingsDemo, ScreenPictures)
{
    const QString folder = qEnvironmentVariable("TALLORA_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "TALLORA_SCREENSHOTS is not set";
    QDir().mkpath(folder);
    // The widget is shown and given 30 ms to paint before it is grabbed, and a failed save names
    // the file.
    auto save = [&](QWidget* w, const QString& name) {
        w->show();
        QTest::qWait(30);
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(name))) << name.toStdString();
    };
    const QString empnum = Scalar("SELECT MIN(Empnum) FROM tbtAlteredLog WHERE Remarks = 'OUTBASED DTR'");

    auto* inquiry = Open<frmDTR>();
    inquiry->txtFileValue0->setText(empnum);
    // The find handler is called directly, in place of a click.
    inquiry->cmdFind_Click();
    save(inquiry, "frmDTR.png");

    auto* outbase = Open<frmOutbaseDTR>();
    lists.Pick(empnum);
    Click(outbase, "cmdShowList");
    // Selects the first editable row and loads its details, so the picture shows a filled entry.
    for (int r = 1; r < outbase->mshDTR->Rows(); ++r)
        if (outbase->mshDTR->TextMatrix(r, 5) == "Y") {
            outbase->mshDTR->setRow(r);
            outbase->mshDTR_Click();
            break;
        }
    save(outbase, "frmOutbaseDTR.png");

    auto* slips = Open<frmPassSlip>();
    slips->mshlist->setRow(1);
    slips->mshlist_Click();
    save(slips, "frmPassSlip.png");

    save(Open<frmDTRComputerName>(), "frmDTRComputerName.png");

    auto* fingers = Open<frmRegisterFingerPrint>();
    Click(fingers, "cmdNew");
    lists.Pick(Scalar("SELECT MIN(Empnum) FROM tbcFingerPrint"));
    Click(fingers, "cmdShowList");
    // Lets queued events run before the grab.
    QCoreApplication::processEvents();
    save(fingers, "frmRegisterFingerPrint-noreader.png");
    // Closing every screen makes the next Open build a fresh form that takes its reader from the
    // provider installed below.
    Screens().UnloadAll();

    // the same enrolment with the simulated reader, three good samples in
    test::ReaderProvider<SimulatedFingerprintReader> simulated;
    // The previous provider is kept so it can be put back at the end.
    FingerprintReaderProvider* previous = SetFingerprintReaders(&simulated);
    fingers = Open<frmRegisterFingerPrint>();
    Click(fingers, "cmdNew");
    lists.Pick(Scalar("SELECT MIN(Empnum) FROM tbcFingerPrint"));
    Click(fingers, "cmdShowList");
    Click(fingers, "optFinger(6)");
    // Drives the reader the form created, reached through the provider's last pointer.
    for (int i = 0; i < 8; ++i) simulated.last->Step();
    save(fingers, "frmRegisterFingerPrint.png");
    Screens().UnloadAll();
    // Puts back the earlier provider so later tests do not get the simulated one.
    SetFingerprintReaders(previous);
}

} // namespace
