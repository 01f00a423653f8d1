#include "periods/UndertimeExemptionData.h"
#include "periods/frmUndertimeExemption.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "tests/periods/PeriodsFixture.h"
#include "tests/support/Screenshots.h"

#include <QTest>
#include <QLineEdit>
#include <QPushButton>

using namespace tallora;

namespace {

QDateTime T(const char* text) { return *ParseDateTime(QString::fromLatin1(text)); }

TEST(UndertimeExemptionOverlap, TouchingPeriodsDoNotConflictSharedTimeDoes)
{
    const std::vector<ExemptionPeriod> listed = {{T("01/20/2021 08:00"), T("01/20/2021 17:00")},
                                                 {T("01/10/2021 08:00"), T("01/10/2021 17:00")}};
    const struct { const char *from, *to; ExemptionOverlap expected; } cases[] = {
        {"01/10/2021 17:00", "01/11/2021 08:00", ExemptionOverlap::None},   // begins when the listed one ends
        {"01/10/2021 07:00", "01/10/2021 08:00", ExemptionOverlap::None},   // ends when the listed one begins
        {"01/10/2021 16:59", "01/11/2021 08:00", ExemptionOverlap::From},
        {"01/10/2021 06:00", "01/10/2021 08:01", ExemptionOverlap::To},
        {"01/09/2021 08:00", "01/12/2021 08:00", ExemptionOverlap::Both},
        {"01/10/2021 08:00", "01/10/2021 17:00", ExemptionOverlap::From},   // the same period again
        {"01/20/2021 12:00", "01/20/2021 13:00", ExemptionOverlap::From},   // the first listed row is compared too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(FindOverlap(listed, T(c.from), T(c.to), std::nullopt), c.expected);
    }
    // the period being changed is left out, and only that one
    const ExemptionPeriod edited{T("01/10/2021 08:00"), T("01/10/2021 17:00")};
    EXPECT_EQ(FindOverlap(listed, T("01/10/2021 08:00"), T("01/10/2021 18:00"), edited), ExemptionOverlap::None);
    EXPECT_EQ(FindOverlap(listed, T("01/10/2021 08:00"), T("01/20/2021 09:00"), edited), ExemptionOverlap::To);
}

// One listed period: 01/10/2027 08:00 - 01/10/2027 17:00, "Typhoon".
class UndertimeExemptions : public test::PeriodsTest {
protected:
    void SetUp() override
    {
        PeriodsTest::SetUp();
        Sql("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) "
            "VALUES ('2027-01-10 08:00:00', '2027-01-10 17:00:00', 'Typhoon')");
    }
    void Enter(frmUndertimeExemption* f, const char* from, const char* to, const char* remarks)
    {
        f->dtpFrom->setDigits(QString::fromLatin1(from));
        f->dtpTo->setDigits(QString::fromLatin1(to));
        f->txtRemarks->setText(QString::fromLatin1(remarks));
    }
    void Save(frmUndertimeExemption* f)
    {
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes, vbYesNo + vbQuestion, "Message");
        msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
        Click(f, "cmdSave");
    }
    std::vector<QStringList> Stored()
    {
        return Rows("SELECT DateStart, DateEnd, Remarks FROM tbtUndertimeExemption ORDER BY DateStart");
    }
};

// The periods come back named, latest start first, with their times to the minute.
TEST_F(UndertimeExemptions, TheListComesBackAsNamedPeriods)
{
    Sql("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) "
        "VALUES ('2027-01-12 13:30:00', '2027-01-13 09:05:00', 'Flood, second day')");
    const std::vector<ListedExemption> list = UndertimeExemptionData(Ctx().SQLConnection()).List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].start, "01/12/2027 13:30");
    EXPECT_EQ(list[0].end, "01/13/2027 09:05");
    EXPECT_EQ(list[0].remarks, "Flood, second day");
    EXPECT_EQ(list[1].start, "01/10/2027 08:00");
    EXPECT_EQ(list[1].end, "01/10/2027 17:00");
    EXPECT_EQ(list[1].remarks, "Typhoon");
}

