/*
 * Absolute forms of paths, with Windows network paths set apart before std::filesystem sees their
 * root: absolute_path hands them back as given, resolved_path normalizes their text without
 * looking at the disk.
 */
#include "base/absolute_path.hpp"

namespace ledvora {

bool is_network_path(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::wstring& native = path.native();
    const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    return native.size() > 2 && separator(native[0]) && separator(native[1]) && !separator(native[2]);
#else
    (void)path;
    return false;
#endif
}

std::filesystem::path absolute_path(const std::filesystem::path& path, std::error_code& error)
{
    error.clear();
    if (is_network_path(path)) return path;
    return std::filesystem::absolute(path, error);
}

std::filesystem::path resolved_path(const std::filesystem::path& path, std::error_code& error)
{
    error.clear();
#ifdef _WIN32
    // The two separators before the server stay: as a plain path's they would become one.
    if (is_network_path(path)) {
        const std::filesystem::path rest = std::filesystem::path(path.native().substr(2)).lexically_normal();
        return std::filesystem::path(L"\\\\" + rest.native()).make_preferred();
    }
#endif
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Stopping here keeps the first error, since the next call writes to the same variable.
    if (error) return {};
    return std::filesystem::weakly_canonical(absolute, error);
}

}  // namespace ledvora
