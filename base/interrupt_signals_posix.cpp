#include "base/interrupt_signals.hpp"

#include <csignal>

#include <unistd.h>

namespace ledvora {

namespace {

// Set once, before any handler can run.
void (*interrupt_action)() noexcept = nullptr;

extern "C" void on_signal(int number)
{
    if (interrupt_action) interrupt_action();
    // The program ends as the signal would have ended it.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace

void remove_file_now(const std::filesystem::path::value_type* name) noexcept
{
    ::unlink(name);
}

void install_interrupt_handlers(void (*on_interrupt)() noexcept)
{
    interrupt_action = on_interrupt;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the program's starter set to be ignored stays ignored.
        struct sigaction previous {};
        if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

}  // namespace ledvora
