/*
 * Reads the user list, a user's access rows and menu rights from the server, and builds the
 * command texts that add, change, delete and count tbUserSettings rows. Every list goes through
 * one helper that walks a recordset to its end and turns each row into a struct by column name.
 * Save and Delete each run inside InTransaction. Save first reads the stored rights and access
 * rows again and compares them with what the screen showed; it runs its commands, in order, only
 * when nothing differs. Delete counts the matching rows before removing them, so its result tells
 * whether anything was there.
 */
#include "toplevel/UserSettingsData.h"

#include "core/UserContext.h"
#include "platform/db/ListSave.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"

#include <map>

namespace tallora {

namespace {

// Every row of `command`, each read by its fields' names.
template <class Row, class Read> std::vector<Row> ListOf(Connection& cn, const QString& command, Read read)
{
    std::vector<Row> rows;
    RecordsetPtr rs = cn.OpenRecordset(command);
    // Reads a column by name from the row the recordset is on now, so `read` may only be called
    // inside the loop below.
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    for (; !rs->AtEnd(); rs->MoveNext())
        rows.push_back(read(text));
    rs->Close();
    return rows;
}

} // namespace

// The connection is the program's own, from the user context, and it is held by reference for the
// object's whole life.
UserSettingsData::UserSettingsData() : m_cn(Ctx().SQLConnection()) {}

std::vector<UserRow> UserSettingsData::Users()
{
    return ListOf<UserRow>(m_cn, QStringLiteral("spSearch_Users '', '1' "), [](const auto& text) {
        return UserRow{text("Employee #"), text("Last Name"), text("First Name"), text("Middle Name"),
                       text("AccessGroup"), text("IsActive")};
    });
}

std::vector<ListedAccessRow> UserSettingsData::AccessRows(const QString& userId)
{
    return ListOf<ListedAccessRow>(m_cn, sql::Cmd(u"sp_SearchUserSettings '{1}'", userId), [](const auto& text) {
        return ListedAccessRow{text("UserLevel"),  text("DepartmentCode"), text("Department"), text("RightCode1"),
                               text("Right1"),     text("RightCode2"),     text("Right2"),     text("Status"),
                               text("SectionCode"), text("Section")};
    });
}

std::vector<ListedRight> UserSettingsData::MenuRights(const QString& userId, const QString& group)
{
    return ListOf<ListedRight>(m_cn, sql::Cmd(u"proc_TIMEKEEPING_Get_UserSettings '{1}', '{2}'", userId, group),
                               [](const auto& text) {
                                   return ListedRight{text("Tick"), text("UserID"),  text("Code"),
                                                      text("Description"), text("GroupNo"), text("Status")};
                               });
}

QString UserSettingsData::AddStatement(const AccessRow& r)
{
    return sql::Cmd(u"sp_SaveUserSettings '{1}','{2}','{3}','{4}','{5}','{6}', '{7}' ", r.userId, r.level, r.department,
                    r.right1, r.right2, r.status, r.section);
}

QString UserSettingsData::UpdateStatement(const AccessRow& r, const AccessRow& k)
{
    // Places 1 to 7 take the new values from `row`, and places 8 to 13 take the values from `k`
    // that find the stored row. `k.userId` is not passed: `row.userId` names the user for both.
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
    // A NULL column matches an empty text (a NULL status matches "1"), and the codes are trimmed
    // first. Example: a stored NULL SectionCode matches a `section` of "  ". The status is
    // compared as given, without trimming.
    return sql::Cmd(u"Where UserID = '{1}' And ISNULL(UserLevel, '') = '{2}' And ISNULL(DepartmentCode, '') = '{3}' "
                    u"And ISNULL(SectionCode, '') = '{4}' And ISNULL(RightCode1, '') = '{5}' "
                    u"And ISNULL(RightCode2, '') = '{6}' And ISNULL(Status, '1') = '{7}' ",
                    k.userId, k.level.trimmed(), k.department.trimmed(), k.section.trimmed(), k.right1.trimmed(),
                    k.right2.trimmed(), k.status);
}

QString UserSettingsData::CountOfDepartmentStatement(const AccessRow& r)
{
    // Level and right codes play no part here, so any row of the same user, department and section
    // counts.
    return sql::Cmd(u"Select Count(*) [Rows] From tbUserSettings Where UserID = '{1}' And ISNULL(DepartmentCode, '') = '{2}' "
                    u"And ISNULL(SectionCode, '') = '{3}' ",
                    r.userId, r.department.trimmed(), r.section.trimmed());
}

QStringList UserSettingsData::Save(const AccessRow& row, const AccessRow* kept, bool writeRow,
                                   const QList<MenuRight>& changed, const std::vector<ListedRight>& shown)
{
    // The texts are built before the transaction so that it holds only the reads and the writes.
    // The access row goes first, then each changed right.
    QStringList commands;
    if (writeRow)
        commands << (kept ? UpdateStatement(row, *kept) : AddStatement(row));
    for (const MenuRight& right : changed)
        commands << SaveRightStatement(right);
    QStringList stale;
    InTransaction(m_cn, [&] {
        // The rights as stored now, by group and code, against the rights as they were shown.
        std::map<std::pair<QString, QString>, QString> stored;
        // Reads groups 1 to 5, keyed by group and code. A code listed in two groups is compared
        // once for each.
        for (int group = 1; group <= 5; ++group)
            for (const ListedRight& right : MenuRights(row.userId, QString::number(group)))
                stored[{right.group, right.code}] = right.status;
        for (const ListedRight& right : shown) {
            const auto now = stored.find({right.group, right.code});
            // A right that was shown but is no longer stored gets an empty status. That differs
            // from both "0" and "1", so it is reported as "revoked since".
            const QString nowStatus = now == stored.end() ? QString() : now->second;
            if (nowStatus == right.status)
                continue;
            // Example: a right that was shown with "0" but is now stored as "1" gives
            // "<description>: granted since". When the description is blank, the code stands in
            // for it.
            const QString name = right.description.trimmed().isEmpty() ? right.code : right.description.trimmed();
            stale << (nowStatus == QLatin1String("1") ? name + QStringLiteral(": granted since")
                                                       : name + QStringLiteral(": revoked since"));
        }
        if (writeRow && kept) {
            // the access row changed is the one shown, as it was shown
            AccessRow shownRow = *kept;
            // The count looks under the user being saved, whatever user id the kept row carries.
            shownRow.userId = row.userId;
            RecordsetPtr rs = m_cn.OpenRecordset(QStringLiteral("Select Count(*) [Rows] From tbUserSettings ") + DeleteCondition(shownRow),
                                                 adOpenForwardOnly, adLockReadOnly);
            // A count of zero means no stored row matches the shown row column for column any
            // more.
            if (rs->AtEnd() || rs->Fields(0).Int() == 0)
                stale << QStringLiteral("the access row shown: changed or removed by another user since");
            rs->Close();
        }
        if (writeRow && !kept) {
            // For a new row, any stored row with the same department and section stops the save.
            RecordsetPtr rs = m_cn.OpenRecordset(CountOfDepartmentStatement(row), adOpenForwardOnly, adLockReadOnly);
            if (!rs->AtEnd() && rs->Fields(0).Int() > 0)
                stale << QStringLiteral("the access row of this department and section: added since");
            rs->Close();
        }
        // Leaving the lambda here runs none of the commands. The caller gets the stale lines back,
        // with nothing written.
        if (!stale.isEmpty())
            return;
        for (const QString& command : commands)
            m_cn.Execute(command);
    });
    return stale;
}

int UserSettingsData::Delete(const AccessRow& kept)
{
    int deleted = 0;
    InTransaction(m_cn, [&] {
        RecordsetPtr rs = m_cn.OpenRecordset(QStringLiteral("Select Count(*) [Rows] From tbUserSettings ") + DeleteCondition(kept),
                                             adOpenForwardOnly, adLockReadOnly);
        // The count uses the same condition as the delete below, so it is the number of rows the
        // delete removes (duplicates included), and 0 means the delete is skipped.
        deleted = rs->AtEnd() ? 0 : rs->Fields(0).Int();
        rs->Close();
        if (deleted > 0)
            m_cn.Execute(QStringLiteral("Delete From tbUserSettings ") + DeleteCondition(kept));
    });
    return deleted;
}

} // namespace tallora
