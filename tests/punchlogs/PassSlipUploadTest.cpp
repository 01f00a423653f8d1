// The main window's pass-slip upload: the period's personal slips move to payroll with their
// minutes away and are marked; a second upload moves none of them again.
#include "core/clsUserSettings.h"
#include "core/CommandTable.h"
#include "tests/punchlogs/FilingsFixture.h"
#include "toplevel/Registration.h"

using namespace tallora;

namespace {

class PassSlipUpload : public test::FilingsTest {
protected:
    // Clears command registrations before registering the top-level commands and again after
    // firing the action, so each call starts and ends with an empty table; the confirmation is
    // scripted as answered Yes, then the result message is expected.
    void Upload(const QString& answer)
    {
        ClearCommandRegistrations();
        RegisterTopLevel();
        Ctx().gUserSettings().setActivitiesUploadPassSliptoPayroll(QStringLiteral("1"));
        msgs.Expect("Are you sure you want to upload personal pass slip(s) from 01/01/2027 to 01/15/2027 to payroll?", vbYes);
        msgs.Expect(answer);
        ActionOf(QStringLiteral("keyUploadPassSlipToPayroll"))();
        ClearCommandRegistrations();
    }
};

TEST_F(PassSlipUpload, ThePeriodsPersonalSlipsMoveOnceAndAreMarked)
{
    Sql(R"(INSERT INTO tbtPassSlip (Empnum, PassDate, Destination, Purpose, Departure, ExpectedArrival, ActualArrival, PassType)
           VALUES ('000001', '2027-01-05 00:00:00', 'Bank', 'Loan', '2027-01-05 09:00:00', '2027-01-05 10:00:00', '2027-01-05 10:45:00', '1'),
                  ('000002', '2027-01-15 00:00:00', 'Clinic', 'Check-up', '2027-01-15 14:00:00', '2027-01-15 15:00:00', '2027-01-15 15:10:00', '1'),
                  ('000002', '2027-01-06 00:00:00', 'City Hall', 'Permit', '2027-01-06 09:00:00', '2027-01-06 10:00:00', '2027-01-06 10:00:00', '0'),
                  ('000004', '2027-01-16 00:00:00', 'Bank', 'Loan', '2027-01-16 09:00:00', '2027-01-16 10:00:00', '2027-01-16 10:00:00', '1'))");
    Upload("Pass slip has been successfully uploaded to payroll\r\n2 pass slip(s) moved.");
    // Minutes run from Departure to ActualArrival: 09:00 to 10:45 gives 105, and 14:00 to 15:10
    // gives 70. The PassType '0' slip and the slip dated 01/16, outside the period, are not moved.
    const auto moved = std::vector<QStringList>{{"2027-01-20 00:00:00", "000001", "105"}, {"2027-01-20 00:00:00", "000002", "70"}};
    EXPECT_EQ(Rows("SELECT PayrollDate, Empnum, Minutes FROM tbpPassSlip ORDER BY Empnum"), moved);
    // Only the two moved slips carry the payroll date as their UploadedPayrollDate mark.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbtPassSlip WHERE UploadedPayrollDate = '2027-01-20 00:00:00'"), 2);

    // The marked slips are not picked up again, so the same period now has nothing to upload.
    Upload("Nothing to upload: there is no pass slip from 01/01/2027 to 01/15/2027.");
    EXPECT_EQ(Rows("SELECT PayrollDate, Empnum, Minutes FROM tbpPassSlip ORDER BY Empnum"), moved);
}

} // namespace
