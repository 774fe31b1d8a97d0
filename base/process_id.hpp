#pragma once
// Process ids, so that a file named after the run that wrote it can be told from a leftover.
#include <cstdint>

namespace ledvora {

std::uint64_t current_process_id();
// True while a process with this id runs; also when the system will not say.
bool process_is_running(std::uint64_t id);

}  // namespace ledvora
