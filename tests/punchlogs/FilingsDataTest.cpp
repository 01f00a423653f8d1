// The filing screens' data class: lists come back as named rows (hidden columns included), and
// each save and delete runs its own command, the text its builder gives, on the connection the
// class was given; the class hands out no connection.
#include "punchlogs/LogFilingsData.h"
#include "tests/punchlogs/FilingsFixture.h"

#include <functional>

using namespace tallora;

namespace {

template <class T> concept HandsOutConnection = requires(T& data) { data.Cn(); };
static_assert(!HandsOutConnection<LogFilingsData>, "the data class runs its own commands");

class FilingsData : public test::FilingsTest {
protected:
    LogFilingsData Data() { return LogFilingsData(Ctx().SQLConnection()); }
};

TEST_F(FilingsData, ListsComeBackAsNamedRows)
{
    Sql(R"(INSERT INTO tbcComputerName VALUES ('HR-PC', 'HR'), ('GATE-PC1', 'GATE');
           INSERT INTO tbtPassSlip (Empnum, PassDate, Destination, Purpose, Departure, ExpectedArrival, ActualArrival, PassType)
           VALUES ('000002', '2027-01-05 00:00:00', 'City Hall', 'Permit', '2027-01-05 09:00:00', '2027-01-05 10:00:00',
                   '2027-01-05 10:30:00', '1'))");
    Log("000001", "2027-01-04 08:00:00", "I");
    Log("000001", "2027-01-04 17:00:00", "O", "B");

    const std::vector<ComputerName> names = Data().ComputerNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].name, "GATE-PC1");
    EXPECT_EQ(names[0].saveAs, "GATE");
    EXPECT_EQ(names[1].saveAs, "HR");

    const std::vector<OutbaseLogRow> logs = Data().OutbaseLogs("000001");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ((QStringList{logs[0].empnum, logs[0].entryDate, logs[0].type, logs[0].entryDateOrig, logs[0].entryMode}),
              (QStringList{"000001", "01/04/2027 08:00", "I", "01/04/2027 08:00:00", "N"}));
    EXPECT_EQ(logs[1].type, "O");
    EXPECT_EQ(logs[1].entryMode, "Y");

    TakeSent();
    const std::vector<PassSlipRow> slips = Data().PassSlips("01/01/2027", "01/15/2027", true, "RG1", false, "");
    // each slip's stored row read whole by the key it is listed with, for its save
    EXPECT_EQ(TakeSent(), (QStringList{"proc_TIMEKEEPING_Get_PassSlip '01/01/2027', '01/15/2027','RG1' ",
                                       "SELECT * FROM tbtPassSlip WHERE Empnum = '000002' AND PassDate = '01/05/2027' AND "
                                       "Departure = '01/05/2027 09:00' AND ExpectedArrival = '01/05/2027 10:00' AND "
                                       "ActualArrival = '01/05/2027 10:30'"}));
    ASSERT_EQ(slips.size(), 1u);
    const PassSlipRow& s = slips[0];
    EXPECT_TRUE(s.stored.Stored());
    EXPECT_EQ(s.stored.Value("Destination"), "City Hall");
    EXPECT_EQ((QStringList{s.name, s.empnum, s.date, s.destination, s.purpose, s.departure, s.expectedArrival, s.actualArrival,
                           s.type, s.departureTime, s.expectedArrivalTime, s.actualArrivalTime}),
              (QStringList{"Santos, Jose Cruz", "000002", "01/05/2027", "City Hall", "Permit", "09:00 AM", "10:00 AM", "10:30 AM",
                           "PERSONAL", "01/05/2027 09:00", "01/05/2027 10:00", "01/05/2027 10:30"}));
    EXPECT_TRUE(Data().PassSlips("01/16/2027", "01/31/2027", false, "", false, "").empty());
}

