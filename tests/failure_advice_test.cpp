/*
 * Runs failing calls and checks the text that an error box would show for them. The table in the
 * one test pairs each call with the opening words of the advice it should bring, or with an empty
 * text when no advice belongs to it. Some calls go through the real import operations on files
 * written into a temporary folder, the others throw a prepared error. Each call runs twice, once
 * for the failure's own text and once for the box text, so it has to fail with the same words both
 * times.
 */
#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/failure_text.hpp"
#include "base/file_io.hpp"
#include "base/source_context.hpp"
#include "db/sqlite.hpp"
#include "operations/failure_advice.hpp"
#include "operations/operations.hpp"
#include "test_support.hpp"
#include "workbook_test_support.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <system_error>

namespace ledvora {
namespace {

// What the window's error box says for whatever `call` throws.
template <typename Call>
std::string box_text(Call&& call)
{
    try {
        call();
    } catch (...) {
        // The conversion has to happen inside the handler, because `std::current_exception()`
        // gives a null pointer once the handler is left.
        return failure_text_with_advice(std::current_exception());
    }
    return "(no failure)";
}

template <typename Call>
std::string own_text(Call&& call)
{
    // The loop passes a const `std::function` as an lvalue, so forwarding moves nothing out of it
    // and `box_text` can call it again.
    return test::user_text(std::forward<Call>(call));
}

// A failure of the system while a step worked on `file`, as the core reports it.
template <typename Error>
void fail_in_step(const std::string& file, Error error)
{
    // `throw error` throws a copy with the static type `Error`. As a template parameter that is
    // the exact type passed in, so a `SqliteError` or `std::system_error` keeps its code. The
    // step's words are the same for `rad.sqlite` as for `k.pdf`.
    in_context("уписати PDF фајл", path_from_utf8(file), [&] { throw error; });
}

TEST(FailureAdvice, TheSourcesAndFilesALibrarianMeetsGetWhatToDoNext)
{
    test::TempDir dir;
    const Operations operations = core_operations();
    const auto damaged = dir / "лош.iso";
    test::write_file(damaged, "00046xxxxxxx00037xxxxxxx200000800000x^aTitle##\n");
    const auto master = dir / "BAZA.MST";
    // No XRF file is written beside this one, which the second case depends on.
    test::write_file(master, std::string(512, '\0'));
    const auto not_a_workbook = dir / "beleska.xlsx";
    test::write_file(not_a_workbook, "ово није радна свеска");
    const auto other_header = dir / "tudja.xlsx";
    test::PackageOptions foreign;
    foreign.sheet_data = "<row r=\"1\">" + test::text_cell("A1", "Број") + "</row>";
    test::write_zip(other_header, test::workbook_package(foreign));
    const auto db = dir / "rad.sqlite";

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string advice_starts;  // empty: no advice
    };
    // The lambdas capture the paths and `operations` by reference, so they can run only while this
    // test's locals live.
    const Case cases[] = {
        {"a damaged export", [&] { operations.import_iso(damaged, db, {}); }, "Читање је стало на наведеном месту"},
        {"no XRF file beside the master file", [&] { operations.import_mst(master, db, std::nullopt, {}); },
         "Копирајте XRF фајл"},
        {"an XRF file of another database",
         [&] { naming_source(master, [] { throw UnnamedFileFailure("x", FailureKind::MismatchedXrf); }); },
         "Изаберите XRF фајл из исте копије базе"},
        {"a file that is no workbook", [&] { operations.import_excel(not_a_workbook, db, {}); },
         "Учитајте Excel фајл који је направио овај програм"},
        {"a workbook with another header", [&] { operations.import_excel(other_header, db, {}); },
         "Учитајте Excel фајл који је направио овај програм"},
        {"a database another program holds",
         [] { fail_in_step("rad.sqlite", SqliteError(SQLITE_BUSY, "базу тренутно користи други програм")); },
         "Затворите други прозор или програм"},
        {"a full disk", [] { fail_in_step("k.pdf", std::system_error(ENOSPC, std::generic_category())); },
         "Ослободите простор на диску"},
        {"a full disk under SQLite",
         [] { fail_in_step("rad.sqlite", SqliteError(SQLITE_FULL, "на диску нема места")); },
         "Ослободите простор на диску"},
        {"a read-only disk", [] { fail_in_step("k.pdf", std::system_error(EROFS, std::generic_category())); },
         "Изаберите фолдер у који је дозвољен упис"},
        {"a folder without the right to write",
         [] { fail_in_step("k.pdf", std::system_error(EACCES, std::generic_category())); },
         "Изаберите фолдер у који је дозвољен упис"},
#ifdef _WIN32
        {"a file another program holds open",
         [] { fail_in_step("k.pdf", std::system_error(32, std::system_category())); },  // ERROR_SHARING_VIOLATION
         "Затворите фајл у програму који га држи отвореним"},
#endif
        {"a plain sentence of the program", [] { throw Failure("Прво учитајте ISO, MST или Excel фајл."); }, ""},
        {"a missing file", [] { fail_in_step("k.pdf", std::system_error(ENOENT, std::generic_category())); }, ""},
    };
    for (const Case& c : cases) {
        const std::string own = own_text(c.call);
        const std::string box = box_text(c.call);
        ASSERT_NE(own, "(no failure)") << c.what;
        // Without advice the box text must equal the failure's own text exactly, with no trailing
        // line break, and there is nothing to cut off below.
        if (c.advice_starts.empty()) {
            EXPECT_EQ(box, own) << c.what;
            continue;
        }
        // The failure's own sentence stays as it is; one sentence of advice follows on its line.
        ASSERT_TRUE(box.starts_with(own + "\n")) << c.what << ": " << box;
        // The assertion above guarantees that the line break is there, so the start never lies
        // past the end. Own text "А." with box text "А.\nБ." leaves "Б.".
        const std::string advice = box.substr(own.size() + 1);
        EXPECT_TRUE(advice.starts_with(c.advice_starts)) << c.what << ": " << advice;
        EXPECT_TRUE(advice.ends_with(".")) << c.what;
        // Together with the closing full stop this allows one sentence: "А. Б." fails on the full
        // stop and space in its middle.
        EXPECT_EQ(advice.find(". "), std::string::npos) << c.what << ": one sentence";
    }
}

}  // namespace
}  // namespace ledvora
