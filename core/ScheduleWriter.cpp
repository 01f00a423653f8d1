#include "core/ScheduleWriter.h"
#include "platform/db/SqlText.h"

namespace tallora {

DatedWrite RunDatedWrite(Connection& cn, const QString& callText)
{
    DatedWrite done;
    RecordsetPtr rs = cn.OpenRecordset(callText, adOpenForwardOnly, adLockReadOnly);
    if (!rs->AtEnd()) {
        done.written = rs->Fields(QStringLiteral("Written")).Int();
        done.kept = rs->Fields(QStringLiteral("Kept")).Int();
    }
    rs->Close();
    return done;
}

QString WriterValues(const QString& userId, bool keepPosted)
{
    return sql::Cmd(u", '{1}', '{2}'", userId, keepPosted ? QStringLiteral("1") : QStringLiteral("0"));
}

QString KeptPostedLine(int kept)
{
    if (kept <= 0) return QString();
    return QStringLiteral("\r\n") + QString::number(kept) + QStringLiteral(" posted day(s) were kept as they are.");
}

} // namespace tallora
