#pragma once
// The platform's part of removing temporary files on an interrupt: its handlers and its way of
// removing a file that a handler may use.
#include <filesystem>

namespace ledvora {

// Removes the file, ignoring every failure; safe inside a signal handler.
void remove_file_now(const std::filesystem::path::value_type* name) noexcept;

// Runs `on_interrupt` when the program is interrupted, then lets the program end as the
// interrupt would have ended it.
void install_interrupt_handlers(void (*on_interrupt)() noexcept);

}  // namespace ledvora
