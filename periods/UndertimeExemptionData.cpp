/*
 * Reads and writes the undertime exemption periods, each identified by its start and end stamps.
 * List keeps each listed period's stored row under the key start|end. Update and Delete look that
 * row up and write only when it is unchanged. Insert and Update re-read the stored periods inside
 * the write and refuse a period that overlaps one of them. The list texts carry hours and minutes
 * only, so the stamps and keys are at minute precision.
 */
#include "periods/UndertimeExemptionData.h"
#include "platform/db/ListSave.h"
#include "platform/db/Recordset.h"
#include "core/UserContext.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

namespace tallora {

UndertimeExemptionData::UndertimeExemptionData() : m_cn(Ctx().SQLConnection()) {}

namespace {

QString Stamp(const QDateTime& t) { return FormatDate(t, kDateTimeForm); }

}   // namespace

ExemptionOverlap FindOverlap(const std::vector<ExemptionPeriod>& listed, const QDateTime& from, const QDateTime& to,
                             const std::optional<ExemptionPeriod>& edited)
{
    // The first listed row that overlaps decides. The tests run in this order: the new start
    // inside a row (its end excluded), the new end inside a row (its start excluded), then a row
    // wholly inside the new period. Periods that only touch pass: a row from 08:00 to 12:00 and a
    // new period from 12:00 to 13:00 give None. The edited period itself is skipped.
    for (const ExemptionPeriod& row : listed) {
        if (edited && row == *edited) continue;
        if (row.start <= from && from < row.end) return ExemptionOverlap::From;
        if (row.start < to && to <= row.end) return ExemptionOverlap::To;
        if (from <= row.start && row.end <= to) return ExemptionOverlap::Both;
    }
    return ExemptionOverlap::None;
}

QString UndertimeExemptionData::ListText()
{
    return QStringLiteral("Select convert(varchar(10), DateStart,101) + ' ' + Convert(Varchar(5), DateStart,108) [DATE START],"
                          " convert(varchar(10), DateEnd,101) + ' ' + Convert(Varchar(5), DateEnd,108)[DATE END], "
                          " Remarks From tbtUndertimeExemption Order By DateStart DESC");
}

std::vector<ListedExemption> UndertimeExemptionData::List(const std::optional<ExemptionPeriod>& editing)
{
    auto rs = m_cn.OpenRecordset(ListText(), adOpenForwardOnly, adLockReadOnly);
    std::vector<ListedExemption> list;
    for (; !rs->AtEnd(); rs->MoveNext())
        list.push_back({rs->Fields(QStringLiteral("DATE START")).Text(), rs->Fields(QStringLiteral("DATE END")).Text(),
                        rs->Fields(QStringLiteral("Remarks")).Text()});
    rs->Close();
    // each period's stored row, whole, for its change and deletion
    std::map<QString, LoadedRow> kept;
    // The period being edited keeps the row read at its earlier load, so its save still compares
    // against what the user started from; every other row is read afresh.
    if (editing)
        if (const auto it = m_loaded.find(Stamp(editing->start) + QLatin1Char('|') + Stamp(editing->end)); it != m_loaded.end())
            kept.insert(*it);
    m_loaded = kept;
    for (const ListedExemption& e : list) {
        const auto start = ParseDateTime(e.start), end = ParseDateTime(e.end);
        // A row whose texts do not parse gets no kept row, so Update and Delete report it removed.
        if (!start || !end) continue;
        const QString key = Stamp(*start) + QLatin1Char('|') + Stamp(*end);
        // A period listed twice is read once; each other period costs one read by its DateStart
        // and DateEnd.
        if (m_loaded.count(key)) continue;
        m_loaded[key] = LoadedRow::Read(m_cn, QStringLiteral("tbtUndertimeExemption"),
                                        {{QStringLiteral("DateStart"), Stamp(*start)}, {QStringLiteral("DateEnd"), Stamp(*end)}});
    }
    return list;
}

QString UndertimeExemptionData::InsertText(const ExemptionPeriod& p, const QString& remarks)
{
    return sql::Cmd(u"Insert Into tbtUndertimeExemption (DateStart, DateEnd, Remarks) Values ( '{1}','{2}','{3}')",
                    Stamp(p.start), Stamp(p.end), remarks);
}

QString UndertimeExemptionData::UpdateText(const ExemptionPeriod& p, const QString& remarks, const ExemptionPeriod& key)
{
    // The Where clause uses the old key, so an update can move the period to new stamps.
    return sql::Cmd(u"Update tbtUndertimeExemption Set DateStart = '{1}', DateEnd = '{2}', Remarks = '{3}'  Where "
                    u"DateStart = '{4}' And DateEnd = '{5}' ",
                    Stamp(p.start), Stamp(p.end), remarks, Stamp(key.start), Stamp(key.end));
}

// The period's row as the list loaded it; none (not loaded) for a period the list did not show.
LoadedRow UndertimeExemptionData::Loaded(const ExemptionPeriod& key) const
{
    const auto it = m_loaded.find(Stamp(key.start) + QLatin1Char('|') + Stamp(key.end));
    return it != m_loaded.end() ? it->second : LoadedRow();
}

std::vector<ExemptionPeriod> UndertimeExemptionData::StoredPeriods()
{
    std::vector<ExemptionPeriod> periods;
    auto rs = m_cn.OpenRecordset(ListText(), adOpenForwardOnly, adLockReadOnly);
    for (; !rs->AtEnd(); rs->MoveNext()) {
        const auto start = ParseDateTime(rs->Fields(QStringLiteral("DATE START")).Text());
        const auto end = ParseDateTime(rs->Fields(QStringLiteral("DATE END")).Text());
        // Rows whose texts do not parse are left out of the overlap test.
        if (start && end) periods.push_back({*start, *end});
    }
    rs->Close();
    return periods;
}

UndertimeExemptionData::Saved UndertimeExemptionData::Insert(const ExemptionPeriod& p, const QString& remarks)
{
    Saved saved;
    saved.written = WriteIfStill(
        m_cn,
        [&] {
            // The overlap is found inside the write, against the periods stored at that moment,
            // and is returned whether or not the insert went ahead.
            saved.overlap = FindOverlap(StoredPeriods(), p.start, p.end, std::nullopt);
            return saved.overlap == ExemptionOverlap::None;
        },
        {InsertText(p, remarks)});
    return saved;
}

UndertimeExemptionData::Saved UndertimeExemptionData::Update(const ExemptionPeriod& p, const QString& remarks,
                                                             const ExemptionPeriod& key)
{
    Saved saved;
    const LoadedRow loaded = Loaded(key);
    // A period the list did not load is reported removed, and nothing is sent.
    if (!loaded.Stored()) {
        saved.row.removed = true;
        return saved;
    }
    QString refusal;
    const RowSaved row = WriteIfUnchanged(
        m_cn, loaded, {UpdateText(p, remarks, key)},
        [&] {
            saved.overlap = FindOverlap(StoredPeriods(), p.start, p.end, key);
            // Any non-empty text refuses the update; the kind of overlap itself travels in
            // saved.overlap.
            return saved.overlap == ExemptionOverlap::None ? QString() : QStringLiteral("overlap");
        },
        &refusal);
    saved.written = row.written;
    saved.row = row;
    return saved;
}

RowSaved UndertimeExemptionData::Delete(const ExemptionPeriod& key)
{
    const LoadedRow loaded = Loaded(key);
    if (!loaded.Stored()) {
        RowSaved gone;
        gone.removed = true;
        return gone;
    }
    return WriteIfUnchanged(m_cn, loaded, {DeleteText(key)});
}

QString UndertimeExemptionData::DeleteText(const ExemptionPeriod& key)
{
    return sql::Cmd(u"Delete tbtUndertimeExemption Where DateStart = '{1}' And DateEnd = '{2}' ", Stamp(key.start),
                    Stamp(key.end));
}

}   // namespace tallora
