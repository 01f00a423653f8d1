#include "periods/frmHolidays.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "reports/ReportRoutines.h"
#include "tests/periods/PeriodsFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using namespace tallora;

namespace {

class Holidays : public test::PeriodsTest {
protected:
    void SetUp() override
    {
        PeriodsTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcHoliday (Code, Description, Greetings, Fixed, HolidayDate, HolidayType, Status) VALUES
              ('NYD', 'New Year''s Day', 'Happy New Year!', '1', '2020-01-01 00:00:00', '0', '1'),
              ('EDSA', 'People Power Day', 'Never again', '1', '2020-02-25 00:00:00', '', '1'),
              ('H007', 'City Charter Day', 'Happy Charter Day!', '0', '2027-01-12 00:00:00', '1', '0');
        )"));
    }
    // The row of the list that shows a code.
    static int RowOf(frmHolidays* f, const QString& code)
    {
        for (int r = 1; r < f->mshFileValue->Rows(); ++r)
            if (f->mshFileValue->TextMatrix(r, 0) == code) return r;
        return -1;
    }
    static void Choose(frmHolidays* f, const QString& code)
    {
        f->mshFileValue->setRow(RowOf(f, code));
        f->mshFileValue_EnterCell();   // as the click on the row does
    }
    void Save(frmHolidays* f)
    {
        msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes, vbYesNo + vbQuestion, "Warning!");
        msgs.Expect("Holiday record has been successfully saved.", vbOK, vbInformation, ApplicationTitle());
        Click(f, "cmdFileValue(3)");
    }
};

// The list comes back as holidays whose every value stands under its name, in code order,
// inactive holidays and an empty type as stored.
TEST_F(Holidays, TheListComesBackAsNamedHolidays)
{
    TakeSent();
    const std::vector<Holiday> list = HolidayData(Ctx().SQLConnection()).List();
    // the list, and every holiday's stored row as loaded (what its save compares)
    EXPECT_EQ(Sent(), (QStringList{"sp_GetHolidayFile '', '0'", "SELECT * FROM tbcHoliday"}));
    const struct {
        const char *code, *description, *greeting, *date, *type, *fixed, *active;
    } expected[] = {
        {"EDSA", "People Power Day", "Never again", "2020-02-25", "", "1", "1"},
        {"H007", "City Charter Day", "Happy Charter Day!", "2027-01-12", "1", "0", "0"},
        {"NYD", "New Year's Day", "Happy New Year!", "2020-01-01", "0", "1", "1"},
    };
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(e.code);
        EXPECT_EQ(list[i].code, e.code);
        EXPECT_EQ(list[i].description, e.description);
        EXPECT_EQ(list[i].greeting, e.greeting);
        EXPECT_EQ(list[i].date, QDate::fromString(e.date, Qt::ISODate));
        EXPECT_EQ(list[i].type, e.type);
        EXPECT_EQ(list[i].fixed, e.fixed);
        EXPECT_EQ(list[i].active, e.active);
    }
}

TEST_F(Holidays, OpeningListsCodeAndDescriptionAndWaitsForAChoice)
{
    TakeSent();
    auto* f = Open<frmHolidays>();
    ASSERT_EQ(f->mshFileValue->Rows(), 4);
    EXPECT_EQ(f->mshFileValue->TextMatrix(0, 0), " CODE ");
    EXPECT_EQ(f->mshFileValue->TextMatrix(1, 0), "EDSA");
    EXPECT_EQ(f->mshFileValue->TextMatrix(1, 4), "02/25/2020");
    EXPECT_GT(f->mshFileValue->ColWidth(1), 0);
    EXPECT_EQ(f->mshFileValue->ColWidth(2), 0);
    EXPECT_TRUE(f->cmdFileValue[0]->isEnabled());
    EXPECT_FALSE(f->cmdFileValue[1]->isEnabled());
    EXPECT_FALSE(f->cmdFileValue[3]->isEnabled());
    EXPECT_TRUE(f->optFileValue[0]->isChecked());
    EXPECT_TRUE(f->chkFileValue[1]->isChecked());
    EXPECT_FALSE(f->chkFileValue[0]->isChecked());
    EXPECT_EQ(Sent(), (QStringList{"sp_GetHolidayFile '', '0'", "SELECT * FROM tbcHoliday"}));
    // The details show no holiday yet, so no row of the list is lit as if it were the one shown.
    EXPECT_EQ(f->mshFileValue->HighLight(), flexHighlightNever);
    EXPECT_TRUE(f->txtFileValue[0]->text().isEmpty());
    Choose(f, "EDSA");   // the first row, as clicked
    EXPECT_EQ(f->txtFileValue[1]->text(), "People Power Day");
    EXPECT_EQ(f->mshFileValue->HighLight(), flexHighlightAlways);
}

