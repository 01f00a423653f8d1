// Every report definition of the REPORTS folder over one small fixed organisation, exported to
// CSV and compared with its checked-in reference in tests/data/reports. A missing reference fails;
// TALLORA_UPDATE_REPORT_GOLDEN=1 writes the references afresh (look at them before checking in).
#include "core/UserReach.h"
#include "reports/ReportCatalogue.h"
#include "platform/db/DbError.h"
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportExport.h"
#include "tests/reports/FixedContext.h"
#include "tests/reports/PunchDays.h"
#include "tests/reports/RtfText.h"
#include "tests/reports/WorkbookCells.h"
#include "tests/support/ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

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
INSERT INTO tbcFingerPrint (Empnum, Finger, FingerPrint) VALUES ('000001', 'LT', 'a1'), ('000001', 'RI', 'b2'), ('000004', 'LT', 'c3');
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
    // A catalogue report prepared, read and laid out over the filters, as the reports screen opens it.
    std::shared_ptr<PreparedReport> OpenCatalogueReport(const CatalogueEntry& e, ReportFilters filters)
    {
        if (e.needsScheduleCode) filters.scheduleCode = QStringLiteral("VL");
        const QStringList values = BuildReportValues(e.code, filters, test::FixedContext());
        const QString prepare = PreparationCommand(e.code, values);
        if (!prepare.isEmpty()) Ctx().SQLConnection().Execute(prepare);
        std::shared_ptr<PreparedReport> report = PreparedReport::Open(kReports + QLatin1Char('/') + e.file);
        report->SetValues(values);
        report->SetReach(UserReach(true, QStringLiteral("ADMIN"), {}));
        report->Read(Ctx().SQLConnection());
        report->Layout();
        return report;
    }
    // The punches of 000004 Questionable Logs lists from 16 to 31 January 2021 with a remark, sorted.
    QString QuestionableStamps(const QString& remark)
    {
        ReportFilters f;
        f.dateFrom = QDate(2021, 1, 16);
        f.dateTo = QDate(2021, 1, 31);
        const CatalogueEntry* entry = FindReport(26);
        if (!entry) return QStringLiteral("(no Questionable Logs)");
        const auto report = OpenCatalogueReport(*entry, f);
        QStringList stamps;
        for (const QVariantList& row : report->Rows()) {
            const QVariant at = row.at(2);
            const QString stamp = at.typeId() == QMetaType::QDateTime ? at.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                                      : at.toString();
            if (row.at(0).toString().trimmed() == QLatin1String("000004") && row.at(4).toString() == remark) stamps << stamp;
        }
        stamps.sort();
        return stamps.join(QLatin1Char(','));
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

// A catalogued report's detail lines, the report's own cells, of one employee (the group text
// begins with his number).
std::vector<QStringList> LinesOf(const PreparedReport& report, const QString& empnum)
{
    std::vector<QStringList> out;
    ExportLines lines(report);
    for (const ExportLine& l : lines.All())
        if (l.kind == ReportLine::Detail && l.cells.value(0).startsWith(empnum)) out.push_back(l.cells.mid(lines.GroupColumns()));
    return out;
}

// A night shift's morning punch belongs to the night's day: a night paired in full is no failed
// punch on either calendar day, the one without its time out is, and the punch that ends the
// night before a rest day is no log on the rest day. Failed Logs, Failure to Punch, Incomplete
// Logs and the rest-day logs read the same days.
TEST_F(GoldenReports, ANightShiftsPunchesBelongToItsDay)
{
    // 000003 works 22:00-06:00 on 01/25, 01/26, 01/27 and 01/29, rests on 01/28 and 01/30. The
    // night of 01/26 has no time out; on the rest day 01/28 he comes in from 13:00 to 17:00.
    Sql(QStringLiteral(R"(
INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay) VALUES
  ('N8', 'Night 22:00-06:00', 22, 0, 2, 0, 2, 0, 6, 0, '1', 0);
INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, DepartmentCode, Posted) VALUES
  ('000003', '2021-01-25 00:00:00', 'N8', '2021-01-25 22:00:00', '2021-01-26 06:00:00', 'D01', '1'),
  ('000003', '2021-01-26 00:00:00', 'N8', '2021-01-26 22:00:00', '2021-01-27 06:00:00', 'D01', '1'),
  ('000003', '2021-01-27 00:00:00', 'N8', '2021-01-27 22:00:00', '2021-01-28 06:00:00', 'D01', '1'),
  ('000003', '2021-01-28 00:00:00', 'R', NULL, NULL, 'D01', '1'),
  ('000003', '2021-01-29 00:00:00', 'N8', '2021-01-29 22:00:00', '2021-01-30 06:00:00', 'D01', '1'),
  ('000003', '2021-01-30 00:00:00', 'R', NULL, NULL, 'D01', '1');
INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) VALUES
  ('3', '000003', '2021-01-25 21:55:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-26 06:03:00', 'O', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-26 21:58:00', 'I', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-27 22:01:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-28 06:00:00', 'O', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-28 13:00:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-28 17:00:00', 'O', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-29 21:50:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-30 06:10:00', 'O', 'C', 'CLOCK-3');
)"));
    ReportFilters f;
    f.dateFrom = QDate(2021, 1, 16);
    f.dateTo = QDate(2021, 1, 31);
    auto run = [&](int code) {
        const CatalogueEntry* entry = nullptr;
        for (const CatalogueEntry& e : ReportCatalogue())
            if (e.code == code) entry = &e;
        const QStringList values = BuildReportValues(code, f, test::FixedContext());
        const QString prepare = PreparationCommand(code, values);
        if (!prepare.isEmpty()) Ctx().SQLConnection().Execute(prepare);
        auto report = PreparedReport::Open(kReports + QLatin1Char('/') + entry->file);
        report->SetValues(values);
        report->SetReach(UserReach(true, QStringLiteral("ADMIN"), {}));
        report->Read(Ctx().SQLConnection());
        report->Layout();
        return LinesOf(*report, QStringLiteral("000003"));
    };
    const QString night = QStringLiteral("01/26/2021");
    // columns: DATE DAY SHIFT INS OUTS REMARKS DAYS
    EXPECT_EQ(run(5), (std::vector<QStringList>{{night, QStringLiteral("Tue"), QStringLiteral("N8"), QStringLiteral("1"),
                                                 QStringLiteral("0"), QStringLiteral("NO TIME OUT"), QString()}}));
    // columns: DATE DAY INS OUTS REMARKS DAYS
    EXPECT_EQ(run(33), (std::vector<QStringList>{{night, QStringLiteral("Tue"), QStringLiteral("1"), QStringLiteral("0"),
                                                  QStringLiteral("NO TIME OUT"), QString()}}));
    // columns: DATE DAY SHIFT EXPECTED PUNCHES DAYS
    EXPECT_EQ(run(31), (std::vector<QStringList>{{night, QStringLiteral("Tue"), QStringLiteral("N8"), QStringLiteral("2"),
                                                  QStringLiteral("1"), QString()}}));
    // columns: DATE DAY SHIFT FIRST LOG LAST LOG PUNCHES
    EXPECT_EQ(run(44), (std::vector<QStringList>{{QStringLiteral("01/28/2021"), QStringLiteral("Thu"), QStringLiteral("R"),
                                                  QStringLiteral("13:00"), QStringLiteral("17:00"), QStringLiteral("2")}}));
}

