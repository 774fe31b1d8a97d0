#include "db/reporting_source.hpp"
#include "db/working_database.hpp"
#include "base/same_file.hpp"
#include "isis/find_xrf.hpp"
#include "isis/mst_reader.hpp"

namespace ledvora {

std::int64_t import_mst(const std::filesystem::path& src, const std::filesystem::path& db,
                        const std::optional<std::filesystem::path>& xrf, const ProgressCallback& progress)
{
    check_not_same_file("радну базу", db, "извор", src);
    if (xrf) {
        check_not_same_file("радну базу", db, "XRF фајл", *xrf);
    } else {
        // The XRF file the reader will find; when there is none, the reader says so in turn.
        std::optional<std::filesystem::path> found;
        try {
            found = find_xrf(src);
        } catch (...) {
        }
        if (found) check_not_same_file("радну базу", db, "XRF фајл", *found);
    }
    MstReader reader(src, xrf);
    return import_records(reporting_source(reader, progress), db, MST_SOURCE_FORMAT);
}

}  // namespace ledvora
