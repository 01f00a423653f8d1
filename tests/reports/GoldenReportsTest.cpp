// Every report definition of the REPORTS folder over one small fixed organisation, exported to
// CSV and compared with its checked-in reference in tests/data/reports. A missing reference fails;
// TALLORA_UPDATE_REPORT_GOLDEN=1 writes the references afresh (look at them before checking in).
#include "core/UserReach.h"
#include "reports/ReportCatalogue.h"
#include "platform/db/DbError.h"
#include "reports/engine/PreparedReport.h"
#include "tests/reports/FixedContext.h"
#include "tests/support/ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace tallora;
using namespace tallora::reports;

namespace {

// Half-month 01/16/2021 - 01/31/2021: shifts, schedules, punches, processed rows, overtime,
// holidays, a late payroll and a pass-slip upload for employees 000001, 000002 and 000004. A
// processed row late in the morning holds its schedule's time in, as processing stores it.
const char* const kFixture = R"(
INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay) VALUES
  ('D8', 'Day 08:00-17:00', 8, 0, 12, 0, 13, 0, 17, 0, '1', 0), ('R', 'Rest Day', 0, 0, 0, 0, 0, 0, 0, 0, '1', 1),
  ('VL', 'Vacation Leave', 8, 0, 12, 0, 13, 0, 17, 0, '2', 0), ('SL', 'Sick Leave', 8, 0, 12, 0, 13, 0, 17, 0, '2', 0);
INSERT INTO tbcEmployeeStatus (Code, Description) VALUES ('1', 'Active'), ('2', 'Inactive');
INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, DepartmentCode, Posted, EncodedBy, EncodedDate) VALUES
  ('000001', '2021-01-18 00:00:00', 'D8', '2021-01-18 08:00:00', '2021-01-18 17:00:00', 'D01', '1', 'ADMIN', '2021-01-10 09:00:00'),
  ('000001', '2021-01-19 00:00:00', 'D8', '2021-01-19 08:00:00', '2021-01-19 17:00:00', 'D01', '1', 'ADMIN', '2021-01-10 09:00:00'),
  ('000001', '2021-01-20 00:00:00', 'D8', '2021-01-20 08:00:00', '2021-01-20 17:00:00', 'D01', '0', 'ADMIN', '2021-01-10 09:00:00'),
  ('000001', '2021-01-21 00:00:00', 'VL', '2021-01-21 08:00:00', '2021-01-21 17:00:00', 'D01', '0', 'ADMIN', '2021-01-22 09:00:00'),
  ('000001', '2021-01-23 00:00:00', 'R', NULL, NULL, 'D01', '0', 'ADMIN', '2021-01-10 09:00:00'),
  ('000002', '2021-01-18 00:00:00', 'D8', '2021-01-18 08:00:00', '2021-01-18 12:00:00', 'D01', '1', 'ADMIN', '2021-01-10 09:00:00'),
  ('000002', '2021-01-18 00:00:00', 'D8', '2021-01-18 13:00:00', '2021-01-18 17:00:00', 'D01', '1', 'ADMIN', '2021-01-10 09:00:00'),
  ('000002', '2021-01-19 00:00:00', 'D8', '2021-01-19 08:00:00', '2021-01-19 17:00:00', 'D01', '1', 'ADMIN', '2021-01-10 09:00:00'),
  ('000002', '2021-01-20 00:00:00', 'SL', '2021-01-20 08:00:00', '2021-01-20 17:00:00', 'D01', '1', 'ADMIN', '2021-01-19 09:00:00'),
  ('000004', '2021-01-18 00:00:00', 'D8', '2021-01-18 08:00:00', '2021-01-18 17:00:00', 'D02', '0', 'ADMIN', '2021-01-10 09:00:00'),
  ('000004', '2021-01-19 00:00:00', 'D8', '2021-01-19 08:00:00', '2021-01-19 17:00:00', 'D02', '0', 'ADMIN', '2021-01-10 09:00:00'),
  ('000004', '2021-01-24 00:00:00', 'R', NULL, NULL, 'D02', '0', 'ADMIN', '2021-01-10 09:00:00');
INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source, EncodedBy, EncodedDate) VALUES
  ('1', '000001', '2021-01-18 08:12:00', 'I', 'C', 'CLOCK-1', NULL, NULL),
  ('1', '000001', '2021-01-18 17:00:00', 'O', 'C', 'CLOCK-1', NULL, NULL),
  ('1', '000001', '2021-01-19 08:00:00', 'I', 'C', 'CLOCK-1', NULL, NULL),
  ('1', '000001', '2021-01-19 08:02:00', 'I', 'C', 'CLOCK-1', NULL, NULL),
  ('1', '000001', '2021-01-19 16:30:00', 'O', 'M', 'HR', 'ADMIN', '2021-01-20 10:00:00'),
  ('1', '000001', '2021-01-23 09:00:00', 'I', 'C', 'CLOCK-1', NULL, NULL),
  ('1', '000001', '2021-01-23 12:00:00', 'O', 'C', 'CLOCK-1', NULL, NULL),
  ('2', '000002', '2021-01-18 08:30:00', 'I', 'C', 'CLOCK-2', NULL, NULL),
  ('2', '000002', '2021-01-18 17:00:00', 'O', 'B', 'OUTBASE FORM', 'ADMIN', '2021-01-19 08:00:00'),
  ('2', '000002', '2021-01-19 07:55:00', 'I', 'C', 'CLOCK-2', NULL, NULL),
  ('4', '000004', '2021-01-18 07:50:00', 'I', 'C', 'CLOCK-4', NULL, NULL),
  ('4', '000004', '2021-01-18 17:05:00', 'O', 'C', 'CLOCK-4', NULL, NULL),
  ('4', '000004', '2021-01-25 10:00:00', 'X', 'C', 'CLOCK-4', NULL, NULL);
INSERT INTO tbtDataMonth (Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, Type, ShiftCode, NPMin, Kind, HolidayMin) VALUES
  ('000001', '2021-01-18 00:00:00', '2021-01-18 08:00:00', '2021-01-18 17:00:00', 480, 12, 0, 468, '1', 'D8', 0, 'W', 0),
  ('000001', '2021-01-19 00:00:00', '2021-01-19 08:00:00', '2021-01-19 16:30:00', 480, 0, 30, 450, '1', 'D8', 0, 'W', 0),
  ('000001', '2021-01-20 00:00:00', NULL, NULL, 480, 0, 0, 0, '1', 'D8', 0, 'W', 0),
  ('000001', '2021-01-18 00:00:00', '2021-01-18 17:00:00', '2021-01-18 19:00:00', 0, 0, 0, 120, '1', 'D8', 0, 'O', 0),
  ('000002', '2021-01-18 00:00:00', '2021-01-18 08:00:00', '2021-01-18 17:00:00', 480, 30, 0, 450, '1', 'D8', 0, 'W', 480),
  ('000002', '2021-01-19 00:00:00', '2021-01-19 07:55:00', NULL, 480, 0, 0, 0, '1', 'D8', 0, 'W', 0),
  ('000004', '2021-01-18 00:00:00', '2021-01-18 07:50:00', '2021-01-18 17:05:00', 480, 0, 0, 480, '1', 'D8', 0, 'W', 0),
  ('000004', '2021-01-19 00:00:00', '2021-01-19 08:00:00', '2021-01-19 17:00:00', 480, 20, 0, 460, '1', 'D8', 0, 'W', 0),
  ('000004', '2021-01-20 00:00:00', '2021-01-20 08:00:00', '2021-01-20 17:00:00', 480, 15, 0, 465, '1', 'D8', 0, 'W', 0),
  ('000004', '2021-01-21 00:00:00', '2021-01-21 08:00:00', '2021-01-21 17:00:00', 480, 25, 0, 455, '1', 'D8', 0, 'W', 0),
  ('000004', '2021-01-22 00:00:00', '2021-01-22 08:00:00', '2021-01-22 17:00:00', 480, 50, 0, 430, '1', 'D8', 0, 'W', 0),
  ('000004', '2021-01-25 00:00:00', '2021-01-25 08:00:00', '2021-01-25 22:00:00', 480, 30, 0, 450, '1', 'D8', 120, 'W', 0),
  ('000003', '2021-01-18 00:00:00', '2021-01-18 07:58:00', '2021-01-18 17:00:00', 480, 0, 0, 480, '1', 'D8', 0, 'W', 0);
INSERT INTO tbtOvertime (Empnum, OTDate, Code, TimeFrom, TimeTo, Type, Remarks, EncodedBy, EncodedDate) VALUES
  ('000001', '2021-01-18 00:00:00', 'D8', '2021-01-18 17:00:00', '2021-01-18 19:00:00', '1', 'Inventory', 'ADMIN', '2021-01-18 08:00:00'),
  ('000004', '2021-01-19 00:00:00', 'D8', '2021-01-19 17:00:00', '2021-01-19 18:30:00', '1', 'Ward rounds', 'ADMIN', '2021-01-21 08:00:00');
INSERT INTO tbcHoliday (Code, Description, Greetings, Fixed, HolidayDate, HolidayType, Status) VALUES
  ('NYD', 'New Year''s Day', 'Happy New Year, all!', '1', '2021-01-01 00:00:00', '0', '1'),
  ('FDY', 'Founders Day', '', '0', '2021-01-18 00:00:00', '1', '1');
INSERT INTO tbtMultiSched_LatePayroll (Empnum, sDate, PayrollDate) VALUES ('000002', '2021-01-18 00:00:00', '2021-01-25 00:00:00');
INSERT INTO tbtDataMonth_LatePayroll (PayrollDate, Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, Type, ShiftCode, NPMin, Kind) VALUES
  ('2021-01-25 00:00:00', '000002', '2021-01-18 00:00:00', '2021-01-18 08:30:00', '2021-01-18 17:00:00', 480, 30, 0, 450, '1', 'D8', 0, 'W');
