/*
 * Reads and writes an employee's school-year timetables through SQL texts, built by static helpers
 * and run on one Connection. A screen loads a semester with OpenTimetable or ShownTimetable and
 * keeps a LoadedTimetable whose stored picture comes from StoredPicture. Save and the checked
 * Delete open the same load again inside a transaction and compare pictures; on any difference
 * they throw TimetableChangedMeanwhile before writing. SaveCommands compares the grid rows with
 * the loaded ones, so only removed, changed and new rows are sent, removals first. ReadShift
 * supplies the clock times for FillShift, and Copy runs the copy procedure with its user-log row,
 * optionally after the same picture check.
 */
#include "shifts/TimetableData.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "platform/db/UserLog.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

namespace tallora {

// Binds to the program-wide connection; the object holds only a reference, so that connection must
// outlive it.
TimetableData::TimetableData() : m_cn(Ctx().SQLConnection()) {}

void TimetableData::LogCopy(const QString& withUserLogs, const QString& userId, const QString& empnum,
                            const QString& start, const QString& end)
{
    // Passes withUserLogs, the copy's phrase, the employee and the period on to WriteUserLog.
    WriteUserLog(m_cn, withUserLogs, userId, empnum, CopyLogPhrase(), start, end);
}

namespace {

// A grid time as the server receives it: "MM/dd/yyyy hh:mm"; an empty or unreadable text goes
// as it stands (the checks refuse an unreadable one before a save).
QString ServerTime(const QString& text)
{
    // The text is trimmed before parsing. SaveCommands compares times through this function too,
    // so two texts that differ only in spacing or layout but name the same time count as
    // unchanged.
    const auto t = ParseDateTime(text.trimmed());
    return t ? FormatDate(*t, QStringLiteral("MM/dd/yyyy hh:mm")) : text;
}

} // namespace

QString TimetableData::LoadText(const QString& empnum, const QString& schoolYear, const QString& semester)
{
    // The semester goes as its code (1, 2 or 4), not as the text the screen shows.
    return sql::Cmd(u"proc_TIMEKEEPING_Load_FixedSchedule_Multiple '{1}' , '{2}' ,{#3}", empnum, schoolYear,
                    SemesterCode(semester));
}

RecordsetPtr TimetableData::OpenTimetable(const QString& empnum, const QString& schoolYear, const QString& semester)
{
    return m_cn.OpenRecordset(LoadText(empnum, schoolYear, semester), adOpenForwardOnly, adLockReadOnly);
}

RecordsetPtr TimetableData::ShownTimetable(const QString& empnum, const QString& schoolYear, const QString& semester)
{
    // (the reach asked as the rows are read: the employee may have left it while the screen was open)
    return OpenTimetable(UserReach::ReachesEmployeeNow(empnum) ? empnum : QString(), schoolYear, semester);
}

QString TimetableData::EmployeeListText(bool multipleCompany, const QString& companyCode)
{
    QString text = QStringLiteral(
        "Select Distinct '  ', A.Empnum,  Lastname + ', ' + Firstname + ' ' + Case When Isnull(Middlename,'') = '' "
        "Then '' Else Left(Middlename,1)+ '.' End [Employee Name] , '' [Tag2] From tbcMaster A  Inner Join "
        "tbtFixedSchedule_Multiple B On A.Empnum = B.Empnum ");
    // The company filter is added only for multiple companies. The Distinct over the join lists an
    // employee with many timetable rows once.
    if (multipleCompany) text += sql::Cmd(u" Where A.CompanyCode = '{1}' ", companyCode);
    return text + QStringLiteral(" Order By [Employee Name]");
}

std::vector<TimetableEmployee> TimetableData::EmployeeList(bool multipleCompany, const QString& companyCode)
{
    std::vector<TimetableEmployee> employees;
    auto rs = m_cn.OpenRecordset(EmployeeListText(multipleCompany, companyCode));
    // The tick and the tag are left empty for the list to fill.
    for (; !rs->EOF_(); rs->MoveNext())
        employees.push_back({QString(), rs->Fields(QStringLiteral("Empnum")).Text(),
                             rs->Fields(QStringLiteral("Employee Name")).Text(), QString()});
    rs->Close();
    return employees;
}

QString TimetableData::EmployeePlacesText()
{
    return QStringLiteral(
        "Select Distinct A.Empnum, Isnull(A.DepartmentCode,'') [DepartmentCode], Isnull(A.SectionCode,'') [SectionCode], "
        "Isnull(A.ReportGroupCode,'') [ReportGroupCode] From tbcMaster A Inner Join tbtFixedSchedule_Multiple B On A.Empnum = B.Empnum");
}

QHash<QString, EmployeePlace> TimetableData::EmployeePlaces()
{
    QHash<QString, EmployeePlace> places;
    auto rs = m_cn.OpenRecordset(EmployeePlacesText());
    // QHash::insert replaces the earlier entry, so if one Empnum came back twice, the row read
    // last wins.
    for (; !rs->EOF_(); rs->MoveNext())
        places.insert(rs->Fields(QStringLiteral("Empnum")).Text(),
                      {rs->Fields(QStringLiteral("DepartmentCode")).Text(), rs->Fields(QStringLiteral("SectionCode")).Text(),
                       rs->Fields(QStringLiteral("ReportGroupCode")).Text()});
    rs->Close();
    return places;
}

QString TimetableData::ClearText(const QString& empnum, const QString& schoolYear, const QString& semester)
{
    // Removes every row of that school year and semester for this employee only.
    return sql::Cmd(u"Delete tbtFixedSchedule_Multiple Where Empnum = '{1}' And SchoolYear = '{2}' And Semester = '{3}' ",
                    empnum, schoolYear, SemesterCode(semester));
}

QString TimetableData::SaveRowText(const QString& empnum, const TimetableRow& row, const QString& schoolYear,
                                   const QString& semester, bool withDepartment, bool keepDepartment)
{
    QString text = sql::Cmd(u"proc_TIMEKEEPING_Save_FixedSchedule_Multiple '{1}',{#2},'{3}','{4}','{5}','{6}','{7}','{8}',{#9}",
                            empnum.trimmed(), row.dayNo, row.code, ServerTime(row.timeIn), ServerTime(row.timeOut),
                            row.typeCode, row.remarks, schoolYear, SemesterCode(semester));
    // Example: with withDepartment and keepDepartment both true and rowId "15", no department is
    // sent and the text ends ",NULL,15". A new row with withDepartment true ends ",'D1'" with no
    // number.
    const bool sendDepartment = withDepartment && !(keepDepartment && !row.rowId.isEmpty());
    if (sendDepartment) text += sql::Cmd(u",'{1}'", row.deptCode);
    // The row number is always the last argument; NULL holds the department's place when no
    // department is sent.
    if (!row.rowId.isEmpty()) text += (sendDepartment ? QString() : QStringLiteral(",NULL")) + sql::Cmd(u",{#1}", row.rowId);
    return text;
}

QString TimetableData::RemoveRowText(const QString& empnum, const QString& rowId)
{
    return sql::Cmd(u"Delete tbtFixedSchedule_Multiple Where Empnum = '{1}' And RowId = {#2}", empnum.trimmed(), rowId);
}

QStringList TimetableData::StoredPicture(Recordset& rs)
{
    QStringList picture;
    // Each recordset row becomes its cells joined by '|'. Starting with MoveFirst lets a recordset
    // that was already read be pictured; the MoveFirst afterwards leaves it at the first row for
    // the caller.
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c) cells << rs.Fields(c).Text();
        picture << cells.join(QLatin1Char('|'));
    }
    rs.MoveFirst();
    return picture;
}

