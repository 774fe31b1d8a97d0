#pragma once
// Whole-file reading and UTF-8 path conversion. Paths always travel as UTF-8 text and become
// std::filesystem::path through char8_t, so Cyrillic names survive on Windows.
#include <filesystem>
#include <string>
#include <string_view>

namespace ledvora {

std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

// The file's bytes. A missing file throws FileNotFound, any other failure std::system_error,
// both with the operating system's text and the path.
std::string read_whole_file(const std::filesystem::path& path);

}  // namespace ledvora
