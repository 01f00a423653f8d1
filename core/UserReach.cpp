/*
 * Works out which departments, sections and employees one user may reach, and turns that into
 * checks, SQL conditions and pick-list filters. Of reads the user's active access rows once, and
 * the constructor derives from them a comma list of distinct departments for the pick lists. The
 * in-memory checks compare codes through Code, which trims blanks and uppercases only a-z.
 * Employee checks instead append EmployeeCondition to a query so that the database applies the
 * rows. The everything flag ends every check before any row or query is looked at.
 */
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "suite/clsFenwood.h"

namespace tallora {

namespace {
// A code as the database compares it (trim and upper in SQL): blanks off both ends, the letters
// a-z as A-Z; any other character (a tab, a no-break space, another alphabet's letter) as it is.
QString Trim(const QString& text)
{
    // Only the space character is cut, unlike QString::trimmed: "\tA " gives "\tA".
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' ')) ++from;
    while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
}
QString Code(const QString& text)
{
    QString out = Trim(text);
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}
// Whole-string equality after Code, so "LAB1" and "LAB10" differ.
bool Same(const QString& a, const QString& b) { return Code(a) == Code(b); }
// A code of spaces only, such as "   ", counts as blank.
bool Blank(const QString& a) { return Code(a).isEmpty(); }
} // namespace

UserReach UserReach::Current()
{
    UserContext& ctx = Ctx();
    // Each call runs the query again; keep the returned object for repeated checks.
    return Of(ctx.gUserId, ctx.SeesAllDepartments());
}

UserReach UserReach::Of(const QString& userId, bool everything)
{
    // No query runs here, and the rows stay empty because every check returns before reading them.
    if (everything) return UserReach(true, userId, {});
    std::vector<Row> rows;
    // A null Status counts as active. Rows whose department is empty are kept, but no check lets
    // them reach anyone.
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(
        sql::Cmd(u"Select Isnull(DepartmentCode, '') [DepartmentCode], Isnull(SectionCode, '') [SectionCode] From tbUserSettings "
                 u"Where UserID = '{1}' And Isnull(Status, '1') = '1'",
                 userId),
        adOpenForwardOnly, adLockReadOnly);
    for (; !rs->AtEnd(); rs->MoveNext())
        rows.push_back({Trim(rs->Fields(QStringLiteral("DepartmentCode")).Text()), Trim(rs->Fields(QStringLiteral("SectionCode")).Text())});
    rs->Close();
    return UserReach(false, userId, std::move(rows));
}

UserReach::UserReach(bool everything, QString userId, std::vector<Row> rows)
    : m_everything(everything), m_userId(std::move(userId).trimmed()), m_rows(std::move(rows))
{
    QStringList departments, seen;
    for (const Row& r : m_rows)
        if (!Blank(r.department) && !seen.contains(Code(r.department))) {
            seen << Code(r.department);
            departments << Trim(r.department);
        }
    m_departments = departments.join(QLatin1Char(','));
}

bool UserReach::ReachesAnyone() const
{
    if (m_everything) return true;
    for (const Row& r : m_rows)
        if (!Blank(r.department)) return true;
    return false;
}

bool UserReach::ReachesDepartment(const QString& department) const
{
    if (m_everything) return true;
    // Without this, a row with an empty department would match an empty department, because
    // Same("", "") is true.
    if (Blank(department)) return false;
    for (const Row& r : m_rows)
        if (Same(r.department, department)) return true;
    return false;
}

bool UserReach::Reaches(const QString& department, const QString& section) const
{
    if (m_everything) return true;
    if (Blank(department)) return false;
    for (const Row& r : m_rows)
        if (Same(r.department, department) && (Blank(r.section) || Same(r.section, section))) return true;
    return false;
}

bool UserReach::HoldsWholeDepartment(const QString& department) const
{
    if (m_everything) return true;
    if (Blank(department)) return false;
    for (const Row& r : m_rows)
        if (Same(r.department, department) && Blank(r.section)) return true;
    return false;
}

QStringList UserReach::SectionsOf(const QString& department) const
{
    QStringList sections;
    // An empty result means either the whole department or none of it; ReachesDepartment tells the
    // two apart.
    if (m_everything || HoldsWholeDepartment(department)) return sections;
    for (const Row& r : m_rows)
        if (Same(r.department, department) && !sections.contains(Trim(r.section), Qt::CaseInsensitive)) sections << Trim(r.section);
    return sections;
}

QString UserReach::EmployeeCondition(const QString& alias) const
{
    // An empty string, so appending it to a statement adds no condition.
    return m_everything ? QString() : EmployeeCondition(m_userId, alias);
}

