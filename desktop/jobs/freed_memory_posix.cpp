#include "desktop/jobs/freed_memory.hpp"

// Any header of the C library says whether it is glibc.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ledvora {

#if defined(__GLIBC__)

namespace {

// glibc maps blocks from 128 KiB on, but raises that bound to the size of every mapped block
// freed, up to 32 MiB, so that after one catalogue is freed the next one's columns go into the
// heaps of whichever threads built them, where they stay once freed. A fixed bound keeps the
// first rule.
constexpr int LARGE_BLOCK = 512 * 1024;

}  // namespace

void map_large_blocks_apart()
{
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK);
}

void return_freed_memory()
{
    malloc_trim(0);
}

#else

// Other C libraries keep their own rules.
void map_large_blocks_apart() {}
void return_freed_memory() {}

#endif

}  // namespace ledvora
