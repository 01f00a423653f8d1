// The import screen: the date-range pull, the file import, the upload to the log sheet.
#include "tests/punchlogs/ImportFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TableDump.h"
#include "platform/db/DbError.h"
#include "platform/db/ListSave.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/ScreenRegistry.h"
#include "punchlogs/frmImportDTREntry.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QThread>
#include "platform/ui/KeyedMenu.h"
#include "platform/ui/FileDialog.h"

namespace tallora::test {
namespace {

class ImportDateRange : public ImportScreenTest {};

TEST_F(ImportDateRange, LoadsWithThePeriodsRangeAndAPlaceholder)
{
    auto* f = OpenImport();
    EXPECT_EQ(f->dtpRange[0]->Date(), QDate(2027, 1, 1));
    EXPECT_EQ(f->dtpRange[1]->Date(), QDate(2027, 1, 16));   // the day after the period's end
    EXPECT_TRUE(Enabled(f, "cmdImport"));
    EXPECT_FALSE(Enabled(f, "cmdUpdate"));
    EXPECT_TRUE(f->txtFilename->isHidden());
    EXPECT_TRUE(f->cmdRefresh->isHidden());
    EXPECT_EQ(f->mshPreview->Rows(), 2);
    EXPECT_EQ(f->mshPreview->TextMatrix(0, 0), QStringLiteral("No items to display."));
}

TEST_F(ImportDateRange, CountsTheRecordsAndOffersTheUploadForMoreThanOne)
{
    struct Step {
        int punches;
        const char* message;
        bool upload;
    };
    const Step steps[] = {{0, "0 record has been imported.", false},
                          {1, "1 record has been imported.", false},
                          {2, "2 records has been imported.", true}};
    const char* punches[][3] = {{"1", "2027-01-05 07:55:12", "I"}, {"1", "2027-01-05 17:02:00", "O"}};
    int added = 0;
    for (const Step& s : steps) {
        while (added < s.punches) {
            Clock(punches[added][0], punches[added][1], punches[added][2]);
            ++added;
        }
        auto* f = OpenImport();
        TakeSent();
        msgs.Expect(QString::fromLatin1(s.message), vbOK, vbInformation);
        Click(f, "cmdImport");
        EXPECT_EQ(TakeSent(), (QStringList{"proc_TIMEKEEPING_Get_Settings ",
                                           "proc_TIMEKEEPING_Initialized_Import_DTR '01/01/27', '01/16/27' ,''",
                                           "proc_TIMEKEEPING_Import_DTR '01/01/27', '01/16/27' ,'', '1'"}))
            << s.message;
        EXPECT_EQ(Enabled(f, "cmdUpdate"), s.upload) << s.message;
        EXPECT_FALSE(Enabled(f, "cmdImport"));
        EXPECT_FALSE(f->cmdRefresh->isHidden());
        Screens().Unload<frmImportDTR>();
    }
}

TEST_F(ImportDateRange, ThePreviewShowsThePunchesChecked)
{
    Clock("2", "2027-01-05 08:20:00", "I");
    Clock("1", "2027-01-05 07:55:12", "I");
    Clock("1", "2027-01-05 17:02:00", "O");
    Clock("8", "2027-01-05 09:00:00", "I");   // a badge no employee carries
    Clock("1", "2027-01-20 08:00:00", "I");   // outside the range
    auto* f = OpenImport();
    msgs.Expect(QStringLiteral("4 records has been imported."));
    Click(f, "cmdImport");
    EXPECT_EQ(Preview(f), (QStringList{"1|Reyes, Ana L.|01/05/2027|07:55 AM|I", "1|Reyes, Ana L.|01/05/2027|05:02 PM|O",
                                       "2|Santos, Jose C.|01/05/2027|08:20 AM|I", "8|UNKNOWN|01/05/2027|09:00 AM|I"}));
    EXPECT_EQ(f->mshPreview->TextMatrix(1, 6), QStringLiteral("01/05/2027 07:55:12"));
    EXPECT_NE(f->mshPreview->CellBackColorAt(1, 1), kFailedLogColor);
    EXPECT_EQ(f->mshPreview->CellBackColorAt(3, 1), kFailedLogColor);   // a lone in
    EXPECT_EQ(f->mshPreview->ColWidth(6), 0);
    EXPECT_EQ(f->mshPreview->ColWidth(2), 2500);
}

TEST_F(ImportDateRange, SearchAndThePopUpMenuWorkOnTheLoadedPreview)
{
    Clock("1", "2027-01-05 07:55:00", "I");
    Clock("2", "2027-01-05 08:20:00", "I");
    Clock("4", "2027-01-05 09:00:00", "I");
    auto* f = OpenImport();
    f->mshPreview_RightButton(QPoint(10, 30));   // Import still enabled: no menu
    EXPECT_FALSE(f->keyPopUp->isVisible());
    msgs.Answer(vbOK);
    Click(f, "cmdImport");

    f->mshPreview->setRow(3);
    Type(f, QStringLiteral("txtSearch"), QStringLiteral("s"));   // the first key searches with the empty box
    EXPECT_EQ(f->mshPreview->Row(), 1);
    EXPECT_EQ(f->txtSearch->text(), QStringLiteral("S"));
    Type(f, QStringLiteral("txtSearch"), QStringLiteral("a"));   // searches "S"
    EXPECT_EQ(f->mshPreview->Row(), 2);
    EXPECT_EQ(f->mshPreview->TextMatrix(2, 2), QStringLiteral("Santos, Jose C."));

    f->mshPreview_RightButton(QPoint(10, 30));
    EXPECT_TRUE(f->keyPopUp->isVisible());
    f->keyPopUp->hide();

    // both menus reach the same commands
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this transaction?"), vbNo);
    EXPECT_TRUE(f->Menu->ChooseKey(QStringLiteral("keyDelete")));
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this transaction?"), vbNo);
    f->keyPopUp->findChild<QAction*>(QStringLiteral("keyDelete"))->trigger();
    EXPECT_EQ(f->Menu->ActionOf(QStringLiteral("keyDelete"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_TRUE(msgs.Pending() == 0);
}

TEST_F(ImportDateRange, RefusesARangeThatEndsBeforeItStartsAndALockedPeriod)
{
    auto* f = OpenImport();
    Range(f, QDate(2027, 1, 10), QDate(2027, 1, 9));
    TakeSent();
    msgs.Expect(QStringLiteral("Please check date range"), vbOK, vbInformation);
    Click(f, "cmdImport");
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Init")).isEmpty());
    EXPECT_TRUE(Enabled(f, "cmdImport"));

    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    Range(f, QDate(2027, 1, 1), QDate(2027, 1, 16));
    msgs.Expect(QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the logs, "
                               "please contact payroll master."),
                vbOK, vbCritical, QStringLiteral("Message"));
    Click(f, "cmdImport");
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_Init")).isEmpty());
}

// The pop-up menu acts on the row right-clicked, not on the row current before; the entry dialog
// names the employee whose punch it is.
TEST_F(ImportDateRange, ARightClickMakesItsRowCurrentAndTheDialogNamesTheEmployee)
{
    Clock("1", "2027-01-05 07:55:00", "I");
    Clock("2", "2027-01-05 08:20:00", "I");
    Clock("4", "2027-01-06 09:00:00", "I");
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    f->mshPreview->setRow(1);
    f->mshPreview_RightButton(f->mshPreview->CellRect(3, 2).center());
    EXPECT_TRUE(f->keyPopUp->isVisible());
    f->keyPopUp->hide();
    EXPECT_EQ(f->mshPreview->Row(), 3);
    f->keyPopUp->findChild<QAction*>(QStringLiteral("keyAdd"))->trigger();
    auto* d = Screens().Find<frmImportDTREntry>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Values().MachineNum, QStringLiteral("4"));
    EXPECT_EQ(d->meboxFileValue->Text(), QStringLiteral("01/06/2027"));
    EXPECT_EQ(d->txtEmployee->text(), QStringLiteral("Mach. No. 4: 000004 - ") + f->mshPreview->TextMatrix(3, 2));
    EXPECT_TRUE(d->txtEmployee->isReadOnly());
    Screens().Unload<frmImportDTREntry>();

    // below the last row: no menu, the current row stays
    f->mshPreview_RightButton(QPoint(10, f->mshPreview->CellRect(3, 2).bottom() + 40));
    EXPECT_FALSE(f->keyPopUp->isVisible());
    EXPECT_EQ(f->mshPreview->Row(), 3);
}

// A name longer than the dialog's Employee box shows its beginning: the machine and employee
// numbers and the start of the name (the whole on the pointer).
TEST_F(ImportDateRange, TheDialogsEmployeeBoxShowsTheBeginningOfALongName)
{
    auto* d = Screens().Load<frmImportDTREntry>();
    ASSERT_NE(d, nullptr);
    ImportDtrEntryValues v;
    v.MachineNum = QStringLiteral("4");
    v.Employee = QStringLiteral("000004 - Dela Cruz-Villanueva y Santos, Maria Concepcion Esperanza");
    v.TransDate = QDate(2027, 1, 6);
    v.PunchType = QStringLiteral("I");
    v.Mode = QStringLiteral("0");
    d->LoadEntry(v);
    d->show();
    QTest::qWait(10);
    const QString text = d->txtEmployee->text();
    ASSERT_GT(d->txtEmployee->fontMetrics().horizontalAdvance(text), d->txtEmployee->width()) << "the name must not fit";
    EXPECT_EQ(d->txtEmployee->cursorPosition(), 0);
    // the first character stands at the box's left edge, not scrolled out of it
    EXPECT_LT(d->txtEmployee->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 10);
    EXPECT_EQ(d->txtEmployee->toolTip(), text);
    SaveScreenshot(d, QStringLiteral("dtr-entry-long-name.png"));
}

// A preview loaded before the period was marked uploaded writes nothing into it.
TEST_F(ImportDateRange, TheUploadReadsTheLockWhenItRuns)
{
    Clock(QStringLiteral("1"), QStringLiteral("2027-01-05 07:55:00"), QStringLiteral("I"));
    Clock(QStringLiteral("1"), QStringLiteral("2027-01-05 17:00:00"), QStringLiteral("O"));
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    ASSERT_TRUE(Enabled(f, "cmdUpdate"));
    Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'"));
    msgs.Expect(QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\n If you want to make changes on the logs, "
                               "please contact payroll master."),
                vbOK, vbCritical, QStringLiteral("Message"));
    Click(f, "cmdUpdate");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 0);
    EXPECT_EQ(Preview(f).size(), 2);
}

// A program left open while another user began the next period: the preview of the old range
// holds days of the period payroll has taken, though the period the program reads as current is
// not uploaded. The days are named and nothing is written, by the screen and by the server for
// any road that sends the punches; without the lock setting they go in.
TEST_F(ImportDateRange, TheUploadAsksWhetherEachPunchsDayIsInAPeriodPayrollHasTaken)
{
    Clock(QStringLiteral("1"), QStringLiteral("2027-01-14 07:55:00"), QStringLiteral("I"));
    Clock(QStringLiteral("1"), QStringLiteral("2027-01-15 17:00:00"), QStringLiteral("O"));
    Clock(QStringLiteral("1"), QStringLiteral("2027-01-16 07:50:00"), QStringLiteral("I"));
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    ASSERT_EQ(Preview(f).size(), 3);
    // meanwhile: the old period uploaded, the next one current and open
    TakeThePeriodAndOpenTheNext();
    msgs.Expect(QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\nThese days belong to a period payroll has "
                               "taken: 01/14/2027, 01/15/2027.\r\nNothing was uploaded to the log sheet."),
                vbOK, vbCritical);
    Click(f, "cmdUpdate");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 0);
    EXPECT_TRUE(msgs.Failures.isEmpty());

    // the server refuses the punch of such a day itself
    EXPECT_THROW(db.rec->Execute(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/15/2027 17:00:00','O'")),
                 DbError);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 0);
    // inside the caller's transaction the punches' days are asked at the commit: the open day
    // sent first, the taken day after it, the whole upload refused naming the taken day only
    Connection& cn = Ctx().SQLConnection();
    cn.BeginTrans();
    cn.Execute(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/16/2027 07:50:00','I'"));
    cn.Execute(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/14/2027 07:55:00','I'"));
    try {
        cn.CommitTrans();
        ADD_FAILURE() << "taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\nThese days belong to "
                                                  "a period payroll has taken: 01/14/2027.\r\nNothing was uploaded to the log sheet."));
    }
    cn.RollbackTrans();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 0);
    // a transaction of the taken day's one punch is asked at its commit as well
    cn.BeginTrans();
    cn.Execute(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/15/2027 17:00:00','O'"));
    EXPECT_THROW(cn.CommitTrans(), DbError);
    cn.RollbackTrans();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 0);
    // and the road that uploads every staged punch refuses them all the same
    EXPECT_THROW(db.rec->Execute(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW")), DbError);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 0);

    Set(QStringLiteral("LockTimekeepingAfterUploadToPayroll"), QStringLiteral("0"));
    msgs.Answer(vbOK);
    Click(f, "cmdUpdate");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 3);
}

