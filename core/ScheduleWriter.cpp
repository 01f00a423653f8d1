/*
 * Runs the stored calls that write dated schedules, reads the one row they return into a
 * DatedWrite, and turns those counts into the lines of the end message. RunLoggedDatedWrite wraps
 * RunDatedWrite and the caller's log callback in one transaction and can first check that the
 * source is unchanged. CopyTally adds each employee's result to a running total and gives one
 * reason for each employee who got nothing written. Message then joins the copied count, the list
 * of those not copied and KeptLines of the total.
 */
#include "core/ScheduleWriter.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"

namespace tallora {

DatedWrite RunDatedWrite(Connection& cn, const QString& callText)
{
    DatedWrite done;
    RecordsetPtr rs = cn.OpenRecordset(callText, adOpenForwardOnly, adLockReadOnly);
    // With no row returned, every count stays 0 and found stays false, so CopyTally::Add reports
    // the caller's noSource reason.
    if (!rs->AtEnd()) {
        done.written = rs->Fields(QStringLiteral("Written")).Int();
        done.kept = rs->Fields(QStringLiteral("Kept")).Int();
        done.uploaded = rs->Fields(QStringLiteral("Uploaded")).Int();
        done.found = rs->Fields(QStringLiteral("Found")).Int() != 0;
        // Filed, Overtime and OvertimeDay are read only when the call returns them; calls without
        // them leave 0 and "".
        if (rs->HasField(QStringLiteral("Filed"))) done.filed = rs->Fields(QStringLiteral("Filed")).Int();
        if (rs->HasField(QStringLiteral("Overtime"))) {
            done.overtime = rs->Fields(QStringLiteral("Overtime")).Int();
            done.overtimeDay = rs->Fields(QStringLiteral("OvertimeDay")).Text();
        }
    }
    rs->Close();
    return done;
}

DatedWrite RunLoggedDatedWrite(Connection& cn, const QString& callText, const std::function<void()>& logWritten,
                               const std::function<bool()>& stillAsShown)
{
    DatedWrite done;
    InTransaction(cn, [&] {
        // The check runs in the same transaction as the write. When it fails, only changed is set:
        // nothing is sent or logged, and written stays 0.
        if (stillAsShown && !stillAsShown()) {
            done.changed = true;
            return;
        }
        // The whole result is replaced here, so changed stays false on this path.
        done = RunDatedWrite(cn, callText);
        if (done.written > 0) logWritten();
    });
    return done;
}

void CopyTally::Add(const QString& employee, const DatedWrite& done, const QString& noSource)
{
    // Every employee is added to the total, copied or not, so the kept lines also count days kept
    // for employees who got nothing written.
    m_total += done;
    if (done.written > 0) {
        ++m_copied;
        return;
    }
    QString reason;
    // The first matching case wins. For example, kept 2 and uploaded 3 gives the
    // posted-or-uploaded reason; overtime 1 with kept 0 and uploaded 0 gives the overtime reason;
    // overtime 1 with kept 2 and uploaded 0 gives the posted reason.
    if (done.changed) reason = QStringLiteral("another user changed the fixed schedule since it was shown");
    else if (!done.found) reason = noSource;
    else if (done.kept > 0 && done.uploaded > 0)
        reason = QStringLiteral("every day is posted or in a period already uploaded to payroll, and was kept");
    else if (done.overtime > 0 && done.kept == 0 && done.uploaded == 0)
        reason = QStringLiteral("every day would have lain over filed overtime and was kept");
    else if (done.kept > 0) reason = QStringLiteral("every day is posted and was kept under the lock");
    else if (done.uploaded > 0) reason = QStringLiteral("every day is in a period already uploaded to payroll");
    else reason = QStringLiteral("no day of the dates has a shift to copy");
    m_notCopied.push_back({employee, reason});
}

QString CopyTally::Message() const
{
    QString text = m_copied > 0 ? QString::number(m_copied) + QStringLiteral(" schedule(s) have been successfully copied.")
                                : QStringLiteral("No schedule was copied. Nothing was changed.");
    if (!m_notCopied.empty()) {
        // A long list is cut: the first ones say what the rest are like.
        constexpr size_t kShown = 10;
        // The count covers every employee not copied, not only those listed. With 13 of them, 10
        // are named, then "... and 3 more."
        text += QStringLiteral("\r\nNothing was copied for %1 employee(s):").arg(m_notCopied.size());
        for (size_t i = 0; i < m_notCopied.size() && i < kShown; ++i)
            text += QStringLiteral("\r\n") + m_notCopied[i].employee + QStringLiteral(": ") + m_notCopied[i].reason + QLatin1Char('.');
        if (m_notCopied.size() > kShown) text += QStringLiteral("\r\n... and %1 more.").arg(m_notCopied.size() - kShown);
    }
    return text + KeptLines(m_total);
}

QString WriterValues(const QString& userId, bool keepPosted)
{
    // Fills the two placeholders with the user and "1" or "0". The result starts with ", " so it
    // can follow the call's own values.
    return sql::Cmd(u", '{1}', '{2}'", userId, keepPosted ? QStringLiteral("1") : QStringLiteral("0"));
}

QString KeptUploadedLine(int uploaded)
{
    if (uploaded <= 0) return QString();
    return QStringLiteral("\r\n") + QString::number(uploaded) +
           QStringLiteral(" day(s) of a period already uploaded to payroll were kept as they are.");
}

QString FixedCopyLine(const DatedWrite& done)
{
    // Unlike the other lines, this one is written even when both counts are 0.
    return QStringLiteral("\r\n%1 day(s) were written from the fixed schedules; %2 day(s) filed by users were kept as they are.")
        .arg(done.written)
        .arg(done.filed);
}

QString KeptOvertimeLine(int overtime, const QString& first)
{
    if (overtime <= 0) return QString();
    return QStringLiteral("\r\n%1 day(s) would have lain over filed overtime and were kept as they are (%2). Please check "
                          "Overtime Entry first.")
        .arg(overtime)
        .arg(first);
}

QString KeptLines(const DatedWrite& done)
{
    // Each part is "" when its count is 0 or less, so a write that kept nothing adds nothing to
    // the message.
    return KeptPostedLine(done.kept) + KeptUploadedLine(done.uploaded) + KeptOvertimeLine(done.overtime, done.overtimeDay);
}

QString KeptPostedLine(int kept)
{
    if (kept <= 0) return QString();
    return QStringLiteral("\r\n") + QString::number(kept) + QStringLiteral(" posted day(s) were kept as they are.");
}

} // namespace tallora
