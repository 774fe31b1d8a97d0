/*
 * Points descriptor 2 at the null device while the object lives, which also silences writes that
 * bypass stdio, then restores it from a duplicate.
 */
#include "base/quiet_stderr.hpp"

#include <cstdio>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#define LEDVORA_DUP _dup
#define LEDVORA_DUP2 _dup2
#define LEDVORA_OPEN _open
#define LEDVORA_CLOSE _close
#define LEDVORA_NULL_DEVICE "NUL"
#define LEDVORA_WRITE_ONLY _O_WRONLY
#else
#include <unistd.h>
#define LEDVORA_DUP ::dup
#define LEDVORA_DUP2 ::dup2
#define LEDVORA_OPEN ::open
#define LEDVORA_CLOSE ::close
#define LEDVORA_NULL_DEVICE "/dev/null"
#define LEDVORA_WRITE_ONLY O_WRONLY
#endif

namespace ledvora {

QuietStderr::QuietStderr()
{
    // Text buffered earlier still goes to the real standard error.
    std::fflush(stderr);
    const int null_device = LEDVORA_OPEN(LEDVORA_NULL_DEVICE, LEDVORA_WRITE_ONLY);
    if (null_device < 0) return;
    saved_ = LEDVORA_DUP(2);
    // Without a duplicate there is no way back, so nothing is redirected.
    if (saved_ >= 0) LEDVORA_DUP2(null_device, 2);
    LEDVORA_CLOSE(null_device);
}

QuietStderr::~QuietStderr()
{
    if (saved_ < 0) return;
    // Flushed before the switch back, or text buffered meanwhile would appear after all.
    std::fflush(stderr);
    LEDVORA_DUP2(saved_, 2);
    LEDVORA_CLOSE(saved_);
}

}  // namespace ledvora
