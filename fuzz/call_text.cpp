// The stored-procedure call reader: any text is a call, not a call, or a ServerError.
#include "fuzz/FuzzText.h"
#include "server/CallText.h"
#include "server/ResultSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = tallora::fuzz::Text(data, size);
    try {
        const auto call = tallora::server::ParseCall(text);
        if (call && call->name.isEmpty()) tallora::fuzz::Broken("a call without a name", text);
    } catch (const tallora::server::ServerError&) {
    }
    return 0;
}
