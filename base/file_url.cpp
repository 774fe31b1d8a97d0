/*
 * Converts between file: URLs and paths, working on UTF-8 bytes both ways. path_from_file_url cuts
 * off the scheme, query and fragment, splits the host from the path and only then decodes the
 * escapes; a malformed part gives nothing. file_url makes the path absolute, brings a Windows name
 * to forward slashes and escapes it byte by byte. On Windows a server travels as the host;
 * elsewhere only an empty host or localhost is accepted.
 */
#include "base/file_url.hpp"

#include "base/absolute_path.hpp"
#include "base/file_io.hpp"

#include <cstdio>

namespace ledvora {

namespace {

std::optional<int> hex_value(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The bytes of a percent-encoded text; nothing for a malformed escape or a zero byte.
std::optional<std::string> percent_decoded(std::string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" passes with i + 2 = 2 and size 3, "%4" does
        // not.
        if (i + 2 >= text.size()) return std::nullopt;
        const std::optional<int> high = hex_value(text[i + 1]);
        const std::optional<int> low = hex_value(text[i + 2]);
        if (!high || !low || (*high == 0 && *low == 0)) return std::nullopt;
        // "%D0" gives 13 * 16 + 0 = 208, one byte of a UTF-8 letter.
        bytes += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    return bytes;
}

bool kept_as_is(unsigned char c)
{
    // A colon is outside this set, so /C:/a is written /C%3A/a; path_from_file_url looks for the
    // drive after decoding and finds it again.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

bool starts_with_scheme(std::string_view url)
{
    if (url.size() < 5) return false;
    const std::string_view scheme = url.substr(0, 5);
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = scheme[i];
        // Setting bit 0x20 lowers an ASCII capital, so "FILE:" matches too.
        if ((c | 0x20) != "file"[i]) return false;
    }
    return scheme[4] == ':';
}

}  // namespace

std::optional<std::filesystem::path> path_from_file_url(std::string_view url)
{
    if (!starts_with_scheme(url)) return std::nullopt;
    std::string_view rest = url.substr(5);
    // A query or a fragment is no part of a file's name (those characters come escaped).
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string_view host;
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        host = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!rest.starts_with('/')) return std::nullopt;
    // Decoding follows the splitting, so an escaped %2F or %3F cannot end the host or start a
    // query.
    const std::optional<std::string> host_bytes = percent_decoded(host);
    const std::optional<std::string> bytes = percent_decoded(rest);
    if (!host_bytes || !bytes) return std::nullopt;
    const bool local = host_bytes->empty() || *host_bytes == "localhost";
#ifdef _WIN32
    if (!local) return path_from_utf8("//" + *host_bytes + *bytes).make_preferred();
    // "/C:/a" names the drive's folder "C:/a".
    const std::string& name = *bytes;
    const bool drive = name.size() >= 3 && name[2] == ':' &&
                       ((name[1] >= 'A' && name[1] <= 'Z') || (name[1] >= 'a' && name[1] <= 'z'));
    return path_from_utf8(drive ? name.substr(1) : name).make_preferred();
#else
    if (!local) return std::nullopt;
    return path_from_utf8(*bytes);
#endif
}

std::string file_url(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = absolute_path(path, error);
    // A failure leaves no absolute form; the path as given still yields a URL.
    if (error) absolute = path;
    std::string name = path_to_utf8(absolute);
#ifdef _WIN32
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    // A long path's prefix is no part of the name: //?/C:/a is C:/a, //?/UNC/server/a is
    // //server/a.
    if (name.starts_with("//?/UNC/")) {
        // The longer prefix is tested first, since the shorter one matches it too and would leave
        // UNC/server/a.
        name.replace(0, 8, "//");
    } else if (name.starts_with("//?/")) {
        name.erase(0, 4);
    }
    // //server/share/a: the server is the URL's host; C:/a becomes /C:/a.
    if (name.starts_with("//")) {
        name.erase(0, 2);
    } else {
        name.insert(name.begin(), '/');
    }
#endif
    std::string url = "file://";
    for (const char c : name) {
        // As a negative char, 0xD0 would be formatted as FFFFFFD0 and cut to %FF.
        const auto byte = static_cast<unsigned char>(c);
        if (kept_as_is(byte)) {
            url += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            url += escape;
        }
    }
    return url;
}

}  // namespace ledvora
