// libFuzzer target: the book's cell breaker against pango's layout. The first two bytes choose
// the width (1 to 180 pt in quarter points), the rest is the cell's text, any bytes. Whatever
// the breaker sets must be what pango sets, glyph for glyph; a text it refuses goes to pango.
#include "base/file_io.hpp"
#include "paragraph_difference.hpp"
#include "print/book_fonts.hpp"
#include "print/cell_breaker.hpp"
#include "print/paragraph.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace ledvora::print;

// libFuzzer calls the target many times in one process: the fonts, the context and the breaker
// are made once.
struct Setter {
    BookFonts fonts = load_book_fonts(ledvora::path_from_utf8(LEDVORA_FUZZ_RESOURCES));
    GObjectPtr<PangoContext> context = book_text_context(fonts);
    PreparedStyle style = prepare_style(TEXT_STYLE);
    FontKeeper kept;
    CellBreaker breaker{context.get(), style, kept};
};

constexpr int QUARTER_POINTS = 4 * 179 + 1;  // 1 pt to 180 pt

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Setter setter;
    if (size < 2) return 0;
    const double width = 1 + ((data[0] << 8 | data[1]) % QUARTER_POINTS) / 4.0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::optional<SetParagraph> ours = setter.breaker.set(text, width);
    if (!ours) return 0;
    const GObjectPtr<PangoLayout> layout = styled_layout(setter.context.get(), setter.style, width);
    const std::string difference = paragraph_difference(typeset_in(layout.get(), text, setter.kept), *ours);
    if (!difference.empty()) {
        std::fprintf(stderr, "the breaker differs from pango at %.2f pt: %s\n", width, difference.c_str());
        __builtin_trap();
    }
    return 0;
}
