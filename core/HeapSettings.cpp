#include "core/HeapSettings.h"

#include <cstdlib>   // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tallora {

bool SetHeapThresholds()
{
#if defined(__GLIBC__)
    // Setting either threshold also stops glibc from moving them by itself.
    return mallopt(M_MMAP_THRESHOLD, kHeapMmapThreshold) == 1 && mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold) == 1;
#else
    return false;
#endif
}

} // namespace tallora
