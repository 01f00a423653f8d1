// The punch-file reader: any bytes read whole and read in pieces (split where the input's first
// byte says) give the same punches and counts, and every punch is well formed.
#include "fuzz/FuzzText.h"
#include "server/PunchFile.h"

using namespace tallora;
using namespace tallora::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PunchFileContents whole = ReadPunchFile(bytes);
    for (const FilePunch& p : whole.punches) {
        if (p.badge.isEmpty() || p.when.size() != 19 || (p.type != QLatin1String("I") && p.type != QLatin1String("O") &&
                                                         p.type != QLatin1String("X")))
            fuzz::Broken("a malformed punch", fuzz::Text(data, size));
    }
    const qsizetype step = size > 0 ? 1 + data[0] % 7 : 1;
    PunchFileReader reader;
    for (qsizetype at = 0; at < bytes.size(); at += step)
        reader.Feed(QByteArrayView(bytes).sliced(at, std::min(step, bytes.size() - at)));
    const PunchFileContents pieces = reader.Finish();
    bool same = pieces.punches.size() == whole.punches.size() && pieces.duplicates == whole.duplicates &&
                pieces.unreadable == whole.unreadable;
    for (size_t i = 0; same && i < whole.punches.size(); ++i)
        same = pieces.punches[i].badge == whole.punches[i].badge && pieces.punches[i].when == whole.punches[i].when &&
               pieces.punches[i].type == whole.punches[i].type;
    if (!same) fuzz::Broken("the file read in pieces differs from the file read whole", fuzz::Text(data, size));
    return 0;
}
