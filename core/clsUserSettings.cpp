/*
 * Fills clsUserSettings' rights array from the database, one proc_TIMEKEEPING_Get_UserSettings
 * call per group. Each returned Code is matched against a table built from TALLORA_USER_RIGHTS
 * that gives the group and the index of each right.
 */
#include "core/clsUserSettings.h"
#include "core/UserContext.h"
#include "platform/db/SqlText.h"

#include <vector>

namespace tallora {

namespace {

struct RightCode {
    int group;
    const char* code;
    int right;
    const char* name;
};

const std::vector<RightCode>& Codes()
{
    // Both macro arguments expand to rows here, so keyMenuPassSettings is listed twice, under
    // group 3 and group 5, and both rows point at the same right.
    static const std::vector<RightCode> codes = {
#define TALLORA_RIGHT_ROW(group, code, name) {group, code, clsUserSettings::k##name, #name},
        TALLORA_USER_RIGHTS(TALLORA_RIGHT_ROW, TALLORA_RIGHT_ROW)
#undef TALLORA_RIGHT_ROW
    };
    return codes;
}

} // namespace

QString clsUserSettings::RightName(int index)
{
    // Gives the first name whose right matches the index, and an empty string for an index that no
    // row has.
    for (const RightCode& c : Codes())
        if (c.right == index) return QString::fromLatin1(c.name);
    return QString();
}

QString clsUserSettings::GroupCommand(const QString& userId, int group)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Get_UserSettings '{1}', '{2}'", userId, group);
}

void clsUserSettings::Refresh_UserSettings()
{
    for (int group = 1; group <= 5; ++group) loadGroup(group);
}

void clsUserSettings::loadGroup(int group)
{
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(GroupCommand(Ctx().gUserId, group));
    // A group that returns no rows clears every right of that group, so the user is left without
    // any of them.
    if (rs->AtEnd()) {
        for (const RightCode& c : Codes())
            if (c.group == group) m_rights[size_t(c.right)].clear();
    } else {
        // Codes the table does not know are ignored. A right whose code is missing from a
        // non-empty result keeps whatever value it held before.
        for (; !rs->AtEnd(); rs->MoveNext()) {
            QString code = rs->Fields(QStringLiteral("Code")).Text();
            if (group == 1) code = code.trimmed().toUpper();
            for (const RightCode& c : Codes())
                if (c.group == group && code == QLatin1String(c.code))
                    m_rights[size_t(c.right)] = rs->Fields(QStringLiteral("Status")).Text();
        }
    }
    rs->Close();
}

} // namespace tallora
