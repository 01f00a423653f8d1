#include "periods/ExemptionListData.h"
#include "core/UserContext.h"
#include "platform/db/Recordset.h"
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

ExemptionListData::ExemptionListData(const ExemptionListKind& kind) : m_cn(Ctx().SQLConnection()), m_kind(kind) {}

std::vector<ListedEmployee> ExemptionListData::List()
{
    RecordsetPtr rs = m_cn.OpenRecordset(QString::fromLatin1(m_kind.loadProcedure), adOpenForwardOnly, adLockReadOnly);
    std::vector<ListedEmployee> rows;
    for (; !rs->AtEnd(); rs->MoveNext())
        rows.push_back({rs->Fields(QStringLiteral("EMP. NO.")).Text(), rs->Fields(QStringLiteral("EMPLOYEE NAME")).Text()});
    rs->Close();
    return rows;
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
