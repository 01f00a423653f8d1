// A processing run and an upload of one payroll date and report group exclude each other across
// programs (on a database file) and across clients (on a server, TALLORA_TEST_ENGINE=postgres):
// the other program is a second connection to the same database that holds the lock of its run
// as its own screen would, and ends as a program that dies, without letting it go.
#include "core/PeriodRun.h"
#include "platform/db/LockWait.h"
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/FlexGrid.h"
#include "processing/frmProcessDTR.h"
#include "processing/frmUploadToPayrollIndividual.h"
#include "suite/SessionConnection.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/ThreeEmployeesToProcess.h"
#include "tests/support/WhileAsked.h"
#include "toplevel/TopLevelActions.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

#include <QElapsedTimer>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace tallora::test {
namespace {

QString NewDatabaseFile()
{
    static QTemporaryDir dir;
    static int made = 0;
    return dir.filePath(QStringLiteral("runs-%1.db").arg(++made));
}

class RunsOfOtherPrograms : public ScreenTest {
protected:
    RunsOfOtherPrograms() : ScreenTest(Organisation::Small, NewDatabaseFile()) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QString::fromLatin1(kThreeEmployees));
        ActAsRg1Timekeeper();
        Ctx().gPayrollSetup().Load_CurrentTimekeepingSettings();
        payrollDate = Ctx().gPayrollSetup().PayrollDate();
        ASSERT_FALSE(payrollDate.isEmpty());
        // the other program, on the same database
#if defined(TALLORA_HAVE_LIBPQ)
        if (db.pg) {
            const ServerAddress a = ParseServerUri(db.pg->uri());
            other.Attach(ConnectEmbedded(std::make_shared<server::Server>(
                server::pg::OpenPostgresEngine({a.host, a.port, a.database, a.user}, QString()))));
            return;
        }
#endif
        other.Attach(ConnectEmbedded(std::make_shared<server::Server>(db.server->engine().path())));
    }
    // The command, answered Yes, and the message it ends with.
    void UploadThePeriod(const QString& ending)
    {
        msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to upload processed DTR to payroll?"), vbYes);
        msgs.Expect(ending, vbOK, ending.contains(QLatin1String(" Please ")) ? vbExclamation : vbInformation + vbOKOnly,
                    QStringLiteral("Tallora"));
        UploadProcessedDTR(UploadEntry::MainWindow);
        EXPECT_EQ(msgs.Pending(), 0);
    }
    void ProcessAll(frmProcessDTR* f, const QString& ending)
    {
        msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to process all employee?"), vbYes);
        msgs.Expect(ending, vbOK, ending.contains(QLatin1String(" Please ")) ? vbExclamation : vbInformation,
                    QStringLiteral("Tallora"));
        f->cmdProcessAll_Click();
        EXPECT_EQ(msgs.Pending(), 0);
    }
    // RG1's processed rows: the three of earlier, or the days processed now as well
    int Rg1Rows() { return Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum IN ('000001', '000002', '000003')")); }
    // The other program's lock, taken as its user (another timekeeper) would take it.
    std::unique_ptr<PeriodRunLock> OthersLock(PeriodRunLock::Kind kind, const QString& group)
    {
        const QString me = std::exchange(Ctx().gUserId, QStringLiteral("OTHERTK"));
        auto lock = std::make_unique<PeriodRunLock>(other, kind, payrollDate, group);
        Ctx().gUserId = me;
        return lock;
    }
    // who the refusal names
    static QString Holder() { return QStringLiteral("The user OTHERTK on the computer %1").arg(QSysInfo::machineHostName()); }
    QString payrollDate;
    Norvik_User::SessionConnection other;
};