TEST_F(UndertimeExemptions, OpeningListsThePeriodsWithTheEntryAreaClosed)
{
    auto* f = Open<frmUndertimeExemption>();
    ASSERT_EQ(f->mshlist->Rows(), 2);
    EXPECT_EQ(f->mshlist->TextMatrix(0, 0), " DATE FROM ");
    EXPECT_EQ(f->mshlist->TextMatrix(1, 0), "01/10/2027 08:00");
    EXPECT_EQ(f->mshlist->TextMatrix(1, 1), "01/10/2027 17:00");
    EXPECT_EQ(f->mshlist->TextMatrix(1, 2), "Typhoon");
    EXPECT_FALSE(f->fraEntry->isEnabled());
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_EQ(f->mshlist->HighLight(), flexHighlightNever);   // the boxes show no period yet
}

TEST_F(UndertimeExemptions, AnInvalidOrOverlappingPeriodIsRefusedAndNothingIsSent)
{
    const struct { const char *from, *to, *message; } cases[] = {
        {"", "01/11/2027 08:00", "DATE FROM is not a valid date. Please check."},
        {"01/11/2027 08:00", "02/30/2027 08:00", "DATE TO is not a valid date. Please check."},
        {"01/11/2027 08:00", "01/11/2027 24:00", "DATE TO is not a valid date. Please check."},
        {"01/11/2027 08:00", "01/11/2027 08:00", "DATE TO must be greater than DATE FROM. Please check."},
        {"01/10/2027 12:00", "01/11/2027 08:00", "DATE FROM is in conflict with the previous dates. Please check."},
        {"01/09/2027 08:00", "01/10/2027 09:00", "DATE TO is in conflict with the previous dates. Please check."},
        {"01/09/2027 08:00", "01/12/2027 08:00", "DATE FROM and DATE TO is in conflict with the previous dates. Please check."},
    };
    auto* f = Open<frmUndertimeExemption>();
    Click(f, "cmdNew");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Enter(f, c.from, c.to, "x");
        TakeSent();
        msgs.Expect(c.message, vbOK, vbExclamation, "Message");
        Click(f, "cmdSave");
        EXPECT_TRUE(Sent().isEmpty());
    }
    f->MarkSaved();
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(UndertimeExemptions, ASecondSaveAfterAnInsertChangesThatPeriod)
{
    auto* f = Open<frmUndertimeExemption>();
    Click(f, "cmdNew");
    EXPECT_TRUE(f->fraEntry->isEnabled());
    Enter(f, "01/10/2027 17:00", "01/11/2027 08:00", "Fiesta");   // touches the listed one
    Type(f, "txtRemarks", "'s eve");
    EXPECT_EQ(f->txtRemarks->text(), "Fiesta`s eve");
    TakeSent();
    Save(f);
    EXPECT_EQ(SentStarting("Insert Into tbtUndertimeExemption"),
              QStringList{"Insert Into tbtUndertimeExemption (DateStart, DateEnd, Remarks) Values ( '01/10/2027 17:00',"
                          "'01/11/2027 08:00','Fiesta`s eve')"});
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_EQ(f->mshlist->Rows(), 3);

    f->txtRemarks->setText("Fiesta (pasted 'quote')");
    TakeSent();
    Save(f);
    EXPECT_TRUE(SentStarting("Insert").isEmpty());
    EXPECT_EQ(SentStarting("Update tbtUndertimeExemption"),
              QStringList{"Update tbtUndertimeExemption Set DateStart = '01/10/2027 17:00', DateEnd = '01/11/2027 08:00', "
                          "Remarks = 'Fiesta (pasted ''quote'')'  Where DateStart = '01/10/2027 17:00' And "
                          "DateEnd = '01/11/2027 08:00' "});
    EXPECT_EQ(Stored(), (std::vector<QStringList>{{"2027-01-10 08:00:00", "2027-01-10 17:00:00", "Typhoon"},
                                                  {"2027-01-10 17:00:00", "2027-01-11 08:00:00", "Fiesta (pasted 'quote')"}}));
}

