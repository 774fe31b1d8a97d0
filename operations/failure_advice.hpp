#pragma once
// What to do next, for the failures a librarian meets most: one short sentence that the
// window's error box shows after the failure's own.
#include <exception>
#include <optional>
#include <string>

namespace ledvora {

// The advice for `failure`, or nothing when the failure is none of those it knows.
std::optional<std::string> failure_advice(std::exception_ptr failure);

// The failure's own sentence (failure_text) and, on the next line, its advice, if any.
std::string failure_text_with_advice(std::exception_ptr failure);

}  // namespace ledvora
