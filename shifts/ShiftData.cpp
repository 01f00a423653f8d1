/*
 * Reads and writes shift rows. List runs the list procedure and also replaces m_loaded with each
 * stored row as read, keyed by code. SaveListed and Delete look that row up through Loaded and
 * hand it to WriteIfUnchanged, so a shift counts as stored only if List has loaded it. SaveNew
 * instead checks with a count that no row holds the code. SaveText turns the boxes' texts into the
 * save command through BareNumber. The grace period and the schedule types are simple single-query
 * reads.
 */
#include "shifts/ShiftData.h"
#include "core/UserContext.h"
#include "platform/db/ListSave.h"
#include "platform/db/SqlText.h"
#include "shifts/ShiftHours.h"

#include <cmath>

namespace tallora {

namespace {

// A box's number in its shortest form; "" when the box is empty and `emptyIsZero`, else refused.
QString BareNumber(const QString& text, bool emptyIsZero = false)
{
    // Only this path accepts an empty box; without emptyIsZero an empty box fails the number check
    // below.
    if (emptyIsZero && text.trimmed().isEmpty()) return QStringLiteral("0");
    // The throw happens while the save text is still being built, so no command is ever sent for a
    // bad box.
    if (!sql::IsNumber(text)) throw sql::BadValue(QStringLiteral("Not a number: ") + text, QStringLiteral("ShiftData"));
    // For example, "08" becomes 8 and then "8"; "8.50" becomes "8.5".
    return PlainDecimal(sql::Number(text).toDouble());
}

} // namespace

// For example, " TRUE " and "1" read true; "0", "" and "yes" read false.
bool ReadsTrue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v != 0;
}

ShiftData::ShiftData() : m_cn(Ctx().SQLConnection()) {}

std::vector<ShiftRecord> ShiftData::List()
{
    auto rs = m_cn.OpenRecordset(ListText(), adOpenStatic, adLockReadOnly);
    // m_loaded is replaced on every List call, so Loaded always answers from the latest listing.
    m_loaded = LoadedRow::ReadAll(m_cn, QStringLiteral("tbcShifts"), QStringLiteral("Code"));
    std::vector<ShiftRecord> list;
    auto text = [&rs](const char* name) { return rs->Fields(QString::fromLatin1(name)).Text(); };
    for (; !rs->AtEnd(); rs->MoveNext()) {
        ShiftRecord s;
        s.code = text("Code");
        s.description = text("Description");
        s.inHH = text("InHH");
        s.inMM = text("InMM");
        s.outHH = text("OutHH");
        s.outMM = text("OutMM");
        s.binHH = text("BinHH");
        s.binMM = text("BinMM");
        s.boutHH = text("BoutHH");
        s.boutMM = text("BoutMM");
        // Only exactly "1" counts as active; any other text, blank included, lists the shift as
        // inactive.
        s.active = text("Status") == QLatin1String("1");
        s.workingHours = text("WorkingHrs");
        s.breakMinutes = text("BreakMinutes");
        s.payType = text("PayType").trimmed().toInt();   // 0 when unreadable: no pay type chosen
        s.restDay = ReadsTrue(text("RestDay"));
        s.section = text("SectionCode");
        s.flexiMinutes = text("FlexiMinutes");
        list.push_back(std::move(s));
    }
    rs->Close();
    return list;
}

QString ShiftData::SaveText(const ShiftRecord& s)
{
    QString description = s.description.trimmed();
    // Single quotes become backquotes so the description can sit inside the quoted '{2}' argument:
    // "Night's" is sent as "Night`s".
    description.replace(QLatin1Char('\''), QLatin1Char('`'));
    // A pay type outside 1 to 4 (such as 0, which List gives when unreadable) is sent as 1. The
    // rest day is sent as 1 or 0, and empty break minutes as 0.
    return sql::Cmd(u"proc_TIMEKEEPING_Shift_Save '{1}','{2}',{#3},{#4},{#5},{#6},{#7},{#8},{#9},{#10},'{11}',{#12},{#13},{#14},{#15},{#16},{#17}",
                    s.code.trimmed(), description, BareNumber(s.inHH), BareNumber(s.inMM), BareNumber(s.outHH),
                    BareNumber(s.outMM), BareNumber(s.binHH), BareNumber(s.binMM), BareNumber(s.boutHH), BareNumber(s.boutMM),
                    QString::fromLatin1(s.active ? "1" : "0"), BareNumber(s.workingHours), s.nextDayFlag,
                    BareNumber(s.breakMinutes, true), s.restDay ? 1 : 0, s.payType >= 1 && s.payType <= 4 ? s.payType : 1,
                    s.flexiMinutes.trimmed().isEmpty() ? QStringLiteral("0") : s.flexiMinutes.trimmed());
}

void ShiftData::Save(const ShiftRecord& shift) { m_cn.Execute(SaveText(shift)); }

