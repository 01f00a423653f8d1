/*
 * Builds the SQL texts for timekeeping records (DTR punches, outbase log pairs, DTR computer
 * names, pass slips and fingerprint templates) and runs them on one Connection, copying recordset
 * columns into plain row structs. The static command methods only format text through sql::Cmd;
 * each reader opens a recordset on that text, copies named columns row by row and closes it before
 * returning. Writes that depend on what a list showed go through WriteIfStill with a check
 * closure, or through WriteIfUnchanged with a LoadedRow kept at load time. ComputerNames must run
 * before SaveListedComputerName or DeleteComputerName can match a stored row, and PassSlips
 * supplies the LoadedRow that UpdatePassSlip and DeletePassSlip take. SearchLogs leaves its
 * DuplicateLog text in m_duplicateLog for the caller to read afterwards.
 */
#include "punchlogs/LogFilingsData.h"
#include "core/UserReach.h"
#include "core/UserContext.h"
#include "platform/db/ListSave.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"

namespace tallora {

// m_cn is a reference, so the program's connection is held rather than copied and must outlive
// this object.
LogFilingsData::LogFilingsData() : m_cn(Ctx().SQLConnection()) {}

namespace {

// Zero-padded, month first; TimeOf keeps seconds in 24-hour form, which the HH:mm form in
// SearchLogsCommand drops.
QString Day(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
QString DayOf(const QDateTime& t) { return t.date().toString(QStringLiteral("MM/dd/yyyy")); }
QString TimeOf(const QDateTime& t) { return t.time().toString(QStringLiteral("HH:mm:ss")); }

} // namespace

// --- DTR inquiry ----------------------------------------------------------------------------------

QString LogFilingsData::InquiryCommand(const QDate& from, const QDate& to, const QString& number)
{
    // Only the typed number is trimmed; the two dates go through Day, and the fourth argument is
    // always '0'.
    return sql::Cmd(u"proc_TIMEKEEPING_Import_DTR '{1}', '{2}' ,'{3}', '0'", Day(from), Day(to), number.trimmed());
}

std::vector<InquiryPunch> LogFilingsData::Inquiry(const QDate& from, const QDate& to, const QString& number)
{
    RecordsetPtr rs = m_cn.OpenRecordset(InquiryCommand(from, to, number));
    // The lambda reads the current row of rs by reference, and each name must match the server's
    // heading exactly, punctuation included.
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    std::vector<InquiryPunch> punches;
    // The seven texts fill InquiryPunch in member order, so reordering the struct's fields would
    // silently swap columns.
    for (; !rs->AtEnd(); rs->MoveNext())
        punches.push_back({text("MACH. NO."), text("EMPLOYEE NAME"), text("DATE"), text("TIME"), text("TYPE"),
                           text("DATE TIME"), text("EMPNUM")});
    rs->Close();
    return punches;
}

QStringList LogFilingsData::InquiryEmployees(const QString& number)
{
    const QString n = number.trimmed();
    QStringList empnums;
    // A blank or all-space number returns the empty list without a query.
    if (n.isEmpty()) return empnums;
    // The lookups run in order and the second runs only when the first found nothing, so a value
    // that is both someone's machine number and another employee's number yields only the
    // machine-number matches, sorted by Empnum.
    for (const char16_t* statement : {u"Select Empnum From tbcMaster Where MachineNum = '{1}' Order By Empnum",
                                      u"Select Empnum From tbcMaster Where Empnum = '{1}'"}) {
        RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(statement, n), adOpenForwardOnly, adLockReadOnly);
        for (; !rs->AtEnd(); rs->MoveNext()) empnums << rs->Fields(QStringLiteral("Empnum")).Text();
        rs->Close();
        if (!empnums.isEmpty()) return empnums;
    }
    return empnums;
}

QString LogFilingsData::MachineNumber(const QString& value, const QString& flag)
{
    RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"sp_GetMachineNumber '{1}', '{2}' ", value, flag), adOpenDynamic, adLockOptimistic);
    // Only the first row is read; no row gives an empty string, not "UNKNOWN".
    const QString number = rs->EOF_() ? QString() : rs->Fields(QStringLiteral("MachineNum")).Text();
    rs->Close();
    return number;
}

