/*
 * Reads the current payroll period and the stored ones, proposes the next period and saves a
 * period as one batch of commands. LoadList keeps each stored period's row by payroll date. Save
 * checks the period's kept row, re-reads the list against what the user saw and repeats the
 * collision test inside the same write, and only then runs the commands. After a write the kept
 * rows are read again, so a second save compares against the first.
 */
#include "periods/PayrollPeriodData.h"
#include "core/UserContext.h"
#include "core/SharedRoutines.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

namespace tallora {

PayrollPeriodData::PayrollPeriodData() : m_cn(Ctx().SQLConnection()) {}

namespace {}   // namespace

PayrollPeriod ProposeNextPeriod(const PayrollPeriod& current)
{
    PayrollPeriod next;
    // Example: a current period from the 1st to the 15th gives a next period from the 16th to the
    // month's last day, and one from the 16th to the month's end gives the 1st to the 15th of the
    // next month. addMonths clamps the day, so a start on the 31st ends the next period on the day
    // before the next month's last day.
    next.start = current.end.addDays(1);
    next.end = current.start.addMonths(1).addDays(-1);
    const QDate paid = current.payrollDate;
    // Payroll dates after the 23rd move to the 15th of the next month; others, such as the 15th,
    // move to the same month's last day, found by DaysInMonth.
    if (paid.day() > 23) {
        const QDate nextMonth = QDate(paid.year(), paid.month(), 1).addMonths(1);
        next.payrollDate = QDate(nextMonth.year(), nextMonth.month(), 15);
    } else {
        next.payrollDate = QDate(paid.year(), paid.month(), DaysInMonth(paid.month(), paid.year()));
    }
    return next;
}

std::optional<PayrollPeriod> PayrollPeriodData::CurrentPeriod()
{
    auto rs = m_cn.OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Get_Settings "));
    std::optional<PayrollPeriod> current;
    if (!rs->AtEnd()) {
        PayrollPeriod p;
        p.payrollDate = rs->Fields(QStringLiteral("PayrollDate")).DateTime().date();
        p.start = rs->Fields(QStringLiteral("PeriodStart")).DateTime().date();
        p.end = rs->Fields(QStringLiteral("PeriodEnd")).DateTime().date();
        current = p;
    }
    rs->Close();
    return current;
}

QString PayrollPeriodData::CollisionText(const PayrollPeriod& p, const std::optional<StoredPeriodKey>& edited)
{
    // Two periods collide when each starts on or before the other's end: this also catches a
    // stored period lying wholly inside the new one.
    QString text = sql::Cmd(u" Select count(*) [Ctr]  From tbcPayrollPeriod  Where (( '{1}' <= PeriodEnd ) AND "
                            u"( '{2}' >= PeriodStart ) OR Payrolldate = '{3}')",
                            FormatDate(p.start, kDateForm), FormatDate(p.end, kDateForm), FormatDate(p.payrollDate, kDateForm));
    // The Where clause reads as (day overlap) OR (same payroll date), because AND binds tighter
    // than OR; this exclusion comes after the closing parenthesis, so it applies to both. The key
    // texts are compared as the list shows them.
    if (edited)
        text += sql::Cmd(u" And Not ( PayrollDate = '{1}' and PeriodStart = '{2}' and PeriodEnd = '{3}' )", edited->payrollDate,
                         edited->start, edited->end);
    return text;
}

bool PayrollPeriodData::Collides(const PayrollPeriod& p, const std::optional<StoredPeriodKey>& edited)
{
    auto rs = m_cn.OpenRecordset(CollisionText(p, edited));
    const bool collides = !rs->AtEnd() && rs->Fields(QStringLiteral("Ctr")).Int() > 0;
    rs->Close();
    return collides;
}

QString PayrollPeriodData::ListText()
{
    return QStringLiteral(" Select Convert( Varchar(10) , PayrollDate, 101 ) [Payroll Date], "
                          " Convert( Varchar(10) , PeriodStart, 101 ) [Start Date], "
                          " Convert( Varchar(10) , PeriodEnd, 101 ) [End Date], "
                          " ISNULL(IsUploaded,'N') [Is Uploaded]"
                          " From tbcPayrollPeriod "
                          " Order By PayrollDate Desc");
}

std::vector<StoredPeriod> PayrollPeriodData::List()
{
    auto rs = m_cn.OpenRecordset(ListText());
    std::vector<StoredPeriod> list;
    for (; !rs->AtEnd(); rs->MoveNext())
        list.push_back({{rs->Fields(QStringLiteral("Payroll Date")).Text(), rs->Fields(QStringLiteral("Start Date")).Text(),
                         rs->Fields(QStringLiteral("End Date")).Text()},
                        rs->Fields(QStringLiteral("Is Uploaded")).Text()});
    rs->Close();
    return list;
}

std::vector<StoredPeriod> PayrollPeriodData::LoadList()
{
    std::vector<StoredPeriod> list = List();
    m_loaded = LoadedRow::ReadAll(m_cn, QStringLiteral("tbcPayrollPeriod"), QStringLiteral("PayrollDate"));
    return list;
}

QString PayrollPeriodData::CopyFixedSchedulesText(const QString& userId, bool keepPosted)
{
    return QStringLiteral(" proc_TIMEKEEPING_AutoCopy_FixedSchedule ") + WriterValues(userId, keepPosted).mid(1);
}

QStringList PayrollPeriodData::SaveCommands(const PayrollPeriod& p, const std::optional<StoredPeriodKey>& edited,
                                            bool copyFixedSchedules, const QString& userId, bool keepPosted)
{
    // The day table is emptied and refilled with one row per day, both ends included: a period
    // from the 16th to the 31st adds sixteen inserts. An end before the start adds none.
    QStringList commands{QStringLiteral("Truncate Table tmpPayrollPeriod ")};
    for (QDate d = p.start; d <= p.end; d = d.addDays(1))
        commands << sql::Cmd(u"Insert into tmpPayrollPeriod (TransDate) Values ('{1}') ", FormatDate(d, kDateForm));
    if (edited)
        commands << sql::Cmd(
            u"Delete tbcPayrollPeriod Where PayrollDate = '{1}' and PeriodStart = '{2}' and PeriodEnd = '{3}' ",
            edited->payrollDate, edited->start, edited->end);
    // The same settings call runs before and after the optional copy of fixed schedules, so the
    // copy comes after the period has been made current.
    const QString makeCurrent =
        sql::Cmd(u"proc_TIMEKEEPING_Save_Settings '{1}', '{2}', '{3}','N'  ", FormatDate(p.payrollDate, kDateForm),
                 FormatDate(p.start, kDateForm), FormatDate(p.end, kDateForm));
    commands << makeCurrent;
    if (copyFixedSchedules) commands << CopyFixedSchedulesText(userId, keepPosted);
    commands << makeCurrent;
    commands << sql::Cmd(u"proc_TIMEKEEPING_Save_AllDepartmentCutoff '{1}', '{2}'", FormatDate(p.start, kDateForm),
                         FormatDate(p.end, kDateForm));
    return commands;
}

QString PayrollPeriodData::OtherUsersPeriodText()
{
    return QStringLiteral("Another user has saved a payroll period since the list was shown.\nData has NOT been saved. "
                          "The periods are shown as they are stored now.");
}

PayrollPeriodData::Outcome PayrollPeriodData::Save(const PayrollPeriod& p, const std::optional<StoredPeriodKey>& edited,
                                                   bool copyFixedSchedules, const QString& userId, bool keepPosted,
                                                   const std::vector<StoredPeriod>& shown, bool overlapsAllowed)
{
    const QStringList commands = SaveCommands(p, edited, copyFixedSchedules, userId, keepPosted);
    const QString copy = copyFixedSchedules ? CopyFixedSchedulesText(userId, keepPosted) : QString();
    Outcome outcome;
    // An edited period is looked up by the payroll date text the list showed, and a new one by its
    // own payroll date, formatted. A date with no kept row is compared as a row not stored under
    // that date.
    const QString payrollDate = edited ? edited->payrollDate : FormatDate(p.payrollDate, kDateForm);
    const auto it = m_loaded.find(payrollDate);
    const LoadedRow loaded = it != m_loaded.end()
                                 ? it->second
                                 : LoadedRow::NotStored(QStringLiteral("tbcPayrollPeriod"), {{QStringLiteral("PayrollDate"), payrollDate}});
    const RowSaved saved = WriteIfUnchanged(
        m_cn, loaded,
        [&] {
            for (const QString& c : commands) {
                // The copy command is recognised by its text, so that its result is kept in
                // outcome.copied; every other command is only executed.
                if (c == copy)
                    outcome.copied = RunDatedWrite(m_cn, c);
                else
                    m_cn.Execute(c);
            }
        },
        [&] {
            // A non-empty text refuses the write and lands in outcome.refused. The list is checked
            // first, so another user's save is reported before a collision.
            if (List() != shown) return OtherUsersPeriodText();
            if (!overlapsAllowed && Collides(p, edited))
                return QStringLiteral("New setting conflicts on previous settings.\nData has NOT been saved.");
            return QString();
        },
        &outcome.refused);
    // A stale row, meaning the period's own row changed since LoadList, is reported with the same
    // text as a changed list.
    if (saved.Stale()) outcome.refused = OtherUsersPeriodText();
    if (saved.written) m_loaded = LoadedRow::ReadAll(m_cn, QStringLiteral("tbcPayrollPeriod"), QStringLiteral("PayrollDate"));
    return outcome;
}

}   // namespace tallora