// A punch belongs to the day processing reads it for, not to its calendar day: the arrival at
// 23:54 for the open period's first-day shift from midnight goes in, though the calendar day it
// bears lies in the period payroll has taken; the departure of that period's last day shift is
// refused, naming its day.
TEST_F(ImportDateRange, TheUploadJudgesAPunchByTheDayItBelongsTo)
{
    Sql(QStringLiteral(R"(
        INSERT INTO tbcShifts (Code, Description, InHH, InMM, OutHH, OutMM, PayType, RestDay) VALUES ('G0', 'Graveyard', 0, 0, 8, 0, '1', 0),
          ('DS', 'Day', 8, 0, 17, 0, '1', 0);
        INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
          ('000001', '2027-01-15 00:00:00', 'DS', '2027-01-15 08:00:00', '2027-01-15 17:00:00', '1'),
          ('000001', '2027-01-16 00:00:00', 'G0', '2027-01-16 00:00:00', '2027-01-16 08:00:00', '1');
    )"));
    const QString machine = Scalar(QStringLiteral("SELECT MachineNum FROM tbcMaster WHERE Empnum = '000001'"));
    Clock(machine, QStringLiteral("2027-01-15 23:54:00"), QStringLiteral("I"));
    Clock(machine, QStringLiteral("2027-01-16 08:01:00"), QStringLiteral("O"));
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    ASSERT_EQ(Preview(f).size(), 2);
    TakeThePeriodAndOpenTheNext();
    msgs.Expect(QStringLiteral("Uploading has been successfully completed."), vbOK, vbInformation);
    Click(f, "cmdUpdate");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 2);
    EXPECT_TRUE(msgs.Failures.isEmpty());
    // the day shift's departure on the taken day
    Clock(machine, QStringLiteral("2027-01-15 17:03:00"), QStringLiteral("O"));
    try {
        db.rec->Execute(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '%1','01/15/2027 17:03:00','O'").arg(machine));
        ADD_FAILURE() << "taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\nThese days belong to "
                                                  "a period payroll has taken: 01/15/2027.\r\nNothing was uploaded to the log sheet."));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 2);
}