// --- outbase logs -----------------------------------------------------------------------------------

QString LogFilingsData::OutbaseLogsCommand(const QString& empnum)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Get_DTRLogs '{1}'", empnum);
}

std::vector<OutbaseLogRow> LogFilingsData::OutbaseLogs(const QString& empnum)
{
    // An employee outside the reach gets an empty list, which OutbasePairStored then reads as the
    // pair no longer being stored.
    std::vector<OutbaseLogRow> logs;
    // (the reach asked as the rows are read: the employee may have left it while the screen was open)
    if (!UserReach::ReachesEmployeeNow(empnum)) return logs;
    RecordsetPtr rs = m_cn.OpenRecordset(OutbaseLogsCommand(empnum));
    // The five columns fill OutbaseLogRow in member order; "ENTRY DATE ORIG" lands in
    // entryDateOrig, the text OutbasePairStored and SearchLogsCommand compare.
    for (; !rs->AtEnd(); rs->MoveNext())
        logs.push_back({rs->Fields(QStringLiteral("EMPNUM")).Text(), rs->Fields(QStringLiteral("ENTRY DATE")).Text(),
                        rs->Fields(QStringLiteral("TYPE")).Text(), rs->Fields(QStringLiteral("ENTRY DATE ORIG")).Text(),
                        rs->Fields(QStringLiteral("ENTRY MODE")).Text()});
    rs->Close();
    return logs;
}

bool LogFilingsData::HasSchedule(const QString& empnum, const QDate& day)
{
    // Only whether a row exists matters; the day is matched in Day's month-first text form.
    RecordsetPtr rs = m_cn.OpenRecordset(sql::Cmd(u"Select * from tbtMultiSched Where Empnum = '{1}' and sDate = '{2}' ", empnum, Day(day)),
                                         adOpenForwardOnly, adLockReadOnly);
    const bool found = !rs->AtEnd();
    rs->Close();
    return found;
}

QString LogFilingsData::SearchLogsCommand(const QString& empnum, const QDateTime& in, const QDateTime& out,
                                          const std::optional<std::pair<OutbaseLogRow, OutbaseLogRow>>& changed)
{
    // Minutes only: the in and out times lose their seconds, while a changed pair's entryDateOrig
    // texts are passed exactly as the server listed them.
    const QString form = QStringLiteral("MM/dd/yyyy HH:mm");
    // The five-argument form is used only for a change, handing over the pair's own stored times;
    // a new pair sends three arguments.
    if (changed)
        return sql::Cmd(u"proc_TIMEKEEPING_Search_Logs '{1}', '{2}', '{3}', '{4}', '{5}' ", empnum, in.toString(form),
                        out.toString(form), changed->first.entryDateOrig, changed->second.entryDateOrig);
    return sql::Cmd(u"proc_TIMEKEEPING_Search_Logs '{1}', '{2}', '{3}' ", empnum, in.toString(form), out.toString(form));
}

int LogFilingsData::SearchLogs(const QString& empnum, const QDateTime& in, const QDateTime& out,
                               const std::optional<std::pair<OutbaseLogRow, OutbaseLogRow>>& changed)
{
    // (an employee out of the reach has no logs to check: no verdict, as when the check fails)
    m_duplicateLog.clear();
    // Because the clear runs before this check, a refused or empty search leaves DuplicateLog
    // empty rather than showing an earlier call's text.
    if (!UserReach::ReachesEmployeeNow(empnum)) return -1;
    RecordsetPtr rs = m_cn.OpenRecordset(SearchLogsCommand(empnum, in, out, changed), adOpenForwardOnly, adLockReadOnly);
    // Only the first row is read: no row gives -1, otherwise IsConflict's number, so 0 means no
    // overlap and any other value blocks SavePairIfStill.
    const int verdict = rs->AtEnd() ? -1 : rs->Fields(QStringLiteral("IsConflict")).Int();
    if (!rs->AtEnd()) m_duplicateLog = rs->Fields(QStringLiteral("DuplicateLog")).Text();
    rs->Close();
    return verdict;
}

