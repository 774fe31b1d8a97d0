#pragma once
// A write into a pipe whose reader has gone ends a POSIX program (SIGPIPE) unless the signal
// is held back: while a BrokenPipeFails lives, such a write on its thread fails with EPIPE
// instead, and is reported as any failed write is.
namespace ledvora {

class BrokenPipeFails {
public:
    BrokenPipeFails();
    ~BrokenPipeFails();
    BrokenPipeFails(const BrokenPipeFails&) = delete;
    BrokenPipeFails& operator=(const BrokenPipeFails&) = delete;

private:
    bool held_here_ = false;  // the signal was not held back on this thread before
};

}  // namespace ledvora
