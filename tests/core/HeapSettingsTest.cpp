#include "core/HeapSettings.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// AddressSanitizer, as gcc and as clang tell it
#if defined(__SANITIZE_ADDRESS__)
#define TALLORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLORA_ADDRESS_SANITIZER 1
#endif
#endif

using namespace tallora;

#if defined(__GLIBC__)
// With the start-up settings a block of some MiB comes from the heap, not from pages of its own,
// and freeing it at the heap's top keeps that memory for the next allocation.
TEST(HeapSettings, FreedTopOfTheHeapIsKeptForTheNextAllocation)
{
#if defined(TALLORA_ADDRESS_SANITIZER)
    GTEST_SKIP() << "AddressSanitizer's allocator stands in for the C library's heap";
#endif
    ASSERT_TRUE(SetHeapThresholds());
    const size_t size = kHeapMmapThreshold / 2;
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblkhd, before.hblkhd);   // no pages of its own
    EXPECT_GE(held.uordblks, before.uordblks + size);
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(after.arena, held.arena);       // not given back
    EXPECT_GE(after.fordblks, size);
}
#endif
