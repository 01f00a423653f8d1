/*
 * Holds the server side of the top-level commands. Each TopLevelData binds to the program's SQL
 * connection when built. Each method builds or takes a command text, opens a recordset, reads the
 * first row or walks all rows, and closes it. Writes go through InTransaction, WriteIfUnchanged or
 * WriteIfStill. As a result, the period upload's data, log row and uploaded mark land together or
 * not at all, and so do the pass slips' move and mark.
 */
#include "toplevel/TopLevelData.h"
#include "toplevel/TopLevelActions.h"

#include "core/SharedRoutines.h"
#include "core/UserContext.h"
#include "platform/db/DbError.h"
#include "platform/db/ListSave.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/db/UserLog.h"
#include "platform/ui/Messages.h"

namespace tallora {

TopLevelData::TopLevelData() : m_cn(Ctx().SQLConnection()) {}

// No answer row leaves both flags false. Each column is read through On().
MenuPasswordCheck TopLevelData::CheckMenuPassword(const QString& text)
{
    RecordsetPtr rs = m_cn.OpenRecordset(VerifyMenuPasswordStatement(text), adOpenForwardOnly, adLockReadOnly);
    MenuPasswordCheck check;
    if (!rs->AtEnd()) {
        check.stored = On(rs->Fields(QStringLiteral("Stored")).Text());
        check.verified = On(rs->Fields(QStringLiteral("Verified")).Text());
    }
    rs->Close();
    return check;
}

std::optional<QString> TopLevelData::MenuSwitchValue()
{
    // Unlike the other reads, this opens a keyset, optimistic recordset. Only the first row's
    // value is taken, trimmed.
    RecordsetPtr rs = m_cn.OpenRecordset(MenuSwitchQuery(), adOpenKeyset, adLockOptimistic);
    std::optional<QString> value;
    if (!rs->AtEnd())
        value = rs->Fields(QStringLiteral("value")).Text().trimmed();
    rs->Close();
    return value;
}

MenuSwitch TopLevelData::ReadMenuSwitch()
{
    MenuSwitch result;
    const std::optional<QString> value = MenuSwitchValue();
    // A missing row gives no value, so the switch is returned as not found.
    if (!value)
        return result;
    // A row holding a non-number throws "Type mismatch". "1" gives found with value 1, which
    // MenuSwitch::On accepts; "2" is found but not On.
    if (!sql::IsNumber(*value))
        throw DbError(QStringLiteral("Type mismatch"), ApplicationTitle());
    result.found = true;
    result.value = value->toDouble();
    return result;
}

LoadedRow TopLevelData::MenuSwitchRow()
{
    // The switch row as it is read now: the loaded state that SwitchMenuPassword's write is
    // checked against.
    return LoadedRow::Read(m_cn, QStringLiteral("tbcPayrollSetup"),
                           {{QStringLiteral("Property"), QStringLiteral("EnableTimeKeepingPassword")}});
}

LoadedRow TopLevelData::MenuPasswordRow()
{
    // The stored password row, the loaded state that SaveMenuPassword's write is checked against.
    return LoadedRow::Read(m_cn, QStringLiteral("tbcsecuritypassword"),
                           {{QStringLiteral("Property"), QStringLiteral("TimekeepingMenuPassword")}});
}

RowSaved TopLevelData::SwitchMenuPassword(const LoadedRow& loaded, const QString& userId)
{
    // the command turns what is stored: only the state the window showed is turned
    return WriteIfUnchanged(m_cn, loaded, {sql::Cmd(u"PROC_TIMEKEEPING_SAVE_MENUSTATUS '{1}'", userId)});
}

RowSaved TopLevelData::SaveMenuPassword(const LoadedRow& loaded, const QString& password, const QString& userId,
                                        const std::function<QString()>& refused, QString* refusal)
{
    // The refused check and the refusal text pass straight through to WriteIfUnchanged; this
    // method only supplies the save command.
    return WriteIfUnchanged(m_cn, loaded, {sql::Cmd(u"SHAREDSP_SAVE_NEWMENUPASSWORD '{1}','1', '{2}' ", password, userId)},
                            refused, refusal);
}

bool TopLevelData::SaveLock(const QString& payrollDate, const QString& reportGroup, const QString& userId, bool lock)
{
    // The predicate lets the write go only when the group is not already in the asked state, so
    // locking a group that has an open row writes nothing. Its result is what LockOrUnlock reads
    // as changed.
    return WriteIfStill(
        m_cn,
        [&] {
            // A lock is an open (status 'A') row of the payroll date and report group; nothing is
            // written when another user locked or unlocked it already.
            RecordsetPtr rs = m_cn.OpenRecordset(LockedCountQuery(payrollDate, reportGroup), adOpenForwardOnly, adLockReadOnly);
            // A count above zero means locked; an empty answer counts as unlocked.
            const bool locked = !rs->AtEnd() && rs->Fields(0).Int() > 0;
            rs->Close();
            return locked != lock;
        },
        {LockStatement(payrollDate, reportGroup, userId, lock)});
}

// There are three results: empty when refusedNow refused, 0 when the upload moved nothing,
// otherwise the count, after the log row and the uploaded mark were written in the same
// transaction.
std::optional<int> TopLevelData::UploadPeriod(const PeriodUpload& u, const std::function<bool()>& refusedNow)
{
    std::optional<int> moved;
    InTransaction(m_cn, [&] {
        // An empty function object is skipped, so a caller without a check always reaches the
        // upload.
        if (refusedNow && refusedNow())
            return;
        moved = MovedCount(UploadStatement(u.multipleCompany, u.companyCode));
        // Returning from the lambda here means no log row and no mark follow a zero count.
        if (*moved == 0)
            return;   // nothing processed: no log row, and the period stays open
        // The prompt entry writes a user-log row. The menu entry writes the upload-log row only
        // when that setting is on. Both then mark the period.
        if (u.fromPasswordPrompt) {
            WriteUserLog(m_cn, u.withUserLogs, u.userId, QString(), QStringLiteral("Upload to Payroll"), u.startDate,
                         u.endDate);
        } else if (u.withUploadLog) {
            m_cn.Execute(UploadLogStatement(u.payrollDate, u.startDate, u.endDate, u.userId));
        }
        m_cn.Execute(MarkUploadedStatement(u.payrollDate, u.startDate, u.endDate));
    });
    return moved;
}

bool TopLevelData::HasProcessedRows(const QString& startDate, const QString& endDate, bool multipleCompany,
                                    const QString& company)
{
    // The end bound is the day after the end date, exclusive, so rows stamped at any time of the
    // last day count. With several companies, only the current company's employees are counted.
    QString text = sql::Cmd(u"Select Count(*) From tbtDataMonth Where TransDate >= '{1}' And TransDate < DateAdd(day, 1, '{2}')",
                            startDate, endDate);
    if (multipleCompany) text += sql::Cmd(u" And Empnum In (Select Empnum From tbcMaster Where CompanyCode = '{1}')", company);
    RecordsetPtr rs = m_cn.OpenRecordset(text, adOpenForwardOnly, adLockReadOnly);
    const bool any = !rs->AtEnd() && rs->Fields(0).Int() > 0;
    rs->Close();
    return any;
}

std::vector<UnprocessedGroup> TopLevelData::GroupsWithoutProcessedRows(const QString& startDate, const QString& endDate,
                                                                      bool multipleCompany, const QString& company)
{
    // Active employees (status '1') hired before the day after the period's end are grouped by
    // report group. A group is kept when its code appears in no processed row of an active
    // employee in the period. A missing code becomes '' on both sides, so employees without a
    // group form one group that can match.
    const QString ofCompany = multipleCompany ? sql::Cmd(u" And m.CompanyCode = '{1}'", company) : QString();
    const QString text =
        sql::Cmd(u"Select IsNull(m.ReportGroupCode, '') [Code], IsNull(Max(g.Description), '') [Name], Count(*) [Employees] "
                 u"From tbcMaster m Left Join tbcReportGroup g On g.Code = m.ReportGroupCode "
                 u"Where m.EmployeeStatusCode = '1' And (m.DateHired Is Null Or m.DateHired < DateAdd(day, 1, '{2}'))",
                 startDate, endDate) +
        ofCompany +
        sql::Cmd(u" And IsNull(m.ReportGroupCode, '') Not In (Select IsNull(p.ReportGroupCode, '') From tbcMaster p "
                 u"Inner Join tbtDataMonth d On d.Empnum = p.Empnum Where p.EmployeeStatusCode = '1' "
                 u"And d.TransDate >= '{1}' And d.TransDate < DateAdd(day, 1, '{2}')) "
                 u"Group By IsNull(m.ReportGroupCode, '') Order By IsNull(m.ReportGroupCode, '')",
                 startDate, endDate);
    std::vector<UnprocessedGroup> groups;
    RecordsetPtr rs = m_cn.OpenRecordset(text, adOpenForwardOnly, adLockReadOnly);
    for (; !rs->AtEnd(); rs->MoveNext())
        groups.push_back({rs->Fields(0).Text().trimmed(), rs->Fields(1).Text().trimmed(), rs->Fields(2).Int()});
    rs->Close();
    return groups;
}

TopLevelData::LateUpload TopLevelData::UploadLatePayroll(const QString& date)
{
    RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u" proc_TIMEKEEPING_Upload_to_Payroll_LatePayroll '{1}' ", date),
                                         adOpenForwardOnly, adLockReadOnly);
    LateUpload out;
    // The first column of the first row is the moved count. A second column, when present, is the
    // text of the employees left out. No row gives 0 and no names.
    if (!rs->AtEnd()) {
        out.moved = rs->Fields(0).Int();
        if (rs->FieldCount() > 1) out.refused = rs->Fields(1).Text().trimmed();
    }
    rs->Close();
    return out;
}

int TopLevelData::UploadPassSlips(const QString& payrollDate, const QString& startDate, const QString& endDate)
{
    int moved = 0;
    // The count comes from MovedCount inside InTransaction, so moving the slips and marking them
    // is one unit.
    InTransaction(m_cn, [&] {
        moved = MovedCount(sql::Cmd(u"proc_TIMEKEEPING_Upload_PassSlip_to_Payroll '{1}', '{2}','{3}'", payrollDate, startDate,
                                    endDate));
    });
    return moved;
}

// Sends an upload whose procedure answers the number of rows it moved; that number (0 when the
// answer has no row).
int TopLevelData::MovedCount(const QString& text)
{
    RecordsetPtr rs = m_cn.OpenRecordset(text, adOpenForwardOnly, adLockReadOnly);
    const int count = rs->AtEnd() ? 0 : rs->Fields(0).Int();
    rs->Close();
    return count;
}

} // namespace tallora
