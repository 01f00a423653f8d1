/*
 * Builds the text of the server call that checks a typed menu password.
 */
#include "toplevel/MenuPassword.h"

#include "platform/db/SqlText.h"

namespace tallora {

QString VerifyMenuPasswordStatement(const QString& text)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Verify_MenuPassword '{1}'", text);
}

} // namespace tallora
