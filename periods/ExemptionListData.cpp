/*
 * Loads and saves lists of employees set apart from a rule, each list described by a kind holding
 * its title, table, load procedure and save procedure. List() reads the rows the user reaches.
 * Picture() turns rows into LoadedRows keyed by employee number. Save() compares the loaded
 * picture with the edited rows and writes only removals and additions.
 */
#include "periods/ExemptionListData.h"
#include "core/UserContext.h"
#include "core/UserReach.h"
#include "platform/db/Recordset.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"

namespace tallora {

const ExemptionListKind& ExemptedToLogList()
{
    // The object is built on the first call, and every later call returns that same object.
    static const ExemptionListKind kind{"LIST OF EXEMPTED EMPLOYEE TO TIME IN AND TIME OUT", "tbtExemptedToLog",
                                        "proc_TIMEKEEPING_Load_ExemptedToLog", "proc_TIMEKEEPING_Save_ExemptedToLog"};
    return kind;
}

const ExemptionListKind& WithoutHolidayPrivilegeList()
{
    static const ExemptionListKind kind{
        "LIST OF EMPLOYEES WITHOUT HOLIDAY PRIVILEGE", "tbtWithoutHolidayPrivilege",
        "proc_TIMEKEEPING_Load_WithoutHolidayPrivilege", "proc_TIMEKEEPING_Save_WithoutHolidayPrivilege"};
    return kind;
}

ExemptionListData::ExemptionListData(const ExemptionListKind& kind) : m_cn(Ctx().SQLConnection()), m_kind(kind) {}

// The listed employees the user reaches: a user below the level that reaches every department
// sees and changes the list of his own employees only.
std::vector<ListedEmployee> ExemptionListData::List()
{
    // Rows are filtered by the "EMP. NO." column through the current user's reach before any is
    // copied.
    RecordsetPtr rs = UserReach::Current().ReachedRows(
        m_cn.OpenRecordset(QString::fromLatin1(m_kind.loadProcedure), adOpenForwardOnly, adLockReadOnly), QStringLiteral("EMP. NO."));
    std::vector<ListedEmployee> rows;
    for (; !rs->AtEnd(); rs->MoveNext())
        rows.push_back({rs->Fields(QStringLiteral("EMP. NO.")).Text(), rs->Fields(QStringLiteral("EMPLOYEE NAME")).Text()});
    rs->Close();
    return rows;
}

LoadedRows ExemptionListData::Picture(const std::vector<ListedEmployee>& rows)
{
    // Being listed or not is all a user changes here: a name is the employee's own.
    LoadedRows picture({QStringLiteral("EMP. NO.")}, QStringLiteral("EMP. NO."));
    for (const ListedEmployee& e : rows)
        if (!e.empnum.trimmed().isEmpty()) picture.Put(e.empnum, {e.empnum});
    return picture;
}

LoadedRows ExemptionListData::Stored() { return Picture(List()); }

QStringList ExemptionListData::SaveCalls(const RowsChange& edits, const std::vector<ListedEmployee>& rows) const
{
    QStringList calls;
    // Removals are deleted straight from the kind's table first. Additions then go through the
    // save procedure with number and name, in grid order. Example: loaded 001 and 002 with grid
    // rows 002 and 003 give a Delete for 001 and a save call for 003.
    for (const QString& empnum : edits.removed)
        calls << sql::Cmd(u"Delete {1} Where Empnum = '{2}'", QString::fromLatin1(m_kind.table), empnum);
    for (const ListedEmployee& e : rows)
        if (edits.added.contains(e.empnum))
            calls << QStringLiteral(" ") + QString::fromLatin1(m_kind.saveProcedure) +
                         sql::Cmd(u" '{1}', '{2}'", e.empnum, e.name);
    return calls;
}

RowsChange ExemptionListData::Edits(const LoadedRows& loaded, const std::vector<ListedEmployee>& rows)
{
    return loaded.ComparedWith(Picture(rows));
}

RowsChange ExemptionListData::Save(const LoadedRows& loaded, const std::vector<ListedEmployee>& rows)
{
    const RowsChange edits = Edits(loaded, rows);
    // With nothing changed, the connection is not used and an empty change is returned.
    if (edits.None()) return {};
    return SaveChanges(m_cn, loaded, [this] { return Stored(); }, SaveCalls(edits, rows), edits.Touched());
}

}   // namespace tallora
