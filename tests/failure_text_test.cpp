/*
 * Checks that failure_text turns a caught exception into the one sentence the user reads. text_of
 * runs a callable, catches what it throws and passes the current exception on. The tables pair
 * such callables with their full expected sentences, and small lambdas put the throwing work
 * inside in_context, so that the step's words and its file join the failure on its way out. The
 * second test puts naming_source around that step, which exchanges the opened path for the one the
 * librarian chose.
 */
#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/failure_text.hpp"
#include "base/file_kind.hpp"
#include "base/source_context.hpp"
#include "db/sqlite.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ledvora {
namespace {

// catch (...) also takes a thrown int, which has no std::exception base, and
// std::current_exception must be asked inside the handler, while the exception is still being
// handled. The closing text for a callable that threw nothing matches no row, so a throw that got
// lost fails the comparison.
std::string text_of(const std::function<void()>& failing)
{
    try {
        failing();
    } catch (...) {
        return failure_text(std::current_exception());
    }
    return "(no failure)";
}

TEST(FailureText, EveryFailureBecomesOneSerbianSentence)
{
    const std::filesystem::path file = std::filesystem::path(u8"фасцикла") / u8"књига.pdf";
    // The user sees the path as the system writes it: a backslash between the names on Windows.
    const std::string shown = std::filesystem::path::preferred_separator == '\\' ? "„фасцикла\\књига.pdf“"
                                                                                 : "„фасцикла/књига.pdf“";
    // The inner lambda copies with [=] because work is a parameter of the outer one and is gone by
    // the time the table runs the returned callable.
    const auto in_step = [&](std::function<void()> work) {
        return [=] { in_context("уписати PDF фајл", file, work); };
    };
    struct Case {
        std::function<void()> failing;
        std::string text;
    };
    // A Failure already holds a finished sentence, so it comes out unchanged with or without a
    // step. Other exceptions get the step's words and path before the cause, or "Посао није
    // завршен: " when no step was around them. For a system_error the code picks the cause: the
    // "x" given with ENOSPC does not appear.
    const Case cases[] = {
        {[] { throw Failure("Реченица система."); }, "Реченица система."},
        {in_step([] { throw Failure("Реченица система."); }), "Реченица система."},
        {in_step([] { throw std::system_error(ENOSPC, std::generic_category(), "x"); }),
         "Није могуће уписати PDF фајл " + shown + ": на диску нема места."},
        {in_step([] { throw std::system_error(EACCES, std::generic_category()); }),
         "Није могуће уписати PDF фајл " + shown + ": приступ није дозвољен."},
        {in_step([] { throw std::bad_alloc(); }), "Није могуће уписати PDF фајл " + shown + ": нема довољно меморије."},
        {in_step([] { throw SqliteError(10, "грешка при читању или упису на диск"); }),
         "Није могуће уписати PDF фајл " + shown + ": грешка при читању или упису на диск."},
        // A code of the system that no table knows keeps its number, not the system's English.
        {in_step([] { throw std::system_error(EDOM, std::generic_category()); }),
         "Није могуће уписати PDF фајл " + shown + ": грешка оперативног система (errno " + std::to_string(EDOM) +
             ")."},
        // The innermost step names the file: an outer step does not wrap it again.
        {in_step([] {
             in_context("прочитати фајл", std::filesystem::path(u8"извор.iso"),
                        [] { throw std::runtime_error("кратко"); });
         }),
         "Није могуће прочитати фајл „извор.iso“: кратко."},
        {[] { throw std::bad_alloc(); }, "Посао није завршен: нема довољно меморије."},
        {[] { throw std::runtime_error("unexpected"); }, "Посао није завршен: unexpected."},
        {[] { throw std::runtime_error("Фасцикла не може да се прочита."); },
         "Посао није завршен: Фасцикла не може да се прочита."},
        {[] { throw 42; }, "Посао није завршен: непозната грешка."},
    };
    for (const Case& c : cases) EXPECT_EQ(text_of(c.failing), c.text);
    // A null exception_ptr means that nothing failed, so the text is empty and not the sentence
    // for an unknown failure.
    EXPECT_EQ(failure_text(nullptr), "");
}

// The window reads a source by its canonical path: a librarian who dropped "zero.iso", a link to
// a device, reads of „zero.iso“, not of „/dev/zero“, in every failure.
TEST(FailureText, ASourceReadByAnotherNameIsNamedAsTheLibrarianChoseIt)
{
    const std::filesystem::path chosen = std::filesystem::path(u8"каталог") / u8"zero.iso";
    const std::filesystem::path opened = "/dev/zero";
    const std::string shown = std::filesystem::path::preferred_separator == '\\' ? "„каталог\\zero.iso“"
                                                                                 : "„каталог/zero.iso“";
    // The step is given the opened path, as the program does when it reads, while the expected
    // sentences show the chosen one. naming_source therefore has to stand outside in_context,
    // where it meets the failure after the step has named its file.
    const auto reading = [&](std::function<void()> work) {
        return [=] { naming_source(chosen, opened, [&] { in_context("прочитати фајл", opened, work); }); };
    };
    struct Case {
        std::function<void()> failing;
        std::string text;
    };
    // The opened path can come from the step itself or stand quoted inside a ready sentence, and
    // both are replaced. An UnnamedFileFailure has no name in it, so the chosen path and a colon
    // are put before its text.
    const Case cases[] = {
        {reading([] { throw std::system_error(not_a_regular_file(FileKind::CharacterDevice), "/dev/zero"); }),
         "Није могуће прочитати фајл " + shown + ": то није обичан фајл, него уређај."},
        {reading([] { throw FileNotFound("Фајл „/dev/zero“ не постоји."); }), "Фајл " + shown + " не постоји."},
        {reading([] { throw Failure("Фајл „/dev/zero“ се скратио док је читан."); }),
         "Фајл " + shown + " се скратио док је читан."},
        {reading([] { throw UnnamedFileFailure("Неисправан ISO запис на бајту 46"); }),
         shown + ": Неисправан ISO запис на бајту 46"},
        // Another file keeps its own name.
        {reading([] {
             in_context("уписати радну базу", std::filesystem::path("baza.sqlite"),
                        [] { throw std::system_error(ENOSPC, std::generic_category()); });
         }),
         "Није могуће уписати радну базу „baza.sqlite“: на диску нема места."},
    };
    for (const Case& c : cases) EXPECT_EQ(text_of(c.failing), c.text);
}

}  // namespace
}  // namespace ledvora
