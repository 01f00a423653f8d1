#include "periods/frmExemptedToLog.h"
#include "periods/frmWithoutHolidayPrivilege.h"
#include "platform/db/LoadedRows.h"
#include "platform/ui/FlexGrid.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "tests/periods/PeriodsFixture.h"

using namespace tallora;

namespace {

// 000003 is exempted from punching; nobody is without holiday privilege.
class ExemptionLists : public test::PeriodsTest {
protected:
    void SetUp() override
    {
        PeriodsTest::SetUp();
        Sql("INSERT INTO tbtExemptedToLog (Empnum) VALUES ('000003')");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(Ctx().SQLConnection());
    }
    template <class Screen> void Add(Screen* f, const char* empnum)
    {
        lists.Pick(QString::fromLatin1(empnum));
        f->cmdAdd_Click();
    }
    template <class Screen> void Save(Screen* f)
    {
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes, vbYesNo + vbQuestion, ApplicationTitle());
        msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
        f->cmdSave_Click();
    }
    QStringList Stored(const char* table)
    {
        QStringList out;
        for (const QStringList& r : Rows(QStringLiteral("SELECT Empnum FROM %1 ORDER BY Empnum").arg(table))) out << r[0];
        return out;
    }
    Fenwood::ScriptedChooser lists;
};

TEST_F(ExemptionLists, AddingAndSavingStoresTheEmployeesAdded)
{
    auto* f = Open<frmExemptedToLog>();
    ASSERT_EQ(f->mshlist->Rows(), 2);
    EXPECT_EQ(f->mshlist->TextMatrix(1, 1), "000003");
    EXPECT_EQ(f->mshlist->TextMatrix(1, 2), "O'Brien, Mark");
    EXPECT_EQ(f->mshlist->ColWidth(2), 3850);

    Add(f, "000001");
    EXPECT_EQ(f->mshlist->TextMatrix(2, 2), "Reyes, Ana L.");
    EXPECT_TRUE(f->IsChanged());
    // an employee listed already: told, and the list opens again
    lists.Pick("000001").Pick("000002");
    msgs.Expect("Employee already exists in the list. Please select another employee", vbOK, vbInformation);
    f->cmdAdd_Click();
    EXPECT_EQ(f->mshlist->Rows(), 4);
    EXPECT_EQ(lists.Shown.size(), 3);
    EXPECT_EQ(lists.Shown[0].list, "objEmployee");

    TakeSent();
    Save(f);
    EXPECT_EQ(Sent(), (QStringList{"proc_TIMEKEEPING_Load_ExemptedToLog",
                                   " proc_TIMEKEEPING_Save_ExemptedToLog '000001', 'Reyes, Ana L.'",
                                   " proc_TIMEKEEPING_Save_ExemptedToLog '000002', 'Santos, Jose C.'",
                                   "proc_TIMEKEEPING_Load_ExemptedToLog"}));   // the list as stored, read again
    EXPECT_EQ(Stored("tbtExemptedToLog"), (QStringList{"000001", "000002", "000003"}));
    EXPECT_FALSE(f->IsChanged());
}

TEST_F(ExemptionLists, RemovingTheOnlyEmployeeLeavesAnEmptyRowAndAnEmptyStoredList)
{
    auto* f = Open<frmExemptedToLog>();
    msgs.ExpectStartingWith("Are you sure you want to remove the selected employee from the list?", vbYes, vbYesNo + vbQuestion);
    f->cmdRemove_Click();
    ASSERT_EQ(f->mshlist->Rows(), 2);
    EXPECT_TRUE(f->mshlist->TextMatrix(1, 1).isEmpty());

    TakeSent();
    Save(f);
    EXPECT_TRUE(SentStarting("proc_TIMEKEEPING_Save_ExemptedToLog").isEmpty());   // no junk row
    EXPECT_TRUE(Stored("tbtExemptedToLog").isEmpty());

    Add(f, "000004");   // fills the empty row
    EXPECT_EQ(f->mshlist->Rows(), 2);
    EXPECT_EQ(f->mshlist->TextMatrix(1, 1), "000004");
    msgs.Expect(EditScreen::DisregardQuestion(), vbYes);   // closing with the addition unsaved
    Click(f, "cmdExit");
    EXPECT_TRUE(Stored("tbtExemptedToLog").isEmpty());
}