QString LogFilingsData::OutbaseAlteredLog(const QString& empnum, const QDateTime& when, int code, const QString& user,
                                          const QDateTime& old, const QString& mode)
{
    // The punch code appears twice, once as {#4} and once quoted as '{4}'; the old date-time is
    // split into date and time the same way as the new one.
    return sql::Cmd(u" proc_TIMEKEEPING_AlteredLog_Save '{1}','{2}','{3}',{#4},'{5}', '{6}','{7}','{4}','{8}','OUTBASED DTR'", empnum,
                    DayOf(when), TimeOf(when), code, user, DayOf(old), TimeOf(old), mode);
}

QStringList LogFilingsData::SaveOutbaseCommands(const QString& empnum, const OutbaseLog& in, const OutbaseLog& out, bool isNew,
                                                const QString& user)
{
    // The old time keeps its seconds here, unlike the HH:mm entry text sent beside it.
    const QString oldForm = QStringLiteral("MM/dd/yyyy HH:mm:ss");
    QStringList saves, journal;
    // In comes first with code 1 and out second with code 3, so each output list keeps in before
    // out.
    const struct { const OutbaseLog* log; int code; } logs[] = {{&in, 1}, {&out, 3}};
    for (const auto& [log, code] : logs) {
        // A new pair journals its own time as both new and old, with mode "0".
        if (isNew) {
            saves << sql::Cmd(u"proc_TIMEKEEPING_Save_OutbaseDTR '{1}','{2}','{3}'", empnum, log->text, log->type);
            journal << OutbaseAlteredLog(empnum, log->when, code, user, log->when, QStringLiteral("0"));
        } else if (log->when != log->old) {
            // a log the change leaves where it was keeps its row and gets no journal row
            saves << sql::Cmd(u"proc_TIMEKEEPING_Update_OutbaseDTR '{1}','{2}','{3}','{4}'", empnum, log->text, log->type,
                              log->old.toString(oldForm));
            // A change journals the log's old stored time with mode "1".
            journal << OutbaseAlteredLog(empnum, log->when, code, user, log->old, QStringLiteral("1"));
        }
    }
    // Every save precedes every journal row: a new pair gives save in, save out, journal in,
    // journal out; a change that moved only the out log gives its update and its journal row;
    // moving neither gives an empty list.
    return saves + journal;
}

QString LogFilingsData::DeleteOutbaseCommand(const QString& empnum, const QString& orig, const QString& type)
{
    // The listed row's orig and type texts are sent unchanged, so the delete matches only the row
    // as it was listed.
    return sql::Cmd(u" proc_TIMEKEEPING_Delete_OutbaseDTR '{1}', '{2}' , '{3}'", empnum, orig, type);
}

void LogFilingsData::RunTogether(const QStringList& commands)
{
    // Commands run in list order inside InTransaction, so SaveOutbaseCommands' saves are executed
    // before their journal rows.
    InTransaction(m_cn, [&] {
        for (const QString& c : commands) m_cn.Execute(c);
    });
}

int LogFilingsData::SaveNewPair(const QString& empnum, const QDateTime& in, const QDateTime& out, const QStringList& commands,
                                const std::function<bool()>& lockedNow)
{
    // std::nullopt skips the stored-pair check and makes SearchLogs use the three-argument search.
    return SavePairIfStill(empnum, in, out, commands, lockedNow, std::nullopt);
}

bool LogFilingsData::OutbasePairStored(const QString& empnum, const OutbaseLogRow& in, const OutbaseLogRow& out)
{
    bool inStored = false, outStored = false;
    for (const OutbaseLogRow& log : OutbaseLogs(empnum)) {
        // Only outbase rows ("Y") count; a clock's log at the same time and type does not stand in
        // for the listed pair.
        if (log.entryMode != QLatin1String("Y")) continue;
        // Both fields are compared as exact text, so a row whose stored time changed even by its
        // seconds no longer matches.
        inStored = inStored || (log.entryDateOrig == in.entryDateOrig && log.type == in.type);
        outStored = outStored || (log.entryDateOrig == out.entryDateOrig && log.type == out.type);
    }
    // Both logs must be found; an empty list, including one refused by the reach check, gives
    // false.
    return inStored && outStored;
}

