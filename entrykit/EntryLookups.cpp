/*
 * Runs the entry screens' look-up queries on a Connection and turns each recordset into plain
 * values: the schedule types as description and code pairs, one department's pair, or a
 * department's description. FillTypeList then puts the pairs into a combo box and a parallel code
 * list.
 */
#include "entrykit/EntryLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

#include <QComboBox>

namespace tallora::entrygrid {

QList<ScheduleType> ScheduleTypes(Connection& cn)
{
    QList<ScheduleType> out;
    // Isnull turns a missing description or code into an empty text, so every listed type has two
    // strings; Order by Code fixes the list order.
    const RecordsetPtr rs = cn.OpenRecordset(
        QStringLiteral("SELECT  Isnull(Description,'')[TYPE], isnull(Code,'')[Code]  From tbcSchedType Order by Code "));
    for (; !rs->AtEnd(); rs->MoveNext())
        out.append({rs->Fields(QStringLiteral("TYPE")).Text(), rs->Fields(QStringLiteral("Code")).Text()});
    return out;
}

std::optional<ScheduleType> DepartmentOf(Connection& cn, const QString& code)
{
    // sql::Cmd puts the code into the procedure text at {1}; the other two arguments are fixed,
    // and only the first returned row is read.
    const RecordsetPtr rs = cn.OpenRecordset(sql::Cmd(u"sp_GetUserDepartment '{1}',' ','1'", code));
    if (rs->AtEnd()) return std::nullopt;
    return ScheduleType{rs->Fields(QStringLiteral("Description")).Text(), rs->Fields(QStringLiteral("Code")).Text()};
}

QString UserDepartmentName(Connection& cn, const QString& userDepartments)
{
    const RecordsetPtr rs = cn.OpenRecordset(
        QStringLiteral("SELECT Isnull(Description,'') Description from tbcDepartment Where code in ('") +
            sql::InList(userDepartments) + QStringLiteral("')"),
        adOpenForwardOnly, adLockReadOnly);
    // Only the first returned row is read; when no department matches, the result is an empty
    // text.
    return rs->AtEnd() ? QString() : rs->Fields(QStringLiteral("Description")).Text();
}

void FillTypeList(QComboBox* box, QStringList& codes, const QList<ScheduleType>& types)
{
    for (const ScheduleType& t : types) {
        box->addItem(t.description);
        codes << t.code;
    }
}

} // namespace tallora::entrygrid