TEST_F(ExemptionLists, RemovingOneOfSeveralDeletesTheCurrentRow)
{
    Sql("INSERT INTO tbtWithoutHolidayPrivilege (Empnum) VALUES ('000001'), ('000002'), ('000004')");
    auto* f = Open<frmWithoutHolidayPrivilege>();
    ASSERT_EQ(f->mshlist->Rows(), 4);
    f->mshlist->setRow(2);
    msgs.ExpectStartingWith("Are you sure you want to remove the selected employee from the list?", vbNo);
    f->cmdRemove_Click();
    EXPECT_EQ(f->mshlist->Rows(), 4);
    msgs.Answer(vbYes);
    f->cmdRemove_Click();
    Save(f);
    EXPECT_EQ(Stored("tbtWithoutHolidayPrivilege"), (QStringList{"000001", "000004"}));
    EXPECT_EQ(Stored("tbtExemptedToLog"), QStringList{"000003"});
}

// A user below the level that reaches every department sees the listed employees his access
// rows reach and no other; his save leaves the others listed.
TEST_F(ExemptionLists, ALimitedUserSeesAndChangesOnlyTheEmployeesHeReaches)
{
    Sql("INSERT INTO tbtExemptedToLog (Empnum) VALUES ('000004')");
    Sql("INSERT INTO tbUserSettings (UserID, UserLevel, DepartmentCode, SectionCode, Status) VALUES ('TK02', '02', 'D02', '', '1')");
    Ctx().gUserId = QStringLiteral("TK02");
    Ctx().gUserLevel = QStringLiteral("02");
    auto* f = Open<frmExemptedToLog>();
    ASSERT_EQ(f->mshlist->Rows(), 2);
    EXPECT_EQ(f->mshlist->TextMatrix(1, 1), "000004");
    f->mshlist->setRow(1);
    msgs.ExpectStartingWith("Are you sure you want to remove the selected employee from the list?", vbYes);
    f->cmdRemove_Click();
    Save(f);
    EXPECT_EQ(Stored("tbtExemptedToLog"), QStringList{"000003"});
    // with no access row he sees nobody
    Sql("DELETE FROM tbUserSettings WHERE UserID = 'TK02'");
    Screens().UnloadAll();
    auto* again = Open<frmExemptedToLog>();
    for (int r = 1; r < again->mshlist->Rows(); ++r) EXPECT_EQ(again->mshlist->TextMatrix(r, 1), "");
}

// A save stores what the user added and removes what he removed, nothing else: another user's
// entry saved meanwhile stays; a save with nothing edited writes nothing; an employee this save
// adds or removes that another user added or removed meanwhile stops the save, which says so.
TEST_F(ExemptionLists, ASaveTouchesOnlyTheEmployeesAddedOrRemovedHere)
{
    for (const char* table : {"tbtExemptedToLog", "tbtWithoutHolidayPrivilege"}) {
        SCOPED_TRACE(table);
        Sql(QStringLiteral("DELETE FROM %1; INSERT INTO %1 (Empnum) VALUES ('000003')").arg(table));
        ExemptionListScreen* f = QLatin1String(table) == QLatin1String("tbtExemptedToLog")
                                     ? static_cast<ExemptionListScreen*>(Open<frmExemptedToLog>())
                                     : Open<frmWithoutHolidayPrivilege>();
        TakeSent();
        msgs.Expect("There is nothing to save.", vbOK, vbInformation, "Information");
        f->cmdSave_Click();
        EXPECT_TRUE(TakeSent().isEmpty());

        Sql(QStringLiteral("INSERT INTO %1 (Empnum) VALUES ('000002')").arg(table));   // the other user's entry
        Add(f, "000001");
        Save(f);
        EXPECT_EQ(Stored(table), (QStringList{"000001", "000002", "000003"}));

        // removed here, while another user added the same employee this save adds: nothing written
        Sql(QStringLiteral("INSERT INTO %1 (Empnum) VALUES ('000004')").arg(table));
        f->mshlist->setRow(1);   // 000003
        msgs.ExpectStartingWith("Are you sure you want to remove the selected employee from the list?", vbYes);
        f->cmdRemove_Click();
        Add(f, "000004");
        msgs.ExpectStartingWith("Are you sure you want to save?", vbYes);
        msgs.Expect(StaleRowsText({"000004"}), vbYes, vbYesNo + vbExclamation, "Warning!");
        f->cmdSave_Click();
        EXPECT_EQ(Stored(table), (QStringList{"000001", "000002", "000003", "000004"}));
        // reloaded: the stored list shown
        EXPECT_EQ(f->mshlist->Rows(), 5);
        EXPECT_FALSE(f->IsChanged());

        f->mshlist->setRow(3);   // 000003 (the list is in number order)
        ASSERT_EQ(f->mshlist->TextMatrix(3, 1), "000003");
        msgs.ExpectStartingWith("Are you sure you want to remove the selected employee from the list?", vbYes);
        f->cmdRemove_Click();
        TakeSent();
        Save(f);
        EXPECT_EQ(SentStarting("Delete"), QStringList{QStringLiteral("Delete %1 Where Empnum = '000003'").arg(table)});
        EXPECT_EQ(Stored(table), (QStringList{"000001", "000002", "000004"}));
        f->close();
    }
}

