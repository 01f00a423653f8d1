#pragma once
// The data of " User Settings" as the server holds it: the users, a user's access rows
// (tbUserSettings) and menu rights. Command texts are built here and only here; the screen binds
// its grids to the open recordsets and hands over plain values to save or delete.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include <QString>
#include <QStringList>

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

class UserSettingsData {
public:
    explicit UserSettingsData(Connection& cn) : m_cn(cn) {}

    // The users of the suite, for the search list ("spSearch_Users '', '1' "), still open.
    RecordsetPtr Users();
    // The access rows of a user, still open.
    RecordsetPtr AccessRows(const QString& userId);
    // The menu-right rows of a user and a group ("1" File to "5" Maintenance), still open.
    RecordsetPtr MenuRights(const QString& userId, const QString& group);

    // Writes the access row (added, or `kept` changed into `row`) and every right in one
    // transaction: all of it lands or nothing does (the error is rethrown).
    void Save(const AccessRow& row, const AccessRow* kept, const QList<MenuRight>& rights);
    // Removes the access row `kept` exactly as it is stored (a NULL column counts as its default)
    // and returns how many rows went (0 when it is gone already).
    int Delete(const AccessRow& kept);

    // The command texts.
    static QString AddStatement(const AccessRow& row);
    static QString UpdateStatement(const AccessRow& row, const AccessRow& kept);
    static QString SaveRightStatement(const MenuRight& right);
    static QString DeleteCondition(const AccessRow& kept);

private:
    Connection& m_cn;
};

} // namespace tallora
