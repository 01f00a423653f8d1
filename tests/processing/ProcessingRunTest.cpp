// A "Process all" run shares one transaction, each employee's save a savepoint of it: after a
// failure in the middle of an employee, and after the program dies in the middle of a run,
// every employee is either processed anew or as it was before; never half of one.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/FlexGrid.h"
#include "processing/ProcessingData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include "processing/frmProcessDTR.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ThreeEmployeesToProcess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <new>

using namespace tallora;

namespace {


// The employee's processed rows: "as before" is the one row of the 3rd, "processed anew" the two
// finalised rows of the 5th.
QString State(const std::vector<QStringList>& rows)
{
    if (rows.size() == 1 && rows[0] == QStringList{"2027-01-03", "111", "0"}) return "as before";
    if (rows.size() == 2 && rows[0][0] == "2027-01-05" && rows[1][0] == "2027-01-05" && rows[0][2] == "1" &&
        rows[1][2] == "1")
        return "processed anew";
    QStringList text;
    for (const QStringList& r : rows) text << r.join(' ');
    return "half: " + text.join(" | ");
}

const QString kRowsOf = QStringLiteral(
    "SELECT substr(TransDate, 1, 10), WorkMin, Finalized FROM tbtDataMonth WHERE Empnum = '%1' ORDER BY TransDate, TimeIn");

class ProcessingRunTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QString::fromLatin1(test::kThreeEmployees));
        test::ActAsRg1Timekeeper();
    }
    QString StateOf(const QString& empnum) { return State(Rows(kRowsOf.arg(empnum))); }
};

} // namespace

TEST_F(ProcessingRunTest, AFailureInTheMiddleOfAnEmployeeLeavesEveryEmployeeWholeAndTheRunCommitted)
{
    // The disk fills up at the second row of the second employee, after its delete and first row.
    test::RefuseWrites(Engine(), QStringLiteral("tbtDataMonth"),
                 QStringLiteral("NEW.Empnum = '000002' AND (SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '000002') >= 1"),
                 QStringLiteral("The disk is full."));
    auto* f = Open<frmProcessDTR>();
    QList<QString> listed;
    for (int i = 1; i < f->mshEmpList->Rows(); ++i) listed << f->mshEmpList->TextMatrix(i, 1);
    ASSERT_EQ(listed.size(), 3);
    const qsizetype failing = listed.indexOf("000002");
    ASSERT_GT(failing, 0);   // an employee is saved before the failure
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Answer(vbOK);   // the failure's message
    f->cmdProcessAll_Click();

    ASSERT_EQ(msgs.Shown.size(), 2);
    // the one message says that the run stopped, where, why, and which employees are processed
    EXPECT_EQ(msgs.Shown[1].prompt,
              QStringLiteral("Processing has stopped at employee %1 of 3.\r\n"
                             "The DTR of employee 000002 has not been saved; the rows processed before stay as they were.\r\n"
                             "The disk is full.\r\n"
                             "The first %2 employees of the list are processed; the others are as they were before. "
                             "Process them again once the cause is removed.")
                  .arg(failing + 1)
                  .arg(failing));
    // the employees before the failing one are processed anew, the failing one and those after
    // it are as before
    for (qsizetype i = 0; i < listed.size(); ++i)
        EXPECT_EQ(StateOf(listed[i]), i < failing ? "processed anew" : "as before") << listed[i].toStdString();
    // the run's transaction is committed and closed: the first employee's rows are durable
    EXPECT_FALSE(Engine().inTransaction());
    EXPECT_FALSE(f->IsProcessingAll());
}

TEST_F(ProcessingRunTest, EveryEmployeeIsProcessedAnewWhenNothingFails)
{
    auto* f = Open<frmProcessDTR>();
    msgs.ExpectStartingWith("Are you sure you want to process all employee?", vbYes);
    msgs.Expect("Processing done!");
    f->cmdProcessAll_Click();
    for (const char* empnum : {"000001", "000002", "000003"}) EXPECT_EQ(StateOf(empnum), "processed anew") << empnum;
    EXPECT_FALSE(Engine().inTransaction());
}

// The program dies in the middle of a run (the run's transaction is never ended; the database
// is closed under it): the employees committed with an earlier part of the run are processed
// anew, the others as before.
TEST(ProcessingRun, AKilledRunLosesOnlyItsUncommittedPartAndNeverHalfAnEmployee)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run.db"));
    const DataMonthPeriod period{"01/20/2027", "01/01/2027", "01/15/2027"};
    {
        auto srv = std::make_shared<server::Server>(file);
        srv->engine().exec(QString::fromLatin1(test::kThreeEmployees));
        auto cn = ConnectEmbedded(srv);
        const ProcessingData data(*cn);
        DtrSettings settings;
        DtrContext context(settings, {});
        DtrEngine engine(context);
        // Never destroyed, as after a kill: nothing of the run ends it. Built in place so that no
        // memory is left behind for the leak checker (the run itself owns nothing on the heap).
        alignas(ProcessingRun) unsigned char storage[sizeof(ProcessingRun)];
        auto* run = new (storage) ProcessingRun(*cn, 2);
        for (const char* empnum : {"000001", "000002", "000003"}) {
            data.SaveEmployee(empnum, engine.Process(data.EmployeeInput(empnum, period)), period, {});
            run->EmployeeSaved();   // the first two are committed together
        }
    }   // the database closes with the third employee's save uncommitted

    const auto srv = std::make_shared<server::Server>(file);
    const auto rows = [&](const char* empnum) {
        std::vector<QStringList> out;
        for (const QVariantList& r : srv->engine().query(kRowsOf.arg(QLatin1String(empnum))).rows) {
            QStringList texts;
            for (const QVariant& v : r) texts << v.toString();
            out.push_back(texts);
        }
        return State(out);
    };
    EXPECT_EQ(rows("000001"), "processed anew");
    EXPECT_EQ(rows("000002"), "processed anew");
    EXPECT_EQ(rows("000003"), "as before");
}
