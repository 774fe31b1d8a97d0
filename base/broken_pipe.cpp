#include "base/broken_pipe.hpp"

#ifndef _WIN32
#include <csignal>
#include <ctime>

#include <pthread.h>
#endif

namespace ledvora {

#ifdef _WIN32
// Windows has no such signal: the write itself fails.
BrokenPipeFails::BrokenPipeFails() = default;
BrokenPipeFails::~BrokenPipeFails() = default;
#else
namespace {

sigset_t pipe_signal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

}  // namespace

BrokenPipeFails::BrokenPipeFails()
{
    const sigset_t set = pipe_signal();
    sigset_t before;
    if (pthread_sigmask(SIG_BLOCK, &set, &before) == 0) held_here_ = sigismember(&before, SIGPIPE) == 0;
}

BrokenPipeFails::~BrokenPipeFails()
{
    if (!held_here_) return;
    const sigset_t set = pipe_signal();
    // The signal a failed write raised on this thread is taken before it is let through again.
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
        const timespec now{0, 0};
        sigtimedwait(&set, nullptr, &now);
    }
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
#endif

}  // namespace ledvora