// What the lists change: the finalisation of processing reads them.
TEST_F(ExemptionLists, AnEmployeeAddedHereIsTreatedSoByTheFinalisation)
{
    Sql("INSERT INTO tbcHoliday (Code, Description, Fixed, HolidayDate, HolidayType, Status) "
        "VALUES ('FST', 'Town Fiesta', '0', '2027-01-05 00:00:00', '0', '1')");
    EXPECT_EQ(ProcessOn0105("000002"), (QStringList{"520", "0", "20", "0", "0"}));   // 20 minutes late
    EXPECT_EQ(ProcessOn0105("000001").value(0), "540");

    auto* exempted = Open<frmExemptedToLog>();
    Add(exempted, "000002");
    Save(exempted);
    auto* withoutHoliday = Open<frmWithoutHolidayPrivilege>();
    Add(withoutHoliday, "000001");
    Save(withoutHoliday);

    const QStringList late = ProcessOn0105("000002");
    EXPECT_EQ(late.value(2), "0");   // no tardiness for an employee who does not punch
    EXPECT_EQ(late.value(3), "1");
    EXPECT_EQ(ProcessOn0105("000001").value(0), "0");   // no holiday pay
}

// Remove takes off the employee the list lights and names him; Save names the employees it adds
// and removes.
TEST_F(ExemptionLists, RemoveAndSaveNameTheEmployeesTheyActOn)
{
    Sql("INSERT INTO tbtWithoutHolidayPrivilege (Empnum) VALUES ('000001'), ('000002'), ('000004')");
    auto* f = Open<frmWithoutHolidayPrivilege>();
    ASSERT_EQ(f->mshlist->TextMatrix(2, 1), "000002");
    f->mshlist->setRow(2);
    msgs.Answer(vbYes);
    f->cmdRemove_Click();
    ASSERT_EQ(msgs.Shown.size(), 1);
    EXPECT_TRUE(msgs.Shown[0].prompt.startsWith("Are you sure you want to remove the selected employee from the list?\n000002 "))
        << msgs.Shown[0].prompt.toStdString();
    EXPECT_EQ(f->mshlist->TextMatrix(1, 1), "000001");
    EXPECT_EQ(f->mshlist->TextMatrix(2, 1), "000004");
    Add(f, "000003");
    msgs.Expect("Are you sure you want to save?\nAdded: 000003\nRemoved: 000002", vbYes, vbYesNo + vbQuestion, ApplicationTitle());
    msgs.Expect("Data has been successfully saved.", vbOK, vbInformation, "Message");
    f->cmdSave_Click();
    EXPECT_EQ(Stored("tbtWithoutHolidayPrivilege"), (QStringList{"000001", "000003", "000004"}));
}

} // namespace
