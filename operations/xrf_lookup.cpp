#include "operations/xrf_lookup.hpp"

#include <exception>

namespace ledvora {

std::optional<std::filesystem::path> xrf_to_check(const Operations& operations, const std::filesystem::path& mst,
                                                  const std::optional<std::filesystem::path>& given)
{
    if (given) return given;
    try {
        return operations.find_xrf(mst);
    } catch (const std::exception&) {
        // Whatever stands in the way (no XRF file, a folder that cannot be read, no master file
        // at all) the import meets in its turn: it opens the master file first, so the librarian
        // hears of the file they named, once.
        return std::nullopt;
    }
}

}  // namespace ledvora
