/*
 * Reports a failed property and its input on standard error, then aborts the run.
 */
#include "fuzz/FuzzText.h"

#include <cstdio>
#include <cstdlib>

namespace tallora::fuzz {

void Broken(const char* what, const QString& input)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, input.toUtf8().constData());
    std::abort();
}

} // namespace tallora::fuzz