bool LogFilingsData::RunOnStoredPair(const QString& empnum, const OutbaseLogRow& in, const OutbaseLogRow& out,
                                     const QStringList& commands, const std::function<bool()>& lockedNow, bool* locked)
{
    return WriteIfStill(
        m_cn,
        [&] {
            // An empty std::function counts as unlocked; when given, locked is rewritten on every
            // run of the check.
            const bool closed = lockedNow && lockedNow();
            if (locked) *locked = closed;
            // The logs are read only when the period is not locked.
            return !closed && OutbasePairStored(empnum, in, out);
        },
        commands);
}

int LogFilingsData::SaveChangedPair(const QString& empnum, const OutbaseLogRow& in, const OutbaseLogRow& out,
                                    const QDateTime& newIn, const QDateTime& newOut, const QStringList& commands,
                                    const std::function<bool()>& lockedNow)
{
    // The new times drive the overlap search, while the listed pair is both checked as stored and
    // left out of the search.
    return SavePairIfStill(empnum, newIn, newOut, commands, lockedNow, std::pair{in, out});
}

int LogFilingsData::SavePairIfStill(const QString& empnum, const QDateTime& in, const QDateTime& out,
                                    const QStringList& commands, const std::function<bool()>& lockedNow,
                                    const std::optional<std::pair<OutbaseLogRow, OutbaseLogRow>>& changed)
{
    // The check closure sets verdict as it runs; WriteIfStill's own result is ignored and verdict
    // is what the caller gets.
    int verdict = 0;
    WriteIfStill(
        m_cn,
        [&] {
            // Checks run in order: lock (-2), then for a change the stored pair (-3), then the
            // search. For example, an unlocked new pair with search verdict 0 writes and returns
            // 0, while a verdict of -1 (no row, or out of reach) blocks the write and returns -1.
            if (lockedNow && lockedNow()) verdict = -2;
            else if (changed && !OutbasePairStored(empnum, changed->first, changed->second)) verdict = -3;
            else verdict = SearchLogs(empnum, in, out, changed);
            return verdict == 0;
        },
        commands);
    return verdict;
}

// --- DTR computers ------------------------------------------------------------------------------------

std::vector<ComputerName> LogFilingsData::ComputerNames()
{
    std::vector<ComputerName> names;
    // Each listing also re-reads m_loadedComputers, replacing the rows an earlier listing kept.
    RecordsetPtr rs = m_cn.OpenRecordset(QStringLiteral("proc_TIMEKEEPING_Load_ComputerName"), adOpenForwardOnly, adLockReadOnly);
    m_loadedComputers = LoadedRow::ReadAll(m_cn, QStringLiteral("tbcComputerName"), QStringLiteral("ComputerName"));
    for (; !rs->AtEnd(); rs->MoveNext())
        names.push_back({rs->Fields(QStringLiteral("Computer Name")).Text(), rs->Fields(QStringLiteral("Save As")).Text()});
    rs->Close();
    return names;
}

void LogFilingsData::SaveComputerName(const ComputerName& computer)
{
    // This save sends its command without comparing against the loaded row.
    m_cn.Execute(SaveComputerNameCommand(computer.name, computer.saveAs));
}

namespace {

LoadedRow LoadedComputer(const std::map<QString, LoadedRow>& loaded, const QString& name)
{
    // The lookup key is trimmed and upper-cased, so " pc-01 " finds the row kept under "PC-01"; a
    // miss gives a not-stored row under that key.
    const QString key = name.trimmed().toUpper();
    const auto it = loaded.find(key);
    return it != loaded.end() ? it->second
                              : LoadedRow::NotStored(QStringLiteral("tbcComputerName"), {{QStringLiteral("ComputerName"), key}});
}

} // namespace

