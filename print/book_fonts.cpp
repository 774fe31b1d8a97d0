#include "print/book_fonts.hpp"

#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"
#include "print/library_messages.hpp"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ledvora::print {

namespace {

// Adds one font file; its family name is returned for the family rules.
std::string add_font(FcConfig* config, const std::filesystem::path& dir, std::string_view name)
{
    const std::filesystem::path path = dir / path_from_utf8(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw Failure("Фонт " + quoted_name(name) + " није пронађен у фасцикли ресурса програма " + path_to_utf8(dir) +
                      ".");
    }
    const std::string utf8 = path_to_utf8(path);
    const auto* file = reinterpret_cast<const FcChar8*>(utf8.c_str());
    FcFontSet* before = FcConfigGetFonts(config, FcSetApplication);
    const int count_before = before ? before->nfont : 0;
    if (!FcConfigAppFontAddFile(config, file)) {
        throw Failure("Фонт " + quoted_name(name) + " није могуће учитати из фасцикле ресурса програма " +
                      path_to_utf8(dir) + ".");
    }
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    FcChar8* family = nullptr;
    if (!fonts || fonts->nfont <= count_before ||
        FcPatternGetString(fonts->fonts[count_before], FC_FAMILY, 0, &family) != FcResultMatch) {
        throw Failure("Фонт " + quoted_name(name) + " није могуће учитати из фасцикле ресурса програма " +
                      path_to_utf8(dir) + ".");
    }
    return reinterpret_cast<const char*>(family);
}

std::string xml_text(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// "Serbian" names the regular file's family, "SerbianBold" its bold face; bold requests in
// "Serbian" pick the bold file by weight.
void add_family_rules(FcConfig* config, std::string_view family)
{
    const std::string target = "<string>" + xml_text(family) + "</string>";
    const std::string rules =
        "<?xml version=\"1.0\"?><fontconfig>"
        "<match target=\"pattern\"><test name=\"family\"><string>Serbian</string></test>"
        "<edit name=\"family\" mode=\"assign\" binding=\"strong\">" +
        target +
        "</edit></match>"
        "<match target=\"pattern\"><test name=\"family\"><string>SerbianBold</string></test>"
        "<edit name=\"family\" mode=\"assign\" binding=\"strong\">" +
        target +
        "</edit>"
        "<edit name=\"weight\" mode=\"assign\" binding=\"strong\"><const>bold</const></edit></match>"
        "</fontconfig>";
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue)) {
        throw Failure("Фонтови књиге не могу да се припреме: библиотека fontconfig није прихватила правила фамилије.");
    }
}

FontMapPtr font_map_on(FcConfig* config)
{
    FontMapPtr font_map(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    if (!font_map) throw Failure("Фонтови књиге не могу да се припреме: библиотека pango нема мапу FreeType фонтова.");
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(font_map.get()), config);
    return font_map;
}

struct Finalized {
    std::mutex mutex;
    std::condition_variable done;
    bool finalized = false;
};

// Called by GObject once the map's own finalizer has run and released the configuration.
void mark_finalized(gpointer data)
{
    auto* state = static_cast<std::shared_ptr<Finalized>*>(data);
    {
        const std::lock_guard lock((*state)->mutex);
        (*state)->finalized = true;
    }
    (*state)->done.notify_all();
    delete state;
}

}  // namespace

void FontMapRelease::operator()(PangoFontMap* font_map) const
{
    const auto state = std::make_shared<Finalized>();
    g_object_set_data_full(G_OBJECT(font_map), "ledvora-finalized", new std::shared_ptr<Finalized>(state),
                           mark_finalized);
    g_object_unref(font_map);
    std::unique_lock lock(state->mutex);
    state->done.wait_for(lock, std::chrono::seconds(5), [&] { return state->finalized; });
}

BookFonts load_book_fonts(const std::filesystem::path& dir)
{
    // Pango warns in English on standard error where a font fails; the book says it itself.
    keep_library_messages_quiet();
    // An empty configuration: no system folders, no rules but ours.
    FcConfigPtr config(FcConfigCreate());
    if (!config) throw std::bad_alloc();
    const std::string family = add_font(config.get(), dir, REGULAR_FONT_FILE);
    add_font(config.get(), dir, BOLD_FONT_FILE);
    add_family_rules(config.get(), family);
    // Made fontconfig's current configuration before the font map exists: pango's font map
    // starts fontconfig's default initialisation unless a current one is set, which would read
    // the system's configuration and folders (on Windows, missing: an English complaint on
    // standard error and a scan of the Windows fonts folder).
    if (!FcConfigSetCurrent(config.get())) {
        throw Failure("Фонтови књиге не могу да се припреме: библиотека fontconfig није прихватила подешавања књиге.");
    }

    FontMapPtr font_map = font_map_on(config.get());
    return BookFonts{std::move(config),
                     std::move(font_map),
                     {dir / path_from_utf8(REGULAR_FONT_FILE), dir / path_from_utf8(BOLD_FONT_FILE)}};
}

void check_fonts_still_readable(const BookFonts& fonts)
{
    for (const std::filesystem::path& file : fonts.files) {
        try {
            const UniqueFile opened(open_for_reading(file));
        } catch (const std::exception&) {
            throw std::runtime_error("фонт " + quoted_name(path_to_utf8(file)) + " више не може да се прочита");
        }
    }
}

FontMapPtr another_font_map(const BookFonts& fonts)
{
    return font_map_on(fonts.config.get());
}

GObjectPtr<PangoContext> book_text_context(PangoFontMap* font_map)
{
    GObjectPtr<PangoContext> context(pango_font_map_create_context(font_map));
    CairoFontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options.get());
    pango_cairo_context_set_resolution(context.get(), 72.0);
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    pango_context_set_language(context.get(), pango_language_from_string("sr"));
    return context;
}

}  // namespace ledvora::print
