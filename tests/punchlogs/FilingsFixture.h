#pragma once
// The filing screens' fixture: the small organisation (machine numbers 1 to 4), the current period
// 01/01/2027 - 01/15/2027 (payroll date 01/20/2027, not uploaded), the upload lock on, a day shift
// for 000001 on 01/05/2027, the user 000010 who sees every department, and the pick lists.
#include "core/UserContext.h"
#include "core/clsPayrollSetup.h"
#include "core/CommandTable.h"
#include "punchlogs/Registration.h"
#include "platform/fingerprint/FingerprintReader.h"
#include "platform/ui/FlexGrid.h"
#include "suite/ScriptedChooser.h"
#include "suite/clsFenwood.h"
#include "tests/support/ScreenFixture.h"

namespace tallora::test {

// Makes readers of one kind and keeps the last one made, for the test to drive.
template <class Reader> class ReaderProvider : public FingerprintReaderProvider {
public:
    std::unique_ptr<FingerprintReader> Create() override
    {
        auto r = std::make_unique<Reader>();
        last = r.get();
        return r;
    }
    Reader* last = nullptr;
};

class FilingsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Sql(QStringLiteral(R"(
            INSERT INTO tbcPayrollPeriod (PayrollDate, PeriodStart, PeriodEnd, IsUploaded, IsCurrent)
              VALUES ('2027-01-20 00:00:00', '2027-01-01 00:00:00', '2027-01-15 00:00:00', 'N', '1');
            INSERT INTO tbcPayrollSetup (Property, Value) VALUES ('LockTimekeepingAfterUploadToPayroll', '1');
            INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, Status, WorkingHrs)
              VALUES ('D8', 'Day shift', 8, 0, 12, 0, 13, 0, 17, 0, '1', 8);
            INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, Type) VALUES
              ('000001', '2027-01-05 00:00:00', 'D8', '2027-01-05 08:00:00', '2027-01-05 17:00:00', '1');
        )"));
        Ctx().gUserId = QStringLiteral("000010");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gReportGroupCode = QStringLiteral("RG1");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(Ctx().SQLConnection());
        Reload();
    }
    void Reload() { Ctx().gPayrollSetup().PayrollSetup(); }
    // A screen opened by its dispatcher key: the key's screen class through the area's
    // registration.
    template <class T> T* OpenByKey(const char* key)
    {
        ClearCommandRegistrations();
        RegisterPunchLogs();
        const CommandInfo* command = CommandTable::Find(QString::fromLatin1(key));
        EXPECT_TRUE(command && command->screen == ScreenClassName<T>()) << key;
        if (command && ScreenOpenerOf(command->screen)) ScreenOpenerOf(command->screen)();
        ClearCommandRegistrations();
        return Screens().Find<T>();
    }
    void Uploaded() { Sql(QStringLiteral("UPDATE tbcPayrollPeriod SET IsUploaded = 'Y'")); }
    // A log-sheet row: employee, "yyyy-MM-dd HH:mm:ss", direction, entry mode.
    void Log(const QString& empnum, const QString& when, const QString& direction, const QString& mode = QStringLiteral("C"))
    {
        Engine().execute(QStringLiteral("INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode) "
                                        "SELECT MachineNum, Empnum, ?2, ?3, ?4 FROM tbcMaster WHERE Empnum = ?1"),
                         {empnum, when, direction, mode});
    }
    // A grid's data rows, the given columns tab-joined.
    static QStringList GridRows(const FlexGrid* g, std::initializer_list<int> cols)
    {
        QStringList rows;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            QStringList cells;
            for (int c : cols) cells << g->TextMatrix(r, c);
            rows << cells.join(QLatin1Char('\t'));
        }
        return rows;
    }

    Fenwood::ScriptedChooser lists;
};

} // namespace tallora::test
