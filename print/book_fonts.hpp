#pragma once
// The book's two fonts, loaded from the program's resources folder into a font configuration
// of their own, so that no font of the system can stand in for them. They form the family
// "Serbian": regular is DejaVuSans.ttf, bold is DejaVuSans-Bold.ttf.
#include "print/gobject_ptr.hpp"

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

namespace ledvora::print {

inline constexpr std::string_view REGULAR_FONT_FILE = "DejaVuSans.ttf";
inline constexpr std::string_view BOLD_FONT_FILE = "DejaVuSans-Bold.ttf";
inline constexpr const char* BOOK_FONT_FAMILY = "Serbian";

// Releases a font map and waits, a few seconds at most, until it is finalized with all it
// holds: pango matches fonts on a thread of its own, which keeps the map a little longer.
struct FontMapRelease {
    void operator()(PangoFontMap* font_map) const;
};
using FontMapPtr = std::unique_ptr<PangoFontMap, FontMapRelease>;

struct BookFonts {
    FcConfigPtr config;
    FontMapPtr font_map;  // released before the configuration it uses
    // The regular and the bold file. The library opens them only when text is first set, so a
    // file removed meanwhile (an upgrade under a running book) shows only then.
    std::array<std::filesystem::path, 2> files;
};

// Loads both files from `dir`. A missing or unreadable file fails with a message naming it.
// From then on GLib's log stays quiet (keep_library_messages_quiet).
BookFonts load_book_fonts(const std::filesystem::path& dir);

// Fails naming the first of the book's font files that can no longer be read, with a Serbian
// cause ("фонт „…/DejaVuSans.ttf“ више не може да се прочита"); for a failure of the library
// that may stem from a font.
void check_fonts_still_readable(const BookFonts& fonts);

// A further font map on the same configuration, for another thread: pango's font maps and
// what they make are used by one thread each. Released before `fonts`.
FontMapPtr another_font_map(const BookFonts& fonts);

// A text context on the book's fonts, in PDF points, without hinting or rounding, so that
// widths measured are the widths drawn.
GObjectPtr<PangoContext> book_text_context(PangoFontMap* font_map);
inline GObjectPtr<PangoContext> book_text_context(const BookFonts& fonts)
{
    return book_text_context(fonts.font_map.get());
}

}  // namespace ledvora::print