TEST_F(FilingsData, SavesAndDeletesRunTheirOwnCommands)
{
    const PassSlipValues slip{"000002", "01/05/2027", "Bank", "Loan", "01/05/2027 09:00", "01/05/2027 10:00", "01/05/2027 10:30", "0"};
    const PassSlipKey stored{"01/05/2027 00:00", "01/05/2027 09:00", "01/05/2027 10:00", "01/05/2027 10:30"};
    PassSlipValues moved = slip;
    moved.destination = "City Hall";
    moved.actualArrival = "01/05/2027 11:00";
    const PassSlipKey movedKey{"01/05/2027 00:00", "01/05/2027 09:00", "01/05/2027 10:00", "01/05/2027 11:00"};
    // the slip's row as a list shows it (read then, before the commands looked at)
    const auto Listed = [&](const PassSlipKey& k) {
        const LoadedRow row = LoadedRow::Read(*db.cn, "tbtPassSlip",
                                              {{"Empnum", "000002"}, {"PassDate", k.date}, {"Departure", k.departure},
                                               {"ExpectedArrival", k.expectedArrival}, {"ActualArrival", k.actualArrival}});
        TakeSent();
        return row;
    };
    const struct {
        const char* what;
        std::function<void(LogFilingsData&)> run;
        QStringList sent;
        const char* check;   // a count that must be 1 afterwards
    } cases[] = {
        {"computer saved", [](LogFilingsData& d) { d.SaveComputerName({"GATE-PC1", "GATE"}); },
         {LogFilingsData::SaveComputerNameCommand("GATE-PC1", "GATE")},
         "SELECT COUNT(*) FROM tbcComputerName WHERE ComputerName = 'GATE-PC1' AND SaveAs = 'GATE'"},
        {"computer deleted",
         [&](LogFilingsData& d) {
             d.ComputerNames();
             TakeSent();
             EXPECT_TRUE(d.DeleteComputerName("GATE-PC1").written);
         },
         // (the row as listed is read again first: one another user changed or deleted is not deleted)
         {"SELECT * FROM tbcComputerName WHERE ComputerName = 'GATE-PC1'", LogFilingsData::DeleteComputerNameCommand("GATE-PC1")},
         "SELECT COUNT(*) = 0 FROM tbcComputerName"},
        {"slip saved", [&](LogFilingsData& d) { d.SavePassSlip(slip); }, {LogFilingsData::SavePassSlipCommand(slip)},
         "SELECT COUNT(*) FROM tbtPassSlip WHERE Destination = 'Bank'"},
        // (a listed slip is looked up by the key it was listed with first: one another user
        // changed or deleted is neither written over nor deleted)
        {"slip updated",
         [&](LogFilingsData& d) { EXPECT_TRUE(d.UpdatePassSlip(moved, stored, Listed(stored)).written); },
         {"SELECT * FROM tbtPassSlip WHERE Empnum = '000002' AND PassDate = '01/05/2027 00:00' AND "
          "Departure = '01/05/2027 09:00' AND ExpectedArrival = '01/05/2027 10:00' AND ActualArrival = '01/05/2027 10:30'",
          LogFilingsData::UpdatePassSlipCommand(moved, stored)},
         "SELECT COUNT(*) FROM tbtPassSlip WHERE Destination = 'City Hall' AND ActualArrival = '2027-01-05 11:00:00'"},
        {"slip deleted",
         [&](LogFilingsData& d) { EXPECT_TRUE(d.DeletePassSlip("000002", movedKey, Listed(movedKey)).written); },
         {"SELECT * FROM tbtPassSlip WHERE Empnum = '000002' AND PassDate = '01/05/2027 00:00' AND "
          "Departure = '01/05/2027 09:00' AND ExpectedArrival = '01/05/2027 10:00' AND ActualArrival = '01/05/2027 11:00'",
          LogFilingsData::DeletePassSlipCommand("000002", movedKey)},
         "SELECT COUNT(*) = 0 FROM tbtPassSlip"},
    };
    for (const auto& c : cases) {
        LogFilingsData data = Data();
        TakeSent();
        c.run(data);
        EXPECT_EQ(TakeSent(), c.sent) << c.what;
        EXPECT_EQ(Count(QString::fromLatin1(c.check)), 1) << c.what;
    }
}

} // namespace