int ShiftData::Stored(const QString& code)
{
    auto rs = m_cn.OpenRecordset(sql::Cmd(u"Select Count(*) [Shifts] From tbcShifts Where Code = '{1}'", code.trimmed()),
                                 adOpenForwardOnly, adLockReadOnly);
    // A missing row counts as 0.
    const int count = rs->AtEnd() ? 0 : rs->Fields(0).Int();
    rs->Close();
    return count;
}

bool ShiftData::SaveNew(const ShiftRecord& shift)
{
    // a new code: the check is that no shift holds it, in any letter case
    return WriteIfStill(m_cn, [&] { return Stored(shift.code) == 0; }, {SaveText(shift)});
}

LoadedRow ShiftData::Loaded(const QString& code) const
{
    // This is a linear scan rather than a map find, because map keys order with case: "day1" must
    // still find a row loaded as "DAY1 ".
    for (const auto& [key, row] : m_loaded)
        if (key.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0) return row;
    return LoadedRow::NotStored(QStringLiteral("tbcShifts"), {{QStringLiteral("Code"), code.trimmed()}});
}

RowSaved ShiftData::SaveListed(const ShiftRecord& shift) { return WriteIfUnchanged(m_cn, Loaded(shift.code), {SaveText(shift)}); }

QString ShiftData::DeleteText(const QString& code)
{
    return sql::Cmd(u"proc_TIMEKEEPING_Shift_Delete '{1}'", code.trimmed());
}

// For example, 160, 15 and 0 give "160 dated schedule row(s) and 15 weekly schedule day(s)"; three
// kinds give "a, b and c".
QString ShiftUses::Text() const
{
    QStringList kinds;
    if (dated > 0) kinds << QStringLiteral("%1 dated schedule row(s)").arg(dated);
    if (weekly > 0) kinds << QStringLiteral("%1 weekly schedule day(s)").arg(weekly);
    if (schoolYear > 0) kinds << QStringLiteral("%1 school-year timetable row(s)").arg(schoolYear);
    // With zero kinds this gives "", and with one kind it gives that kind alone.
    if (kinds.size() <= 1) return kinds.join(QString());
    const QString last = kinds.takeLast();
    return kinds.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

ShiftUses ShiftData::Uses(const QString& code)
{
    // The three subqueries sit in one select, so a single row comes back. Weekly days are matched
    // on ShiftCode, while the other two tables are matched on Code.
    auto rs = m_cn.OpenRecordset(
        sql::Cmd(u"Select (Select Count(*) From tbtMultiSched Where Code = '{1}') [Dated], "
                 u"(Select Count(*) From tbtFixedSchedule Where ShiftCode = '{1}') [Weekly], "
                 u"(Select Count(*) From tbtFixedSchedule_Multiple Where Code = '{1}') [SchoolYear]",
                 code.trimmed()),
        adOpenForwardOnly, adLockReadOnly);
    ShiftUses uses;
    if (!rs->AtEnd()) {
        uses.dated = rs->Fields(QStringLiteral("Dated")).Int();
        uses.weekly = rs->Fields(QStringLiteral("Weekly")).Int();
        uses.schoolYear = rs->Fields(QStringLiteral("SchoolYear")).Int();
    }
    rs->Close();
    return uses;
}

RowSaved ShiftData::Delete(const QString& code, const ShiftUses& told, std::optional<ShiftUses>* usesNow)
{
    const LoadedRow loaded = Loaded(code);
    // The database is not touched here; the default RowSaved is returned.
    if (!loaded.Stored()) return {};   // not listed: nothing to delete
    // This check runs in the delete's transaction. An empty string lets the delete proceed, while
    // "uses" refuses it, and only then is usesNow filled.
    return WriteIfUnchanged(m_cn, loaded, {DeleteText(code)}, [&] {
        const ShiftUses now = Uses(code);
        if (now == told) return QString();
        if (usesNow) *usesNow = now;
        return QStringLiteral("uses");
    });
}

int ShiftData::GracePeriod()
{
    auto rs = m_cn.OpenRecordset(QStringLiteral("Select isnull( Minimum, 0) as Minimum From tbpBuildPayroll Where Code = '010'"));
    int minutes = 0;
    // nearbyint uses the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
    // 4.
    if (!rs->EOF_()) minutes = int(std::nearbyint(rs->Fields(QStringLiteral("Minimum")).Double()));
    rs->Close();
    return minutes;
}

ScheduleTypes LoadScheduleTypes(Connection& cn)
{
    ScheduleTypes types;
    auto rs = cn.OpenRecordset(QStringLiteral(
        "SELECT  Isnull(Description,'')[TYPE], isnull(Code,'')[Code]  From tbcSchedType Order by Code "));
    for (; !rs->EOF_(); rs->MoveNext()) {
        // Descriptions and codes are appended in pairs, so index i of each list refers to the same
        // type.
        types.descriptions << rs->Fields(QStringLiteral("TYPE")).Text();
        types.codes << rs->Fields(QStringLiteral("Code")).Text();
    }
    rs->Close();
    return types;
}

} // namespace tallora
