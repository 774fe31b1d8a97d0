#pragma once
// The checks a printout's choices pass before a book is written, in one order for every caller:
// the page number's place, the start page, the range, and last whether the range holds a row
// the book prints.
#include "print/print_options.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

inline constexpr std::string_view NO_PRINTABLE_ROW_MESSAGE = "У изабраном распону нема инвентарисаних књига.";

// What an open range (no bound at either end) stands for. Confirmed: the librarian chose it, as
// the print dialog's "почетка" and "краја" do, so it must hold a printed row like any chosen
// range. Default: nobody was asked (the command line without a bound), so the whole book is
// printed whatever it holds, and an empty catalogue gets its empty book.
enum class OpenRange { Confirmed, Default };

// The options that passed (the start page a number, the bounds stripped), or the message of the
// first check that refused the choices.
struct PrintCheck {
    std::optional<PrintOptions> options;
    std::string error;
};

// The checks that need no rows: the place, the start page, the range.
PrintCheck check_print_options(const PrintOptions& chosen);

// Every check. A range with a bound, and a confirmed open range, must hold a printed row of
// `db`; `db` is read only when the checks before pass and the range is not the default one. A
// failure to read `db` is thrown, never returned as a refusal.
PrintCheck check_print_options(const PrintOptions& chosen, const std::filesystem::path& db, OpenRange open_range);

// The options that passed; a refusal is thrown as a Failure with its message.
PrintOptions passed(PrintCheck check);

}  // namespace ledvora