TEST_F(ImportDateRange, SeveralCompaniesSendTheCompanyCode)
{
    Set(QStringLiteral("IsMultipleCompany"), QStringLiteral("1"));
    Ctx().gCompanyCode = QStringLiteral("0'1");
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_I")),
              (QStringList{"proc_TIMEKEEPING_Initialized_Import_DTR '01/01/27', '01/16/27' ,'0''1'",
                           "proc_TIMEKEEPING_Import_DTR '01/01/27', '01/16/27' ,'', '1', '0''1'"}));
}

class ImportFile : public ImportScreenTest {};

const QByteArray kAttlog = "        1\t2027-01-05 07:55:12\t1\t0\t1\t0\r\n"
                           "        1\t2027-01-05 17:02:00\t1\t1\t1\t0\r\n"
                           "        2\t2027-01-05 08:20:00\t1\t0\t1\t0\r\n"
                           "not a punch\r\n"
                           "        2\t2027-01-05 17:00:00\t1\t1\t1\t0\r\n";

TEST_F(ImportFile, ImportsTheFileThenAsksBeforeOverwriting)
{
    FileMode();
    const QString path = File(QStringLiteral("attlog.dat"), kAttlog);
    auto* f = OpenImport();
    EXPECT_FALSE(Enabled(f, "cmdImport"));
    Type(f, QStringLiteral("txtFilename"), path);
    EXPECT_TRUE(Enabled(f, "cmdImport"));
    TakeSent();
    // The embedded engine's page cache, which the import enlarges; a database server keeps no
    // such cache for a connection and is not asked.
    const bool embedded = !TestDatabase::OnPostgres();
    const auto pageCache = [this] { return Engine().scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(); };
    const qint64 usualCache = embedded ? pageCache() : 0;
    msgs.Expect(QStringLiteral("4 records has been imported.\r\n1 line of the file could not be read and was skipped."));
    Click(f, "cmdImport");
    if (embedded) EXPECT_EQ(pageCache(), usualCache);   // the import's large page cache is given back
    const QString q = sql::Esc(path);
    EXPECT_EQ(TakeSent(), (QStringList{"proc_TIMEKEEPING_Get_Settings ",
                                       "TIMEKEEPING_GetImportedData '01/01/2027', '01/16/2027'  ",
                                       "Delete tbtHandpunch where Transdate between '01/01/2027' and '01/16/2027 23:59:59.99' ",
                                       "TIMEKEEPING_ImportDTR '" + q + "'",
                                       "TIMEKEEPING_InitializedImportedData '01/01/2027' , '01/16/2027 23:59:59.99' ",
                                       "TIMEKEEPING_GetImportedData '01/01/2027', '01/16/2027'  "}));
    EXPECT_EQ(Preview(f).size(), 4);
    EXPECT_TRUE(Enabled(f, "cmdUpdate"));
    EXPECT_FALSE(Enabled(f, "cmdImport"));

    // the same file again: the range holds imported rows
    Type(f, QStringLiteral("txtFilename"), QStringLiteral(" "));
    msgs.Expect(QStringLiteral("Do you want to overwrite existing data?"), vbYes, vbQuestion + vbYesNo + vbDefaultButton2);
    msgs.Answer(vbOK);
    f->txtFilename->setText(path);
    Click(f, "cmdImport");
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_InitHandPunch")),
              (QStringList{"proc_TIMEKEEPING_InitHandPunch '01/01/2027' , '01/16/2027 23:59:59.99' "}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtHandpunch")), 4);   // nothing twice

    // answered No: nothing deleted or imported, the stored rows shown, and the message says so
    // (not that the file's records were imported)
    Sql(QStringLiteral("DELETE FROM tbtClockTransaction"));
    f->txtFilename->setText(path + QStringLiteral(" "));
    f->txtFilename->setText(path);
    TakeSent();
    msgs.Expect(QStringLiteral("Do you want to overwrite existing data?"), vbNo);
    msgs.Expect(QStringLiteral("Nothing was imported from the file: the existing data was kept. The preview shows the 4 punches "
                               "imported before for 01/01/2027 to 01/16/2027."),
                vbOK, vbInformation + vbOKOnly);
    Click(f, "cmdImport");
    EXPECT_EQ(Preview(f).size(), 4);
    EXPECT_TRUE(SentStarting(QStringLiteral("Delete")).isEmpty());
    EXPECT_TRUE(SentStarting(QStringLiteral("TIMEKEEPING_ImportDTR")).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtClockTransaction")), 0);
}

// A file that gives no punch in the range, answered Yes to the overwrite, changes nothing.
TEST_F(ImportFile, AFileWithoutAPunchInTheRangeLeavesTheRangeAsItWas)
{
    FileMode();
    const QString good = File(QStringLiteral("attlog.dat"), kAttlog);
    auto* f = OpenImport();
    Type(f, QStringLiteral("txtFilename"), good);
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtHandpunch")), 4);
    const auto clock = Rows(QStringLiteral("SELECT MachineNum, TransDate, Direction FROM tbtClockTransaction ORDER BY 1, 2"));
    const auto staged = Rows(QStringLiteral("SELECT MachineNum, Transdate, PunchType, Uploaded FROM tbtHandpunch ORDER BY 1, 2"));

    const struct {
        const char* name;
        QByteArray content;
        const char* counts;
    } files[] = {
        {"empty.dat", "", "0 readable lines, 0 unreadable lines."},
        {"garbage.dat", "\x01\x02garbage\n\xff\xfe\nMZ\x90\x00", "0 readable lines, 3 unreadable lines."},
        {"february.dat", "        1\t2027-02-05 07:55:12\t1\t0\t1\t0\n        1\t2027-02-05 07:55:12\t1\t0\t1\t0\nx\n",
         "2 readable lines, 1 unreadable line."},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = File(QString::fromLatin1(file.name), file.content);
        f->txtFilename->setText(path);
        msgs.Expect(QStringLiteral("Do you want to overwrite existing data?"), vbYes);
        msgs.Expect(QStringLiteral("The file you selected holds no punch from 01/01/2027 to 01/16/2027: ") +
                    QString::fromLatin1(file.counts) + QStringLiteral(" Nothing has been changed. Please select another file."));
        Click(f, "cmdImport");
        EXPECT_EQ(Rows(QStringLiteral("SELECT MachineNum, Transdate, PunchType, Uploaded FROM tbtHandpunch ORDER BY 1, 2")), staged);
        EXPECT_EQ(Rows(QStringLiteral("SELECT MachineNum, TransDate, Direction FROM tbtClockTransaction ORDER BY 1, 2")), clock);
        // the preview still holds the good file's punches, and they may still be uploaded
        EXPECT_EQ(Preview(f).size(), 4);
        EXPECT_TRUE(Enabled(f, "cmdUpdate"));
    }
    // a path the server refuses, chosen through Browse (which disables the upload), fares the same
    f->txtFilename->setText(QDir(tmp.path()).filePath(QStringLiteral("missing.dat")));
    f->cmdUpdate->setEnabled(false);
    msgs.Expect(QStringLiteral("Do you want to overwrite existing data?"), vbYes);
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    EXPECT_TRUE(msgs.Shown.last().prompt.contains(QStringLiteral("does not exist")));
    EXPECT_EQ(Preview(f).size(), 4);
    EXPECT_TRUE(Enabled(f, "cmdUpdate"));
    // once uploaded, a refused file offers no upload again
    msgs.Expect(QStringLiteral("Uploading has been successfully completed."));
    Click(f, "cmdUpdate");
    f->txtFilename->setText(QDir(tmp.path()).filePath(QStringLiteral("missing.dat")) + QStringLiteral(" "));
    msgs.Expect(QStringLiteral("Do you want to overwrite existing data?"), vbYes);
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    EXPECT_FALSE(Enabled(f, "cmdUpdate"));
}

TEST_F(ImportFile, RefusesPathsTheServerMayNotRead)
{
    FileMode();
    auto* f = OpenImport();
    // a bare name is refused before anything is sent
    f->txtFilename->setText(QStringLiteral("attlog.dat"));
    TakeSent();
    msgs.Expect(QStringLiteral("Invalid procedure call or argument"));
    Click(f, "cmdImport");
    EXPECT_TRUE(SentStarting(QStringLiteral("TIMEKEEPING")).isEmpty());
    EXPECT_FALSE(Enabled(f, "cmdImport"));

    // a full path the server cannot read: its reason, nothing staged, the delete undone
    Clock("1", "2027-01-05 07:55:00", "I");
    Sql(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Transdate, PunchType) VALUES ('1', '2027-01-05 07:55:00', 'I')"));
    const struct {
        QString path;
        const char* reason;
    } bad[] = {{QDir(tmp.path()).filePath(QStringLiteral("missing.dat")), "does not exist"},
               {tmp.path(), "is not a file"},
               {QStringLiteral("/dev/zero"), "is not a file"},
               {QStringLiteral("/x; rm -rf ~"), "does not exist"}};
    for (const auto& b : bad) {
        f->txtFilename->setText(b.path);
        msgs.Expect(QStringLiteral("Do you want to overwrite existing data?"), vbYes);
        msgs.Answer(vbOK);
        Click(f, "cmdImport");
        ASSERT_FALSE(msgs.Shown.isEmpty());
        EXPECT_TRUE(msgs.Shown.last().prompt.contains(QString::fromLatin1(b.reason))) << msgs.Shown.last().prompt.toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtHandpunch")), 1);
        EXPECT_FALSE(Enabled(f, "cmdUpdate"));
    }
}

// The Open dialog as the user answers it: a path, or nothing for a cancel; the filters it was given.
class ScriptedFileDialog : public FileDialogService {
public:
    ScriptedFileDialog() { m_previous = SetFileDialogService(this); }
    ~ScriptedFileDialog() override { SetFileDialogService(m_previous); }
    std::optional<QString> OpenFileName(const QString& filter, const QString&) override
    {
        Filters << filter;
        if (Answers.isEmpty()) return std::nullopt;
        return Answers.takeFirst();
    }
    QStringList Answers;
    QStringList Filters;

private:
    FileDialogService* m_previous = nullptr;
};

TEST_F(ImportFile, BrowseFillsTheBoxAndACancelBeforeAnyChoiceEmptiesIt)
{
    FileMode();
    ScriptedFileDialog dialog;
    auto* f = OpenImport();
    f->txtFilename->setText(QStringLiteral("typed"));
    Click(f, "cmdBrowse");   // cancelled: the dialog never held a name
    EXPECT_EQ(f->txtFilename->text(), QString());
    EXPECT_TRUE(Enabled(f, "cmdImport"));
    EXPECT_EQ(dialog.Filters, (QStringList{"Text Files(*.txt)|*.txt;|"}));
    msgs.Expect(QStringLiteral("Invalid procedure call or argument"));
    Click(f, "cmdImport");

    const QString path = File(QStringLiteral("punches.csv"), "badge,datetime,status\n1,2027-01-05 07:55,I\n");
    dialog.Answers << path;
    Click(f, "cmdBrowse");
    EXPECT_EQ(f->txtFilename->text(), path);
    Click(f, "cmdBrowse");   // cancelled: the dialog keeps the name chosen before
    EXPECT_EQ(f->txtFilename->text(), path);
    msgs.Expect(QStringLiteral("1 record has been imported."));
    Click(f, "cmdImport");
    EXPECT_TRUE(Enabled(f, "cmdUpdate"));   // one row from a file may be uploaded
}

TEST_F(ImportFile, SpreadsheetModeLoadsNothing)
{
    FileMode();
    Set(QStringLiteral("BioScriptFilter"), QStringLiteral("0"));
    ScriptedFileDialog dialog;
    auto* f = OpenImport();
    Click(f, "cmdBrowse");
    EXPECT_EQ(dialog.Filters, (QStringList{"Microsoft Excel Files (*.XLS)|*.XLS;|"}));
    f->txtFilename->setText(QStringLiteral("/tmp/book.xls"));
    const QSize before = f->size();
    TakeSent();
    msgs.Expect(QStringLiteral("ERROR: "), vbOK, vbOKOnly);
    Click(f, "cmdImport");
    EXPECT_EQ(TakeSent(), (QStringList{"proc_TIMEKEEPING_Get_Settings "}));
    EXPECT_EQ(f->size(), before);
    EXPECT_FALSE(Enabled(f, "cmdUpdate"));
}

TEST_F(ImportFile, AWindowsStylePathIsAcceptedAsAFullPath)
{
    EXPECT_TRUE(ImportDtrData::IsAcceptedPath(QStringLiteral("/home/tk/attlog.dat")));
    EXPECT_TRUE(ImportDtrData::IsAcceptedPath(QStringLiteral("\\home\\tk\\attlog.dat")));
    EXPECT_TRUE(ImportDtrData::IsAcceptedPath(QStringLiteral("C:\\clock\\attlog.dat")));
    EXPECT_FALSE(ImportDtrData::IsAcceptedPath(QStringLiteral("attlog.dat")));
    EXPECT_FALSE(ImportDtrData::IsAcceptedPath(QStringLiteral("clock\\attlog.dat")));
    EXPECT_FALSE(ImportDtrData::IsAcceptedPath(QString()));
}

class UploadToLogSheet : public ImportScreenTest {
protected:
    using ImportScreenTest::ImportScreenTest;
    frmImportDTR* Imported(int expectedRows)
    {
        auto* f = OpenImport();
        msgs.Expect(QStringLiteral("%1 records has been imported.").arg(expectedRows));
        Click(f, "cmdImport");
        return f;
    }
};

TEST_F(UploadToLogSheet, SendsEveryRowAndTheLogSheetHoldsThem)
{
    Clock("1", "2027-01-05 07:55:42", "I");
    Clock("1", "2027-01-05 17:02:00", "O");
    Clock("2", "2027-01-05 08:20:00", "X");
    auto* f = Imported(3);
    f->mshPreview->setTextMatrix(3, 5, QStringLiteral(" x "));
    TakeSent();
    msgs.Expect(QStringLiteral("Uploading has been successfully completed."), vbOK, vbInformation);
    Click(f, "cmdUpdate");
    QStringList sent = TakeSent();
    sent.removeAll(QStringLiteral("sp_GetCompanyProfile "));
    // (the server judges each punch by the day it belongs to as it takes them: a punch of a day
    // payroll has taken refuses the whole upload)
    EXPECT_EQ(sent, (QStringList{"proc_TIMEKEEPING_Get_Settings ",   // the lock, read as the upload runs
                                 "Select Count(*) From tbtLogSheet",   // (the punches added are counted)
                                 "proc_TIMEKEEPING_Import_SaveToLogSheet_Initialize",
                                 "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/05/2027 07:55:00','I'",
                                 "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/05/2027 17:02:00','O'",
                                 "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '2','01/05/2027 08:20:00','X'",
                                 "Select Count(*) From tbtLogSheet",
                                 "sp_SaveCompanyProfile '', '1', '0', '0', '0'"}));
    // the first half's data is entered and not yet processed
    EXPECT_EQ(Rows(QStringLiteral("SELECT DataEntryStatus, DataProcessStatus FROM tbcCompanySetup WHERE Code = '01'")),
              (std::vector<QStringList>{{"1", "0"}}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, LogDate, Direction FROM tbtLogSheet ORDER BY LogDate")),
              (std::vector<QStringList>{{"000001", "2027-01-05 07:55:00", "I"},
                                        {"000002", "2027-01-05 08:20:00", "X"},
                                        {"000001", "2027-01-05 17:02:00", "O"}}));
    EXPECT_FALSE(Enabled(f, "cmdUpdate"));
    EXPECT_TRUE(f->mshPreview->Redraw());

    // uploading the same punches again adds nothing, and says so
    f->cmdUpdate->setEnabled(true);
    msgs.Expect(QStringLiteral("Nothing to upload: every punch of the preview is already in the log sheet."), vbOK,
                vbInformation);
    TakeSent();
    Click(f, "cmdUpdate");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 3);
    EXPECT_TRUE(SentStarting(QStringLiteral("sp_SaveCompanyProfile")).isEmpty());   // nor is the period's data marked entered
}

TEST_F(UploadToLogSheet, AFailingRowLeavesTheLogSheetAsItWas)
{
    Clock("1", "2027-01-05 07:55:00", "I");
    Clock("1", "2027-01-05 17:02:00", "O");
    Clock("2", "2027-01-05 08:20:00", "I");
    auto* f = Imported(3);
    RefuseWrites(Engine(), QStringLiteral("tbtLogSheet"), QStringLiteral("NEW.Empnum = '000002'"), QStringLiteral("The log sheet is full."));
    msgs.Expect(QStringLiteral("ERROR: The log sheet is full."));
    Click(f, "cmdUpdate");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 0);
    EXPECT_TRUE(Enabled(f, "cmdUpdate"));
    EXPECT_TRUE(f->mshPreview->isVisible() || !f->isVisible());
    EXPECT_TRUE(f->mshPreview->Redraw());
}

// ClientType "7" sends one call for the preview's range in place of the rows: the staged punches
// of that range go in, and staged punches of other days (a file's lines of 1900 and 2100, an
// earlier import's days) stay staged, not uploaded.
TEST_F(UploadToLogSheet, ClientTypeSevenHandsOverThePunchesOfThePreviewsRangeAlone)
{
    Set(QStringLiteral("ClientType"), QStringLiteral("7"));
    Clock("1", "2027-01-05 07:55:00", "I");
    Clock("1", "2027-01-05 17:02:00", "O");
    for (const char* when : {"1900-01-01 08:00:00", "2100-12-31 17:00:00", "2026-12-20 08:00:00", "2027-01-17 08:00:00"})
        Sql(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) "
                           "VALUES ('1', '000001', '%1', 'I', '0')")
                .arg(QLatin1String(when)));
    auto* f = Imported(2);
    TakeSent();
    msgs.Expect(QStringLiteral("Uploading has been successfully completed."), vbOK, vbInformation);
    Click(f, "cmdUpdate");
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheet")),
              (QStringList{"proc_TIMEKEEPING_Import_SaveToLogSheet_Initialize",
                           "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '', '01/01/27', '01/16/27', ''"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LogDate || '', Direction FROM tbtLogSheet ORDER BY LogDate")),
              (std::vector<QStringList>{{"2027-01-05 07:55:00", "I"}, {"2027-01-05 17:02:00", "O"}}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtHandpunch WHERE Uploaded = '0'")), 4);
    EXPECT_TRUE(f->mshPreview->Redraw());
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A punch of a type in a minute is one punch: the log sheet keeps the first it gets (a correction
// stored to the second included); every row one upload adds carries the upload's one time.
// A machine number two employees carry (000004 given 000001's number 1): the clock cannot tell
// them apart, and its punches are its first holder's on every road that turns the number into an
// employee: the staging, the upload of the previewed rows (a second upload gives the other holder
// nothing), the upload of everything staged.
TEST_F(UploadToLogSheet, AMachineNumberTwoEmployeesCarryGivesItsPunchesToItsFirstHolderOnly)
{
    Sql(QStringLiteral("UPDATE tbcMaster SET MachineNum = '1' WHERE Empnum = '000004'"));
    Clock("1", "2027-01-05 07:55:00", "I");
    Clock("1", "2027-01-05 17:02:00", "O");
    Imported(2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT Empnum FROM tbtHandpunch")), (std::vector<QStringList>{{"000001"}}));
    const std::vector<LogSheetRow> rows = {{"1", "01/05/2027", "07:55 AM", "I"}, {"1", "01/05/2027", "05:02 PM", "O"}};
    ImportDtrData data(*db.rec);
    for (int upload = 0; upload < 2; ++upload) data.UploadToLogSheet(rows, QStringLiteral("1"), false, QString(), {});
    Ctx().SQLConnection().Execute(QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW "));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, Direction FROM tbtLogSheet ORDER BY LogDate")),
              (std::vector<QStringList>{{"000001", "I"}, {"000001", "O"}}));
}

TEST_F(UploadToLogSheet, KeepsOnePunchOfATypeAMinuteAndStampsTheUploadOnce)
{
    Sql(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source, EncodedDate) "
                       "VALUES ('1', '000001', '2027-01-05 07:55:42', 'I', 'M', 'Correction', '2026-12-01 10:00:00')"));
    // the punches the rows name, staged by the import
    Sql(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) VALUES "
                       "('1', '000001', '2027-01-05 07:55:00', 'O', '0'), ('1', '000001', '2027-01-05 07:56:00', 'I', '0'), "
                       "('2', '000002', '2027-01-05 00:00:00', 'X', '0'), ('2', '000002', '2027-01-05 12:59:00', 'O', '0'), "
                       "('3', '000003', '2027-01-06 08:00:00', 'I', '0')"));
    const std::vector<LogSheetRow> rows = {
        {"1", "01/05/2027", "07:55 AM", "I"},   // the corrected punch's minute: there already
        {"1", "01/05/2027", "07:55 AM", "O"},   // another type in that minute
        {"1", "01/05/2027", "07:56 AM", "I"},   // the next minute
        {"1", "01/05/2027", "07:56 AM", "i"},   // twice in one upload
        {"8", "01/05/2027", "09:00 AM", "I"},   // a machine number no employee carries
        {"1", "", "", "I"},                     // no date
        {"2", "01/05/2027", "12:00 AM", "X"},
        {"2", "01/05/2027", "12:59 PM", "O"},
    };
    ImportDtrData data(*db.rec);
    // the clock moves on to its next second after the upload's first new row
    const QString stampsOf = QStringLiteral("SELECT DISTINCT EncodedDate FROM tbtLogSheet WHERE Source = 'Import'");
    QString stamp;
    data.UploadToLogSheet(rows, QStringLiteral("1"), false, QString(), [&](int row) {
        if (row != 2) return;
        stamp = Scalar(stampsOf);
        while (server::StoredNow() == stamp) QThread::msleep(20);
    });
    EXPECT_EQ(Rows(QStringLiteral("SELECT MachineNum, Empnum, LogDate, Direction, EntryMode, Source, coalesce(EncodedBy, '-') "
                                  "FROM tbtLogSheet ORDER BY LogId")),
              (std::vector<QStringList>{{"1", "000001", "2027-01-05 07:55:42", "I", "M", "Correction", "-"},
                                        {"1", "000001", "2027-01-05 07:55:00", "O", "C", "Import", "-"},
                                        {"1", "000001", "2027-01-05 07:56:00", "I", "C", "Import", "-"},
                                        {"2", "000002", "2027-01-05 00:00:00", "X", "C", "Import", "-"},
                                        {"2", "000002", "2027-01-05 12:59:00", "O", "C", "Import", "-"}}));
    ASSERT_FALSE(stamp.isEmpty());
    EXPECT_EQ(Rows(stampsOf), (std::vector<QStringList>{{stamp}}));
    // the next upload is stamped with its own time
    data.UploadToLogSheet({{"3", "01/06/2027", "08:00 AM", "I"}}, QStringLiteral("1"), false, QString(), {});
    EXPECT_NE(Scalar(QStringLiteral("SELECT EncodedDate FROM tbtLogSheet WHERE MachineNum = '3'")), stamp);
}

