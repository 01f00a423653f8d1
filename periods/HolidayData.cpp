/*
 * Reads and writes the holiday file through the server's holiday procedures, and keeps each
 * holiday's stored row by code as List read it. SaveListed and Delete pass that row to
 * WriteIfUnchanged, so a holiday changed or deleted by someone else since the load is not
 * overwritten. SaveNew instead checks the code inside a transaction. Without an earlier List,
 * Loaded finds no kept row and gives a not-stored one.
 */
#include "periods/HolidayData.h"
#include "platform/db/ListSave.h"
#include "core/UserContext.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

namespace tallora {

HolidayData::HolidayData() : m_cn(Ctx().SQLConnection()) {}

namespace {

QString BackQuoted(QString text) { return text.replace(QLatin1Char('\''), QLatin1Char('`')); }

}   // namespace

QString HolidayData::ListText() { return QStringLiteral("sp_GetHolidayFile '', '0'"); }

std::vector<Holiday> HolidayData::List()
{
    auto rs = m_cn.OpenRecordset(ListText(), adOpenStatic, adLockReadOnly);
    // The rows are read table-wide right after the list, keyed by Code, and replace whatever an
    // earlier List kept.
    m_loaded = LoadedRow::ReadAll(m_cn, QStringLiteral("tbcHoliday"), QStringLiteral("Code"));
    std::vector<Holiday> list;
    for (; !rs->AtEnd(); rs->MoveNext()) {
        Holiday h;
        h.code = rs->Fields(QStringLiteral("Code")).Text();
        h.description = rs->Fields(QStringLiteral("Description")).Text();
        h.greeting = rs->Fields(QStringLiteral("Greetings")).Text();
        h.fixed = rs->Fields(QStringLiteral("Fixed")).Text();
        h.date = rs->Fields(QStringLiteral("HolidayDate")).DateTime().date();
        h.type = rs->Fields(QStringLiteral("HolidayType")).Text();
        h.active = rs->Fields(QStringLiteral("Status")).Text();
        list.push_back(std::move(h));
    }
    rs->Close();
    return list;
}

QString HolidayData::NewCode()
{
    auto rs = m_cn.OpenRecordset(QStringLiteral("sp_GetHolidayNewCode"), adOpenStatic, adLockReadOnly);
    const QString code = rs->AtEnd() ? QString() : rs->Fields(QStringLiteral("Code")).Text();
    rs->Close();
    return code;
}

bool HolidayData::Exists(const QString& code)
{
    auto rs = m_cn.OpenRecordset(sql::Cmd(u"sp_GetHolidayFile '{1}', '0'", code), adOpenStatic, adLockReadOnly);
    const bool found = !rs->AtEnd();
    rs->Close();
    return found;
}

QString HolidayData::SaveNew(Holiday h, const QString& proposed)
{
    InTransaction(m_cn, [&] {
        // A code already on file is refused unless it equals the code NewCode proposed, ignoring
        // case; only then is a fresh code asked for. Clearing the code writes nothing and makes
        // SaveNew return the empty text.
        if (Exists(h.code)) {
            if (h.code.compare(proposed, Qt::CaseInsensitive) != 0) {
                h.code.clear();
                return;
            }
            h.code = NewCode();
        }
        Save(h);
    });
    return h.code;
}

LoadedRow HolidayData::Loaded(const QString& code) const
{
    const auto it = m_loaded.find(code);
    return it != m_loaded.end() ? it->second : LoadedRow::NotStored(QStringLiteral("tbcHoliday"), {{QStringLiteral("Code"), code}});
}

RowSaved HolidayData::SaveListed(const Holiday& h) { return WriteIfUnchanged(m_cn, Loaded(h.code), {SaveText(h)}); }

RowSaved HolidayData::Delete(const Holiday& h)
{
    // A blank code names no stored holiday: an empty RowSaved comes back and nothing is sent.
    if (h.code.trimmed().isEmpty()) return {};
    return WriteIfUnchanged(m_cn, Loaded(h.code), {DeleteText(h)});
}

QString HolidayData::CallText(const Holiday& h, const QString& description, const QString& greeting, const char* action)
{
    // The values follow the procedure name in a fixed order: code, description, greeting, date,
    // type, fixed, status, and the action last.
    return sql::Cmd(u"sp_SaveHolidayFile'{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}'", h.code, description, greeting,
                    FormatDate(h.date, kDateForm), h.type, h.fixed, h.active, action);
}

QString HolidayData::SaveText(const Holiday& h) { return CallText(h, BackQuoted(h.description), BackQuoted(h.greeting), "0"); }

QString HolidayData::DeleteText(const Holiday& h) { return CallText(h, h.description, h.greeting, "1"); }

}   // namespace tallora
