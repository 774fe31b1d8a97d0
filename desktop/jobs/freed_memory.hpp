#pragma once
// How the window hands memory back. A load holds a whole catalogue's rows, builds and frees many
// large buffers on threads of their own, and frees the previous catalogue's rows; left to the C
// library's own thresholds, much of that stays in the process, and every reload adds to it.
namespace ledvora {

// Once, at the start: large blocks are mapped on their own, so that freeing one returns it to
// the system at once, whichever thread allocated it.
void map_large_blocks_apart();
// Returns the free pages of the process's heaps to the system.
void return_freed_memory();

}  // namespace ledvora