// The five punch reports list what the stored punches and schedules give (tests/reports/
// PunchDays.h works it out) over a night worker's fortnight: a night paired in full, a missed
// night whose morning ends the night before, a day shift the morning after a night (its IN opens
// the day shift, the night's OUT closes the night), a double-tapped IN (I, I, O, O), an IN after
// the day's pair (I, I, O, I) and punches on a rest day; another employee's punches under the
// night worker's machine number stay that employee's.
TEST_F(GoldenReports, ThePunchReportsListWhatTheStoredPunchesGive)
{
    Sql(QStringLiteral(R"(
INSERT INTO tbcShifts (Code, Description, InHH, InMM, BoutHH, BoutMM, BinHH, BinMM, OutHH, OutMM, PayType, RestDay) VALUES
  ('N8', 'Night 22:00-06:00', 22, 0, 2, 0, 2, 0, 6, 0, '1', 0);
INSERT INTO tbtMultiSched (Empnum, sDate, Code, TimeIn, TimeOut, DepartmentCode, Posted) VALUES
  ('000003', '2021-01-18 00:00:00', 'N8', '2021-01-18 22:00:00', '2021-01-19 06:00:00', 'D01', '1'),
  ('000003', '2021-01-19 00:00:00', 'N8', '2021-01-19 22:00:00', '2021-01-20 06:00:00', 'D01', '1'),
  ('000003', '2021-01-20 00:00:00', 'N8', '2021-01-20 22:00:00', '2021-01-21 06:00:00', 'D01', '1'),
  ('000003', '2021-01-21 00:00:00', 'D8', '2021-01-21 08:00:00', '2021-01-21 17:00:00', 'D01', '1'),
  ('000003', '2021-01-22 00:00:00', 'D8', '2021-01-22 08:00:00', '2021-01-22 17:00:00', 'D01', '1'),
  ('000003', '2021-01-24 00:00:00', 'R', NULL, NULL, 'D01', '1'),
  ('000003', '2021-01-25 00:00:00', 'D8', '2021-01-25 08:00:00', '2021-01-25 17:00:00', 'D01', '1');
INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) VALUES
  ('3', '000003', '2021-01-18 21:55:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-19 06:02:00', 'O', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-20 21:58:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-21 06:01:00', 'O', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-21 07:55:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-21 17:02:00', 'O', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-22 07:58:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-22 07:59:00', 'I', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-22 12:00:00', 'O', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-22 17:00:00', 'O', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-24 09:00:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-24 12:00:00', 'O', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-25 07:58:00', 'I', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-25 08:00:00', 'I', 'C', 'CLOCK-3'),
  ('3', '000003', '2021-01-25 17:00:00', 'O', 'C', 'CLOCK-3'), ('3', '000003', '2021-01-25 17:05:00', 'I', 'C', 'CLOCK-3'),
  ('3', '000004', '2021-01-19 22:05:00', 'I', 'C', 'CLOCK-3');
)"));
    ReportFilters f;
    f.dateFrom = QDate(2021, 1, 16);
    f.dateTo = QDate(2021, 1, 31);
    std::map<int, test::PunchReportLines> listed;
    for (const int code : {5, 31, 32, 33, 44}) {
        SCOPED_TRACE(code);
        const CatalogueEntry* entry = FindReport(code);
        ASSERT_NE(entry, nullptr);
        const QStringList values = BuildReportValues(code, f, test::FixedContext());
        const QString prepare = PreparationCommand(code, values);
        if (!prepare.isEmpty()) Ctx().SQLConnection().Execute(prepare);
        auto report = PreparedReport::Open(kReports + QLatin1Char('/') + entry->file);
        report->SetValues(values);
        report->SetReach(UserReach(true, QStringLiteral("ADMIN"), {}));
        report->Read(Ctx().SQLConnection());
        report->Layout();
        listed[code] = test::ListedPunchLines(*report, test::PunchReportCells(code));
    }
    // the rest days as the DTR preparation (run for 44 above) lays them out
    std::vector<std::array<QString, 3>> restDays;
    for (const QStringList& r : Rows(QStringLiteral("SELECT r.Empnum, substr(r.TransDate, 1, 10), r.ShiftCode FROM tbrReportDTR r "
                                                    "JOIN tbcShifts s ON s.Code = r.ShiftCode WHERE s.RestDay = 1")))
        restDays.push_back({r[0], r[1], r[2]});
    auto expected = test::ExpectedPunchReports([this](const QString& q) { return Rows(q); }, f.dateFrom, f.dateTo, restDays);

    // The night worker's days as the rule gives them, so that the comparison below holds them.
    const auto has = [&](int code, const char* line) { return expected[code].count(QString::fromLatin1(line)) == 1; };
    EXPECT_TRUE(has(32, "000003|01/19/2021|N8")) << "the missed night";
    EXPECT_TRUE(has(5, "000003|01/19/2021|N8|0|0|NO LOGS"));
    EXPECT_TRUE(has(5, "000003|01/22/2021|D8|2|2|UNPAIRED LOGS")) << "the double-tapped IN";
    EXPECT_TRUE(has(5, "000003|01/25/2021|D8|3|1|UNPAIRED LOGS"));
    EXPECT_TRUE(has(44, "000003|01/24/2021|R|09:00|12:00|2"));
    for (const int code : {5, 31, 33})
        for (const QString& l : expected[code])
            EXPECT_FALSE(l.startsWith(QLatin1String("000003|01/18")) || l.startsWith(QLatin1String("000003|01/20")) ||
                         l.startsWith(QLatin1String("000003|01/21"))) << code << " " << l.toStdString();

    for (const int code : {5, 31, 32, 33, 44}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(expected[code].empty());
        EXPECT_EQ(test::Printed(listed[code]), test::Printed(expected[code]));
    }
}

