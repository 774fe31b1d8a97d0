#include "db/reporting_source.hpp"
#include "db/working_database.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"
#include "base/same_file.hpp"
#include "isis/mst_reader.hpp"

namespace ledvora {

std::int64_t import_mst(const std::filesystem::path& src, const std::filesystem::path& db,
                        const std::optional<std::filesystem::path>& xrf, const ProgressCallback& progress)
{
    check_not_same_file("радну базу", db, "извор", src);
    // The reader finds the XRF file when none was given, once, and reports it when there is
    // none; the database is checked against the file it found before anything is written.
    MstReader reader(src, xrf);
    if (xrf) check_not_same_file("радну базу", db, "XRF фајл", *xrf);
    const std::filesystem::path& found_xrf = reader.open_files();
    check_not_same_file("радну базу", db, "XRF фајл", found_xrf);
    try {
        return import_records(reporting_source(reader, progress), db, MST_SOURCE_FORMAT);
    } catch (const UnnamedXrfFailure& failure) {
        // The reader knows the XRF file only as the bytes it read; it is named here, where its
        // path is at hand. The other sentences are about the master file and are named with it.
        throw Failure(quoted_name(path_to_utf8(found_xrf)) + ": " + failure.what(), failure.kind);
    }
}

}  // namespace ledvora
