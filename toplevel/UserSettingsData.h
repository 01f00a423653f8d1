#pragma once
// The data of " User Settings" as the server holds it: the users, a user's access rows
// (tbUserSettings) and menu rights. Command texts are built here and only here; the lists come
// back as named rows, and the screen hands over the records to save or delete.
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace tallora {

// One access row of a user: level, department, section, the two right codes and the status ("1"
// active, "0" not).
struct AccessRow {
    QString userId, level, department, section, right1, right2, status;
};

// One menu right of a user as the rights lists show it: the right code and "1" or "0".
struct MenuRight {
    QString userId, code, status;
};

// One user of the search list (spSearch_Users): number, names, access group and "1" when active.
struct UserRow {
    QString id, lastName, firstName, middleName, accessGroup, isActive;
};

// One access row of a user as listed, each code with its description.
struct ListedAccessRow {
    QString level, department, departmentName, right1, right1Name, right2, right2Name, status, section, sectionName;
};

// One menu right as listed: a blank tick column, the user, the right's code and description, the
// menu group and the status ("1" granted, else "0").
struct ListedRight {
    QString tick, userId, code, description, group, status;
};

class UserSettingsData {
public:
    explicit UserSettingsData(Connection& cn) : m_cn(cn) {}
    UserSettingsData();   // on the program's connection

    // The active users of the suite, for the search list ("spSearch_Users '', '1' ").
    std::vector<UserRow> Users();
    // The access rows of a user.
    std::vector<ListedAccessRow> AccessRows(const QString& userId);
    // The menu rights of a user and a group ("1" File to "5" Maintenance).
    std::vector<ListedRight> MenuRights(const QString& userId, const QString& group);

    // Writes, in one transaction, the access row when `writeRow` (added, or `kept` changed into
    // `row`) and the rights in `changed`, the rights the user changed. Before writing it reads the
    // user's rights again and compares them with `shown` (every right as the lists were loaded):
    // when another user changed some since, or added the same department and section as a new
    // row, it writes nothing and returns what was changed, one line each. All of it lands or
    // nothing does (an error is rethrown).
    QStringList Save(const AccessRow& row, const AccessRow* kept, bool writeRow, const QList<MenuRight>& changed,
                     const std::vector<ListedRight>& shown);
    // Removes the access row `kept` exactly as it is stored (a NULL column counts as its default)
    // and returns how many rows went (0 when it is gone already).
    int Delete(const AccessRow& kept);

    // The command texts.
    static QString AddStatement(const AccessRow& row);
    static QString UpdateStatement(const AccessRow& row, const AccessRow& kept);
    static QString SaveRightStatement(const MenuRight& right);
    static QString DeleteCondition(const AccessRow& kept);
    static QString CountOfDepartmentStatement(const AccessRow& row);

private:
    Connection& m_cn;
};

} // namespace tallora