QStringList TimetableData::SaveCommands(const QString& empnum, const LoadedTimetable& loaded,
                                        const std::vector<TimetableRow>& rows, const QString& schoolYear,
                                        const QString& semester, bool withDepartment)
{
    // A row as stored: its times as the server receives them, its department only when kept.
    const auto same = [withDepartment](const TimetableRow& a, const TimetableRow& b) {
        // Compares rows as they would be stored: days trimmed, times through ServerTime, and the
        // department only when departments are kept.
        return a.dayNo.trimmed() == b.dayNo.trimmed() && a.code == b.code &&
               ServerTime(a.timeIn) == ServerTime(b.timeIn) && ServerTime(a.timeOut) == ServerTime(b.timeOut) &&
               a.typeCode == b.typeCode && a.remarks == b.remarks && (!withDepartment || a.deptCode == b.deptCode);
    };
    // Maps each stored row number to its loaded row; the pointers stay valid only while `loaded`
    // does, which covers this call.
    QHash<QString, const TimetableRow*> stored;
    for (const TimetableRow& r : loaded.rows)
        if (!r.rowId.isEmpty()) stored.insert(r.rowId, &r);
    QStringList writes, kept;
    // A stored row left as loaded stays, also one a save would not send (a day without times).
    for (const TimetableRow& r : rows)
        if (const TimetableRow* was = r.rowId.isEmpty() ? nullptr : stored.value(r.rowId); was && same(*was, r))
            kept << r.rowId;
    for (const TimetableRow& r : RowsToSave(rows, withDepartment)) {
        const TimetableRow* was = r.rowId.isEmpty() ? nullptr : stored.value(r.rowId);
        // A row already kept (unchanged, or an earlier grid row with the same number) is not sent
        // again, so when two grid rows share a number, only the first one writes over the stored
        // row.
        if (was && kept.contains(r.rowId)) continue;
        if (was) kept << r.rowId;
        TimetableRow row = r;
        // A number that the load does not show is dropped, so the row is added as new instead of
        // writing over a row outside this timetable.
        if (!was) row.rowId.clear();
        // A department left as loaded stays as stored (also when none was stored).
        writes << SaveRowText(empnum, row, schoolYear, semester, withDepartment, was && was->deptCode == r.deptCode);
    }
    QStringList commands;
    // A loaded row that no grid row kept is removed. Removals go before the writes in the returned
    // list, so they run first.
    for (const TimetableRow& r : loaded.rows)
        if (!r.rowId.isEmpty() && !kept.contains(r.rowId)) commands << RemoveRowText(empnum, r.rowId);
    // The result is empty when nothing is removed or written, and Save then returns false without
    // opening a transaction.
    return commands + writes;
}

