// The demo's employee of the dated schedule walk (001040): in the current period his rest days as
// the weekly copy writes them, the first week posted and the rest open, and a half-day vacation
// leave as the screen saves it; processed, his period owes nothing on the leave and the rest days.
#include "server/demo/DemoAreas.h"
#include "server/Clock.h"
#include "platform/db/Connection.h"
#include "processing/ProcessingData.h"
#include "processing/dtr/DtrContext.h"
#include "processing/dtr/DtrEngine.h"
#include "server/Server.h"
#include "server/demo/DemoData.h"

#include <gtest/gtest.h>

using namespace tallora;

namespace {

struct Demo {
    std::shared_ptr<server::Server> srv = std::make_shared<server::Server>(QStringLiteral(":memory:"));
    Demo()
    {
        server::DemoOptions options;   // the demo the program creates
        options.adminPassword = QStringLiteral("demo-password-for-tests");
        server::CreateDemoData(*srv, options);
    }
    int Count(const QString& sql) { return srv->engine().scalar(sql).toInt(); }
    std::vector<QStringList> Rows(const QString& sql)
    {
        std::vector<QStringList> out;
        for (const QVariantList& r : srv->engine().query(sql).rows) {
            QStringList texts;
            for (const QVariant& v : r)
                texts << (v.isNull() ? QStringLiteral("<NULL>")
                          : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                               : v.toString());
            out.push_back(texts);
        }
        return out;
    }
};

const QString kInPeriod = QStringLiteral(
    " FROM tbtMultiSched ms JOIN tbcPayrollPeriod p ON p.IsCurrent = '1' "
    "WHERE ms.Empnum = '001040' AND ms.sDate >= p.PeriodStart AND ms.sDate <= p.PeriodEnd");

} // namespace

TEST(ScheduleEntryDemo, TheWalkEmployeeHasCopiedRestDaysPostedDaysAndAHalfDayLeave)
{
    Demo demo;
    // no rest day of the demo carries times
    EXPECT_EQ(demo.Count("SELECT COUNT(*) FROM tbtMultiSched WHERE Code = 'R' AND (TimeIn IS NOT NULL OR TimeOut IS NOT NULL)"), 0);

    // his rest days: the weekly copy's rows, one a day, without times, in the posted week and after it
    EXPECT_GE(demo.Count("SELECT COUNT(*)" + kInPeriod + " AND ms.Code = 'R' AND ms.Remarks = 'Fixed schedule' "
                         "AND ms.TimeIn IS NULL AND ms.TimeOut IS NULL"), 3);
    EXPECT_EQ(demo.Count("SELECT COUNT(*) FROM (SELECT ms.sDate" + kInPeriod + " AND ms.Code = 'R' GROUP BY ms.sDate "
                         "HAVING COUNT(*) > 1)"), 0);
    // the leave: the morning part of his day shift on an open day, as the screen saves it, and
    // the afternoon part of the same day still his shift
    const auto leave = demo.Rows("SELECT ms.sDate, ms.TimeIn, ms.TimeOut, ms.Type, ms.Posted, ms.EncodedBy" + kInPeriod +
                                 " AND ms.Code = 'VL' AND ms.Remarks = 'Half-day vacation leave'");
    ASSERT_EQ(leave.size(), 1u);
    const QStringList& vl = leave.front();

    // the first week posted (in a period only days old, the days before the leave), the rest open
    const QString open = QStringLiteral("min(datetime(p.PeriodStart, '+7 days'), '%1')").arg(vl[0]);
    EXPECT_GT(demo.Count("SELECT COUNT(*)" + kInPeriod + " AND ms.Posted = '1' AND ms.sDate < " + open), 0);
    EXPECT_EQ(demo.Count("SELECT COUNT(*)" + kInPeriod + " AND ms.Posted = '0' AND ms.sDate < " + open), 0);
    EXPECT_GT(demo.Count("SELECT COUNT(*)" + kInPeriod + " AND ms.Posted = '0'"), 0);
    EXPECT_EQ(vl.mid(3), (QStringList{"4", "0", "ADMIN"}));
    EXPECT_EQ(vl[1].left(10), vl[0].left(10));
    const auto day = demo.Rows("SELECT ms.Code, ms.TimeIn, ms.TimeOut" + kInPeriod + " AND ms.sDate = '" + vl[0] +
                               "' ORDER BY ms.TimeIn");
    ASSERT_EQ(day.size(), 2u);
    EXPECT_EQ(day[0], (QStringList{"VL", vl[1], vl[2]}));
    EXPECT_NE(day[1][0], "VL");
    EXPECT_GT(day[1][1], vl[2]);
    // he punched for the afternoon only; a leave filed ahead of a period only days old has no
    // punch yet
    EXPECT_EQ(demo.Count("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = '001040' AND LogDate >= '" + vl[0] +
                         "' AND LogDate < '" + vl[2] + "'"), 0);
    const QDate periodEnd = QDate::fromString(demo.Rows("SELECT substr(PeriodEnd, 1, 10) FROM tbcPayrollPeriod WHERE IsCurrent = '1'")[0][0],
                                              Qt::ISODate);
    if (QDate::fromString(vl[0].left(10), Qt::ISODate) >= server::DemoWaitingFrom(periodEnd)) {
        EXPECT_GT(QDate::fromString(vl[0].left(10), Qt::ISODate), server::ClockToday());
        EXPECT_EQ(demo.Count("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = '001040' AND date(LogDate) = date('" + vl[0] + "')"), 0);
        return;
    }
    EXPECT_GT(demo.Count("SELECT COUNT(*) FROM tbtLogSheet WHERE Empnum = '001040' AND date(LogDate) = date('" + vl[0] + "')"), 0);

    // Processed, the leave and the rest days owe nothing, and the afternoon is worked.
    auto cn = ConnectEmbedded(demo.srv);
    const ProcessingData data(*cn);
    const auto period = demo.Rows("SELECT strftime('%m/%d/%Y', PayrollDate), strftime('%m/%d/%Y', PeriodStart), "
                                  "strftime('%m/%d/%Y', PeriodEnd) FROM tbcPayrollPeriod WHERE IsCurrent = '1'");
    ASSERT_EQ(period.size(), 1u);
    const DataMonthPeriod dates{period[0][0], period[0][1], period[0][2]};
    DtrSettings settings;
    DtrContext context(settings, {});
    DtrEngine engine(context);
    data.SaveEmployee("001040", engine.Process(data.EmployeeInput("001040", dates)), dates, {});
    EXPECT_EQ(demo.Rows("SELECT ShiftCode, TardyMin, UndertimeMin, WorkMin = SchedMin FROM tbtDataMonth WHERE Empnum = '001040' "
                        "AND Kind = 'W' AND TimeIn = '" + vl[1] + "'"),
              (std::vector<QStringList>{{"VL", "0", "0", "1"}}));
    EXPECT_EQ(demo.Count("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '001040' AND Kind = 'W' AND WorkMin > 0 "
                         "AND TimeIn = '" + day[1][1] + "'"), 1);
    EXPECT_EQ(demo.Count("SELECT COUNT(*) FROM tbtDataMonth WHERE Empnum = '001040' AND (TardyMin > 0 OR UndertimeMin > 0) "
                         "AND TransDate IN (SELECT sDate FROM tbtMultiSched WHERE Empnum = '001040' AND Code = 'R')"), 0);
}
