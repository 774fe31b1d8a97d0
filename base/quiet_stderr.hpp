#pragma once
// Keeps a library's own messages off standard error while it works: the program reports every
// failure itself, in Serbian. Standard error belongs to the whole process, so this is for
// short calls of libraries that print and offer no way to stop it.
namespace ledvora {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();  // standard error as it was
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace ledvora
