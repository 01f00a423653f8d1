#include "periods/ExemptionListData.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"

namespace tallora {

const ExemptionListKind& ExemptedToLogList()
{
    static const ExemptionListKind kind{"LIST OF EXEMPTED EMPLOYEE TO TIME IN AND TIME OUT", " Truncate Table tbtExemptedToLog",
                                        "proc_TIMEKEEPING_Load_ExemptedToLog", "proc_TIMEKEEPING_Save_ExemptedToLog"};
    return kind;
}

const ExemptionListKind& WithoutHolidayPrivilegeList()
{
    static const ExemptionListKind kind{
        "LIST OF EMPLOYEES WITHOUT HOLIDAY PRIVILEGE", " Truncate Table tbtWithoutHolidayPrivilege",
        "proc_TIMEKEEPING_Load_WithoutHolidayPrivilege", "proc_TIMEKEEPING_Save_WithoutHolidayPrivilege"};
    return kind;
}

RecordsetPtr ExemptionListData::OpenList()
{
    return m_cn.OpenRecordset(QString::fromLatin1(m_kind.loadProcedure), adOpenForwardOnly, adLockReadOnly);
}

QStringList ExemptionListData::SaveCalls(const std::vector<ListedEmployee>& rows) const
{
    QStringList calls;
    for (const ListedEmployee& e : rows)
        if (!e.empnum.trimmed().isEmpty())
            calls << QStringLiteral(" ") + QString::fromLatin1(m_kind.saveProcedure) +
                         sql::Cmd(u" '{1}', '{2}'", e.empnum, e.name);
    return calls;
}

void ExemptionListData::Save(const std::vector<ListedEmployee>& rows)
{
    SaveList(m_cn, QString::fromLatin1(m_kind.emptying), SaveCalls(rows));
}

}   // namespace tallora