// Each punch the upload adds is still staged (machine number, minute and type, compared as the
// columns compare): inside the caller's transaction all are checked at its commit, which a
// stale one refuses (the caller's rollback leaves the log sheet as it was); a call outside a
// transaction is checked at once.
TEST_F(UploadToLogSheet, EachPunchAddedIsCheckedAgainstTheStagingTableAtTheCommitOrAtOnce)
{
    Sql(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) VALUES "
                       "('1', '000001', '2027-01-05 07:55:42', 'I', '0'), ('2', '000002', '2027-01-05 08:20:00', 'o', '0')"));
    Connection& cn = Ctx().SQLConnection();
    const QString call = QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '%1','01/05/2027 %2','%3'");
    const QString logSheet = QStringLiteral("SELECT MachineNum, LogDate, Direction FROM tbtLogSheet ORDER BY LogId");
    const auto staleText = [](const char* punch) {
        return QStringLiteral("Nothing was uploaded: the %1 is no longer among the imported punches (another user deleted or "
                              "corrected it after the preview was loaded). Refresh the preview and upload again.")
            .arg(QLatin1String(punch));
    };
    const auto expectStale = [&](const std::function<void()>& upload, const char* punch) {
        try {
            upload();
            ADD_FAILURE() << "taken";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description(), staleText(punch));
        }
    };

    cn.Execute(call.arg(QStringLiteral("1"), QStringLiteral("07:55:00"), QStringLiteral("i")));
    expectStale([&] { cn.Execute(call.arg(QStringLiteral("2"), QStringLiteral("08:20:00"), QStringLiteral("I"))); },
                "I punch of machine number 2 at 01/05/2027 08:20");
    EXPECT_EQ(Rows(logSheet), (std::vector<QStringList>{{"1", "2027-01-05 07:55:00", "I"}}));

    // the stale punch is told at the commit, after the calls, the first of them in their order
    cn.BeginTrans();
    cn.Execute(call.arg(QStringLiteral("2"), QStringLiteral("08:20:00"), QStringLiteral("O")));
    cn.Execute(call.arg(QStringLiteral("1"), QStringLiteral("07:56:00"), QStringLiteral("I")));
    cn.Execute(call.arg(QStringLiteral("2"), QStringLiteral("08:21:00"), QStringLiteral("O")));
    expectStale([&] { cn.CommitTrans(); }, "I punch of machine number 1 at 01/05/2027 07:56");
    cn.RollbackTrans();
    EXPECT_EQ(Rows(logSheet), (std::vector<QStringList>{{"1", "2027-01-05 07:55:00", "I"}}));
    EXPECT_FALSE(Engine().inTransaction());

    // (a rollback drops the check: the next transaction checks its own punches only)
    cn.BeginTrans();
    cn.Execute(call.arg(QStringLiteral("2"), QStringLiteral("08:20:00"), QStringLiteral("O")));
    cn.CommitTrans();
    EXPECT_EQ(Rows(logSheet), (std::vector<QStringList>{{"1", "2027-01-05 07:55:00", "I"}, {"2", "2027-01-05 08:20:00", "O"}}));
}

