// The date readers: the server's (stored form, program forms, day numbers) and the program's
// own. Whatever they accept must be a valid date-time that reads back the same once written in
// the stored form.
#include "fuzz/FuzzText.h"
#include "platform/ui/DateText.h"
#include "server/Engine.h"
#include "server/tsql/DateTimeText.h"
#include "server/tsql/Translator.h"

#include <cstring>

using namespace tallora;
using namespace tallora::server::tsql;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::Text(data, size);
    for (const auto& parsed : {detail::ParseDateTimeText(text), detail::ParseProgramDateTime(text)}) {
        if (!parsed) continue;
        if (!parsed->date.isValid() || parsed->msecOfDay < 0 || parsed->msecOfDay >= 86'400'000)
            fuzz::Broken("an invalid date-time accepted", text);
        const QString stored = detail::FormatStored(*parsed);
        const auto again = detail::ParseDateTimeText(stored);
        if (!again || again->date != parsed->date || again->msecOfDay != parsed->msecOfDay)
            fuzz::Broken("the stored form does not read back", text);
    }
    CanonicalDateTime(text);
    server::StoredDateTime(text);
    if (size >= sizeof(double)) {
        double days;
        std::memcpy(&days, data, sizeof days);
        if (const auto dt = detail::FromDayNumber(days); dt && !dt->date.isValid())
            fuzz::Broken("an invalid date from a day number", text);
    }
    if (const auto dt = ParseDateTime(text); dt && !dt->isValid()) fuzz::Broken("an invalid program date-time", text);
    if (const auto d = ParseDate(text); d && !d->isValid()) fuzz::Broken("an invalid program date", text);
    if (const auto t = ParseTime(text); t && !t->isValid()) fuzz::Broken("an invalid program time", text);
    IsDate(text);
    return 0;
}
