#pragma once
// The day a book is printed, as its title page names it.
#include <chrono>
#include <string>

namespace ledvora::print {

// The local calendar date of `when` in the book's form: "19.12.2026.".
std::string printing_date(std::chrono::system_clock::time_point when);

}  // namespace ledvora::print
