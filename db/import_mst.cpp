#include "db/working_database.hpp"
#include "isis/mst_reader.hpp"

namespace ledvora {

std::int64_t import_mst(const std::filesystem::path& src, const std::filesystem::path& db,
                        const std::optional<std::filesystem::path>& xrf)
{
    MstReader reader(src, xrf);
    return import_records([&reader] { return reader.next(); }, db, MST_SOURCE_FORMAT);
}

}  // namespace ledvora
