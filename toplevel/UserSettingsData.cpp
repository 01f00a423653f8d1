#include "toplevel/UserSettingsData.h"

#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"

namespace tallora {

RecordsetPtr UserSettingsData::Users() { return m_cn.OpenRecordset(QStringLiteral("spSearch_Users '', '1' ")); }

RecordsetPtr UserSettingsData::AccessRows(const QString& userId)
{
    return m_cn.OpenRecordset(sql::Cmd(u"sp_SearchUserSettings '{1}'", userId));
}

RecordsetPtr UserSettingsData::MenuRights(const QString& userId, const QString& group)
{
    return m_cn.OpenRecordset(sql::Cmd(u"proc_TIMEKEEPING_Get_UserSettings '{1}', '{2}'", userId, group));
}

QString UserSettingsData::AddStatement(const AccessRow& r)
{
    return sql::Cmd(u"sp_SaveUserSettings '{1}','{2}','{3}','{4}','{5}','{6}', '{7}' ", r.userId, r.level, r.department,
                    r.right1, r.right2, r.status, r.section);
}

QString UserSettingsData::UpdateStatement(const AccessRow& r, const AccessRow& k)
{
    return sql::Cmd(u"sp_UpdateUserSettings '{1}','{2}','{3}','{4}','{5}','{6}', '{7}' ,'{8}', '{9}', '{10}', '{11}', "
                    u"'{12}','{13}'",
                    r.userId, r.level, r.department, r.right1, r.right2, r.status, r.section, k.level, k.department,
                    k.right1, k.right2, k.status, k.section);
}

QString UserSettingsData::SaveRightStatement(const MenuRight& right)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Save_UserSettings '{1}', '{2}', '{3}'", right.userId, right.code, right.status);
}

QString UserSettingsData::DeleteCondition(const AccessRow& k)
{
    return sql::Cmd(u"Where UserID = '{1}' And ISNULL(UserLevel, '') = '{2}' And ISNULL(DepartmentCode, '') = '{3}' "
                    u"And ISNULL(SectionCode, '') = '{4}' And ISNULL(RightCode1, '') = '{5}' "
                    u"And ISNULL(RightCode2, '') = '{6}' And ISNULL(Status, '1') = '{7}' ",
                    k.userId, k.level.trimmed(), k.department.trimmed(), k.section.trimmed(), k.right1.trimmed(),
                    k.right2.trimmed(), k.status);
}

void UserSettingsData::Save(const AccessRow& row, const AccessRow* kept, const QList<MenuRight>& rights)
{
    QStringList commands{kept ? UpdateStatement(row, *kept) : AddStatement(row)};
    for (const MenuRight& right : rights)
        commands << SaveRightStatement(right);
    InTransaction(m_cn, [&] {
        for (const QString& command : commands)
            m_cn.Execute(command);
    });
}

int UserSettingsData::Delete(const AccessRow& kept)
{
    int deleted = 0;
    InTransaction(m_cn, [&] {
        RecordsetPtr rs = m_cn.OpenRecordset(QStringLiteral("Select Count(*) [Rows] From tbUserSettings ") + DeleteCondition(kept),
                                             adOpenForwardOnly, adLockReadOnly);
        deleted = rs->AtEnd() ? 0 : rs->Fields(0).Int();
        rs->Close();
        if (deleted > 0)
            m_cn.Execute(QStringLiteral("Delete From tbUserSettings ") + DeleteCondition(kept));
    });
    return deleted;
}

} // namespace tallora