TEST_F(Holidays, ANewHolidayIsSavedWithBackQuotesAndTheDateAsMonthDayYear)
{
    auto* f = Open<frmHolidays>();
    Click(f, "cmdFileValue(0)");
    EXPECT_EQ(f->txtFileValue[0]->text(), "H008");
    EXPECT_FALSE(f->txtFileValue[0]->isReadOnly());
    EXPECT_FALSE(f->cmdFileValue[0]->isEnabled());
    Type(f, "txtFileValue(1)", "Founder's Day");
    EXPECT_EQ(f->txtFileValue[1]->text(), "Founder`s Day");   // typing the apostrophe gives a back-quote
    f->txtFileValue[2]->setText("It's a holiday");           // pasted
    f->dtFileValue->setValue(QDate(2027, 1, 5));
    Click(f, "optFileValue(1)");
    TakeSent();
    Save(f);

    EXPECT_EQ(SentStarting("sp_SaveHolidayFile"),
              QStringList{"sp_SaveHolidayFile'H008','Founder`s Day','It`s a holiday','01/05/2027','1','0','1','0'"});
    EXPECT_EQ(Rows("SELECT Description, Greetings, Fixed, HolidayDate, HolidayType, Status FROM tbcHoliday WHERE Code = 'H008'"),
              (std::vector<QStringList>{{"Founder`s Day", "It`s a holiday", "0", "2027-01-05 00:00:00", "1", "1"}}));
    EXPECT_EQ(f->mshFileValue->Rows(), 5);
    EXPECT_TRUE(f->txtFileValue[1]->text().isEmpty());
    EXPECT_TRUE(f->cmdFileValue[0]->isEnabled());
    EXPECT_FALSE(f->cmdFileValue[3]->isEnabled());
    EXPECT_FALSE(f->IsChanged());
}

// New starts from the defaults (Legal, not fixed, active), whatever holiday was shown before it:
// a new holiday saved after a Special, fixed, inactive one was shown takes none of its type or
// ticks.
TEST_F(Holidays, ANewHolidayStartsFromTheDefaultsNotTheHolidayShownBefore)
{
    auto* f = Open<frmHolidays>();
    Choose(f, "H007");   // Special, not fixed, inactive
    ASSERT_TRUE(f->optFileValue[1]->isChecked());
    Choose(f, "NYD");    // Legal, fixed, active
    Choose(f, "H007");
    f->chkFileValue[0]->click();   // ticked, then dropped by New
    msgs.ExpectStartingWith("Data has NOT been saved. Disregard changes?", vbYes);
    Click(f, "cmdFileValue(0)");
    EXPECT_TRUE(f->optFileValue[0]->isChecked());
    EXPECT_FALSE(f->chkFileValue[0]->isChecked());
    EXPECT_TRUE(f->chkFileValue[1]->isChecked());
    Type(f, "txtFileValue(1)", "Walk Day");
    Type(f, "txtFileValue(2)", "Hi");
    Save(f);
    EXPECT_EQ(Rows("SELECT Fixed, HolidayType, Status FROM tbcHoliday WHERE Description = 'Walk Day'"),
              (std::vector<QStringList>{{"0", "0", "1"}}));
}

// The boxes take no more than their columns hold (code 10, description 100, greeting 255),
// typed or pasted: a 47-character code and a 305-character description are cut to them.
TEST_F(Holidays, TheBoxesTakeNoMoreThanTheirColumnsHold)
{
    auto* f = Open<frmHolidays>();
    Click(f, "cmdFileValue(0)");
    f->txtFileValue[0]->clear();
    Type(f, "txtFileValue(0)", QString(47, QLatin1Char('C')));
    EXPECT_EQ(f->txtFileValue[0]->text(), QString(10, QLatin1Char('C')));
    f->txtFileValue[1]->setFocus();
    f->txtFileValue[1]->clear();
    f->txtFileValue[1]->insert(QString(305, QLatin1Char('d')));   // pasted
    EXPECT_EQ(f->txtFileValue[1]->text().size(), 100);
    EXPECT_EQ(f->txtFileValue[2]->maxLength(), 255);
    f->MarkSaved();
}

