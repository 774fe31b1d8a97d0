#include "desktop/settings/ui_settings.hpp"

#include "base/file_io.hpp"
#include "base/replacing_file.hpp"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace ledvora {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The program writes a few hundred bytes a few levels deep. A file far larger or deeper than
// that is not the program's and is not read, so that nothing in it can slow the start down or
// exhaust the stack of the recursive writer below.
constexpr std::size_t MAX_SETTINGS_BYTES = std::size_t{1} << 20;
constexpr std::size_t MAX_SETTINGS_DEPTH = 64;

// The file's bytes, or nothing when it cannot be read or holds more than MAX_SETTINGS_BYTES.
std::optional<std::string> read_bounded(const std::filesystem::path& file)
{
    try {
        const UniqueFile stream(open_for_reading(file));
        std::string text(MAX_SETTINGS_BYTES + 1, '\0');
        const std::size_t got = std::fread(text.data(), 1, text.size(), stream.get());
        if (std::ferror(stream.get()) || got > MAX_SETTINGS_BYTES) return std::nullopt;
        text.resize(got);
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// True when no object or array in the JSON text opens more than `max_depth` levels deep;
// brackets inside strings do not count.
bool nested_within(std::string_view text, std::size_t max_depth)
{
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            if (++depth > max_depth) return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return true;
}

// The settings file's value, or nothing when it cannot be read or parsed or is past the
// bounds. The JSON reader would skip a byte-order mark, which a settings file must not have.
std::optional<Json> read_settings(const std::filesystem::path& file)
{
    const std::optional<std::string> read = read_bounded(file);
    if (!read) return std::nullopt;
    const std::string& text = *read;
    if (!nested_within(text, MAX_SETTINGS_DEPTH)) return std::nullopt;
    if (text.starts_with(BYTE_ORDER_MARK)) return std::nullopt;
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

void append_json(std::string& out, const Json& value)
{
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ", ";
            first = false;
            out += Json(key).dump(-1, ' ', false);
            out += ": ";
            append_json(out, member);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& element : value) {
            if (!first) out += ", ";
            first = false;
            append_json(out, element);
        }
        out += ']';
    } else {
        out += value.dump(-1, ' ', false);
    }
}

}  // namespace

std::string settings_json_text(std::string_view json)
{
    std::string out;
    append_json(out, Json::parse(json));
    return out;
}

bool about_was_shown(const std::filesystem::path& app_data)
{
    const std::optional<Json> value = read_settings(app_data / path_from_utf8(UI_SETTINGS_FILE));
    if (!value || !value->is_object()) return false;
    const auto shown = value->find("about_shown");
    return shown != value->end() && shown->is_boolean() && shown->get<bool>();
}