QString UserReach::EmployeeCondition(const QString& userId, const QString& alias)
{
    // The leading " And " lets callers append this after an existing Where; the trailing space
    // keeps any text that follows separate.
    return QStringLiteral(" And ") +
           Fenwood::AccessRowCondition(userId, alias + QStringLiteral(".DepartmentCode"), alias + QStringLiteral(".SectionCode")) +
           QStringLiteral(" ");
}

QStringList UserReach::ReachValues() const
{
    return {QStringLiteral("ReachAll"), m_everything ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("ReachUser"),
            m_userId};
}

bool UserReach::ShowList(Fenwood::clsList& list, const QString& text, const QString& mode, const QString& companyCode) const
{
    return Find(list, text, true, mode, companyCode);
}

bool UserReach::Find(Fenwood::clsList& list, const QString& text, bool show, const QString& mode, const QString& companyCode) const
{
    // The list applies the access rows of a user id it is given; a user who reaches everything
    // gives none.
    return list.ShowList(text, show, ListDepartments(), mode, m_everything ? QString() : m_userId, !companyCode.isEmpty(),
                         companyCode);
}

bool UserReach::ShowSectionList(Fenwood::clsList& list, const QString& text, const QString& department) const
{
    // The department alone as the list's department filter: its sections, of them those his
    // access rows reach.
    const QString only = department.trimmed().isEmpty() ? QStringLiteral(",") : department.trimmed();
    return list.ShowList(text, true, only, QStringLiteral("1"), m_everything ? QString() : m_userId);
}

bool UserReach::ReachesEmployee(const QString& empnum) const
{
    if (m_everything) return true;
    // A blank number is refused without a query.
    if (empnum.trimmed().isEmpty()) return false;
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(
        sql::Cmd(u"Select Count(*) [Reached] From tbcMaster A Where A.Empnum = '{1}'", empnum.trimmed()) + EmployeeCondition(QStringLiteral("A")),
        adOpenForwardOnly, adLockReadOnly);
    // Count(*) yields one row; a number that is not stored, or falls outside the condition, counts
    // 0 and so gives false.
    const bool reached = !rs->AtEnd() && rs->Fields(0).Int() > 0;
    rs->Close();
    return reached;
}

bool UserReach::ReachesEmployeeNow(const QString& empnum)
{
    const UserContext& ctx = Ctx();
    // No rows are read, because ReachesEmployee uses only the flag and the id and leaves the
    // access rows to its query.
    return UserReach(ctx.SeesAllDepartments(), ctx.gUserId, {}).ReachesEmployee(empnum);
}

std::function<bool(const QString&)> UserReach::EmployeeTest() const
{
    if (m_everything) return [](const QString&) { return true; };
    QSet<QString> reached;
    RecordsetPtr rs = Ctx().SQLConnection().OpenRecordset(
        QStringLiteral("Select A.Empnum [Empnum] From tbcMaster A Where 1 = 1") + EmployeeCondition(QStringLiteral("A")),
        adOpenForwardOnly, adLockReadOnly);
    // Numbers are stored trimmed and uppercased, and lookups are normalised the same way, so "e001
    // " matches "E001".
    for (; !rs->AtEnd(); rs->MoveNext()) reached.insert(rs->Fields(0).Text().trimmed().toUpper());
    rs->Close();
    // The set is moved into the test, which then needs no database; it holds the reach as of this
    // call.
    return [reached = std::move(reached)](const QString& empnum) { return reached.contains(empnum.trimmed().toUpper()); };
}

RecordsetPtr UserReach::ReachedRows(const RecordsetPtr& rs, const QString& empnumColumn) const
{
    // A null recordset, or a user who reaches everything, gets the same pointer back.
    if (m_everything || !rs) return rs;
    const RowSet& all = rs->Rows();
    int column = -1;
    for (int c = 0; c < int(all.columns.size()) && column < 0; ++c)
        if (Same(all.columns[c], empnumColumn)) column = c;
    RowSet kept;
    kept.columns = all.columns;
    kept.dateColumns = all.dateColumns;
    // With no such column the result keeps the columns but has no rows.
    if (column >= 0) {
        const auto reached = EmployeeTest();
        for (size_t r = 0; r < all.RowCount(); ++r)
            if (reached(all.At(r, column).toString())) {
                QVariantList row;
                for (int c = 0; c < int(all.columns.size()); ++c) row.push_back(all.At(r, c));
                kept.rows.push_back(std::move(row));
            }
    }
    // A new recordset is returned and the input is left unchanged.
    return std::make_shared<Recordset>(std::move(kept));
}

QString UserReach::ListDepartments() const
{
    // An empty filter here means every department.
    if (m_everything) return QString();
    // A user without an access row reaches nothing: a list of empty codes still applies the
    // access rows (an empty filter would be every department), and no row of his matches.
    return m_departments.isEmpty() ? QStringLiteral(",") : m_departments;
}

} // namespace tallora