INSERT INTO tbpPassSlipUpload (PayrollDate, PeriodStart, PeriodEnd, UploadedDate) VALUES
  ('2021-01-25 00:00:00', '2021-01-16 00:00:00', '2021-01-31 00:00:00', '2021-01-26 14:00:00');
INSERT INTO tbtLeaveUsage (Empnum, LeaveYear, VLDays, SLDays) VALUES ('000001', 2021, 3, 1.5);
)";

const QString kReports = QStringLiteral(TALLORA_REPORTS_DIR);
const QString kGolden = QStringLiteral(TALLORA_REPORT_GOLDEN_DIR);

class GoldenReports : public test::ScreenTest {
protected:
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        Sql(QString::fromUtf8(kFixture));
    }
    // Runs one definition with the values, exports it to CSV and compares it with the reference.
    void Check(const QString& file, const QStringList& values, const QString& reference)
    {
        SCOPED_TRACE(file.toStdString());
        std::shared_ptr<PreparedReport> report;
        try {
            report = PreparedReport::Open(kReports + QLatin1Char('/') + file);
            report->SetValues(values);
            report->SetReach(UserReach(true, QStringLiteral("ADMIN"), {}));
            report->Read(Ctx().SQLConnection());
            report->Layout();
        } catch (const DbError& e) {
            FAIL() << e.Description().toStdString();
        }
        const QString out = dir.filePath(reference);
        report->ExportCsv(out);
        QFile produced(out);
        ASSERT_TRUE(produced.open(QIODevice::ReadOnly));
        const QByteArray actual = produced.readAll();
        const QString golden = kGolden + QLatin1Char('/') + reference;
        if (qEnvironmentVariableIntValue("TALLORA_UPDATE_REPORT_GOLDEN") == 1) {
            QDir().mkpath(kGolden);
            QFile w(golden);
            ASSERT_TRUE(w.open(QIODevice::WriteOnly));
            w.write(actual);
        }
        QFile expected(golden);
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << "no reference " << golden.toStdString();
        EXPECT_EQ(QString::fromUtf8(actual).toStdString(), QString::fromUtf8(expected.readAll()).toStdString());
        checked << QFileInfo(file).fileName().toUpper();
    }
    QTemporaryDir dir;
    static inline QSet<QString> checked;
};

TEST_F(GoldenReports, EveryCatalogueReportMatchesItsReference)
{
    ReportFilters f;
    f.dateFrom = QDate(2021, 1, 16);
    f.dateTo = QDate(2021, 1, 31);
    for (const CatalogueEntry& e : ReportCatalogue()) {
        ReportFilters filters = f;
        if (e.needsScheduleCode) {
            filters.scheduleCode = QStringLiteral("VL");
            filters.scheduleDescription = QStringLiteral("Vacation Leave");
        }
        const QStringList values = BuildReportValues(e.code, filters, test::FixedContext());
        const QString prepare = PreparationCommand(e.code, values);
        if (!prepare.isEmpty()) Ctx().SQLConnection().Execute(prepare);
        Check(e.file, values, QStringLiteral("%1_%2.csv").arg(e.code, 2, 10, QLatin1Char('0')).arg(QFileInfo(e.file).completeBaseName()));
    }
}

TEST_F(GoldenReports, TheReportsOutsideTheCatalogueMatchTheirReferences)
{
    Check(QStringLiteral("POSTEDSCHEDULE.RPT"), {QStringLiteral("1"), QStringLiteral("01/31/2021")}, QStringLiteral("POSTEDSCHEDULE.csv"));
    Check(QStringLiteral("ScheduleNotPosted.RPT"), {QStringLiteral("0"), QStringLiteral("01/31/2021")},
          QStringLiteral("ScheduleNotPosted.csv"));
    Check(QStringLiteral("HolidayList.rpt"), {}, QStringLiteral("HolidayList.csv"));
    QStringList logs;
    for (int i = 0; i < 30; ++i) logs << QString();
    logs[14] = QStringLiteral("01/16/2021");
    logs[15] = QStringLiteral("01/31/2021");
    logs[18] = QStringLiteral("1");
    Check(QStringLiteral("LOGS.RPT"), logs, QStringLiteral("LOGS.csv"));
}

// Every file of the REPORTS folder is one of the reports above: no definition goes untested.
TEST_F(GoldenReports, EveryDefinitionFileIsCovered)
{
    QSet<QString> files;
    for (const QString& name : QDir(kReports).entryList(QDir::Files)) files << name.toUpper();
    QSet<QString> known;
    for (const CatalogueEntry& e : ReportCatalogue()) known << e.file.toUpper();
    for (const char* other : {"POSTEDSCHEDULE.RPT", "SCHEDULENOTPOSTED.RPT", "HOLIDAYLIST.RPT", "LOGS.RPT"})
        known << QString::fromLatin1(other);
    EXPECT_EQ(files, known);
}

} // namespace