TEST_F(Holidays, AnEmptyFieldIsRefusedAfterTheQuestionAndNothingIsSent)
{
    const struct { const char* box; const char* message; } cases[] = {
        {"txtFileValue(0)", "Code is empty. Data has NOT been saved."},
        {"txtFileValue(1)", "Description is empty. Data has NOT been saved."},
        {"txtFileValue(2)", "Greetings is empty. Data has NOT been saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto* f = Open<frmHolidays>();
        f->show();
        Click(f, "cmdFileValue(0)");
        f->txtFileValue[1]->setText("Founding");
        f->txtFileValue[2]->setText(" ");   // a blank counts as text
        Control<QLineEdit>(f, c.box)->clear();
        TakeSent();
        msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
        msgs.Expect(c.message, vbOK, vbExclamation, ApplicationTitle());
        Click(f, "cmdFileValue(3)");
        EXPECT_TRUE(Sent().isEmpty());
        EXPECT_TRUE(f->cmdFileValue[3]->isEnabled());
        EXPECT_EQ(f->focusWidget(), Control<QLineEdit>(f, c.box));
        f->MarkSaved();
        Screens().UnloadAll();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcHoliday"), 3);
}

TEST_F(Holidays, ChoosingAHolidayShowsItAndSavingItUpdatesThatRow)
{
    auto* f = Open<frmHolidays>();
    Choose(f, "EDSA");
    EXPECT_TRUE(f->txtFileValue[0]->isReadOnly());
    EXPECT_EQ(f->txtFileValue[1]->text(), "People Power Day");
    EXPECT_EQ(f->dtFileValue->Date(), QDate(2020, 2, 25));
    EXPECT_FALSE(f->optFileValue[0]->isChecked());   // an empty type selects neither
    EXPECT_FALSE(f->optFileValue[1]->isChecked());
    EXPECT_TRUE(f->chkFileValue[0]->isChecked());
    EXPECT_TRUE(f->cmdFileValue[1]->isEnabled());
    EXPECT_TRUE(f->cmdFileValue[3]->isEnabled());

    Choose(f, "H007");
    EXPECT_TRUE(f->optFileValue[1]->isChecked());
    EXPECT_FALSE(f->chkFileValue[0]->isChecked());
    EXPECT_FALSE(f->chkFileValue[1]->isChecked());

    Choose(f, "EDSA");
    TakeSent();
    msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
    Click(f, "cmdFileValue(3)");   // shown as stored: nothing sent
    EXPECT_TRUE(Sent().isEmpty());
    Type(f, "txtFileValue(2)", "!");
    Save(f);   // neither type selected: sent as special
    EXPECT_EQ(Rows("SELECT HolidayType, Description, Greetings FROM tbcHoliday WHERE Code = 'EDSA'"),
              (std::vector<QStringList>{{"1", "People Power Day", "Never again!"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcHoliday"), 3);
}

TEST_F(Holidays, AnEditedHolidayIsNotLeftSilently)
{
    auto* f = Open<frmHolidays>();
    Choose(f, "EDSA");
    Type(f, "txtFileValue(1)", "X");
    msgs.Expect(EditScreen::DisregardQuestion(), vbNo);
    Choose(f, "NYD");
    EXPECT_EQ(f->mshFileValue->TextMatrix(f->mshFileValue->Row(), 0), "EDSA");
    EXPECT_EQ(f->txtFileValue[1]->text(), "People Power DayX");

    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
    Choose(f, "NYD");
    EXPECT_EQ(f->txtFileValue[1]->text(), "New Year's Day");
}

TEST_F(Holidays, SearchFindsTheFirstCodeOrDescriptionThatBeginsWithTheText)
{
    auto* f = Open<frmHolidays>();
    EXPECT_EQ(f->txtSearch->text(), "Search");
    QTest::mouseClick(f->txtSearch, Qt::LeftButton);
    EXPECT_TRUE(f->txtSearch->text().isEmpty());
    Type(f, "txtSearch", "h0");
    EXPECT_EQ(f->txtFileValue[0]->text(), "H007");

    Click(f, "searchOpt(1)");
    f->txtSearch->clear();
    Type(f, "txtSearch", "new y");
    EXPECT_EQ(f->mshFileValue->Row(), RowOf(f, "NYD"));
    EXPECT_EQ(f->mshFileValue->TopRow(), RowOf(f, "NYD"));
    EXPECT_EQ(f->txtFileValue[1]->text(), "New Year's Day");

    Type(f, "txtSearch", "zz");   // no match: nothing moves
    EXPECT_EQ(f->mshFileValue->Row(), RowOf(f, "NYD"));
}

TEST_F(Holidays, DeletingTheLastHolidayEmptiesTheList)
{
    Sql("DELETE FROM tbcHoliday WHERE Code <> 'NYD'");
    auto* f = Open<frmHolidays>();
    Choose(f, "NYD");
    TakeSent();
    msgs.ExpectStartingWith("Record will be permanently deleted from the database.\nAre you sure?", vbYes, vbYesNo + vbCritical, "Warning!");
    msgs.Expect("Holiday record was successfully deleted.");
    Click(f, "cmdFileValue(1)");
    EXPECT_EQ(SentStarting("sp_SaveHolidayFile"),
              QStringList{"sp_SaveHolidayFile'NYD','New Year''s Day','Happy New Year!','01/01/2020','0','1','1','1'"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcHoliday"), 0);
    EXPECT_EQ(f->mshFileValue->Rows(), 1);
    EXPECT_FALSE(f->cmdFileValue[1]->isEnabled());
}

// A holiday another user deleted after the list was loaded: nothing is sent, and the message says
// that nothing was deleted; the list then shows what is on file.
TEST_F(Holidays, DeletingAHolidayDeletedMeanwhileSaysNothingWasDeleted)
{
    auto* f = Open<frmHolidays>();
    Choose(f, "NYD");
    const int before = Count("SELECT COUNT(*) FROM tbcHoliday");
    Sql("DELETE FROM tbcHoliday WHERE Code = 'NYD'");
    TakeSent();
    msgs.ExpectStartingWith("Record will be permanently deleted from the database.\nAre you sure?", vbYes);
    msgs.Expect("Nothing was deleted: the holiday is no longer on file (another user deleted it).", vbOK, vbExclamation);
    Click(f, "cmdFileValue(1)");
    EXPECT_TRUE(SentStarting("sp_SaveHolidayFile").isEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcHoliday"), before - 1);
    EXPECT_EQ(RowOf(f, "NYD"), -1);
}

// A change of a holiday another user deleted meanwhile: nothing is written, and the list shows
// the holidays as stored, without it.
TEST_F(Holidays, ChangingAHolidayDeletedMeanwhileShowsTheStoredList)
{
    auto* f = Open<frmHolidays>();
    Choose(f, "NYD");
    f->txtFileValue[1]->setText("New Year's Day, changed");
    Sql("DELETE FROM tbcHoliday WHERE Code = 'NYD'");
    msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes);
    msgs.Expect("Nothing was saved: the holiday is no longer on file (another user deleted it).\n"
                "The list shows the holidays as stored now.",
                vbOK, vbExclamation);
    Click(f, "cmdFileValue(3)");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcHoliday WHERE Code = 'NYD'"), 0);
    EXPECT_EQ(RowOf(f, "NYD"), -1);
    EXPECT_FALSE(f->IsChanged());
}

TEST_F(Holidays, PrintListOpensTheHolidayListReport)
{
    struct Engine : ReportEngine {
        QString file, caption;
        QStringList values{"x"};
        void PrepareReport(const QString& f, const QStringList& v) override { file = f, values = v; }
        void ShowReport(bool, const QString& c) override { caption = c; }
    } engine;
    ReportEngine* before = SetReportEngine(&engine);
    auto* f = Open<frmHolidays>();
    Click(f, "cmdFileValue(4)");
    SetReportEngine(before);
    EXPECT_TRUE(engine.file.endsWith("REPORTS/HolidayList.rpt")) << engine.file.toStdString();
    EXPECT_TRUE(engine.values.isEmpty());
    EXPECT_EQ(engine.caption, "LIST OF HOLIDAYS");
}

// The road a holiday takes: added here, read by Process DTR on its date.
TEST_F(Holidays, AHolidayAddedHereGivesHolidayMinutesInProcessing)
{
    EXPECT_EQ(ProcessOn0105("000001").value(0), "0");

    auto* f = Open<frmHolidays>();
    Click(f, "cmdFileValue(0)");
    f->txtFileValue[1]->setText("Town Fiesta");
    f->txtFileValue[2]->setText("Viva!");
    f->dtFileValue->setValue(QDate(2027, 1, 5));
    Save(f);

    const QStringList row = ProcessOn0105("000001");
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row[0], "540");   // a legal holiday: the nine scheduled hours, all worked
}

// Save and Delete name the holiday they act on; Delete acts on the holiday as it was shown, what
// was typed over it aside.
TEST_F(Holidays, SaveAndDeleteNameTheHolidayTheyActOn)
{
    auto* f = Open<frmHolidays>();
    Choose(f, "EDSA");
    Type(f, "txtFileValue(1)", "X");
    msgs.Expect("Are you sure you want to save the changes?\nHoliday EDSA - People Power DayX", vbNo, vbYesNo + vbQuestion, "Warning!");
    Click(f, "cmdFileValue(3)");
    msgs.Expect("Record will be permanently deleted from the database.\nAre you sure?\nHoliday EDSA - People Power Day", vbYes,
                vbYesNo + vbCritical, "Warning!");
    msgs.Expect("Holiday record was successfully deleted.");
    Click(f, "cmdFileValue(1)");
    EXPECT_EQ(Rows("SELECT Code FROM tbcHoliday ORDER BY Code"), (std::vector<QStringList>{{"H007"}, {"NYD"}}));
    // a new one is named by the code New proposed
    Click(f, "cmdFileValue(0)");
    const QString code = f->txtFileValue[0]->text();
    Type(f, "txtFileValue(1)", "Walk Day");
    Type(f, "txtFileValue(2)", "Happy!");
    msgs.Expect("Are you sure you want to save the changes?\nHoliday " + code + " - Walk Day", vbNo);
    Click(f, "cmdFileValue(3)");
    f->MarkSaved();
}

} // namespace

// A new holiday never replaces one on file: a code another timekeeper took after New proposed it
// gives the next free code; a code typed over one on file is refused and nothing is written.
TEST_F(Holidays, ANewHolidayNeverReplacesOneOnFile)
{
    const QString others = "SELECT Code, Description, Greetings, Fixed, HolidayDate, HolidayType, Status FROM tbcHoliday ORDER BY Code";
    auto* f = Open<frmHolidays>();
    {
        SCOPED_TRACE("the proposed code taken meanwhile");
        Click(f, "cmdFileValue(0)");
        ASSERT_EQ(f->txtFileValue[0]->text(), "H008");
        Sql(QStringLiteral("INSERT INTO tbcHoliday (Code, Description, Greetings, Fixed, HolidayDate, HolidayType, Status) "
                           "VALUES ('H008', 'Their Day', 'Theirs', '0', '2027-03-01 00:00:00', '0', '1')"));
        const auto before = Rows(others);
        Type(f, "txtFileValue(1)", "Our Day");
        Type(f, "txtFileValue(2)", "Ours");
        msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes, vbYesNo + vbQuestion, "Warning!");
        msgs.Expect("Code H008 was taken meanwhile by another holiday; this one is saved as H009.", vbOK, vbInformation,
                    ApplicationTitle());
        msgs.Expect("Holiday record has been successfully saved.", vbOK, vbInformation, ApplicationTitle());
        Click(f, "cmdFileValue(3)");
        auto after = Rows(others);
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(Rows("SELECT Description FROM tbcHoliday WHERE Code = 'H009'"), (std::vector<QStringList>{{"Our Day"}}));
        after.erase(std::remove_if(after.begin(), after.end(), [](const QStringList& r) { return r.at(0) == "H009"; }), after.end());
        EXPECT_EQ(after, before);
    }
    {
        SCOPED_TRACE("a code on file typed in");
        Click(f, "cmdFileValue(0)");
        f->txtFileValue[0]->setText("nyd");
        Type(f, "txtFileValue(1)", "Not New Year");
        Type(f, "txtFileValue(2)", "Nope");
        const auto before = Rows(others);
        TakeSent();
        msgs.ExpectStartingWith("Are you sure you want to save the changes?", vbYes, vbYesNo + vbQuestion, "Warning!");
        msgs.Expect("Code nyd is already used by another holiday. Data has NOT been saved.", vbOK, vbExclamation,
                    ApplicationTitle());
        Click(f, "cmdFileValue(3)");
        EXPECT_EQ(Rows(others), before);
        EXPECT_TRUE(SentStarting("sp_SaveHolidayFile").isEmpty());
        EXPECT_TRUE(f->IsChanged());   // the typed holiday is still there to correct
        msgs.Expect(EditScreen::DisregardQuestion(), vbYes);
        f->close();
    }
}