RowSaved LogFilingsData::SaveListedComputerName(const ComputerName& computer)
{
    // The lookup key is upper-cased, while the command itself sends the name only trimmed.
    return WriteIfUnchanged(m_cn, LoadedComputer(m_loadedComputers, computer.name),
                            {SaveComputerNameCommand(computer.name, computer.saveAs)});
}

RowSaved LogFilingsData::DeleteComputerName(const QString& name)
{
    const LoadedRow loaded = LoadedComputer(m_loadedComputers, name);
    // A default RowSaved is returned and no command is sent.
    if (!loaded.Stored()) return {};   // not listed: nothing to delete
    return WriteIfUnchanged(m_cn, loaded, {DeleteComputerNameCommand(name)});
}

QString LogFilingsData::SaveComputerNameCommand(const QString& name, const QString& saveAs)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Save_ComputerName '{1}', '{2}' ", name.trimmed(), saveAs.trimmed());
}

QString LogFilingsData::DeleteComputerNameCommand(const QString& name)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Delete_ComputerName '{1}' ", name.trimmed());
}

// --- pass slips ---------------------------------------------------------------------------------------

QString LogFilingsData::PassSlipListCommand(const QString& start, const QString& end, bool byReportGroup, const QString& reportGroup,
                                            bool multipleCompany, const QString& company)
{
    // The report group takes precedence over the company; both go in as the third argument.
    if (byReportGroup) return sql::Cmd(u"proc_TIMEKEEPING_Get_PassSlip '{1}', '{2}','{3}' ", start, end, reportGroup);
    if (multipleCompany) return sql::Cmd(u"proc_TIMEKEEPING_Get_PassSlip '{1}', '{2}','{3}' ", start, end, company);
    return sql::Cmd(u"proc_TIMEKEEPING_Get_PassSlip '{1}', '{2}' ", start, end);
}

std::vector<PassSlipRow> LogFilingsData::PassSlips(const QString& start, const QString& end, bool byReportGroup,
                                                   const QString& reportGroup, bool multipleCompany, const QString& company)
{
    std::vector<PassSlipRow> slips;
    // Pass slips use a forward-only read-only cursor, so stored rows are read only after this
    // recordset is closed.
    RecordsetPtr rs = m_cn.OpenRecordset(PassSlipListCommand(start, end, byReportGroup, reportGroup, multipleCompany, company),
                                         adOpenForwardOnly, adLockReadOnly);
    const auto text = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    for (; !rs->AtEnd(); rs->MoveNext())
        slips.push_back({text("Employee Name"), text("Empnum"), text("Date"), text("Destination"), text("Purpose"),
                         text("Departure"), text("Expected Arrival"), text("Actual Arrival"), text("Type"),
                         text("DepartureTime"), text("ExpectedArrivalTime"), text("ActualArrivalTime"), LoadedRow()});
    rs->Close();
    // Each slip costs one more read of tbtPassSlip, keyed by the HH:mm time fields rather than the
    // display times.
    for (PassSlipRow& slip : slips)
        slip.stored = LoadedRow::Read(m_cn, QStringLiteral("tbtPassSlip"),
                                      {{QStringLiteral("Empnum"), slip.empnum},
                                       {QStringLiteral("PassDate"), slip.date},
                                       {QStringLiteral("Departure"), slip.departureTime},
                                       {QStringLiteral("ExpectedArrival"), slip.expectedArrivalTime},
                                       {QStringLiteral("ActualArrival"), slip.actualArrivalTime}});
    return slips;
}

// This sends the save without the conflict search that SaveNewPassSlip runs.
void LogFilingsData::SavePassSlip(const PassSlipValues& v) { m_cn.Execute(SavePassSlipCommand(v)); }

RowSaved LogFilingsData::UpdatePassSlip(const PassSlipValues& v, const PassSlipKey& old, const LoadedRow& stored)
{
    // A row never loaded, or loaded as not stored, is reported as removed without sending
    // anything.
    if (!stored.Loaded() || !stored.Stored()) {
        RowSaved gone;
        gone.removed = true;
        return gone;
    }
    return WriteIfUnchanged(m_cn, stored, {UpdatePassSlipCommand(v, old)});
}

