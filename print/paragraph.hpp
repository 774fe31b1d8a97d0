#pragma once
// Wrapped paragraphs of literal text (never markup), laid out once by pango at the style's
// exact leading.
#include "print/gobject_ptr.hpp"
#include "print/set_text.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora::print {

struct ParagraphStyle {
    double size = 0;     // font size, pt
    double leading = 0;  // distance between baselines, pt
    bool centred = false;
};

inline constexpr ParagraphStyle TEXT_STYLE{6.5, 8.5, false};
inline constexpr ParagraphStyle HEAD_STYLE{6, 8, true};
inline constexpr ParagraphStyle SUMMARY_STYLE{9, 13, false};

// A style made ready once per book: its font and its line height.
struct PreparedStyle {
    ParagraphStyle style;
    FontDescriptionPtr font;
    AttrListPtr attributes;
};
PreparedStyle prepare_style(const ParagraphStyle& style);

struct Paragraph {
    GObjectPtr<PangoLayout> layout;  // none for an empty text
    int lines = 0;
};

// A layout without text, set for the style and wrapped to `width` points. Bytes from
// `bold_from` on are bold.
GObjectPtr<PangoLayout> styled_layout(PangoContext* context, const PreparedStyle& style, double width,
                                      std::optional<std::size_t> bold_from = std::nullopt);

// `text` wrapped to `width` points, long words broken where they must be. Bytes from
// `bold_from` on are bold. Malformed UTF-8, NUL characters and noncharacters print as U+FFFD.
Paragraph make_paragraph(PangoContext* context, const PreparedStyle& style, std::string_view text, double width,
                         std::optional<std::size_t> bold_from = std::nullopt);

// The paragraph laid out and turned into plain glyphs; no lines for an empty text.
SetParagraph typeset_paragraph(PangoContext* context, const PreparedStyle& style, std::string_view text, double width,
                               FontKeeper& fonts, std::optional<std::size_t> bold_from = std::nullopt);

// The same for a layout from `styled_layout` (without bold), given one text after another: a
// book's many cells of one column then cost no layout made and freed each. The layout's text
// is replaced.
SetParagraph typeset_in(PangoLayout* layout, std::string_view text, FontKeeper& fonts);

// The bytes of a long text laid out at once: a few dozen of the book's lines.
inline constexpr std::size_t LAYOUT_PIECE_BYTES = 2048;

// True when the text can go to pango and cairo as it is (what printable_text would leave alone).
bool printable_as_is(std::string_view text);

// Valid UTF-8 without NUL characters, which pango would stop at, and without noncharacters,
// which cairo refuses.
std::string printable_text(std::string_view text);

}  // namespace ledvora::print
