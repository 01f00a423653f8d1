#include "periods/frmExemptedToLog.h"
#include "periods/frmWithoutHolidayPrivilege.h"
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
        msgs.Expect("Are you sure you want to save?", vbYes, vbYesNo + vbQuestion, ApplicationTitle());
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

TEST_F(ExemptionLists, AddingAndSavingReplacesTheStoredList)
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
    EXPECT_EQ(Sent(), (QStringList{" Truncate Table tbtExemptedToLog",
                                             " proc_TIMEKEEPING_Save_ExemptedToLog '000003', 'O''Brien, Mark'",
                                             " proc_TIMEKEEPING_Save_ExemptedToLog '000001', 'Reyes, Ana L.'",
                                             " proc_TIMEKEEPING_Save_ExemptedToLog '000002', 'Santos, Jose C.'"}));
    EXPECT_EQ(Stored("tbtExemptedToLog"), (QStringList{"000001", "000002", "000003"}));
    EXPECT_FALSE(f->IsChanged());
}

TEST_F(ExemptionLists, RemovingTheOnlyEmployeeLeavesAnEmptyRowAndAnEmptyStoredList)
{
    auto* f = Open<frmExemptedToLog>();
    msgs.Expect("Are you sure you want to remove the selected employee from the list?", vbYes, vbYesNo + vbQuestion);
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
    msgs.Expect("Are you sure you want to remove the selected employee from the list?", vbNo);
    f->cmdRemove_Click();
    EXPECT_EQ(f->mshlist->Rows(), 4);
    msgs.Answer(vbYes);
    f->cmdRemove_Click();
    Save(f);
    EXPECT_EQ(Stored("tbtWithoutHolidayPrivilege"), (QStringList{"000001", "000004"}));
    EXPECT_EQ(Stored("tbtExemptedToLog"), QStringList{"000003"});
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

} // namespace