RowSaved LogFilingsData::DeletePassSlip(const QString& empnum, const PassSlipKey& old, const LoadedRow& stored)
{
    if (!stored.Loaded() || !stored.Stored()) {
        RowSaved gone;
        gone.removed = true;
        return gone;
    }
    return WriteIfUnchanged(m_cn, stored, {DeletePassSlipCommand(empnum, old)});
}

QString LogFilingsData::SavePassSlipCommand(const PassSlipValues& v)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Save_PassSlip'{1}','{2}','{3}','{4}','{5}', '{6}','{7}','{8}'", v.empnum, v.date, v.destination,
                    v.purpose, v.departure, v.expectedArrival, v.actualArrival, v.type);
}

QString LogFilingsData::UpdatePassSlipCommand(const PassSlipValues& v, const PassSlipKey& old)
{
    // Twelve arguments: the eight new values, then the old date and the three old times that name
    // the stored slip.
    return sql::Cmd(u"proc_TIMEKEEPING_Update_PassSlip '{1}','{2}','{3}','{4}','{5}', '{6}','{7}','{8}','{9}', '{10}', '{11}', '{12}' ",
                    v.empnum, v.date, v.destination, v.purpose, v.departure, v.expectedArrival, v.actualArrival, v.type, old.date,
                    old.departure, old.expectedArrival, old.actualArrival);
}

QString LogFilingsData::DeletePassSlipCommand(const QString& empnum, const PassSlipKey& old)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Delete_PassSlip'{1}','{2}', '{3}', '{4}', '{5}' ", empnum, old.date, old.departure,
                    old.expectedArrival, old.actualArrival);
}

QString LogFilingsData::SearchPassSlipCommand(const PassSlipValues& v)
{
    // The search sends empnum, date, departure and actual arrival; the expected arrival is not
    // part of it.
    return sql::Cmd(u"proc_TIMEKEEPING_Search_PassSlip '{1}', '{2}', '{3}' , '{4}' ", v.empnum, v.date, v.departure, v.actualArrival);
}

bool LogFilingsData::SaveNewPassSlip(const PassSlipValues& v)
{
    // A found conflict makes the check false, so nothing is written and false comes back.
    return WriteIfStill(m_cn, [&] { return !FindPassSlipConflict(v); }, {SavePassSlipCommand(v)});
}

bool LogFilingsData::FindPassSlipConflict(const PassSlipValues& v)
{
    RecordsetPtr rs = m_cn.OpenRecordset(SearchPassSlipCommand(v), adOpenForwardOnly, adLockReadOnly);
    const bool found = !rs->AtEnd();
    rs->Close();
    return found;
}

// --- fingerprints -----------------------------------------------------------------------------------

QString LogFilingsData::RegisteredFingersCommand(const QString& empnum)
{
    return sql::Cmd(u"Select * from tbcFingerPrint where Empnum = '{1}' ", empnum);
}

QSet<QString> LogFilingsData::RegisteredFingers(const QString& empnum)
{
    QSet<QString> fingers;
    RecordsetPtr rs = m_cn.OpenRecordset(RegisteredFingersCommand(empnum), adOpenKeyset, adLockOptimistic);
    // Codes are trimmed, and the set drops duplicates.
    for (; !rs->AtEnd(); rs->MoveNext()) fingers.insert(rs->Fields(QStringLiteral("Finger")).Text().trimmed());
    rs->Close();
    return fingers;
}

void LogFilingsData::SaveFingerPrint(const QString& empnum, const QString& finger, const QByteArray& templateBytes)
{
    // The delete runs before the insert in one RunTogether call; toHex writes the template as
    // lowercase hex text, for example bytes 0x0A 0xFF as "0aff".
    RunTogether({sql::Cmd(u"Delete tbcFingerPrint where Empnum = '{1}' and Finger = '{2}'", empnum, finger),
                 sql::Cmd(u"Insert Into tbcFingerPrint (Empnum, Finger, FingerPrint) Values ('{1}', '{2}', '{3}')", empnum, finger,
                          QString::fromLatin1(templateBytes.toHex()))});
}

} // namespace tallora