// The upload looks a machine number's employee up once for the calls that follow one another;
// any other request between two of them (here a change of who carries the number) makes the
// next call look him up again.
TEST_F(UploadToLogSheet, AMachineNumbersEmployeeIsLookedUpAgainAfterAnyOtherRequest)
{
    Sql(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) VALUES "
                       "('1', '000001', '2027-01-05 07:55:00', 'I', '0'), ('1', '000001', '2027-01-05 12:00:00', 'O', '0'), "
                       "('1', '000002', '2027-01-05 17:00:00', 'O', '0')"));
    Connection& cn = Ctx().SQLConnection();
    const QString call = QStringLiteral("proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/05/2027 %1','%2'");
    cn.BeginTrans();
    cn.Execute(call.arg(QStringLiteral("07:55:00"), QStringLiteral("I")));
    cn.Execute(call.arg(QStringLiteral("12:00:00"), QStringLiteral("O")));
    cn.Execute(QStringLiteral("UPDATE tbcMaster SET MachineNum = '9' WHERE Empnum = '000001'"));
    cn.Execute(QStringLiteral("UPDATE tbcMaster SET MachineNum = '1' WHERE Empnum = '000002'"));
    cn.Execute(call.arg(QStringLiteral("17:00:00"), QStringLiteral("O")));
    cn.CommitTrans();
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, LogDate, Direction FROM tbtLogSheet ORDER BY LogDate")),
              (std::vector<QStringList>{{"000001", "2027-01-05 07:55:00", "I"},
                                        {"000001", "2027-01-05 12:00:00", "O"},
                                        {"000002", "2027-01-05 17:00:00", "O"}}));
}

