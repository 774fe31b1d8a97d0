/*
 * Keeps small user settings as one JSON object in a file of the application data folder. Nothing
 * is cached: a query reads the file afresh, and a change reads it, sets one key and replaces the
 * file, so the other keys survive in their order. Reading treats a missing or malformed file as no
 * settings, while a failure to write reaches the caller.
 */
#include "desktop/ui_settings.hpp"

#include "base/file_io.hpp"
#include "base/replacing_file.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace ledvora {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The settings file's value, or nothing when it cannot be read or parsed. The JSON reader
// would skip a byte-order mark, which a settings file must not have.
std::optional<Json> read_settings(const std::filesystem::path& file)
{
    std::string text;
    try {
        text = read_whole_file(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (text.starts_with(BYTE_ORDER_MARK)) return std::nullopt;
    // The `false` turns parse exceptions off; bad JSON comes back as a discarded value instead.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

// Writes the value on one line with a space after each comma and colon, as in {"a": [1, 2]}, which
// dump alone would write as {"a":[1,2]}. Objects and arrays recurse; scalars and keys go through
// dump for their quoting and escaping, with non-ASCII text left as UTF-8.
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

// Unlike read_settings, this throws when the text is not valid JSON.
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
    // The type is checked first because get<bool> throws on a value of another type.
    return shown != value->end() && shown->is_boolean() && shown->get<bool>();
}

namespace {

void store_setting(const std::filesystem::path& app_data, std::string_view key, Json value)
{
    std::filesystem::create_directories(app_data);
    const std::filesystem::path file = app_data / path_from_utf8(UI_SETTINGS_FILE);
    std::optional<Json> settings = read_settings(file);
    // An unreadable file, or one whose top value is not an object, is replaced by an object
    // holding just this key.
    if (!settings || !settings->is_object()) settings = Json::object();
    (*settings)[std::string(key)] = std::move(value);  // an existing key keeps its place, a new one goes last
    // The text is finished before the replacement starts, so a string that dump rejects as invalid
    // UTF-8 throws while the old file is still untouched.
    std::string text;
    append_json(text, *settings);

    ReplacingFile replacing(file);
    write_file_bytes(replacing.temporary(), text);
    replacing.commit();
}

}  // namespace

void mark_about_shown(const std::filesystem::path& app_data)
{
    store_setting(app_data, "about_shown", true);
}

std::optional<std::string> remembered_folder(const std::filesystem::path& app_data, std::string_view key)
{
    const std::optional<Json> value = read_settings(app_data / path_from_utf8(UI_SETTINGS_FILE));
    if (!value || !value->is_object()) return std::nullopt;
    const auto found = value->find(std::string(key));
    if (found == value->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Folder keys share the top-level object with "about_shown", so a key must differ from that name.
void remember_folder(const std::filesystem::path& app_data, std::string_view key, const std::string& folder)
{
    store_setting(app_data, key, folder);
}

}  // namespace ledvora
