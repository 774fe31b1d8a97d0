#include "base/interrupt_cleanup.hpp"

#include "base/interrupt_signals.hpp"

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

namespace ledvora {

namespace {

using Unit = std::filesystem::path::value_type;

// A handful of files are written at once (a workbook and its stand-in, a book, a database and
// its journal, the settings); the registry is global because a signal handler can reach
// nothing else.
constexpr std::size_t SLOTS = 16;

// A slot holds the two names one after the other, each ending in a zero unit; the second one
// is empty when there is no companion. The names are allocated by watch(), never by the
// handler.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<Unit*> names{nullptr};
};

Slot registry[SLOTS];
// Handlers reading the registry at this moment: names are freed only when none is.
std::atomic<int> handlers_reading{0};

static_assert(std::atomic<Unit*>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handler reads the registry without locks");

const Unit* after_name(const Unit* name) noexcept
{
    while (*name != Unit{}) ++name;
    return name + 1;
}

}  // namespace

void InterruptCleanup::watch(const std::filesystem::path& file, const std::filesystem::path& companion)
{
    const auto& first = file.native();
    const auto& second = companion.native();
    std::unique_ptr<Unit[]> names(new Unit[first.size() + second.size() + 2]);
    first.copy(names.get(), first.size());
    names[first.size()] = Unit{};
    second.copy(names.get() + first.size() + 1, second.size());
    names[first.size() + 1 + second.size()] = Unit{};
    // The new names are kept before the old ones go, so that a file kept anew stays kept.
    for (std::size_t i = 0; i < SLOTS; ++i) {
        bool expected = false;
        if (!registry[i].taken.compare_exchange_strong(expected, true)) continue;
        registry[i].names.store(names.release());
        release();
        slot_ = static_cast<int>(i);
        return;
    }
    release();
}

void InterruptCleanup::release() noexcept
{
    if (slot_ < 0) return;
    Slot& slot = registry[slot_];
    Unit* names = slot.names.exchange(nullptr);
    // A handler on another thread may still be reading these names; the program ends when it
    // is done. A handler on this thread has finished before this line runs on.
    while (handlers_reading.load() != 0) std::this_thread::yield();
    delete[] names;
    slot.taken.store(false);
    slot_ = -1;
}

void remove_registered_temporaries() noexcept
{
    handlers_reading.fetch_add(1);
    for (Slot& slot : registry) {
        const Unit* names = slot.names.load();
        if (names == nullptr) continue;
        remove_file_now(names);
        const Unit* companion = after_name(names);
        if (*companion != Unit{}) remove_file_now(companion);
    }
    handlers_reading.fetch_sub(1);
}

void remove_temporaries_on_interrupt()
{
    install_interrupt_handlers(remove_registered_temporaries);
}

}  // namespace ledvora