std::vector<TimetableRow> TimetableData::RowsToSave(const std::vector<TimetableRow>& rows, bool withDepartment)
{
    std::vector<TimetableRow> out;
    for (const TimetableRow& r : rows) {
        // With departments, a row goes only if both times parse; otherwise it goes if its day is
        // 1-7, and the year 2000 serves only to build a date. For example, day "2" with no times
        // is saved without departments and dropped with them.
        if (withDepartment ? !(ParseDateTime(r.timeIn.trimmed()) && ParseDateTime(r.timeOut.trimmed()))
                           : !StorageDate(r.dayNo, 2000).isValid())
            continue;
        out.push_back(r);
    }
    return out;
}

bool TimetableData::Save(const QString& empnum, const LoadedTimetable& loaded, const std::vector<TimetableRow>& rows,
                         const QString& schoolYear, const QString& semester, bool withDepartment)
{
    const QStringList commands = SaveCommands(empnum, loaded, rows, schoolYear, semester, withDepartment);
    if (commands.isEmpty()) return false;
    InTransaction(m_cn, [&] {
        // Under the transaction's write lock: the semester must still be stored as it was loaded.
        const RecordsetPtr now = OpenTimetable(empnum, schoolYear, semester);
        // The throw leaves the lambda before any command runs, so InTransaction writes nothing.
        if (StoredPicture(*now) != loaded.stored) throw TimetableChangedMeanwhile();
        // Commands run in list order, so rows are removed before new or changed rows are written.
        for (const QString& c : commands) m_cn.Execute(c);
    });
    return true;
}

void TimetableData::Delete(const QString& empnum, const QString& schoolYear, const QString& semester)
{
    // Runs without a transaction and without comparing against a loaded picture.
    m_cn.Execute(ClearText(empnum, schoolYear, semester));
}

void TimetableData::Delete(const QString& empnum, const QString& schoolYear, const QString& semester,
                           const LoadedTimetable& loaded)
{
    InTransaction(m_cn, [&] {
        const RecordsetPtr now = OpenTimetable(empnum, schoolYear, semester);
        if (StoredPicture(*now) != loaded.stored) throw TimetableChangedMeanwhile();
        m_cn.Execute(ClearText(empnum, schoolYear, semester));
    });
}

QString TimetableData::ShiftTimesText(const QString& code)
{
    return sql::Cmd(u"SELECT Isnull(InHH,0) as InHH, Isnull(InMM,0) as InMM,OutHH, Isnull(OutMM, 0) as OutMM, "
                    u"Isnull(BinHH, 0) as BinHH, Isnull(BinMM, 0) as BinMM, Isnull(BoutHH, 0) as BoutHH, "
                    u"Isnull(BoutMM, 0) as BoutMM From tbcShifts Where Code = '{1}'",
                    code);
}

std::optional<ShiftClock> TimetableData::ReadShift(const QString& code)
{
    auto rs = m_cn.OpenRecordset(ShiftTimesText(code));
    std::optional<ShiftClock> shift;
    // An empty result means the code is not in the shift table, and no value is returned.
    if (!rs->EOF_()) {
        // Text().toInt() gives 0 for an empty or non-numeric field.
        auto n = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text().toInt(); };
        // The values follow ShiftClock's member order: in, out, break end (Bin), break start
        // (Bout).
        shift = ShiftClock{n("InHH"), n("InMM"), n("OutHH"), n("OutMM"), n("BinHH"), n("BinMM"), n("BoutHH"), n("BoutMM")};
    }
    rs->Close();
    return shift;
}

QString TimetableData::CopyText(const QString& empnum, const QString& schoolYear, const QString& semester,
                                const QString& userId, bool keepPosted)
{
    // The procedure text is followed by what WriterValues adds for the user and keepPosted.
    return sql::Cmd(u"proc_TIMEKEEPING_Copy_FixedSchedule_Multiple '{1}', '{2}', '{3}'", empnum, schoolYear,
                    SemesterCode(semester)) +
           WriterValues(userId, keepPosted);
}

DatedWrite TimetableData::Copy(const QString& empnum, const QString& schoolYear, const QString& semester,
                               const QString& userId, bool keepPosted, const QString& withUserLogs, const QString& start,
                               const QString& end, const QStringList* shown)
{
    std::function<bool()> stillAsShown;
    // Without `shown`, stillAsShown stays an empty std::function and no picture is read again.
    if (shown)
        stillAsShown = [&] {
            const RecordsetPtr now = OpenTimetable(empnum, schoolYear, semester);
            const bool same = StoredPicture(*now) == *shown;
            now->Close();
            return same;
        };
    return RunLoggedDatedWrite(m_cn, CopyText(empnum, schoolYear, semester, userId, keepPosted),
                               [&] { LogCopy(withUserLogs, userId, empnum, start, end); }, stillAsShown);
}

} // namespace tallora