// The upload holds the lengths of what it adds itself: the log sheet's own checks are set aside
// for its calls one after another (on a file, the connection's triggers: one of the
// connection's own that refuses machine number 2's rows is not run), and are back for any other
// writer, inside the upload's transaction too.
TEST_F(UploadToLogSheet, TheUploadHoldsItsLengthsItselfAndEveryOtherWriterIsStillRefused)
{
    const bool onFile = !TestDatabase::OnPostgres();
    if (onFile)
        Sql(QStringLiteral("CREATE TEMP TRIGGER refuse_machine_2 BEFORE INSERT ON main.tbtLogSheet WHEN NEW.MachineNum = '2' "
                           "BEGIN SELECT RAISE(ABORT, 'A row check ran.'); END"));
    const auto triggers = [&] { return onFile ? Rows(QStringLiteral("SELECT name, sql FROM sqlite_temp_master ORDER BY name")) : std::vector<QStringList>{}; };
    const auto before = triggers();
    Sql(QStringLiteral("INSERT INTO tbtHandpunch (MachineNum, Empnum, Transdate, PunchType, Uploaded) VALUES "
                       "('1', '000001', '2027-01-05 07:55:00', 'I', '0'), ('2', '000002', '2027-01-05 08:20:00', 'I', '0')"));
    Connection& cn = Ctx().SQLConnection();
    ImportDtrData data(cn);
    const QString insert = QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, Source) "
                                          "VALUES ('%1', '00000%1', '2027-01-06 08:00:00', 'I', '%2')");
    const QString tooLongSource = insert.arg(QStringLiteral("1"), QString(101, QLatin1Char('s')));
    const QString sourceRefused =
        QStringLiteral("A text longer than the Source of tbtLogSheet holds (100 characters) was refused; nothing was saved.");
    const auto expectRefused = [&](const std::function<void()>& write, const QString& refusal) {
        try {
            write();
            ADD_FAILURE() << "taken";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(refusal)) << e.Description().toStdString();
        }
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet")), 0);
        EXPECT_EQ(triggers(), before);
        EXPECT_FALSE(Engine().inTransaction());
    };
    // another writer after the upload's calls, in its transaction; and after it
    expectRefused(
        [&] {
            InTransaction(cn, [&] {
                cn.Execute(ImportDtrData::SaveRowCommand({"1", "01/05/2027", "07:55 AM", "I"}));
                cn.Execute(tooLongSource);
            });
        },
        sourceRefused);
    expectRefused([&] { cn.Execute(tooLongSource); }, sourceRefused);

    // the upload lands without the connection's row checks, which are back after it
    EXPECT_EQ(data.UploadToLogSheet({{"1", "01/05/2027", "07:55 AM", "I"}, {"2", "01/05/2027", "08:20 AM", "I"}}, QStringLiteral("1"),
                                    false, QString(), {}),
              2);
    EXPECT_EQ(triggers(), before);
    if (onFile) {
        try {
            cn.Execute(insert.arg(QStringLiteral("2"), QStringLiteral("s")));
            ADD_FAILURE() << "the connection's row check did not run";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("A row check ran."))) << e.Description().toStdString();
        }
    }
}

