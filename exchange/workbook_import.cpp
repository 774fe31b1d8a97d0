#include "exchange/workbook_import.hpp"

#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"
#include "base/same_file.hpp"
#include "db/working_database.hpp"
#include "exchange/rows_ahead.hpp"
#include "exchange/workbook_reader.hpp"

#include <algorithm>
#include <system_error>

namespace ledvora {

namespace {

// A workbook's cells can name one shared text thousands of times, so a file of a few kilobytes
// could fill the disk with the copies the database stores. A real catalogue's workbook holds
// little more text than its own compressed size times ten or so; a bound of a thousand times
// the file, and never under 16 MiB, is far above that and is reached within seconds. (A bound
// by the disk's free space would still let a small file fill a large disk.)
constexpr std::uintmax_t TEXT_PER_WORKBOOK_BYTE = 1000;
constexpr std::uintmax_t MIN_TEXT_BOUND = std::uintmax_t{16} << 20;

std::uintmax_t text_bound(const std::filesystem::path& src)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(src, error);
    if (error || size > UINTMAX_MAX / TEXT_PER_WORKBOOK_BYTE) return UINTMAX_MAX;
    return std::max(MIN_TEXT_BOUND, size * TEXT_PER_WORKBOOK_BYTE);
}

[[noreturn]] void fail_too_much_text(const std::filesystem::path& src, std::uintmax_t bound)
{
    throw Failure("Excel фајл " + quoted_name(path_to_utf8(src)) +
                  " није учитан: његове ћелије заједно имају више од " + std::to_string(bound >> 20) +
                  " MB текста, далеко више него што има било који каталог.");
}

}  // namespace

std::int64_t import_excel(const std::filesystem::path& src, const std::filesystem::path& db,
                          const ProgressCallback& progress)
{
    check_not_same_file("радну базу", db, "Excel фајл", src);
    const std::uintmax_t bound = text_bound(src);
    std::uintmax_t text = 0;
    // Each row goes into the database as it is read, so that no workbook holds memory for all
    // its rows at once; the reading runs a few batches ahead on a thread of its own.
    return store_workbook_rows(db, [&](const auto& store) {
        std::int64_t stored = 0;
        return read_rows_ahead([&src](const RowSink& sink) { return read_workbook_rows(src, sink); },
                               [&](InventoryRow&& row) {
                                   for (const std::string& value : row) text += value.size();
                                   if (text > bound) fail_too_much_text(src, bound);
                                   store(row);
                                   if (progress) progress({++stored, std::nullopt});
                               });
    });
}

}  // namespace ledvora
