#include "desktop/jobs/freed_memory.hpp"

#include <malloc.h>

namespace ledvora {

// The Windows heap already gives every large block a mapping of its own.
void map_large_blocks_apart() {}

void return_freed_memory()
{
    _heapmin();
}

}  // namespace ledvora