TEST_F(UndertimeExemptions, AChosenPeriodIsChangedWithItsOwnDatesAndDeleted)
{
    auto* f = Open<frmUndertimeExemption>();
    f->mshlist->setRow(1);
    f->mshlist_Click();
    EXPECT_EQ(f->dtpFrom->DisplayText(), "01/10/2027 08:00");
    EXPECT_EQ(f->mshlist->HighLight(), flexHighlightAlways);   // the period shown is lit
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_TRUE(f->cmdDelete->isEnabled());
    Click(f, "cmdEdit");
    f->dtpTo->setDigits("01/10/2027 18:00");   // overlaps only itself
    Save(f);
    EXPECT_EQ(Stored(), (std::vector<QStringList>{{"2027-01-10 08:00:00", "2027-01-10 18:00:00", "Typhoon"}}));

    msgs.ExpectStartingWith("Are you sure you want to delete the selected record?", vbYes, vbYesNo + vbQuestion, "Message");
    msgs.Expect("Data has been successfully deleted.", vbOK, vbInformation, "Message");
    Click(f, "cmdDelete");
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(f->mshlist->Rows(), 2);
    EXPECT_FALSE(f->mshlist->isEnabled());
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    EXPECT_EQ(f->dtpFrom->DisplayText(), "--/--/---- --:--");
    EXPECT_TRUE(f->cmdSave->isEnabled());   // the emptied boxes

    // after New there is no chosen period to delete
    Click(f, "cmdNew");
    msgs.Expect("There are no data to be deleted.", vbOK, vbInformation, "Message");
    f->cmdDelete_Click();
}

// A period another user deleted after the list was loaded: nothing is sent and nothing is said
// to be deleted.
TEST_F(UndertimeExemptions, DeletingAPeriodDeletedMeanwhileSaysNothingWasDeleted)
{
    auto* f = Open<frmUndertimeExemption>();
    f->mshlist->setRow(1);
    f->mshlist_Click();
    Sql("DELETE FROM tbtUndertimeExemption");
    TakeSent();
    msgs.ExpectStartingWith("Are you sure you want to delete the selected record?", vbYes);
    msgs.Expect("Nothing was deleted: the period is no longer on file (another user deleted it or changed its dates).\n"
                "The list shows the periods as stored now.",
                vbOK, vbExclamation, "Message");
    Click(f, "cmdDelete");
    EXPECT_TRUE(SentStarting("Delete").isEmpty());
    EXPECT_FALSE(f->cmdDelete->isEnabled());
}

// A change of a period another user deleted after the list was loaded: nothing is sent and
// nothing is said to be saved.
TEST_F(UndertimeExemptions, ChangingAPeriodDeletedMeanwhileSaysNothingWasSaved)
{
    auto* f = Open<frmUndertimeExemption>();
    f->mshlist->setRow(1);
    f->mshlist_Click();
    Click(f, "cmdEdit");
    f->dtpTo->setDigits("01/10/2027 18:00");
    Sql("DELETE FROM tbtUndertimeExemption");
    TakeSent();
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Nothing was saved: the period is no longer on file (another user deleted it or changed its dates).\n"
                "The list shows the periods as stored now.",
                vbOK, vbExclamation, "Message");
    Click(f, "cmdSave");
    EXPECT_TRUE(SentStarting("Update").isEmpty());
    EXPECT_TRUE(Stored().empty());
    // nothing typed is kept to be sent again
    EXPECT_EQ(f->dtpFrom->DisplayText(), "--/--/---- --:--");
    EXPECT_FALSE(f->IsChanged());
}

