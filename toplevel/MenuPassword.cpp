#include "toplevel/MenuPassword.h"
#include "toplevel/TopLevelActions.h"

#include "core/SharedRoutines.h"
#include "core/UserContext.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Messages.h"

namespace tallora {

QString VerifyMenuPasswordStatement(const QString& text)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Verify_MenuPassword '{1}'", text);
}

MenuPasswordCheck CheckMenuPassword(const QString& text)
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(VerifyMenuPasswordStatement(text), adOpenForwardOnly, adLockReadOnly);
    MenuPasswordCheck check;
    if (!rs->AtEnd()) {
        check.stored = On(rs->Fields(QStringLiteral("Stored")).Text());
        check.verified = On(rs->Fields(QStringLiteral("Verified")).Text());
    }
    rs->Close();
    return check;
}

std::optional<QString> MenuSwitchValue()
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(MenuSwitchQuery(), adOpenKeyset, adLockOptimistic);
    std::optional<QString> value;
    if (!rs->AtEnd())
        value = rs->Fields(QStringLiteral("value")).Text().trimmed();
    rs->Close();
    return value;
}

MenuSwitch ReadMenuSwitch()
{
    MenuSwitch result;
    const std::optional<QString> value = MenuSwitchValue();
    if (!value)
        return result;
    if (!sql::IsNumber(*value))
        throw DbError(QStringLiteral("Type mismatch"), ApplicationTitle());
    result.found = true;
    result.value = value->toDouble();
    return result;
}

void SwitchMenuPassword(const QString& userId)
{
    Ctx().SQLConnection().Execute(sql::Cmd(u"PROC_TIMEKEEPING_SAVE_MENUSTATUS '{1}'", userId));
}

void SaveMenuPassword(const QString& password, const QString& userId)
{
    Ctx().SQLConnection().Execute(sql::Cmd(u"SHAREDSP_SAVE_NEWMENUPASSWORD '{1}','1', '{2}' ", password, userId));
}

} // namespace tallora
