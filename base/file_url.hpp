#pragma once
// A local file's URL, as file managers hand over a dropped file, and back, byte for byte. On
// Linux a file name is bytes, not necessarily UTF-8 ("kat\xe9.iso" from an older system): the
// command line passes such a name on as it came, while a text of the window would lose the
// bytes that are not UTF-8. The URL carries them percent-encoded, in plain ASCII, which every
// text holds whole.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

// The file a "file:" URL names ("file:///home/a/kat%E9.iso", "file:///C:/a/b.iso",
// "file://server/share/b.iso" on Windows), or nothing for another scheme, another computer's
// file on Linux, or a malformed escape. Each escape is one byte of the name (on Windows, of its
// UTF-8 form).
std::optional<std::filesystem::path> path_from_file_url(std::string_view url);

// The "file:" URL of `path` (made absolute first): letters, digits, "-._~" and the folder
// separators as they are, every other byte of the name escaped.
std::string file_url(const std::filesystem::path& path);

}  // namespace ledvora