namespace {

void store_settings(const std::filesystem::path& app_data,
                    std::initializer_list<std::pair<std::string_view, Json>> members)
{
    std::filesystem::create_directories(app_data);
    const std::filesystem::path file = app_data / path_from_utf8(UI_SETTINGS_FILE);
    std::optional<Json> settings = read_settings(file);
    if (!settings || !settings->is_object()) settings = Json::object();
    // An existing key keeps its place, a new one goes last.
    for (const auto& [key, value] : members) (*settings)[std::string(key)] = value;
    std::string text;
    append_json(text, *settings);

    ReplacingFile replacing(file);
    write_file_bytes(replacing.temporary(), text);
    replacing.commit();
}

void store_setting(const std::filesystem::path& app_data, std::string_view key, Json value)
{
    store_settings(app_data, {{key, std::move(value)}});
}

// The member `key` of the settings object, when the file holds an object with it.
std::optional<Json> setting(const std::filesystem::path& app_data, std::string_view key)
{
    const std::optional<Json> value = read_settings(app_data / path_from_utf8(UI_SETTINGS_FILE));
    if (!value || !value->is_object()) return std::nullopt;
    const auto found = value->find(std::string(key));
    if (found == value->end()) return std::nullopt;
    return *found;
}

// A whole number within [low, high], as the member `key` of `object` holds it.
std::optional<int> bounded_int(const Json& object, std::string_view key, long long low, long long high)
{
    const auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    const long long value = found->get<long long>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

void mark_about_shown(const std::filesystem::path& app_data)
{
    store_setting(app_data, "about_shown", true);
}

namespace {

// The text stored under `key`, or nothing when the file holds no text there.
std::optional<std::string> stored_text(const std::filesystem::path& app_data, std::string_view key)
{
    const std::optional<Json> member = setting(app_data, key);
    if (!member || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

}  // namespace

std::optional<std::string> remembered_folder(const std::filesystem::path& app_data, std::string_view key)
{
    return stored_text(app_data, key);
}

void remember_folder(const std::filesystem::path& app_data, std::string_view key, const std::string& folder)
{
    store_setting(app_data, key, folder);
}

std::optional<WindowLayout> remembered_window_layout(const std::filesystem::path& app_data)
{
    const std::optional<Json> stored = setting(app_data, MAIN_WINDOW_KEY);
    if (!stored || !stored->is_object()) return std::nullopt;
    constexpr long long PLACE = 1'000'000;
    const std::optional<int> x = bounded_int(*stored, "x", -PLACE, PLACE);
    const std::optional<int> y = bounded_int(*stored, "y", -PLACE, PLACE);
    const std::optional<int> width = bounded_int(*stored, "width", 1, PLACE);
    const std::optional<int> height = bounded_int(*stored, "height", 1, PLACE);
    const auto maximized = stored->find("maximized");
    if (!x || !y || !width || !height || maximized == stored->end() || !maximized->is_boolean()) return std::nullopt;
    return WindowLayout{*x, *y, *width, *height, maximized->get<bool>()};
}

ColumnWidths remembered_column_widths(const std::filesystem::path& app_data)
{
    ColumnWidths widths;
    const std::optional<Json> stored = setting(app_data, COLUMN_WIDTHS_KEY);
    if (!stored || !stored->is_object()) return widths;
    for (const auto& [key, value] : stored->items()) {
        if (const std::optional<int> width = bounded_int(*stored, key, 1, 100'000)) widths[key] = *width;
    }
    return widths;
}

void remember_window_layout(const std::filesystem::path& app_data, const WindowLayout& layout,
                            const ColumnWidths& widths)
{
    Json window = Json::object();
    window["x"] = layout.x;
    window["y"] = layout.y;
    window["width"] = layout.width;
    window["height"] = layout.height;
    window["maximized"] = layout.maximized;
    Json columns = Json::object();
    for (const auto& [key, width] : widths) columns[key] = width;
    store_settings(app_data, {{MAIN_WINDOW_KEY, std::move(window)}, {COLUMN_WIDTHS_KEY, std::move(columns)}});
}

std::optional<PrintedBook> printed_book(const std::filesystem::path& app_data, std::string_view db_name)
{
    const std::optional<Json> books = setting(app_data, PRINTED_BOOKS_KEY);
    if (!books || !books->is_object()) return std::nullopt;
    const auto book = books->find(std::string(db_name));
    if (book == books->end() || !book->is_object()) return std::nullopt;
    const auto number = book->find("last_number");
    const auto page = book->find("last_page");
    if (number == book->end() || !number->is_string() || page == book->end() || !page->is_number_integer()) {
        return std::nullopt;
    }
    // A page number too large for the integer reads as a negative one, and is refused with it.
    const std::int64_t last_page = page->is_number_unsigned() &&
                                           page->get<std::uint64_t>() >
                                               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                                       ? -1
                                       : page->get<std::int64_t>();
    if (last_page < 1) return std::nullopt;
    return PrintedBook{number->get<std::string>(), last_page};
}

void remember_printed_book(const std::filesystem::path& app_data, std::string_view db_name, const PrintedBook& book)
{
    std::optional<Json> books = setting(app_data, PRINTED_BOOKS_KEY);
    if (!books || !books->is_object()) books = Json::object();
    (*books)[std::string(db_name)] = Json{{"last_number", book.last_number}, {"last_page", book.last_page}};
    store_setting(app_data, PRINTED_BOOKS_KEY, std::move(*books));
}

std::optional<std::string> remembered_library_name(const std::filesystem::path& app_data)
{
    return stored_text(app_data, LIBRARY_NAME_KEY);
}

void remember_library_name(const std::filesystem::path& app_data, const std::string& name)
{
    store_setting(app_data, LIBRARY_NAME_KEY, name);
}

}  // namespace ledvora
