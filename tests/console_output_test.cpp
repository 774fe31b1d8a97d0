// Windows: the program's text reaches a console as Unicode and a pipe or a file as its UTF-8
// bytes; the console program opens the window by starting the window program beside it.
#include "console/console_stream.hpp"
#include "test_console_windows.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

namespace ledvora {
namespace {

const std::string TEXT = "Записи: 276\nФајл „књига.xlsx“ не постоји.\n";

// The text written through a stream buffer in pieces that cut characters in two, flushed
// after every piece.
void write_in_pieces(void* handle, std::string_view text)
{
    HandleStreamBuffer buffer(handle);
    std::ostream stream(&buffer);
    for (std::size_t at = 0; at < text.size(); at += 3) stream << text.substr(at, 3) << std::flush;
}

TEST(ConsoleOutput, AFileOrAPipeReceivesTheUtf8BytesUnchanged)
{
    test::TempDir dir;
    const auto path = dir / "излаз.txt";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(write_utf8(file, TEXT));
    write_in_pieces(file, TEXT);
    CloseHandle(file);
    EXPECT_EQ(test::read_file(path), TEXT + TEXT);

    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_NE(CreatePipe(&read_end, &write_end, nullptr, 1 << 16), 0);
    write_in_pieces(write_end, TEXT);
    CloseHandle(write_end);
    std::string piped(TEXT.size() + 1, '\0');
    DWORD got = 0;
    std::size_t total = 0;
    while (ReadFile(read_end, piped.data() + total, static_cast<DWORD>(piped.size() - total), &got, nullptr) != 0 &&
           got > 0) {
        total += got;
    }
    CloseHandle(read_end);
    piped.resize(total);
    EXPECT_EQ(piped, TEXT);
}

TEST(ConsoleOutput, AConsoleShowsTheCyrillicLetters)
{
    if (const std::string why = test::ConsoleScreen::unavailable(); !why.empty()) GTEST_SKIP() << why;
    const std::string shown = "Записи: 276\nФајл „књига.xlsx“ не постоји.";
    {
        const test::ConsoleScreen screen;
        EXPECT_TRUE(write_utf8(screen.handle(), TEXT));
        EXPECT_EQ(screen.text(), shown);
    }
    {
        const test::ConsoleScreen screen;
        write_in_pieces(screen.handle(), TEXT);
        EXPECT_EQ(screen.text(), shown);
    }
    // The same bytes written as bytes, as the C++ streams would write them, do not show as
    // Cyrillic on this console: the check above tells the two apart.
    const test::ConsoleScreen screen;
    DWORD written = 0;
    ASSERT_NE(WriteFile(screen.handle(), TEXT.data(), static_cast<DWORD>(TEXT.size()), &written, nullptr), 0);
    EXPECT_NE(screen.text(), shown);
    EXPECT_FALSE(test::contains(screen.text(), "Записи")) << screen.text();
}

TEST(ConsoleOutput, TheCountLineAndAFailureShowOnAConsole)
{
    if (const std::string why = test::ConsoleScreen::unavailable(); !why.empty()) GTEST_SKIP() << why;
    test::TempDir dir;
    const std::string example = test::path_text(test::source_dir() / "examples" / "example.iso");
    {
        const test::ConsoleScreen screen;
        const int status = test::run_program_on_console(test::command_line_program(),
                                                        {example, "--db", test::path_text(dir / "база.sqlite")},
                                                        screen);
        EXPECT_EQ(status, 0);
        // The progress on the same console was wiped; the count line stays.
        EXPECT_EQ(screen.text(), "Записи: 276");
    }
    const auto bad = dir / "лош.iso";
    test::write_file(bad, "00046xxxxxxx00037xxxxxxx200000800000x^aTitle##\n");
    const test::ConsoleScreen screen;
    const int status = test::run_program_on_console(
        test::command_line_program(), {test::path_text(bad), "--db", test::path_text(dir / "друга.sqlite")}, screen);
    EXPECT_EQ(status, 1);
    // The file before the reader's sentence; a long path wraps on the screen, so the screen's
    // line breaks and spaces are not compared.
    const auto squeezed = [](std::string text) {
        std::erase_if(text, [](char c) { return c == '\n' || c == ' '; });
        return text;
    };
    EXPECT_EQ(squeezed(screen.text()), squeezed("„" + test::path_text(bad) + "“: Неисправан ISO запис на бајту 46"));
}

// The console program copied into a folder of its own with the libraries beside it, and
// maybe a window program.
struct LonelyConsoleProgram {
    test::TempDir dir;
    std::filesystem::path folder = dir / "Ледвора програм";
    std::filesystem::path program = folder / test::command_line_program().filename();
    LonelyConsoleProgram()
    {
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(test::command_line_program(), program);
        for (const auto& entry : std::filesystem::directory_iterator(test::bin_dir())) {
            if (entry.path().extension() == ".dll")
                std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        }
    }
};

TEST(ConsoleTwin, WithoutASourceItStartsTheWindowProgramBesideIt)
{
    LonelyConsoleProgram twin;
    std::filesystem::copy_file(LEDVORA_STAND_IN, twin.folder / "ledvora.exe");
    const auto result = test::run_program(twin.program, {});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // The window program runs on by itself; it leaves its record when it has started.
    const auto record = twin.folder / "started.txt";
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(std::filesystem::exists(record));
    EXPECT_EQ(test::read_file(record), "arguments: 0");
}

TEST(ConsoleTwin, WithoutTheWindowProgramItFailsNamingTheFile)
{
    LonelyConsoleProgram twin;
    const auto result = test::run_program(twin.program, {});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Прозор програма није могуће отворити: фајл „" +
                              test::path_text(twin.folder / "ledvora.exe") + "“ не постоји.\n");
}

}  // namespace
}  // namespace ledvora
