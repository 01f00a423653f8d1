#include "toplevel/MenuPassword.h"
#include "toplevel/TopLevelActions.h"

#include "core/UserContext.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Messages.h"

namespace tallora {

QString VerifyMenuPasswordStatement(const QString& text)
{
    return QStringLiteral("proc_TIMEKEEPING_Verify_MenuPassword '") + sql::Esc(text) + QStringLiteral("'");
}

MenuPasswordCheck CheckMenuPassword(const QString& text)
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(VerifyMenuPasswordStatement(text), adOpenForwardOnly, adLockReadOnly);
    MenuPasswordCheck check;
    if (!rs->AtEnd()) {
        check.stored = rs->Fields(QStringLiteral("Stored")).Text() == QLatin1String("1");
        check.verified = rs->Fields(QStringLiteral("Verified")).Text() == QLatin1String("1");
    }
    rs->Close();
    return check;
}

MenuSwitch ReadMenuSwitch()
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(MenuSwitchQuery(), adOpenKeyset, adLockOptimistic);
    MenuSwitch result;
    if (!rs->AtEnd()) {
        const QString value = rs->Fields(QStringLiteral("value")).Text().trimmed();
        rs->Close();
        if (!sql::IsNumber(value))
            throw DbError(QStringLiteral("Type mismatch"), ApplicationTitle());
        result.found = true;
        result.value = value.toDouble();
        return result;
    }
    rs->Close();
    return result;
}

} // namespace tallora
