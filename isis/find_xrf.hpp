#pragma once
// Finding the cross-reference file that belongs to a master file.
#include <filesystem>

namespace ledvora {

// The XRF file beside an MST file, by name under Unicode full case folding; FileNotFound when
// there is none or more than one.
std::filesystem::path find_xrf(const std::filesystem::path& src);

}  // namespace ledvora