TEST_F(RunsOfOtherPrograms, AnUploadIsRefusedWhileAnotherProgramProcessesThePayrollDate)
{
    const auto lock = OthersLock(PeriodRunLock::Kind::Processing, QStringLiteral("RG1"));
    ASSERT_TRUE(lock->Held());
    UploadThePeriod(QStringLiteral("%1 is processing the DTR for the payroll date %2. Nothing has "
                                   "been uploaded. Please upload again once it is done.")
                        .arg(Holder(), payrollDate));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsUploaded FROM tbcPayrollPeriod")), QStringLiteral("N"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbpPayrollDTR")), 0);

    // the other program dies in the middle of its run, before it lets the lock go: the lock goes
    // with its connection
    other.Close();
    if (TestDatabase::OnPostgres()) {
        // a server lets the locks of a closed connection go when its process has ended, a moment later
        QElapsedTimer waited;
        waited.start();
        while (db.rows(QStringLiteral("SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND pid <> pg_backend_pid()")).size() > 0
               && waited.elapsed() < 10000)
            QThread::msleep(20);
    }
    UploadThePeriod(QStringLiteral("Data has been successfully uploaded to payroll.\r\n3 processed row(s) uploaded."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IsUploaded FROM tbcPayrollPeriod")), QStringLiteral("Y"));
}

TEST_F(RunsOfOtherPrograms, ProcessingIsRefusedWhileAnotherProgramUploadsThePayrollDateOrTheGroup)
{
    auto* f = Open<frmProcessDTR>();
    const QString refused = QStringLiteral(" Nothing has been processed. Please process again once it is done.");
    struct Case {
        PeriodRunLock::Kind kind;
        const char* group;
        QString says;
    } cases[] = {
        {PeriodRunLock::Kind::PeriodUpload, "",
         QStringLiteral("%1 is uploading the DTR of the payroll date %2 to payroll.").arg(Holder(), payrollDate)},
        {PeriodRunLock::Kind::GroupUpload, "RG1",
         QStringLiteral("%1 is uploading the DTR of report group RG1 for the payroll date %2 to payroll.").arg(Holder(), payrollDate)},
        {PeriodRunLock::Kind::Processing, "RG1",
         QStringLiteral("%1 is processing the DTR of report group RG1 for the payroll date %2.").arg(Holder(), payrollDate)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        const auto lock = OthersLock(c.kind, QString::fromLatin1(c.group));
        ASSERT_TRUE(lock->Held());
        ProcessAll(f, c.says + refused);
        EXPECT_EQ(Rg1Rows(), 3);
        EXPECT_EQ(f->cmdProcessAll->text(), QStringLiteral("Process"));
    }
    // another report group's run does not stand in the way
    const PeriodRunLock rg2(other, PeriodRunLock::Kind::Processing, payrollDate, QStringLiteral("RG2"));
    ASSERT_TRUE(rg2.Held());
    ProcessAll(f, QStringLiteral("Processing done!"));
    EXPECT_GT(Rg1Rows(), 3);
}

// An upload marks its period only at its end: while another program uploads the group (its
// success still on screen), Delete and Delete All of processed rows are refused and delete nothing.
TEST_F(RunsOfOtherPrograms, DeletesOfProcessedRowsAreRefusedWhileAnotherProgramUploadsTheGroup)
{
    auto* f = Open<frmProcessDTR>();
    f->mshEmpList->setRow(1);
    f->mshEmpList_DblClick();
    const auto lock = OthersLock(PeriodRunLock::Kind::GroupUpload, QStringLiteral("RG1"));
    ASSERT_TRUE(lock->Held());
    const QString says = QStringLiteral("%1 is uploading the DTR of report group RG1 for the payroll date %2 to payroll. Nothing "
                                        "has been deleted. Please delete again once it is done.")
                             .arg(Holder(), payrollDate);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete the processed logs of the selected employee?"), vbYes);
    msgs.Expect(says, vbOK, vbExclamation, QStringLiteral("Tallora"));
    f->cmdDelete_Click();
    msgs.Expect(QStringLiteral("Are you sure you want to delete the processed logs of all employees?"), vbYes);
    msgs.Expect(says, vbOK, vbExclamation, QStringLiteral("Tallora"));
    f->cmdDeleteAll_Click();
    EXPECT_EQ(Rg1Rows(), 3);
    EXPECT_EQ(msgs.Pending(), 0);
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A wait for another program's write lock that gives up at once: a save that would wait is refused.
class NoLockWait : public LockWait {
public:
    NoLockWait() : m_before(SetLockWait(this)) {}
    ~NoLockWait() override { SetLockWait(m_before); }
    bool Waiting(int) override { return false; }
    void Ended() override {}

private:
    LockWait* m_before;
};

// No run keeps its transaction or its lock across programs while its last message waits for OK,
// nor while Cancel's question is up: while the box is up, the other program's upload of the group
// takes its lock and its save of a filing lands at once. Process all (done, cancelled before it
// ends, and the cancel question answered No), the single employee's run, the upload of the period
// and the individual upload.
TEST_F(RunsOfOtherPrograms, NoRunHoldsItsTransactionOrItsLockWhileItsMessageIsUp)
{
    const NoLockWait noWait;
    int filed = 0;
    // what the other program met while the box was up
    const auto otherActs = [&](PeriodRunLock::Kind kind) {
        return [this, kind, &filed]() {
            QStringList met;
            {
                const auto lock = OthersLock(kind, kind == PeriodRunLock::Kind::PeriodUpload ? QString() : QStringLiteral("RG1"));
                if (!lock->Held()) met << QStringLiteral("lock refused");
            }
            try {
                other.Execute(QStringLiteral("INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type) VALUES "
                                             "('000003', '2027-01-0%1 00:00:00', 'OT', '2027-01-0%1 18:00:00', "
                                             "'2027-01-0%1 19:00:00', '1')")
                                  .arg(++filed));
            } catch (const std::exception& e) {
                met << QStringLiteral("save refused: ") + QString::fromUtf8(e.what());
            }
            return met;
        };
    };
    auto* f = Open<frmProcessDTR>();
    {
        SCOPED_TRACE("process all, done");
        QStringList met{QStringLiteral("not asked")};
        WhileAsked during(msgs, QStringLiteral("Processing done!"), [&] { met = otherActs(PeriodRunLock::Kind::GroupUpload)(); });
        ProcessAll(f, QStringLiteral("Processing done!"));
        EXPECT_TRUE(met.isEmpty()) << met.join(QStringLiteral("; ")).toStdString();
    }
    {
        SCOPED_TRACE("process all, cancelled");
        QStringList met{QStringLiteral("not asked")};
        WhileAsked during(msgs, QStringLiteral("Process has been cancelled"),
                          [&] { met = otherActs(PeriodRunLock::Kind::GroupUpload)(); });
        msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to process all employee?"), vbYes);
        msgs.Expect(QStringLiteral("Are you sure you want to cancel?"), vbYes, vbQuestion + vbYesNo, QStringLiteral("Tallora"));
        msgs.Expect(QStringLiteral("Process has been cancelled"), vbOK, vbInformation, QStringLiteral("Tallora"));
        QTimer::singleShot(0, f, [f] { f->cmdProcessAll->click(); });
        f->cmdProcessAll_Click();
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_TRUE(met.isEmpty()) << met.join(QStringLiteral("; ")).toStdString();
    }
    {
        SCOPED_TRACE("process all, the cancel question answered No");
        QStringList met{QStringLiteral("not asked")};
        WhileAsked during(msgs, QStringLiteral("Are you sure you want to cancel?"),
                          [&] { met = otherActs(PeriodRunLock::Kind::GroupUpload)(); });
        msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to process all employee?"), vbYes);
        msgs.Expect(QStringLiteral("Are you sure you want to cancel?"), vbNo, vbQuestion + vbYesNo, QStringLiteral("Tallora"));
        msgs.Expect(QStringLiteral("Processing done!"));
        QTimer::singleShot(0, f, [f] { f->cmdProcessAll->click(); });
        f->cmdProcessAll_Click();
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_TRUE(met.isEmpty()) << met.join(QStringLiteral("; ")).toStdString();
    }
    {
        SCOPED_TRACE("one employee");
        QStringList met{QStringLiteral("not asked")};
        WhileAsked during(msgs, QStringLiteral("Processing done!"), [&] { met = otherActs(PeriodRunLock::Kind::GroupUpload)(); });
        f->mshEmpList->setRow(1);
        f->mshEmpList_DblClick();
        msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to process the selected employee?"), vbYes);
        msgs.Expect(QStringLiteral("Processing done!"));
        f->cmdCompute_Click();
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_TRUE(met.isEmpty()) << met.join(QStringLiteral("; ")).toStdString();
    }
    {
        SCOPED_TRACE("the individual upload");
        auto* u = Open<frmUploadToPayrollIndividual>();
        for (int r = 1; r < u->mshlist->Rows(); ++r)
            if (u->mshlist->TextMatrix(r, 2) == QLatin1String("000001")) {
                u->mshlist->setRow(r);
                u->mshlist_Click();
            }
        QStringList met{QStringLiteral("not asked")};
        WhileAsked during(msgs, QStringLiteral("1 record(s)"), [&] { met = otherActs(PeriodRunLock::Kind::Processing)(); });
        msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to upload the data of the selected employee to payroll?"), vbYes,
                    vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Message"));
        msgs.Expect(QStringLiteral("1 record(s) has been successfully uploaded."), vbOK, vbInformation, QStringLiteral("Message"));
        u->cmdUpload_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(msgs.Pending(), 0);
        EXPECT_TRUE(met.isEmpty()) << met.join(QStringLiteral("; ")).toStdString();
    }
    {
        SCOPED_TRACE("the upload of the period");
        Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'N'"));
        QStringList met{QStringLiteral("not asked")};
        WhileAsked during(msgs, QStringLiteral("Data has been successfully uploaded"),
                          [&] { met = otherActs(PeriodRunLock::Kind::Processing)(); });
        UploadThePeriod(QStringLiteral("Data has been successfully uploaded to payroll.\r\n") +
                        QString::number(Count(QStringLiteral("SELECT COUNT(*) FROM tbtDataMonth WHERE TransDate >= '2027-01-01' "
                                                             "AND TransDate < '2027-01-16'"))) +
                        QStringLiteral(" processed row(s) uploaded."));
        EXPECT_TRUE(met.isEmpty()) << met.join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

} // namespace
} // namespace tallora::test