// Questionable Logs calls a punch repeated when the one before it in the same direction is at
// most five minutes earlier, across an hour's or a day's end too, and no other.
TEST_F(GoldenReports, QuestionableLogsFindsARepeatedPunchWithinFiveMinutes)
{
    Sql(QStringLiteral(R"(
INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) VALUES
  ('4', '000004', '2021-01-27 10:00:00', 'O', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-27 10:05:00', 'O', 'C', 'CLOCK-4'),
  ('4', '000004', '2021-01-27 12:00:00', 'O', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-27 12:05:01', 'O', 'C', 'CLOCK-4'),
  ('4', '000004', '2021-01-27 23:58:00', 'O', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-28 00:02:00', 'O', 'C', 'CLOCK-4'),
  ('4', '000004', '2021-01-28 08:59:30', 'O', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-28 09:03:00', 'O', 'C', 'CLOCK-4'),
  ('4', '000004', '2021-01-28 14:00:00', 'I', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-28 14:02:00', 'O', 'C', 'CLOCK-4'),
  ('4', '000004', '2021-01-28 16:00:00', 'O', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-28 17:00:00', 'O', 'C', 'CLOCK-4');
)"));
    // (the earlier punches of the period, before the 27th, are the fixture's own)
    QStringList repeated = QuestionableStamps(QStringLiteral("REPEATED PUNCH")).split(QLatin1Char(','));
    repeated.removeIf([](const QString& stamp) { return stamp < QLatin1String("2021-01-27"); });
    EXPECT_EQ(repeated.join(QLatin1Char(',')).toStdString(), "2021-01-27 10:05:00,2021-01-28 00:02:00,2021-01-28 09:03:00");
}

// Questionable Logs calls a punch one without a schedule when its employee has no schedule row
// on the punch's day nor on the day before (a night's punch after midnight has the night's),
// whatever the time of day: at midnight exactly, at its last second, and two days on.
TEST_F(GoldenReports, QuestionableLogsFindsThePunchesWithoutAScheduleOnTheirDayOrTheDayBefore)
{
    Sql(QStringLiteral(R"(
INSERT INTO tbtLogSheet (MachineNum, Empnum, LogDate, Direction, EntryMode, Source) VALUES
  ('4', '000004', '2021-01-19 23:59:59', 'I', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-20 02:00:00', 'O', 'C', 'CLOCK-4'),
  ('4', '000004', '2021-01-20 23:59:59', 'I', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-21 00:00:00', 'O', 'C', 'CLOCK-4'),
  ('4', '000004', '2021-01-24 10:00:00', 'I', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-25 00:00:00', 'O', 'C', 'CLOCK-4'),
  ('4', '000004', '2021-01-26 00:00:00', 'I', 'C', 'CLOCK-4'), ('4', '000004', '2021-01-26 09:00:00', 'O', 'C', 'CLOCK-4');
)"));
    // (000004's schedule rows: the 18th, the 19th and the 24th, a rest day)
    EXPECT_EQ(QuestionableStamps(QStringLiteral("NO SCHEDULE")).toStdString(),
              "2021-01-21 00:00:00,2021-01-26 00:00:00,2021-01-26 09:00:00");
}

// Leaves and Absences takes a shift whose rest-day flag is empty for a working one: its leave
// and absent days are listed as with the flag 0.
TEST_F(GoldenReports, LeavesAndAbsencesTakeAShiftWithoutARestDayFlagForAWorkingOne)
{
    Sql(QStringLiteral("UPDATE tbcShifts SET RestDay = NULL WHERE Code <> 'R'"));
    ReportFilters f;
    f.dateFrom = QDate(2021, 1, 16);
    f.dateTo = QDate(2021, 1, 31);
    const CatalogueEntry* entry = FindReport(42);
    ASSERT_NE(entry, nullptr);
    const auto report = OpenCatalogueReport(*entry, f);
    QStringList listed;
    for (const QVariantList& row : report->Rows()) {
        const QVariant at = row.at(3);
        const QString day = at.typeId() == QMetaType::QDateTime ? at.toDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                                                                : at.toString().left(10);
        listed << row.at(0).toString().trimmed() + QLatin1Char(' ') + day + QLatin1Char(' ') + row.at(5).toString();
    }
    EXPECT_EQ(listed.join(QLatin1Char(',')).toStdString(),
              "000001 2021-01-20 ABSENT,000001 2021-01-21 VACATION LEAVE,000002 2021-01-19 ABSENT,000002 2021-01-20 SICK LEAVE");
}

// Absences lists a processed working day once when none of its rows holds a minute of work, its
// scheduled minutes summed over the rows: not a split day worked in one half, nor a leave day.
TEST_F(GoldenReports, AbsencesListADayWithoutAMinuteOfWorkInAnyOfItsRows)
{
    Sql(QStringLiteral(R"(
INSERT INTO tbtDataMonth (Empnum, TransDate, TimeIn, TimeOut, SchedMin, TardyMin, UndertimeMin, WorkMin, Type, ShiftCode, NPMin, Kind, HolidayMin) VALUES
  ('000003', '2021-01-19 00:00:00', NULL, NULL, 240, 0, 0, 0, '1', 'D8', 0, 'W', 0),
  ('000003', '2021-01-19 00:00:00', '2021-01-19 13:00:00', '2021-01-19 17:00:00', 240, 0, 0, 240, '1', 'D8', 0, 'W', 0),
  ('000003', '2021-01-20 00:00:00', NULL, NULL, 240, 0, 0, 0, '1', 'D8', 0, 'W', 0),
  ('000003', '2021-01-20 00:00:00', NULL, NULL, 240, 0, 0, 0, '1', 'D8', 0, 'W', 0),
  ('000003', '2021-01-21 00:00:00', NULL, NULL, 480, 0, 0, 0, '2', 'VL', 0, 'W', 0);
)"));
    ReportFilters f;
    f.dateFrom = QDate(2021, 1, 16);
    f.dateTo = QDate(2021, 1, 31);
    const CatalogueEntry* entry = FindReport(2);
    ASSERT_NE(entry, nullptr);
    const auto report = OpenCatalogueReport(*entry, f);
    // columns: DATE DAY SHIFT SCHEDULED (H:MM) DAYS
    EXPECT_EQ(LinesOf(*report, QStringLiteral("000003")),
              (std::vector<QStringList>{{QStringLiteral("01/20/2021"), QStringLiteral("Wed"), QStringLiteral("D8"),
                                         QStringLiteral("8:00"), QString()}}));
}

// The fingerprint report lists the employees with an enrolled print, with their fingers, under
// the catalogue's title for its code.
TEST_F(GoldenReports, TheFingerprintReportListsTheEnrolledEmployees)
{
    const QStringList values = BuildReportValues(45, ReportFilters{}, test::FixedContext());
    EXPECT_EQ(values.value(2), QStringLiteral("REGISTERED FINGERPRINTS REPORT"));
    auto report = PreparedReport::Open(kReports + QStringLiteral("/RegisteredFingerPrint.rpt"));
    report->SetValues(values);
    report->SetReach(UserReach(true, QStringLiteral("ADMIN"), {}));
    report->Read(Ctx().SQLConnection());
    report->Layout();
    QMap<QString, QString> fingers;
    for (const QStringList& r : Rows(QStringLiteral("SELECT Empnum, COUNT(*) FROM tbcFingerPrint GROUP BY Empnum"))) fingers[r[0]] = r[1];
    ASSERT_EQ(fingers.size(), 2);
    ASSERT_GT(Count(QStringLiteral("SELECT COUNT(*) FROM tbcMaster WHERE IFNULL(MachineNum, '') <> ''")), 2);
    QMap<QString, QString> listed;
    // columns: EMPLOYEE NO. NAME MACHINE NO. STATUS FINGERS EMPLOYEES
    for (const QStringList& l : LinesOf(*report, QString())) listed[l.value(0)] = l.value(4);
    EXPECT_EQ(listed, fingers);
    EXPECT_EQ(report->Fill(report->Definition().subtitle), QStringLiteral("REGISTERED FINGERPRINTS AS OF 01/25/2021"));
}

// In the workbook every date and date-time a report prints (the DATE columns, the overtime's
// FROM and TO, the schedules' TIME IN and TIME OUT, the encoding dates) is a date value in a date
// format, the same day and time the page prints; the weekday stays a text.
TEST_F(GoldenReports, TheWorkbooksHoldDatesAsDates)
{
    if (!CanExportXlsx() || !test::CanReadWorkbooks()) GTEST_SKIP() << "no workbook export or no unzip";
    ReportFilters f;
    f.dateFrom = QDate(2021, 1, 16);
    f.dateTo = QDate(2021, 1, 31);
    auto letters = [](int c) {
        QString s;
        for (++c; c > 0; c = (c - 1) / 26) s.prepend(QChar(u'A' + (c - 1) % 26));
        return s;
    };
    int dates = 0, stamps = 0, days = 0;
    QSet<QString> seen;
    for (const CatalogueEntry& e : ReportCatalogue()) {
        if (seen.contains(e.file.toUpper())) continue;
        seen << e.file.toUpper();
        SCOPED_TRACE(e.file.toStdString());
        auto report = OpenCatalogueReport(e, f);
        const auto& columns = report->Definition().columns;
        const bool dated = std::any_of(columns.begin(), columns.end(), [](const ReportColumn& c) {
            return c.format == QLatin1String("date") || c.format == QLatin1String("datetime");
        });
        if (!dated || report->Rows().empty()) continue;
        const QString book = dir.filePath(QStringLiteral("report.xlsx"));
        ASSERT_TRUE(ExportXlsx(*report, book));
        const auto cells = test::SheetCells(book);
        ExportLines lines(*report);
        const auto all = lines.All();
        for (size_t c = 0; c < columns.size(); ++c) {
            const QString& format = columns[c].format;
            if (!columns[c].total.isEmpty()) continue;
            const int column = lines.GroupColumns() + int(c);
            for (size_t i = 0; i < all.size(); ++i) {
                const QString text = all[i].cells.value(column);
                if (text.isEmpty() || all[i].kind != ReportLine::Detail) continue;
                // the lines start on the workbook's row 6, in export order
                const QString ref = letters(column) + QString::number(6 + int(i));
                const auto it = cells.find(ref);
                ASSERT_NE(it, cells.end()) << ref.toStdString();
                SCOPED_TRACE((ref + QLatin1Char(' ') + text).toStdString());
                if (format == QLatin1String("day")) {
                    EXPECT_EQ(it->second.kind, QStringLiteral("s"));
                    ++days;
                    continue;
                }
                if (format != QLatin1String("date") && format != QLatin1String("datetime")) continue;
                EXPECT_EQ(it->second.kind, QStringLiteral("n"));
                const bool stamp = format == QLatin1String("datetime");
                EXPECT_EQ(it->second.format, stamp ? QStringLiteral("mm/dd/yyyy hh:mm") : QStringLiteral("mm/dd/yyyy"));
                // the serial day back to the text the page prints
                const double serial = it->second.value.toDouble();
                const QDate day = QDate(1899, 12, 30).addDays(qint64(std::floor(serial)));
                const int minutes = int(std::lround((serial - std::floor(serial)) * 1440));
                const QString back = day.toString(QStringLiteral("MM/dd/yyyy")) +
                                     (stamp ? QTime(0, 0).addSecs(60 * minutes).toString(QStringLiteral(" HH:mm")) : QString());
                EXPECT_EQ(back, text);
                if (!stamp) EXPECT_EQ(minutes, 0);
                ++(stamp ? stamps : dates);
            }
        }
    }
    EXPECT_GT(dates, 50);
    EXPECT_GT(stamps, 10);
    EXPECT_GT(days, 20);
}

// Every catalogue report exported to rich text reads back page by page as the viewer lays it
// out: headings, column heads, group headers, detail lines and every totals line with its
// caption, with a name that needs the format's escapes.
TEST_F(GoldenReports, EveryCatalogueReportExportsToRichTextAsItsPagesRead)
{
    const QString odd = QStringLiteral(u"Reyes-Pe\u00f1a {Jr.} \\ \u00c9");
    Sql(QStringLiteral("UPDATE tbcMaster SET Lastname = '%1' WHERE Empnum = '000001'").arg(odd));
    ReportFilters f;
    f.dateFrom = QDate(2021, 1, 16);
    f.dateTo = QDate(2021, 1, 31);
    int reports = 0, details = 0, totals = 0, named = 0;
    for (const CatalogueEntry& e : ReportCatalogue()) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(e.code).arg(e.file).toStdString());
        auto report = OpenCatalogueReport(e, f);
        const QString file = dir.filePath(QStringLiteral("report.rtf"));
        ASSERT_TRUE(ExportRtf(*report, file));
        // TALLORA_REPORT_SHOTS=DIR: each file as written, to open in a word processor
        if (const QString shots = qEnvironmentVariable("TALLORA_REPORT_SHOTS"); !shots.isEmpty()) {
            const QString copy = QDir(shots).filePath(
                QStringLiteral("%1_%2.rtf").arg(e.code, 2, 10, QLatin1Char('0')).arg(QFileInfo(e.file).completeBaseName()));
            QFile::remove(copy);
            QFile::copy(file, copy);
        }
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const test::RtfDocument doc = test::ReadRtf(written.readAll());
        ASSERT_TRUE(doc.balanced) << doc.error.toStdString();
        ASSERT_EQ(int(doc.pages.size()), report->PageCount());
        for (int i = 0; i < report->PageCount(); ++i) {
            EXPECT_EQ(test::RtfPageDifference(doc.pages[size_t(i)], test::ExpectedRtfPage(*report, i)).toStdString(), "")
                << "page " << i + 1;
            for (const ReportLine& l : report->Pages()[size_t(i)].lines) {
                details += l.kind == ReportLine::Detail;
                totals += l.kind == ReportLine::Totals || l.kind == ReportLine::GrandTotal;
            }
            for (const test::RtfBlock& b : doc.pages[size_t(i)])
                named += b.cells.join(QLatin1Char('|')).contains(odd) || b.text.contains(odd);
        }
        ++reports;
    }
    EXPECT_EQ(reports, int(ReportCatalogue().size()));
    // the crawl read real lines: the fixture gives most reports rows, many of them totals
    EXPECT_GT(details, 100);
    EXPECT_GT(totals, 50);
    EXPECT_GT(named, 20);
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
