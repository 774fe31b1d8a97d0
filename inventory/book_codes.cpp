/*
 * Replaces a binding or acquisition code by its word from the tables in the header; a value
 * matching no code, an empty one included, comes back unchanged.
 */
#include "inventory/book_codes.hpp"

namespace ledvora {

namespace {

std::string printed(std::span<const BookCode> codes, std::string value)
{
    if (const std::optional<std::string_view> word = book_code_word(codes, value)) return std::string(*word);
    return value;
}

}  // namespace

std::string printed_binding(std::string value)
{
    return printed(BINDING_CODES, std::move(value));
}

std::string printed_acquisition(std::string value)
{
    return printed(ACQUISITION_CODES, std::move(value));
}

}  // namespace ledvora
