// The road of a punch: the demo's punch file imported, uploaded to the log sheet, read and paired
// by DTR processing.
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include "processing/frmProcessDTR.h"
#include "server/PunchFile.h"
#include "server/demo/DemoAreas.h"
#include "tests/punchlogs/ImportFixture.h"

namespace tallora::test {
namespace {

class ImportToProcessing : public ImportScreenTest {
protected:
    ImportToProcessing() : ImportScreenTest(Organisation::Demo) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gUserId = QStringLiteral("ADMIN");
        Ctx().gUserLevel = QStringLiteral("04");
        Set(QStringLiteral("ImportBioscript"), QStringLiteral("1"));
        Set(QStringLiteral("BioScriptFilter"), QStringLiteral("1"));
        Set(QStringLiteral("AutoRefreshImportDTR"), QStringLiteral("0"));
    }

    static QList<DtrPunchPair> PairsFrom(const DtrEmployeeInput& input, const QDate& from)
    {
        DtrContext context;
        DtrEngine engine(context);
        engine.Load(input);
        QList<DtrPunchPair> out;
        for (const DtrPunchPair& p : engine.pairs())
            if (ParseDateTime(p.in) && ParseDateTime(p.in)->date() >= from) out << p;
        return out;
    }
};

TEST_F(ImportToProcessing, TheDemoPunchFileReachesTheLogSheetAndProcessingPairsIt)
{
    const QString path = QDir(tmp.path()).filePath(QStringLiteral("attlog.dat"));
    ASSERT_EQ(server::WriteDemoPunchFile(Engine(), path).notWritten, QString());
    const server::PunchFileContents file = server::ReadPunchFileAt(path);
    ASSERT_GT(file.punches.size(), 20u);
    EXPECT_EQ(file.unreadable + file.duplicates, 0);

    // the days the file holds: the last ones the clocks hold, not yet on the log sheet
    QDate from, last;
    for (const server::FilePunch& p : file.punches) {
        const QDate day = QDate::fromString(p.when.left(10), Qt::ISODate);
        if (!from.isValid() || day < from) from = day;
        if (!last.isValid() || day > last) last = day;
    }
    ASSERT_LE(from.daysTo(last), 3);
    // (of the clocks: an outbase form entered by hand may already be there)
    const QString clockRows = QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE EntryMode = 'C' AND LogDate >= '%1'").arg(from.toString(Qt::ISODate));
    EXPECT_EQ(Count(clockRows), 0);

    auto* f = OpenImport();
    Range(f, from, last.addDays(1));
    f->txtFilename->setText(path);
    msgs.Expect(QStringLiteral("%1 records has been imported.").arg(file.punches.size()));
    Click(f, "cmdImport");
    msgs.Expect(QStringLiteral("Uploading has been successfully completed."));
    Click(f, "cmdUpdate");
    // the log sheet keeps whole minutes: a button pressed twice within a minute is one punch there
    QSet<QString> minutes;
    for (const server::FilePunch& p : file.punches)
        minutes << p.badge + p.when.left(16) + p.type;
    EXPECT_EQ(Count(clockRows), int(minutes.size()));

    // the employee of the file with the most punches (the file ends now: a badge's last IN may
    // still wait for its OUT), as processing reads him
    QMap<QString, int> perBadge;
    for (const server::FilePunch& p : file.punches) ++perBadge[p.badge];
    QString machine;
    for (auto it = perBadge.cbegin(); it != perBadge.cend(); ++it)
        if (machine.isEmpty() || it.value() > perBadge.value(machine)) machine = it.key();
    const QString empnum = Scalar(QStringLiteral("SELECT Empnum FROM tbcMaster WHERE MachineNum = '%1'").arg(machine));
    DtrEmployeeInput fromFile;
    for (const server::FilePunch& p : file.punches)
        if (p.badge == machine) {
            const QDateTime at = QDateTime::fromString(p.when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QDateTime minute(at.date(), QTime(at.time().hour(), at.time().minute()));
            const DtrLogRow row{minute.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")), p.type};
            if (fromFile.logs.isEmpty() || fromFile.logs.last().dateTime != row.dateTime ||
                fromFile.logs.last().direction != row.direction)
                fromFile.logs.append(row);
        }

    Ctx().gReportGroupCode = Scalar(QStringLiteral("SELECT ReportGroupCode FROM tbcMaster WHERE Empnum = '%1'").arg(empnum));
    auto* p = Open<frmProcessDTR>();
    const int row = FindRowStartingWith(*p->mshEmpList, 1, empnum);
    ASSERT_GT(row, 0);
    p->mshEmpList->setRow(row);
    p->mshEmpList_DblClick();
    ASSERT_EQ(p->CurrentEmployee(), empnum);

    QList<DtrLogRow> read;
    for (const DtrLogRow& l : p->EmployeeInput().logs)
        if (ParseDateTime(l.dateTime)->date() >= from) read << l;
    ASSERT_EQ(read.size(), fromFile.logs.size());
    for (int i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].dateTime, fromFile.logs[i].dateTime);
        EXPECT_EQ(read[i].direction, fromFile.logs[i].direction);
    }
    const QList<DtrPunchPair> pairs = PairsFrom(p->EmployeeInput(), from);
    EXPECT_FALSE(pairs.isEmpty());
    EXPECT_EQ(pairs, PairsFrom(fromFile, from));
}

} // namespace
} // namespace tallora::test
