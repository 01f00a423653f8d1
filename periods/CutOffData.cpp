/*
 * Reads, saves and posts department cut-offs through stored procedures on one connection. Load()
 * returns the cut-off and also keeps its raw row in m_loaded under "department|section".
 * SaveLoaded() writes only against that kept row, so Load() must come first for the same key. The
 * stored-procedure texts carry the cut-off's dates formatted with kDateForm. Post() and
 * PostEveryDepartment() each run all their commands in one transaction.
 */
#include "periods/CutOffData.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "core/clsSetup.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"
#include "suite/clsFenwood.h"

#include <stdexcept>

namespace tallora {

CutOffData::CutOffData() : m_cn(Ctx().SQLConnection()) {}

namespace {

// Both codes are trimmed, so " D1 " and "D1" address the same stored row.
LoadedRow::Key CutOffKey(const QString& department, const QString& section)
{
    return {{QStringLiteral("DepartmentCode"), department.trimmed()}, {QStringLiteral("SectionCode"), section.trimmed()}};
}

} // namespace

std::optional<CutOff> CutOffData::Load(const QString& department, const QString& section, const QString& scope)
{
    // Only scope "2" keeps the section in the key. Load("D1", "S1", "1") keeps row "D1|", the
    // department as a whole, while scope "2" keeps "D1|S1". The returned cut-off still gets the
    // section and scope as given.
    const QString stored = scope == QLatin1String("2") ? section : QString();
    m_loaded[department.trimmed() + QLatin1Char('|') + stored.trimmed()] =
        LoadedRow::Read(m_cn, QStringLiteral("tbcDepartmentCutOff"), CutOffKey(department, stored));
    return ReadDepartmentCutOff(m_cn, department, section, scope);
}

bool CutOffData::Shown(const QString& department, const QString& section) const
{
    return m_loaded.count(department.trimmed() + QLatin1Char('|') + section.trimmed()) > 0;
}

RowSaved CutOffData::SaveLoaded(const QString& department, const QString& section, const CutOff& c)
{
    // only a cut-off this screen loaded is saved, compared with the row as it was loaded then
    const QString key = department.trimmed() + QLatin1Char('|') + section.trimmed();
    const auto it = m_loaded.find(key);
    if (it == m_loaded.end()) throw std::logic_error("CutOffData::SaveLoaded: the cut-off was never loaded");
    // The loaded row is copied first so the write is compared with it. After a write the row is
    // read again, so a second save from this screen compares with what it just wrote and is not
    // refused as another user's change.
    const LoadedRow loaded = it->second;
    const RowSaved saved = WriteIfUnchanged(m_cn, loaded, {SaveText(department, section, c)});
    if (saved.written) m_loaded[key] = loaded.ReadAgain(m_cn);
    return saved;
}

QString CutOffData::StatusText(const QString& department, const QString& section, const CutOff& c, const QString& scope)
{
    return sql::Cmd(u" proc_TIMEKEEPING_Search_ScheduleEntryStatus '{1}','{2}','{3}', '{4}', '{5}'", department, section,
                    FormatDate(c.start, kDateForm), FormatDate(c.end, kDateForm), scope);
}

PostingStatus CutOffData::Status(const QString& department, const QString& section, const CutOff& c, const QString& scope)
{
    auto rs = m_cn.OpenRecordset(StatusText(department, section, c, scope), adOpenForwardOnly, adLockReadOnly);
    PostingStatus status = PostingStatus::Unknown;
    // No row gives Unknown. AllPosted needs Posted = "1" and NotPosted = "0" together; Posted "1"
    // with any other NotPosted value is NotAllPosted.
    if (!rs->AtEnd())
        status = rs->Fields(QStringLiteral("Posted")).Text() == QLatin1String("1") &&
                         rs->Fields(QStringLiteral("NotPosted")).Text() == QLatin1String("0")
                     ? PostingStatus::AllPosted
                     : PostingStatus::NotAllPosted;
    rs->Close();
    return status;
}

QString CutOffData::SaveText(const QString& department, const QString& section, const CutOff& c)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Save_DepartmentCutoff '{1}', '{2}', '{3}', '{4}'", department, section,
                    FormatDate(c.start, kDateForm), FormatDate(c.end, kDateForm));
}

QString CutOffData::PostText(const QString& department, const QString& section, const CutOff& c, bool post)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Update_SchedulePostStatus '{1}', '{2}', '{3}', '{4}' ,'{5}'", department, section,
                    FormatDate(c.start, kDateForm), FormatDate(c.end, kDateForm), post ? "1" : "0");
}

QString CutOffData::PostLogText(const QString& user, const QString& department, const QString& section, const CutOff& c,
                                bool post)
{
    // The log procedure takes the start date before the section, unlike the other procedures, and
    // gets trimmed codes.
    return sql::Cmd(u"proc_TIMEKEEPING_SavePostSchedLogs '{1}', '{2}', '{3}', '{4}', '{5}' ", user, department.trimmed(),
                    FormatDate(c.start, kDateForm), section.trimmed(), post ? "1" : "0");
}

void CutOffData::Post(const QString& department, const QString& section, const CutOff& c, bool post)
{
    // The status change and its log row share one transaction, so neither is kept without the
    // other.
    InTransaction(m_cn, [&] {
        m_cn.Execute(PostText(department, section, c, post));
        m_cn.Execute(PostLogText(Ctx().gUserId, department, section, c, post));
    });
}

QString CutOffData::DepartmentsText() { return QStringLiteral("Select Code, Description From tbcDepartment Order By Code"); }

CutOffData::EveryDepartment CutOffData::PostEveryDepartment(bool post)
{
    EveryDepartment result;
    QStringList commands, logs;
    InTransaction(m_cn, [&] {
        // All department rows are read and the recordset closed before any cut-off query runs on
        // the same connection.
        auto rs = m_cn.OpenRecordset(DepartmentsText(), adOpenForwardOnly, adLockReadOnly);
        std::vector<std::pair<QString, QString>> departments;
        for (; !rs->AtEnd(); rs->MoveNext())
            departments.emplace_back(rs->Fields(QStringLiteral("Code")).Text().trimmed(),
                                     rs->Fields(QStringLiteral("Description")).Text().trimmed());
        rs->Close();
        // Each department uses its department-wide cut-off (scope "1", no section), and a blank
        // code is skipped without being reported. Example: departments A with a cut-off, B without
        // one, and a blank code give one post and one log command, withoutCutOff "B
        // <description>", and done 1.
        for (const auto& [code, name] : departments) {
            if (code.isEmpty()) continue;
            if (const auto c = ReadDepartmentCutOff(m_cn, code, QString(), QStringLiteral("1"))) {
                commands << PostText(code, QString(), *c, post);
                logs << PostLogText(Ctx().gUserId, code, QString(), *c, post);
            }
            else
                result.withoutCutOff << code + QLatin1Char(' ') + name;
        }
        // Commands run only after every cut-off is read: all posts first, then all logs.
        for (const QString& c : commands + logs) m_cn.Execute(c);
    });
    result.done = int(commands.size());
    return result;
}

bool CutOffData::UserCoversAllDepartments()
{
    UserContext& ctx = Ctx();
    return ctx.gSetup().CheckUserLevel(ctx.gUserId, QStringLiteral("04"));
}

bool CutOffData::UserMayUseDepartment(const QString& code) { return UserReach::Current().ReachesDepartment(code); }

bool CutOffData::UserMayUseSection(const QString& code, const QString& department)
{
    return UserReach::Current().Reaches(department, code);
}

}   // namespace tallora
