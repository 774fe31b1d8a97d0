#include "desktop/ui_settings.hpp"

#include "base/file_io.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Creates a file of a new name ending in ".tmp" in `dir`, failing if the name exists.
File create_temporary(const std::filesystem::path& dir, std::filesystem::path& name)
{
    std::random_device entropy;
    std::mt19937_64 random(static_cast<std::uint64_t>(entropy()) << 32 ^ entropy());
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "-%016llx.tmp", static_cast<unsigned long long>(random()));
        name = dir / path_from_utf8(std::string("ui_settings") + suffix);
#ifdef _WIN32
        std::FILE* file = _wfopen(name.c_str(), L"wbx");
        error = errno;
#else
        std::FILE* file = nullptr;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        error = errno;
        if (fd >= 0) {
            file = ::fdopen(fd, "wb");
            error = errno;
            if (!file) ::close(fd);
        }
#endif
        if (file) return File(file);
        if (error != EEXIST) break;
    }
    throw std::system_error(error, std::generic_category(), path_to_utf8(name));
}

// Removes the temporary file on every way out, unless it was renamed away.
struct RemoveOnExit {
    std::filesystem::path path;
    ~RemoveOnExit()
    {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove(path, ignored);
    }
};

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

void mark_about_shown(const std::filesystem::path& app_data)
{
    std::filesystem::create_directories(app_data);
    const std::filesystem::path file = app_data / path_from_utf8(UI_SETTINGS_FILE);
    std::optional<Json> settings = read_settings(file);
    if (!settings || !settings->is_object()) settings = Json::object();
    (*settings)["about_shown"] = true;  // an existing key keeps its place, a new one goes last
    std::string text;
    append_json(text, *settings);

    RemoveOnExit temporary;
    {
        File out = create_temporary(app_data, temporary.path);
        const bool written = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size();
        const int write_error = errno;
        if (!written) throw std::system_error(write_error, std::generic_category(), path_to_utf8(temporary.path));
        if (std::fclose(out.release()) != 0) {
            throw std::system_error(errno, std::generic_category(), path_to_utf8(temporary.path));
        }
    }
    std::filesystem::rename(temporary.path, file);
}

}  // namespace ledvora
