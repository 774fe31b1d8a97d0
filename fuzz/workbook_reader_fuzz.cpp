// libFuzzer target: any bytes as a correction workbook. A Failure is a proper rejection;
// anything else that escapes, a sanitizer report or a broken invariant is a crash.
#include "base/failure.hpp"
#include "exchange/sheet_limits.hpp"
#include "exchange/workbook_reader.hpp"
#include "exchange/zip_archive.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void require(bool condition)
{
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const ledvora::ZipArchive archive(std::move(bytes), "fuzz.xlsx");
        std::size_t rows = 0;
        ledvora::read_archive_rows(archive, [&rows](ledvora::InventoryRow&& row) {
            ++rows;
            // No cell text a workbook gives is longer than a cell holds, escapes decoded.
            for (const std::string& cell : row) require(cell.size() <= 4 * ledvora::MAX_CELL_TEXT);
        });
        require(rows < static_cast<std::size_t>(ledvora::SHEET_ROWS));
    } catch (const ledvora::Failure&) {
    }
    return 0;
}
