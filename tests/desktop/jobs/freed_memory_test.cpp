#include "desktop/jobs/freed_memory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ledvora {
namespace {

TEST(FreedMemory, LargeBlocksStayMappedApartAfterALargerOneWasFreed)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the rule is glibc's own allocator's";
#else
    map_large_blocks_apart();
    // Left to itself, glibc would now keep blocks up to this size in its heaps.
    {
        const std::vector<char> larger(16 << 20, 'x');
    }
    const std::size_t mapped = mallinfo2().hblkhd;
    const std::vector<char> block(1 << 20, 'x');
    EXPECT_GE(mallinfo2().hblkhd, mapped + block.size());
#endif
}

}  // namespace
}  // namespace ledvora