// Another user changed the period's remark while it was being edited here: the save writes
// nothing and names what he changed, the boxes show the period as stored, and a second Save
// sends nothing over his change; a change made after that is saved over the stored period.
TEST_F(UndertimeExemptions, ASaveRefusedForAnotherUsersChangeShowsThePeriodAsStoredNow)
{
    auto* f = Open<frmUndertimeExemption>();
    f->mshlist->setRow(1);
    f->mshlist_Click();
    Click(f, "cmdEdit");
    f->dtpTo->setDigits("01/10/2027 18:00");
    f->txtRemarks->setText("Mine");
    Sql("UPDATE tbtUndertimeExemption SET Remarks = 'Typhoon signal 3'");
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("Nothing was saved: another user changed this period since it was shown (Remarks).\n"
                "The list shows the periods as stored now.",
                vbOK, vbExclamation, "Message");
    Click(f, "cmdSave");
    const std::vector<QStringList> theirs{{"2027-01-10 08:00:00", "2027-01-10 17:00:00", "Typhoon signal 3"}};
    EXPECT_EQ(Stored(), theirs);
    EXPECT_EQ(f->dtpFrom->DisplayText(), "01/10/2027 08:00");
    EXPECT_EQ(f->dtpTo->DisplayText(), "01/10/2027 17:00");
    EXPECT_EQ(f->txtRemarks->text(), "Typhoon signal 3");
    EXPECT_FALSE(f->IsChanged());
    EXPECT_FALSE(f->cmdSave->isEnabled());
    test::SaveScreenshot(f, QStringLiteral("frmUndertimeExemption-refused.png"));

    TakeSent();
    msgs.Expect("There is nothing to save.", vbOK);
    f->cmdSave_Click();
    EXPECT_TRUE(SentStarting("Update").isEmpty());
    EXPECT_EQ(Stored(), theirs);

    // a change made on the stored period is his to save
    Click(f, "cmdEdit");
    f->dtpTo->setDigits("01/10/2027 18:00");
    Save(f);
    EXPECT_EQ(Stored(), (std::vector<QStringList>{{"2027-01-10 08:00:00", "2027-01-10 18:00:00", "Typhoon signal 3"}}));

    // a delete refused the same way keeps the period shown as stored
    Sql("UPDATE tbtUndertimeExemption SET Remarks = 'Typhoon, all day'");
    msgs.ExpectStartingWith("Are you sure you want to delete the selected record?", vbYes);
    msgs.Expect("Nothing was deleted: another user changed this period since it was shown (Remarks).\n"
                "The list shows the periods as stored now.",
                vbOK, vbExclamation, "Message");
    Click(f, "cmdDelete");
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(f->txtRemarks->text(), "Typhoon, all day");
    EXPECT_TRUE(f->cmdDelete->isEnabled());
}

// The overlap is checked in the save against the periods stored then: a period another user
// stored after the list was shown refuses the new one (and a change of a listed one), nothing
// is written and the list shows his period.
TEST_F(UndertimeExemptions, APeriodStoredMeanwhileByAnotherUserRefusesAnOverlappingSave)
{
    auto* f = Open<frmUndertimeExemption>();
    Click(f, "cmdNew");
    Enter(f, "01/11/2027 08:00", "01/11/2027 17:00", "Mine");
    Sql("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) "
        "VALUES ('2027-01-11 12:00:00', '2027-01-11 13:00:00', 'Theirs')");
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("DATE FROM and DATE TO is in conflict with the previous dates. Please check.", vbOK, vbExclamation, "Message");
    Click(f, "cmdSave");
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_EQ(f->mshlist->Rows(), 3);   // his period listed
    EXPECT_EQ(f->dtpFrom->DisplayText(), "01/11/2027 08:00");   // what was typed stays

    // a listed period moved over one stored meanwhile
    f->MarkSaved();
    f->mshlist->setRow(2);
    f->mshlist_Click();
    ASSERT_EQ(f->txtRemarks->text(), "Typhoon");
    Click(f, "cmdEdit");
    f->dtpTo->setDigits("01/10/2027 18:00");
    Sql("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) "
        "VALUES ('2027-01-10 17:30:00', '2027-01-10 17:45:00', 'Theirs too')");
    msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
    msgs.Expect("DATE FROM and DATE TO is in conflict with the previous dates. Please check.", vbOK, vbExclamation, "Message");
    Click(f, "cmdSave");
    EXPECT_EQ(Stored()[0], (QStringList{"2027-01-10 08:00:00", "2027-01-10 17:00:00", "Typhoon"}));
    f->MarkSaved();
}

// A period is changed or deleted only as the list showed it: one the list never showed (stored
// by another user since) is not read when the save runs and written over.
TEST_F(UndertimeExemptions, APeriodTheListDidNotShowIsNeitherChangedNorDeleted)
{
    UndertimeExemptionData data(Ctx().SQLConnection());
    data.List();
    Sql("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) "
        "VALUES ('2027-02-01 08:00:00', '2027-02-01 17:00:00', 'Theirs')");
    const ExemptionPeriod theirs{T("02/01/2027 08:00"), T("02/01/2027 17:00")};
    const UndertimeExemptionData::Saved saved = data.Update({T("02/01/2027 08:00"), T("02/01/2027 18:00")}, "Mine", theirs);
    EXPECT_FALSE(saved.written);
    EXPECT_TRUE(saved.row.removed);
    EXPECT_FALSE(data.Delete(theirs).written);
    EXPECT_EQ(Stored().back(), (QStringList{"2027-02-01 08:00:00", "2027-02-01 17:00:00", "Theirs"}));
}

