#pragma once
// The XRF file a master file goes with, for the checks made before anything is written.
#include "operations/operations.hpp"

#include <filesystem>
#include <optional>

namespace ledvora {

// The given XRF file, else the one beside the master file, else nothing: when none can be found
// the import reports why in its turn (so the librarian hears of it once, with the source's
// name), and the checks have no XRF file to compare.
std::optional<std::filesystem::path> xrf_to_check(const Operations& operations, const std::filesystem::path& mst,
                                                  const std::optional<std::filesystem::path>& given);

}  // namespace ledvora
