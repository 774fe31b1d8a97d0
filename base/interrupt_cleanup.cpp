#include "base/interrupt_cleanup.hpp"

#include "base/interrupt_signals.hpp"

#include <atomic>
#include <cstddef>

namespace ledvora {

namespace {

using Unit = std::filesystem::path::value_type;

// A handful of files are written at once (a workbook, a book, a database and its journal);
// the registry is global because a signal handler can reach nothing else.
constexpr std::size_t SLOTS = 8;
constexpr std::size_t PATH_UNITS = 1024;

enum SlotState : int { FREE, CLAIMED, READY };

struct Slot {
    std::atomic<int> state{FREE};
    Unit name[PATH_UNITS];
};

Slot registry[SLOTS];

}  // namespace

void InterruptCleanup::watch(const std::filesystem::path& file)
{
    release();
    const auto& name = file.native();
    if (name.size() >= PATH_UNITS) return;
    for (std::size_t i = 0; i < SLOTS; ++i) {
        int expected = FREE;
        if (!registry[i].state.compare_exchange_strong(expected, CLAIMED)) continue;
        name.copy(registry[i].name, name.size());
        registry[i].name[name.size()] = Unit{};
        registry[i].state.store(READY);
        slot_ = static_cast<int>(i);
        return;
    }
}

void InterruptCleanup::release()
{
    if (slot_ >= 0) registry[slot_].state.store(FREE);
    slot_ = -1;
}

void remove_registered_temporaries() noexcept
{
    for (Slot& slot : registry) {
        if (slot.state.load() == READY) remove_file_now(slot.name);
    }
}

void remove_temporaries_on_interrupt()
{
    install_interrupt_handlers(remove_registered_temporaries);
}

}  // namespace ledvora
