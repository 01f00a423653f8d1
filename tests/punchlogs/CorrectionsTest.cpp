// Corrections from the preview: the log entry dialog and the deletion, each with its altered-log
// record, and what the server makes of them.
#include "platform/db/DbError.h"
#include "platform/ui/MaskEdBox.h"
#include "punchlogs/ImportDtrData.h"
#include "punchlogs/LogFilingsData.h"
#include "punchlogs/frmImportDTREntry.h"
#include "punchlogs/modDTR.h"
#include "tests/punchlogs/ImportFixture.h"
#include "tests/support/Screenshots.h"

#include <QCheckBox>
#include <QComboBox>

namespace tallora::test {
namespace {

class Corrections : public ImportScreenTest {
protected:
    // The preview of employee 1's day: in 07:55:42, out 17:02:00; the punches already uploaded.
    frmImportDTR* Uploaded()
    {
        Clock("1", "2027-01-05 07:55:42", "I");
        Clock("1", "2027-01-05 17:02:00", "O");
        auto* f = OpenImport();
        msgs.Answer(vbOK);
        Click(f, "cmdImport");
        msgs.Answer(vbOK);
        Click(f, "cmdUpdate");
        TakeSent();
        return f;
    }
    frmImportDTREntry* Entry() { return Screens().Find<frmImportDTREntry>(); }
};

TEST_F(Corrections, AddNewOpensTheDialogWithTheOppositeTypeAndSavesTheAddition)
{
    auto* f = Uploaded();
    f->mshPreview->setRow(1);
    f->RunPreviewCommand(QStringLiteral("keyAdd"), false);
    auto* d = Entry();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cboFileValue->currentText(), QStringLiteral("O"));
    EXPECT_EQ(d->meboxFileValue->Text(), QStringLiteral("01/05/2027"));
    EXPECT_EQ(d->cmbHour->currentText() + d->cmbMin->currentText() + d->cmbSec->currentText(), QStringLiteral("000000"));
    EXPECT_EQ(d->Values().OldPunchType, QStringLiteral("I"));

    d->cmbHour->setCurrentText(QStringLiteral("12"));
    d->cmbMin->setCurrentText(QStringLiteral("05"));
    // the question names the punch added: the employee's, its day, time and type
    msgs.Expect(QStringLiteral("Are you sure you want to save changes?\r\nMach. No. 1: 000001 - Reyes, Ana L.\r\n"
                               "New punch: 01/05/2027 12:05:00 PM O"),
                vbYes, vbQuestion + vbYesNo, QStringLiteral("Tallora"));
    msgs.Expect(QStringLiteral("DTR was successfully saved."), vbOK, vbInformation, QStringLiteral("Tallora"));
    Click(d, "cmdSave");
    EXPECT_EQ(TakeSent(), (QStringList{" proc_TIMEKEEPING_AlteredLog_Save '1','01/05/2027','12:05:00',3,'000010', "
                                       "'01/05/2027','07:55:42','1','0','','0'"}));
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, LogDate, Direction, OldLogDate, OldDirection, Mode, Remarks, WithPassSlip, "
                                  "AlteredBy FROM tbtAlteredLog")),
              (std::vector<QStringList>{{"000001", "2027-01-05 12:05:00", "O", "2027-01-05 07:55:42", "I", "0", "", "0", "000010"}}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LogDate, Direction, EntryMode FROM tbtLogSheet ORDER BY LogDate")),
              (std::vector<QStringList>{{"2027-01-05 07:55:00", "I", "C"}, {"2027-01-05 12:05:00", "O", "M"},
                                        {"2027-01-05 17:02:00", "O", "C"}}));
}

