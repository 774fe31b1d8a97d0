#pragma once
// Windows only: a console screen for the tests, read back character by character, so that a
// test sees what a librarian would see in a console window.
#include <filesystem>
#include <string>
#include <vector>

namespace ledvora::test {

// A fresh screen of the test's own console, shown while the object lives, in a code page
// without Cyrillic letters (437): bytes written to it as they are cannot show as Cyrillic, only
// text written as Unicode can.
class ConsoleScreen {
public:
    // Why the test cannot have a console here (under Wine: no display for the console), or
    // empty when it can.
    static std::string unavailable();

    ConsoleScreen();
    ~ConsoleScreen();
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;

    // The screen's handle (a HANDLE), which a child process inherits.
    void* handle() const { return screen_; }
    // The characters on the screen as UTF-8: each line without its trailing spaces, the lines
    // joined by '\n', without the empty lines at the end.
    std::string text() const;

private:
    void* screen_ = nullptr;
    void* previous_screen_ = nullptr;
    unsigned previous_code_page_ = 0;
};

// Runs a built program with standard output and standard error on `screen`, as in a console
// window, and returns its exit status.
int run_program_on_console(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const ConsoleScreen& screen);

}  // namespace ledvora::test
