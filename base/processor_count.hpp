#pragma once
// How many processors this process may run on: the work of a book is split that many ways.
#include <cstddef>

namespace ledvora {

// At least one.
std::size_t usable_processor_count();

}  // namespace ledvora
