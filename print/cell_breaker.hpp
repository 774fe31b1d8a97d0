#pragma once
// The book's data cells set without a pango layout: the text split into script runs, each run
// shaped once by HarfBuzz through the font pango chose, and its lines broken where pango's
// layout breaks them (its break opportunities, the same widths, the same rule near a line's
// end). A layout costs pango three times as much again, for every cell of a long book.
#include "print/paragraph.hpp"
#include "print/set_text.hpp"

#include <pango/pango.h>

#include <memory>
#include <optional>
#include <string_view>

namespace ledvora::print {

class CellBreaker {
public:
    // For cells of `style`, left aligned, on the thread that uses `context`.
    CellBreaker(PangoContext* context, const PreparedStyle& style, FontKeeper& fonts);
    CellBreaker(const CellBreaker&) = delete;
    CellBreaker& operator=(const CellBreaker&) = delete;
    ~CellBreaker();

    // `text` wrapped to `width` points as typeset_in sets it, or nothing for a text that needs
    // what only pango's layout does: a right-to-left or embedded direction, tabs and line
    // breaks, a character the book's font lacks, an emoji, a text longer than a layout piece.
    std::optional<SetParagraph> set(std::string_view text, double width);

private:
    struct Breaker;
    std::unique_ptr<Breaker> breaker_;
};

}  // namespace ledvora::print