TEST_F(UndertimeExemptions, EnterInDateFromProposesTheSameDayForDateTo)
{
    auto* f = Open<frmUndertimeExemption>();
    f->show();
    Click(f, "cmdNew");
    f->dtpFrom->setFocus();
    QTest::keyClicks(f->dtpFrom, "011120271300");
    QTest::keyClick(f->dtpFrom, Qt::Key_Return);
    EXPECT_EQ(f->dtpTo->DisplayText(), "01/11/2027 --:--");
    EXPECT_EQ(f->dtpTo->SelStart(), 11);
    EXPECT_EQ(f->focusWidget(), f->dtpTo);
    f->MarkSaved();
}

// What the periods change: the finalisation counts no undertime in them.
TEST_F(UndertimeExemptions, APeriodAddedHereClearsTheUndertimeItCovers)
{
    Sql("DELETE FROM tbtLogSheet WHERE Empnum = '000001' AND Direction = 'O'");
    Sql("INSERT INTO tbtLogSheet (Empnum, LogDate, Direction) VALUES ('000001', '2027-01-05 15:00:00', 'O')");
    EXPECT_EQ(ProcessOn0105("000001").value(4), "120");

    auto* f = Open<frmUndertimeExemption>();
    Click(f, "cmdNew");
    Enter(f, "01/05/2027 13:00", "01/05/2027 17:00", "Sports fest");
    Save(f);
    EXPECT_EQ(ProcessOn0105("000001").value(4), "0");
}

// The list lights the period the boxes show: an arrow key shows the period it lights (a No to
// dropping typed dates keeps them and the light), New turns Edit and Delete off, a saved period
// is lit, and Save and Delete name the periods they act on.
TEST_F(UndertimeExemptions, TheListLightsThePeriodShownAndQuestionsNameIt)
{
    Sql("INSERT INTO tbtUndertimeExemption (DateStart, DateEnd, Remarks) "
        "VALUES ('2027-01-12 13:00:00', '2027-01-12 17:00:00', 'Flood')");
    auto* f = Open<frmUndertimeExemption>();
    f->mshlist->setRow(1);
    f->mshlist_Click();
    EXPECT_EQ(f->dtpFrom->DisplayText(), "01/12/2027 13:00");
    QTest::keyClick(f->mshlist, Qt::Key_Down);
    EXPECT_EQ(f->mshlist->Row(), 2);
    EXPECT_EQ(f->dtpFrom->DisplayText(), "01/10/2027 08:00");
    EXPECT_EQ(f->txtRemarks->text(), "Typhoon");

    Click(f, "cmdEdit");
    Type(f, "txtRemarks", "!");
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    QTest::keyClick(f->mshlist, Qt::Key_Up);
    EXPECT_EQ(f->mshlist->Row(), 2);
    EXPECT_EQ(f->txtRemarks->text(), "Typhoon!");
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    f->mshlist->setRow(1);
    f->mshlist_Click();   // a click answered No: the light goes back to the period typed over
    EXPECT_EQ(f->mshlist->Row(), 2);

    f->dtpTo->setDigits("01/10/2027 18:00");
    msgs.Expect("Are you sure you want to save?\n01/10/2027 08:00 - 01/10/2027 18:00\nin place of 01/10/2027 08:00 - 01/10/2027 17:00",
                vbYes, vbYesNo + vbQuestion, "Message");
    msgs.Expect("Data has been successfully saved.");
    Click(f, "cmdSave");
    EXPECT_EQ(f->mshlist->TextMatrix(f->mshlist->Row(), 1), "01/10/2027 18:00");
    EXPECT_EQ(f->mshlist->HighLight(), flexHighlightAlways);
    msgs.Expect("Are you sure you want to delete the selected record?\n01/10/2027 08:00 - 01/10/2027 18:00", vbNo);
    Click(f, "cmdDelete");

    Click(f, "cmdNew");
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdDelete->isEnabled());
    EXPECT_EQ(f->mshlist->HighLight(), flexHighlightNever);
}

} // namespace