TEST_F(UploadToLogSheet, RowDateTimes)
{
    const struct {
        LogSheetRow row;
        const char* sent;
    } cases[] = {
        {{"1", "01/05/2027", "08:05 AM", " i "}, "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/05/2027 08:05:00','I'"},
        {{" 1 ", " 12/31/2027 ", "12:00 am", "O"}, "proc_TIMEKEEPING_Import_SaveToLogSheetNEW ' 1 ','12/31/2027 00:00:00','O'"},
        {{"1", "01/05/2027", "12:30 PM", "x"}, "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/05/2027 12:30:00','X'"},
        {{"1", "01/05/2027", "11:59 pm", ""}, "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/05/2027 23:59:00',''"},
        {{"1", "02/29/2028", "07:00 AM", "I"}, "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','02/29/2028 07:00:00','I'"},
        {{"1", "", "", "O"}, "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1',NULL,'O'"},
        {{"1", "", "10:30 PM", "O"}, "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','12/30/1899 22:30:00','O'"},
        {{"1'", "02/30/2027", "08:00 AM", "I"}, "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1''',NULL,'I'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportDtrData::SaveRowCommand(c.row), QString::fromLatin1(c.sent));
}

// Two timekeepers on one database (a file, or a server with TALLORA_TEST_ENGINE=postgres).
class StaleUpload : public UploadToLogSheet {
protected:
    StaleUpload() : UploadToLogSheet(Organisation::Small, TestDatabase::OnFile{}) {}
};

// A preview loaded before another user deleted one of its punches and corrected another uploads
// nothing: the punches are named, and the refresh offered shows them as the other user left them.
TEST_F(StaleUpload, APreviewOlderThanAnotherUsersDeletionOrCorrectionWritesNothingAndNamesThePunches)
{
    Clock("1", "2027-01-05 07:55:00", "I");
    Clock("1", "2027-01-05 18:00:00", "O");
    Clock("2", "2027-01-05 08:20:00", "I");
    Clock("2", "2027-01-05 17:17:00", "O");
    auto* f = Imported(4);

    std::unique_ptr<Connection> other = db.SecondClient();
    ImportDtrData theirs(*other);
    theirs.SaveDeletedLog(QStringLiteral("1"), QDateTime(QDate(2027, 1, 5), QTime(18, 0)), QStringLiteral("O"),
                          QStringLiteral("000020"));
    AlteredLogEntry moved;
    moved.number = QStringLiteral("2");
    moved.date = moved.oldDate = QDate(2027, 1, 5);
    moved.hour = QStringLiteral("17");
    moved.minute = QStringLiteral("30");
    moved.second = QStringLiteral("00");
    moved.punchType = moved.oldPunchType = QStringLiteral("O");
    moved.oldTime = QTime(17, 17);
    moved.user = QStringLiteral("000020");
    moved.mode = QStringLiteral("1");
    theirs.SaveEntryLog(moved);
    const QString logSheet = QStringLiteral("SELECT Empnum, LogDate, Direction, EntryMode FROM tbtLogSheet ORDER BY Empnum, LogDate");
    const std::vector<QStringList> theirsOnly{{"000002", "2027-01-05 17:30:00", "O", "M"}};
    ASSERT_EQ(Rows(logSheet), theirsOnly);

    auto before = DumpTables(db);
    msgs.Expect(QStringLiteral("Nothing was uploaded: another user deleted or corrected these punches after the preview was "
                               "loaded:\r\nMach. No. 1: 01/05/2027 06:00 PM O\r\nMach. No. 2: 01/05/2027 05:17 PM O\r\n"
                               "Do you want to refresh the preview?"),
                vbNo, vbExclamation + vbYesNo, ApplicationTitle());
    Click(f, "cmdUpdate");
    ExpectSameTables(before, DumpTables(db));
    EXPECT_TRUE(Enabled(f, "cmdUpdate"));   // the preview stays as it was, its upload offered again

    // the refresh shows the punches as they stand now, and their upload lands
    msgs.Expect(QStringLiteral("Nothing was uploaded: another user deleted or corrected these punches after the preview was "
                               "loaded:\r\nMach. No. 1: 01/05/2027 06:00 PM O\r\nMach. No. 2: 01/05/2027 05:17 PM O\r\n"
                               "Do you want to refresh the preview?"),
                vbYes);
    msgs.Expect(QStringLiteral("3 records has been imported."));
    Click(f, "cmdUpdate");
    QStringList shown;
    for (const QString& r : Preview(f)) shown << r.section(QLatin1Char('|'), 3);
    EXPECT_EQ(shown, (QStringList{"07:55 AM|I", "08:20 AM|I", "05:30 PM|O"}));
    msgs.Expect(QStringLiteral("Uploading has been successfully completed."));
    Click(f, "cmdUpdate");
    EXPECT_EQ(Rows(logSheet), (std::vector<QStringList>{{"000001", "2027-01-05 07:55:00", "I", "C"},
                                                        {"000002", "2027-01-05 08:20:00", "I", "C"},
                                                        {"000002", "2027-01-05 17:30:00", "O", "M"}}));
    // the other user's journal and voided clock punches stand
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtClockTransaction WHERE Voided = '1'")), 2);
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// ClientType "7" hands over the staged punches of the preview's range: a punch another program
// staged after the preview, or deleted, is not what the preview showed. The upload writes
// nothing and names them; the refresh offered shows the range as it stands, and its upload lands.
TEST_F(StaleUpload, ClientTypeSevenUploadsOnlyWhatThePreviewShowed)
{
    Set(QStringLiteral("ClientType"), QStringLiteral("7"));
    Clock("1", "2027-01-05 07:55:00", "I");
    Clock("1", "2027-01-05 17:02:00", "O");
    Clock("2", "2027-01-05 08:20:00", "I");
    auto* f = Imported(3);

    // the other program pulls a punch that reached the clock after this preview, and deletes one
    Clock("3", "2027-01-06 08:00:00", "I");
    std::unique_ptr<Connection> other = db.SecondClient();
    ImportDtrData theirs(*other);
    theirs.InitializeRange(QDate(2027, 1, 1), QDate(2027, 1, 16), false, QString());
    theirs.SaveDeletedLog(QStringLiteral("2"), QDateTime(QDate(2027, 1, 5), QTime(8, 20)), QStringLiteral("I"), QStringLiteral("000020"));
    const QString refusal = QStringLiteral(
        "Nothing was uploaded: the imported punches of 01/01/2027 to 01/16/2027 changed after the preview was loaded (another "
        "user imported, deleted or corrected punches).\r\nImported since, not in the preview:\r\nMach. No. 3: 01/06/2027 08:00 AM I"
        "\r\nIn the preview, no longer imported:\r\nMach. No. 2: 01/05/2027 08:20 AM I\r\nDo you want to refresh the preview?");
    auto before = DumpTables(db);
    msgs.Expect(refusal, vbNo, vbExclamation + vbYesNo, ApplicationTitle());
    Click(f, "cmdUpdate");
    ExpectSameTables(before, DumpTables(db));
    EXPECT_TRUE(Enabled(f, "cmdUpdate"));
    EXPECT_TRUE(f->mshPreview->Redraw());

    msgs.Expect(refusal, vbYes);
    msgs.Expect(QStringLiteral("3 records has been imported."));
    Click(f, "cmdUpdate");
    QStringList shown;
    for (const QString& r : Preview(f)) shown << r.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + r.section(QLatin1Char('|'), 3);
    EXPECT_EQ(shown, (QStringList{"1|07:55 AM|I", "1|05:02 PM|O", "3|08:00 AM|I"}));
    msgs.Expect(QStringLiteral("Uploading has been successfully completed."));
    Click(f, "cmdUpdate");
    EXPECT_EQ(Rows(QStringLiteral("SELECT MachineNum, LogDate, Direction FROM tbtLogSheet ORDER BY LogDate")),
              (std::vector<QStringList>{{"1", "2027-01-05 07:55:00", "I"}, {"1", "2027-01-05 17:02:00", "O"},
                                        {"3", "2027-01-06 08:00:00", "I"}}));
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

} // namespace
} // namespace tallora::test