TEST_F(Corrections, ViewEditCorrectsThePunchAndTheRefreshShowsIt)
{
    Set(QStringLiteral("AutoRefreshImportDTR"), QStringLiteral("1"));
    auto* f = Uploaded();
    f->mshPreview->setRow(1);
    f->RunPreviewCommand(QStringLiteral("keyEdit"), true);
    auto* d = Entry();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cboFileValue->currentText(), QStringLiteral("I"));
    EXPECT_EQ(d->cmbHour->currentText() + d->cmbMin->currentText() + d->cmbSec->currentText(), QStringLiteral("075542"));
    d->cmbMin->setCurrentText(QStringLiteral("45"));
    d->cboFileValue->setEditText(QStringLiteral("X"));
    d->chkIsWithPassSlip->setChecked(true);
    d->cboRemarks->setEditText(QStringLiteral("Failure to Punch"));
    msgs.Expect(QStringLiteral("Are you sure you want to save changes?\r\nMach. No. 1: 000001 - Reyes, Ana L.\r\n"
                               "Punch 01/05/2027 07:55:42 AM I, now 01/05/2027 07:45:42 AM X"),
                vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully saved."));
    msgs.Expect(QStringLiteral("2 records has been imported."));   // the refresh
    Click(d, "cmdSave");
    EXPECT_EQ(SentStarting(QStringLiteral("proc_TIMEKEEPING_AlteredLog_Save")),
              (QStringList{" proc_TIMEKEEPING_AlteredLog_Save '1','01/05/2027','07:45:42',2,'000010', "
                           "'01/05/2027','07:55:42','1','1','Failure to Punch','1'"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LogDate, Direction FROM tbtLogSheet ORDER BY LogDate")),
              (std::vector<QStringList>{{"2027-01-05 07:45:42", "X"}, {"2027-01-05 17:02:00", "O"}}));
    EXPECT_EQ(Preview(f).first(), QStringLiteral("1|Reyes, Ana L.|01/05/2027|07:45 AM|X"));
}

// A correction that gives the punch its own date, time and type again is no correction: the
// dialog sends nothing, and the server refuses one that comes all the same. The clock's punch
// stays the clock's ("C"), with no journal row.
TEST_F(Corrections, ACorrectionThatChangesNothingWritesNothing)
{
    auto* f = Uploaded();
    const auto sheet = [&] { return Rows(QStringLiteral("SELECT LogDate, Direction, EntryMode, EncodedDate FROM tbtLogSheet ORDER BY LogDate")); };
    const auto before = sheet();
    f->mshPreview->setRow(1);
    f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
    auto* d = Entry();
    ASSERT_NE(d, nullptr);
    d->cboRemarks->setEditText(QStringLiteral("Failure to Punch"));   // a remark alone moves no punch
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    Click(d, "cmdSave");
    EXPECT_TRUE(SentStarting(QStringLiteral(" proc_TIMEKEEPING_AlteredLog_Save")).isEmpty());
    EXPECT_NE(Entry(), nullptr);

    EXPECT_THROW(ImportDtrData(Ctx().SQLConnection())
                     .SaveEntryLog({QStringLiteral("1"), QDate(2027, 1, 5), QStringLiteral("07"), QStringLiteral("55"),
                                    QStringLiteral("42"), QStringLiteral("I"), QStringLiteral("000010"), QDate(2027, 1, 5),
                                    QTime(7, 55, 42), QStringLiteral("I"), QStringLiteral("1"), QString(), false}),
                 DbError);
    EXPECT_EQ(sheet(), before);
    EXPECT_EQ(before.front()[2], QStringLiteral("C"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog")), 0);

    d->cmbSec->setCurrentText(QStringLiteral("43"));   // one second is a correction
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully saved."));
    Click(d, "cmdSave");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog")), 1);
}

// A remark takes no more than its column holds (255) in the dialog; the server refuses a longer
// one that comes all the same, and neither journals nor moves the punch.
TEST_F(Corrections, ARemarkTakesNoMoreThanItsColumnHolds)
{
    auto* f = Uploaded();
    f->mshPreview->setRow(1);
    f->RunPreviewCommand(QStringLiteral("keyAdd"), false);
    auto* d = Entry();
    ASSERT_NE(d, nullptr);
    d->cboRemarks->setEditText(QString(300, QLatin1Char('R')));
    EXPECT_EQ(d->cboRemarks->currentText().size(), 255);
    d->MarkSaved();
    Screens().Unload<frmImportDTREntry>();

    AlteredLogEntry e{QStringLiteral("1"), QDate(2027, 1, 5), QStringLiteral("12"), QStringLiteral("00"), QStringLiteral("00"),
                      QStringLiteral("O"), QStringLiteral("000010"), QDate(2027, 1, 5), QTime(7, 55, 42), QStringLiteral("I"),
                      QStringLiteral("0"), QString(256, QLatin1Char('R')), false};
    const auto sheet = [&] { return Rows(QStringLiteral("SELECT LogDate, Direction FROM tbtLogSheet ORDER BY LogDate")); };
    const auto before = sheet();
    EXPECT_THROW(ImportDtrData(Ctx().SQLConnection()).SaveEntryLog(e), DbError);
    EXPECT_EQ(sheet(), before);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog")), 0);
    e.remark.chop(1);
    ImportDtrData(Ctx().SQLConnection()).SaveEntryLog(e);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog WHERE length(Remarks) = 255")), 1);
}

TEST_F(Corrections, TheDialogRefusesAnInvalidEntryAndSendsNothing)
{
    auto* f = Uploaded();
    f->mshPreview->setRow(2);
    f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
    auto* d = Entry();
    ASSERT_NE(d, nullptr);
    d->meboxFileValue->setDigits(QStringLiteral("02302027"));
    msgs.Expect(QStringLiteral("Invalid date format. Data has NOT been saved."), vbOK, vbCritical, QStringLiteral("Tallora"));
    Click(d, "cmdSave");
    d->meboxFileValue->setDigits(QStringLiteral("01052027"));
    d->cboFileValue->setEditText(QString());
    msgs.Expect(QStringLiteral("Punch Type is empty. Data has NOT been saved."));
    Click(d, "cmdSave");
    d->cboFileValue->setEditText(QStringLiteral("I"));
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbNo);
    Click(d, "cmdSave");
    EXPECT_TRUE(SentStarting(QStringLiteral("proc_TIMEKEEPING_AlteredLog_Save")).isEmpty());
    EXPECT_NE(Entry(), nullptr);
    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);   // the entry as typed is not lost silently
    Click(d, "cmdExit");
    EXPECT_EQ(Entry(), nullptr);
}

// A date that parses but lies outside the preview's range (01/01/2027 - 01/16/2027) is refused;
// its first and last days are taken.
TEST_F(Corrections, TheDialogRefusesADateOutsideThePreviewsRange)
{
    auto* f = Uploaded();
    const struct {
        const char* digits;
        bool taken;
    } cases[] = {{"01010001", false}, {"12312026", false}, {"01172027", false}, {"01012027", true}, {"01162027", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        f->mshPreview->setRow(1);
        f->RunPreviewCommand(QStringLiteral("keyAdd"), false);
        auto* d = Entry();
        ASSERT_NE(d, nullptr);
        d->meboxFileValue->setDigits(QString::fromLatin1(c.digits));
        d->cmbHour->setCurrentText(QStringLiteral("12"));
        if (c.taken) {
            msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbYes);
            msgs.Expect(QStringLiteral("DTR was successfully saved."));
        } else {
            msgs.Expect(QStringLiteral("The date must be within 01/01/2027 - 01/16/2027. Data has NOT been saved."), vbOK, vbCritical,
                        QStringLiteral("Tallora"));
        }
        TakeSent();
        Click(d, "cmdSave");
        EXPECT_EQ(SentStarting(QStringLiteral(" proc_TIMEKEEPING_AlteredLog_Save")).size(), c.taken ? 1 : 0);
        if (!c.taken) {
            EXPECT_NE(Entry(), nullptr);   // kept open for another date
            d->MarkSaved();
            Screens().Unload<frmImportDTREntry>();
        }
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog")), 2);
}

TEST_F(Corrections, OpeningTheDialogOnAnotherRowReloadsIt)
{
    auto* f = Uploaded();
    f->mshPreview->setRow(1);
    f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
    f->mshPreview->setRow(2);
    f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
    auto* d = Entry();
    EXPECT_EQ(d->cboFileValue->currentText(), QStringLiteral("O"));
    EXPECT_EQ(d->cmbHour->currentText(), QStringLiteral("17"));
    EXPECT_EQ(d->Values().OldTransTime.time(), QTime(17, 2));

    d->cmbHour->setCurrentText(QStringLiteral("18"));   // unsaved: opening another row asks first
    d->MarkChanged();
    f->mshPreview->setRow(1);
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
    EXPECT_EQ(d->cmbHour->currentText(), QStringLiteral("18"));
    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
    Screens().Unload<frmImportDTREntry>();
}

TEST_F(Corrections, DeleteWritesTheAuditRowAndRemovesThePunch)
{
    auto* f = Uploaded();
    f->mshPreview->setRow(2);
    // the question names the punch deleted
    const QString question = QStringLiteral("Are you sure you want to delete this transaction?\r\n"
                                            "Mach. No. 1 (000001 - Reyes, Ana L.): 01/05/2027 05:02 PM O");
    msgs.Expect(question, vbNo);
    f->RunPreviewCommand(QStringLiteral("keyDelete"), false);
    EXPECT_TRUE(TakeSent().isEmpty());

    msgs.Expect(question, vbYes, vbQuestion + vbYesNo,
                QStringLiteral("Tallora"));
    msgs.Expect(QStringLiteral("DTR was successfully deleted."), vbOK, vbInformation, QStringLiteral("Tallora"));
    f->RunPreviewCommand(QStringLiteral("keyDelete"), true);
    EXPECT_EQ(TakeSent(), (QStringList{" proc_TIMEKEEPING_AlteredLog_Save '1','01/05/2027','17:02:00',3,'000010', "
                                       "'01/05/2027','17:02:00',3,'2'"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, LogDate, Direction, Mode, AlteredBy FROM tbtAlteredLog")),
              (std::vector<QStringList>{{"000001", "2027-01-05 17:02:00", "O", "2", "000010"}}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE Direction = 'O'")), 0);
    EXPECT_EQ(Preview(f).size(), 1);   // without the automatic refresh the row leaves the preview all the same

    // a new pull does not bring the deleted punch back from the clock
    msgs.Expect(QStringLiteral("1 record has been imported."));
    f->cmdRefresh_Click();
    EXPECT_EQ(Preview(f).size(), 1);
}

// The import is the organisation's, its corrections only of the employees the user reaches: a
// level-02 timekeeper of section S01 of D01 corrects 000001's punches (S01), and Add, Correct and
// Delete are refused, with nothing sent or opened, on those of 000003 (D01 without a section),
// 000004 (D02) and of a machine number no employee carries.
TEST_F(Corrections, AddCorrectAndDeleteAreRefusedForAnEmployeeOutsideTheUsersReach)
{
    Sql(QStringLiteral("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode) VALUES "
                       "('000010', '02', 'D01', 'S01')"));
    Ctx().gUserLevel = QStringLiteral("02");
    Clock("1", "2027-01-05 07:55:00", "I");
    Clock("3", "2027-01-05 08:00:00", "I");
    Clock("4", "2027-01-05 08:05:00", "I");
    Clock("8", "2027-01-05 08:10:00", "I");
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    ASSERT_EQ(Preview(f), (QStringList{"1|Reyes, Ana L.|01/05/2027|07:55 AM|I", "3|O'Brien, Mark|01/05/2027|08:00 AM|I",
                                       "4|Garcia, Liza T.|01/05/2027|08:05 AM|I", "8|UNKNOWN|01/05/2027|08:10 AM|I"}));
    const struct {
        int row;
        const char* refusal;
    } outside[] = {
        {2, "You may not add, correct or delete the punches of 000003 - O'Brien, Mark (machine number 3): the employee is not "
            "in the departments and sections you may see. Nothing has been changed."},
        {3, "You may not add, correct or delete the punches of 000004 - Garcia, Liza T. (machine number 4): the employee is "
            "not in the departments and sections you may see. Nothing has been changed."},
        {4, "You may not add, correct or delete the punches of machine number 8: the employee is not in the departments and "
            "sections you may see. Nothing has been changed."},
    };
    TakeSent();
    for (const auto& c : outside) {
        for (const char* key : {"keyAdd", "keyEdit", "keyDelete"}) {
            SCOPED_TRACE(std::string(key) + " on row " + std::to_string(c.row));
            f->mshPreview->setRow(c.row);
            msgs.Expect(QString::fromUtf8(c.refusal), vbOK, vbExclamation + vbOKOnly, ApplicationTitle());
            f->RunPreviewCommand(QString::fromLatin1(key), false);
            EXPECT_EQ(Entry(), nullptr);
            EXPECT_TRUE(SentStarting(QStringLiteral(" proc_TIMEKEEPING_AlteredLog_Save")).isEmpty());
        }
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog")), 0);
    EXPECT_EQ(Preview(f).size(), 4);

    // the employee he reaches: the commands go on as for any timekeeper
    f->mshPreview->setRow(1);
    f->RunPreviewCommand(QStringLiteral("keyAdd"), false);
    ASSERT_NE(Entry(), nullptr);
    Screens().Unload<frmImportDTREntry>();
    f->mshPreview->setRow(1);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this transaction?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully deleted."));
    f->RunPreviewCommand(QStringLiteral("keyDelete"), false);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Empnum, Mode, AlteredBy FROM tbtAlteredLog")),
              (std::vector<QStringList>{{"000001", "2", "000010"}}));
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// An "X" punch is deleted as the "X" it is: an "O" of the same minute stays. A deletion that
// finds its punch gone deletes nothing, journals nothing and says so.
TEST_F(Corrections, DeletingAnXPunchDeletesThatPunchAndOnlyAFoundPunchIsReportedDeleted)
{
    Clock("1", "2027-01-05 07:55:42", "I");
    Clock("1", "2027-01-05 12:00:10", "X");
    Clock("1", "2027-01-05 12:00:40", "O");
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    ASSERT_EQ(Preview(f).size(), 3);
    f->mshPreview->setRow(2);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this transaction?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully deleted."));
    TakeSent();
    f->RunPreviewCommand(QStringLiteral("keyDelete"), false);
    EXPECT_EQ(SentStarting(QStringLiteral(" proc_TIMEKEEPING_AlteredLog_Save")),
              (QStringList{" proc_TIMEKEEPING_AlteredLog_Save '1','01/05/2027','12:00:10',2,'000010', '01/05/2027','12:00:10',2,'2'"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Transdate, PunchType FROM tbtHandpunch ORDER BY Transdate")),
              (std::vector<QStringList>{{"2027-01-05 07:55:42", "I"}, {"2027-01-05 12:00:40", "O"}}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LogDate, Direction, Mode FROM tbtAlteredLog")),
              (std::vector<QStringList>{{"2027-01-05 12:00:10", "X", "2"}}));
    EXPECT_EQ(Preview(f), (QStringList{"1|Reyes, Ana L.|01/05/2027|07:55 AM|I", "1|Reyes, Ana L.|01/05/2027|12:00 PM|O"}));

    // the out went behind the screen's back: nothing to delete, nothing reported deleted
    Sql(QStringLiteral("DELETE FROM tbtHandpunch WHERE PunchType = 'O'"));
    f->mshPreview->setRow(2);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this transaction?"), vbYes);
    msgs.Expect(QStringLiteral("No O punch of 000001 at 01/05/2027 12:00 is on file; nothing was deleted."), vbOK, vbCritical,
                QStringLiteral("Tallora"));
    f->RunPreviewCommand(QStringLiteral("keyDelete"), false);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog")), 1);
    EXPECT_EQ(Preview(f).size(), 2);
}

// A correction replaces the punch as the preview showed it: an X punch is corrected as itself
// (not looked for as an out, with the new punch added beside it), and one another user moved or
// deleted since writes nothing, not even its journal row, and says so.
TEST_F(Corrections, ACorrectionOfAPunchNoLongerStoredAsShownWritesNothing)
{
    Clock("1", "2027-01-05 07:55:42", "I");
    Clock("1", "2027-01-05 12:00:10", "X");
    Clock("1", "2027-01-05 17:17:00", "O");
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    ASSERT_EQ(Preview(f).size(), 3);
    const auto correct = [&](int row, const char* minute) {
        f->mshPreview->setRow(row);
        f->RunPreviewCommand(QStringLiteral("keyEdit"), true);
        auto* d = Entry();
        EXPECT_NE(d, nullptr);
        if (!d) return;
        d->cmbMin->setCurrentText(QString::fromLatin1(minute));
        Click(d, "cmdSave");
    };
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully saved."));
    correct(2, "05");
    EXPECT_EQ(Rows(QStringLiteral("SELECT Transdate, PunchType FROM tbtHandpunch ORDER BY Transdate")),
              (std::vector<QStringList>{{"2027-01-05 07:55:42", "I"}, {"2027-01-05 12:05:10", "X"}, {"2027-01-05 17:17:00", "O"}}));

    // another user moves the out to 17:30 behind this preview, which still shows 17:17
    Sql(QStringLiteral("UPDATE tbtHandpunch SET Transdate = '2027-01-05 17:30:00' WHERE PunchType = 'O'"));
    const int journal = Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog"));
    const auto punches = Rows(QStringLiteral("SELECT Transdate, PunchType FROM tbtHandpunch ORDER BY Transdate"));
    const auto log = Rows(QStringLiteral("SELECT LogDate, Direction FROM tbtLogSheet ORDER BY LogDate"));
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbYes);
    msgs.Expect(QStringLiteral("The O punch of 000001 at 01/05/2027 17:17 is no longer on file: another user changed or deleted "
                               "it. Nothing was saved."),
                vbOK, vbExclamation + vbOKOnly, QStringLiteral("Tallora"));
    correct(3, "20");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog")), journal);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Transdate, PunchType FROM tbtHandpunch ORDER BY Transdate")), punches);
    EXPECT_EQ(Rows(QStringLiteral("SELECT LogDate, Direction FROM tbtLogSheet ORDER BY LogDate")), log);
    EXPECT_TRUE(msgs.Failures.isEmpty());
}

// Without the automatic refresh the preview shows each correction in place, and the upload sends
// what it shows: a deleted punch does not come back, a corrected one is not uploaded beside its
// correction, an added one goes in its place in the employee's punches.
TEST_F(Corrections, WithoutTheRefreshTheUploadSendsThePreviewAsCorrected)
{
    Clock("1", "2027-01-05 07:55:42", "I");
    Clock("1", "2027-01-05 12:00:10", "O");
    Clock("1", "2027-01-05 13:00:00", "I");
    Clock("1", "2027-01-05 17:02:00", "O");
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");

    f->mshPreview->setRow(4);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this transaction?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully deleted."));
    f->RunPreviewCommand(QStringLiteral("keyDelete"), false);

    f->mshPreview->setRow(1);
    f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
    Entry()->cmbMin->setCurrentText(QStringLiteral("45"));
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully saved."));
    Click(Entry(), "cmdSave");

    f->mshPreview->setRow(3);
    f->RunPreviewCommand(QStringLiteral("keyAdd"), false);
    Entry()->cmbHour->setCurrentText(QStringLiteral("17"));
    Entry()->cmbMin->setCurrentText(QStringLiteral("30"));
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully saved."));
    Click(Entry(), "cmdSave");

    EXPECT_EQ(Preview(f), (QStringList{"1|Reyes, Ana L.|01/05/2027|07:45 AM|I", "1|Reyes, Ana L.|01/05/2027|12:00 PM|O",
                                       "1|Reyes, Ana L.|01/05/2027|01:00 PM|I", "1|Reyes, Ana L.|01/05/2027|05:30 PM|O"}));
    EXPECT_NE(f->mshPreview->CellBackColorAt(4, 2), kFailedLogColor);   // the pairs are whole again

    msgs.Expect(QStringLiteral("Uploading has been successfully completed."));
    Click(f, "cmdUpdate");
    EXPECT_EQ(Rows(QStringLiteral("SELECT LogDate, Direction FROM tbtLogSheet ORDER BY LogDate")),
              (std::vector<QStringList>{{"2027-01-05 07:45:42", "I"}, {"2027-01-05 12:00:00", "O"}, {"2027-01-05 13:00:00", "I"},
                                        {"2027-01-05 17:30:00", "O"}}));
}

// With ClientType "7" the upload hands over the range's staged punches, which must be those the
// preview shows: the preview corrected in place shows each punch as stored (a type other than I
// or O as X), so that its own corrections never make the range look changed.
TEST_F(Corrections, WithoutTheRefreshTheRangeUploadTakesThePreviewAsCorrected)
{
    Set(QStringLiteral("ClientType"), QStringLiteral("7"));
    Clock("1", "2027-01-05 07:55:42", "I");
    Clock("1", "2027-01-05 12:00:10", "O");
    Clock("1", "2027-01-05 17:02:00", "O");
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");

    f->mshPreview->setRow(2);
    f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
    Entry()->cboFileValue->setEditText(QStringLiteral("B"));
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully saved."));
    Click(Entry(), "cmdSave");
    EXPECT_EQ(Preview(f).value(1), QStringLiteral("1|Reyes, Ana L.|01/05/2027|12:00 PM|X"));   // as stored

    f->mshPreview->setRow(3);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this transaction?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully deleted."));
    f->RunPreviewCommand(QStringLiteral("keyDelete"), false);

    msgs.Expect(QStringLiteral("Uploading has been successfully completed."));
    Click(f, "cmdUpdate");
    EXPECT_EQ(Rows(QStringLiteral("SELECT LogDate, Direction FROM tbtLogSheet ORDER BY LogDate")),
              (std::vector<QStringList>{{"2027-01-05 07:55:42", "I"}, {"2027-01-05 12:00:10", "X"}}));
    EXPECT_TRUE(msgs.Failures.isEmpty()) << msgs.Failures.join("\n").toStdString();
}

// A punch of a day in a period payroll has taken is not added, corrected or deleted by the
// server on any road, though the period the screen reads as current is open; nothing is written.
// Without the lock setting the correction goes in.
TEST_F(Corrections, APunchOfADayPayrollHasTakenIsNeitherAddedCorrectedNorDeleted)
{
    Uploaded();
    TakeThePeriodAndOpenTheNext();
    const QString logSheet = QStringLiteral("SELECT LogDate, Direction, EntryMode FROM tbtLogSheet ORDER BY LogDate");
    const auto before = Rows(logSheet);
    const QString call = QStringLiteral(" proc_TIMEKEEPING_AlteredLog_Save '1','%1','%2',%3,'000010', '01/05/2027','17:02:00','3','%4','','0'");
    const struct {
        const char* what;
        QString sent, day, outcome;
    } refused[] = {
        {"added on a taken day", call.arg("01/05/2027", "12:05:00", "3", "0"), "01/05/2027", "Nothing was saved."},
        {"corrected on a taken day", call.arg("01/05/2027", "17:10:00", "3", "1"), "01/05/2027", "Nothing was saved."},
        {"moved from a taken day to an open one", call.arg("01/16/2027", "17:02:00", "3", "1"), "01/05/2027", "Nothing was saved."},
        {"deleted on a taken day", call.arg("01/05/2027", "17:02:00", "3", "2"), "01/05/2027", "Nothing was deleted."},
    };
    for (const auto& c : refused) {
        try {
            db.rec->Execute(c.sent);
            ADD_FAILURE() << c.what << ": taken";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description(), QStringLiteral("WARNING! Data has already been uploaded to payroll.\r\nThese days belong to a "
                                                      "period payroll has taken: %1.\r\n%2")
                                           .arg(c.day, c.outcome))
                << c.what;
        }
    }
    EXPECT_EQ(Rows(logSheet), before);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtAlteredLog")), 0);
    // an addition on an open day, the row chosen on a taken one, goes in
    db.rec->Execute(call.arg("01/16/2027", "08:00:00", "1", "0"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE LogDate >= '2027-01-16'")), 1);

    Set(QStringLiteral("LockTimekeepingAfterUploadToPayroll"), QStringLiteral("0"));
    db.rec->Execute(refused[1].sent);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM tbtLogSheet WHERE LogDate = '2027-01-05 17:10:00'")), 1);
}

TEST_F(Corrections, TheMachineNumberLookUp)
{
    const struct {
        const char* value;
        const char* flag;
        const char* number;
    } cases[] = {{"2", "1", "2"}, {"000003", "1", "3"}, {"77", "1", "UNKNOWN"}, {"000004", "0", "4"}, {"000077", "0", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LogFilingsData(Ctx().SQLConnection()).MachineNumber(QString::fromLatin1(c.value), QString::fromLatin1(c.flag)),
                  QString::fromLatin1(c.number))
            << c.value;
    EXPECT_EQ(Sent().last(), QStringLiteral("sp_GetMachineNumber '000077', '0' "));
}

// The preview after corrections in place: a deleted punch leaves its employee's day broken (red),
// a corrected one moves within the day; the picture is saved for looking at it.
TEST_F(Corrections, ThePreviewAfterCorrectionsInPlace)
{
    Clock("1", "2027-01-05 07:55:42", "I");
    Clock("1", "2027-01-05 12:00:10", "O");
    Clock("1", "2027-01-05 13:00:00", "I");
    Clock("1", "2027-01-05 17:02:00", "O");
    Clock("2", "2027-01-05 08:20:00", "I");
    Clock("2", "2027-01-05 17:10:00", "O");
    Clock("3", "2027-01-06 21:58:00", "I");
    Clock("8", "2027-01-05 09:00:00", "I");
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");

    f->mshPreview->setRow(6);   // employee 2's out
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this transaction?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully deleted."));
    f->RunPreviewCommand(QStringLiteral("keyDelete"), false);
    f->mshPreview->setRow(2);   // employee 1's noon out, corrected to 12:30
    f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
    Entry()->cmbMin->setCurrentText(QStringLiteral("30"));
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully saved."));
    Click(Entry(), "cmdSave");

    EXPECT_EQ(Preview(f), (QStringList{"1|Reyes, Ana L.|01/05/2027|07:55 AM|I", "1|Reyes, Ana L.|01/05/2027|12:30 PM|O",
                                       "1|Reyes, Ana L.|01/05/2027|01:00 PM|I", "1|Reyes, Ana L.|01/05/2027|05:02 PM|O",
                                       "2|Santos, Jose C.|01/05/2027|08:20 AM|I", "3|" + f->mshPreview->TextMatrix(6, 2) + "|01/06/2027|09:58 PM|I",
                                       "8|UNKNOWN|01/05/2027|09:00 AM|I"}));
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(f->mshPreview->CellBackColorAt(r, 1) == kFailedLogColor, r >= 5) << r;
    f->mshPreview->setRow(1);
    SaveScreenshot(f, QStringLiteral("frmImportDTR-corrected.png"));
}

// The preview reads its rows by its columns' names: with the server's columns in another order
// (the hidden ones first) it lays them out, corrects and uploads the same punches.
TEST_F(Corrections, ThePreviewReadsItsRowsByColumnName)
{
    db.server->registerProcedure(QStringLiteral("proc_TIMEKEEPING_Import_DTR"), [](server::Server& s, const server::ProcArgs& a) {
        const std::optional<server::ResultSet> staged =
            s.run(QStringLiteral("TIMEKEEPING_GetImportedData '%1', '%2'").arg(a.text(0), a.text(1)));
        const int order[] = {6, 5, 0, 1, 2, 3, 4};
        server::ResultSet out;
        for (int c : order) out.columns << staged->columns[c];
        out.dateColumns.assign(7, false);
        for (const QVariantList& r : staged->rows) {
            QVariantList values;
            for (int c : order) values << r[c];
            out.rows.push_back(values);
        }
        return std::optional<server::ResultSet>(out);
    });
    Clock("1", "2027-01-05 07:55:42", "I");
    Clock("1", "2027-01-05 12:00:10", "O");
    Clock("1", "2027-01-05 13:00:00", "I");
    Clock("1", "2027-01-05 17:02:00", "O");
    auto* f = OpenImport();
    msgs.Answer(vbOK);
    Click(f, "cmdImport");
    FlexGrid& g = *f->mshPreview;
    const auto col = [&](const char* name) {
        for (int c = 0; c < g.Cols(); ++c)
            if (g.TextMatrix(0, c) == QLatin1String(name)) return c;
        return -1;
    };
    ASSERT_EQ(col("EMPNUM"), 1);
    EXPECT_EQ(g.ColWidth(col("EMPNUM")), 0);
    EXPECT_EQ(g.ColWidth(col("DATE TIME")), 0);
    EXPECT_EQ(g.ColWidth(col("EMPLOYEE NAME")), 2500);
    EXPECT_EQ(g.ColWidth(col("TYPE")), 820);
    EXPECT_EQ(g.ColAlignment(col("TIME")), flexAlignCenterCenter);
    const auto times = [&] {
        QStringList shown;
        for (int r = 1; r < g.Rows(); ++r) shown << g.TextMatrix(r, col("TIME")) + " " + g.TextMatrix(r, col("TYPE"));
        return shown;
    };
    EXPECT_EQ(times(), (QStringList{"07:55 AM I", "12:00 PM O", "01:00 PM I", "05:02 PM O"}));
    TakeSent();

    g.setRow(2);
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to delete this transaction?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully deleted."));
    f->RunPreviewCommand(QStringLiteral("keyDelete"), false);
    EXPECT_EQ(TakeSent(), (QStringList{" proc_TIMEKEEPING_AlteredLog_Save '1','01/05/2027','12:00:10',3,'000010', "
                                       "'01/05/2027','12:00:10',3,'2'"}));
    g.setRow(1);
    f->RunPreviewCommand(QStringLiteral("keyEdit"), false);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->Values().Employee, QStringLiteral("000001 - Reyes, Ana L."));
    EXPECT_EQ(Entry()->Values().OldTransTime, QDateTime(QDate(2027, 1, 5), QTime(7, 55, 42)));
    Entry()->cmbMin->setCurrentText(QStringLiteral("45"));
    msgs.ExpectStartingWith(QStringLiteral("Are you sure you want to save changes?"), vbYes);
    msgs.Expect(QStringLiteral("DTR was successfully saved."));
    Click(Entry(), "cmdSave");
    EXPECT_EQ(times(), (QStringList{"07:45 AM I", "01:00 PM I", "05:02 PM O"}));
    EXPECT_EQ(g.TextMatrix(1, col("EMPNUM")), QStringLiteral("000001"));
    EXPECT_EQ(g.TextMatrix(1, col("DATE TIME")), QStringLiteral("01/05/2027 07:45:42"));
    EXPECT_EQ(g.CellBackColorAt(1, 0), kFailedLogColor);   // two ins in a row: the earlier one is marked
    EXPECT_NE(g.CellBackColorAt(3, 0), kFailedLogColor);
    TakeSent();

    msgs.Expect(QStringLiteral("Uploading has been successfully completed."));
    Click(f, "cmdUpdate");
    EXPECT_EQ(TakeSent().filter(QStringLiteral("SaveToLogSheetNEW")),
              (QStringList{"proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/05/2027 07:45:00','I'",
                           "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/05/2027 13:00:00','I'",
                           "proc_TIMEKEEPING_Import_SaveToLogSheetNEW '1','01/05/2027 17:02:00','O'"}));
}

} // namespace
} // namespace tallora::test
