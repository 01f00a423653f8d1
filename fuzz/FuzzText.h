#pragma once
// The input of a fuzz target as the text the program would send: UTF-8 decoded the way
// the connection decodes it.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace tallora::fuzz {

inline QString Text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A finding of a property check: stops the run so that the fuzzer keeps the input.
[[noreturn]] void Broken(const char* what, const QString& input);

} // namespace tallora::fuzz
