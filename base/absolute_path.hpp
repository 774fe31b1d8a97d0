#pragma once
// Absolute and normal forms of paths, network paths included. The C++ library of the Windows
// build does not know the root of a network path (\\server\share\a): it takes the path for one
// of the current drive and makes it Z:\server\share\a.
#include <filesystem>
#include <system_error>

namespace ledvora {

// \\server\share\… or //server/share/… on Windows; never elsewhere, where // is only a root.
bool is_network_path(const std::filesystem::path& path);

// `path` made absolute; a network path is already.
std::filesystem::path absolute_path(const std::filesystem::path& path, std::error_code& error);

// `path` made absolute with its links resolved as far as it exists; a network path made
// lexically normal only.
std::filesystem::path resolved_path(const std::filesystem::path& path, std::error_code& error);

}  // namespace ledvora
