#include "periods/HolidayData.h"
#include "platform/db/SqlText.h"
#include "platform/ui/DateText.h"

namespace tallora {

namespace {

QString BackQuoted(QString text) { return text.replace(QLatin1Char('\''), QLatin1Char('`')); }

}   // namespace

QString HolidayData::ListText() { return QStringLiteral("sp_GetHolidayFile '', '0'"); }

RecordsetPtr HolidayData::OpenList() { return m_cn.OpenRecordset(ListText(), adOpenStatic, adLockReadOnly); }

QString HolidayData::NewCode()
{
    auto rs = m_cn.OpenRecordset(QStringLiteral("sp_GetHolidayNewCode"), adOpenStatic, adLockReadOnly);
    const QString code = rs->AtEnd() ? QString() : rs->Fields(QStringLiteral("Code")).Text();
    rs->Close();
    return code;
}

QString HolidayData::CallText(const Holiday& h, const QString& description, const QString& greeting, const char* action)
{
    return sql::Cmd(u"sp_SaveHolidayFile'{1}','{2}','{3}','{4}','{5}','{6}','{7}','{8}'", h.code, description, greeting,
                    FormatDate(h.date, kDateForm), h.type, h.fixed, h.active, action);
}

QString HolidayData::SaveText(const Holiday& h) { return CallText(h, BackQuoted(h.description), BackQuoted(h.greeting), "0"); }

QString HolidayData::DeleteText(const Holiday& h) { return CallText(h, h.description, h.greeting, "1"); }

}   // namespace tallora
