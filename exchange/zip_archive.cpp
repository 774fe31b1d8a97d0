/*
 * Opens a ZIP package through libzip, from a file or from bytes in memory, and inflates its
 * entries under size limits. Both constructors build a libzip source and pass it to open(), which
 * sets archive_ or fails, so the const methods use the handle without testing it. stream() does
 * the inflating and read() only collects its chunks, so the same limits bind both, while
 * contains() and part_sizes() consult the directory alone. The code after a fail_ call counts on
 * that call not returning.
 */
#include "exchange/zip_archive.hpp"

#include "base/file_io.hpp"
#include "exchange/reader_failures.hpp"
#include "exchange/zip_causes.hpp"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace ledvora {

namespace {

// Closes the entry on every way out of stream(), including a limit that fails or a sink that
// throws.
struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ZipArchive::ZipArchive(const std::filesystem::path& path) : file_name_(path_to_utf8(path))
{
    // The file is opened here, by its wide name on Windows, and handed to libzip as a stream:
    // libzip's own opening by name would take the name in another encoding there.
    std::FILE* file = open_for_reading(path);
    zip_error_t error;
    zip_error_init(&error);
    // Start 0 and length -1 cover the whole file.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    zip_error_fini(&error);
    if (!source) {
        std::fclose(file);  // the source owns the stream only once it exists
        fail_not_workbook(file_name_);
    }
    open(source);
}

// The source borrows bytes_ without copying (the 0 leaves ownership here), so the string must stay
// unchanged for as long as archive_ is open.
ZipArchive::ZipArchive(std::string bytes, std::string file_name)
    : bytes_(std::move(bytes)), file_name_(std::move(file_name))
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
    zip_error_fini(&error);
    if (!source) fail_not_workbook(file_name_);
    open(source);
}

void ZipArchive::open(zip_source_t* source)
{
    zip_stat_t whole;
    zip_stat_init(&whole);
    // Asked before opening, while the source is still ours. If the size is unknown, archive_size_
    // stays 0, and an entry without sizes of its own may then grow only to ratio_floor.
    if (zip_source_stat(source, &whole) == 0 && (whole.valid & ZIP_STAT_SIZE)) archive_size_ = whole.size;
    zip_error_t error;
    zip_error_init(&error);
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive_) {
        // A failed open leaves the source with the caller, and a constructor that throws runs no
        // destructor, so it is freed here; for a file this also closes the stream.
        zip_source_free(source);
        fail_not_workbook(file_name_);
    }
}

ZipArchive::~ZipArchive()
{
    // Closes without writing and frees the source. bytes_ is still alive here, because members are
    // destroyed after this body.
    zip_discard(archive_);
}

bool ZipArchive::contains(std::string_view part) const
{
    // libzip needs a terminated string, which a string_view does not promise.
    const std::string name(part);
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::string ZipArchive::read(std::string_view part, const PartLimits& limits) const
{
    std::string content;
    stream(part, limits, [&content](std::string_view chunk) { content.append(chunk); });
    return content;
}

std::map<std::string, std::uint64_t> ZipArchive::part_sizes() const
{
    std::map<std::string, std::uint64_t> sizes;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
            fail_damaged(file_name_, std::to_string(index + 1) + ". део", "нема исправан опис");
        }
        // The key is the name as the archive spells it, so names differing in case stay apart; of
        // two identical names the later entry wins.
        sizes[stat.name] = stat.size;
    }
    return sizes;
}

void ZipArchive::stream(std::string_view part, const PartLimits& limits,
                        const std::function<void(std::string_view)>& sink) const
{
    const std::string name(part);
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) fail_damaged(file_name_, part, "недостаје");
    const auto entry = static_cast<zip_uint64_t>(index);

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, entry, 0, &stat) != 0) fail_damaged(file_name_, part, "нема исправан опис");
    const bool sizes_known = (stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_COMP_SIZE);
    // Without the part's own sizes, the whole archive stands for what it was inflated from.
    const std::uint64_t compressed = sizes_known ? stat.comp_size : archive_size_;
    // The declared size is checked first, the bytes actually inflated all along.
    const std::uint64_t ratio_limit = compressed > limits.max_size / limits.max_ratio ? limits.max_size
                                                                                      : compressed * limits.max_ratio;
    // ratio_limit is compressed * max_ratio capped at max_size; dividing first keeps the product
    // from overflowing, and max_ratio must not be 0. With ratio 200, a floor of 1,048,576 and a
    // larger max_size, 1,000 compressed bytes give 200,000, raised to the floor, while 10,000 give
    // 2,000,000.
    const std::uint64_t allowed = ratio_limit > limits.ratio_floor ? ratio_limit : limits.ratio_floor;
    auto check_size = [&](std::uint64_t size) {
        if (size > limits.max_size) fail_part_too_large(file_name_, part, limits.max_size);
        if (size > allowed) fail_part_too_compressed(file_name_, part, limits.max_ratio);
    };
    if (sizes_known) check_size(stat.size);

    std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive_, entry, 0));
    if (!file)
        fail_damaged(file_name_, part,
                     "не може да се отвори (" + zip_cause(zip_error_code_zip(zip_get_error(archive_))) + ")");
    // One buffer serves every chunk, so a sink must copy what it wants to keep.
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0) {
            fail_damaged(file_name_, part,
                         "не може да се распакује (" + zip_cause(zip_error_code_zip(zip_file_get_error(file.get()))) +
                             ")");
        }
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got);
        // Checked before the sink sees the chunk, so nothing past a limit is handed over; earlier
        // chunks have already gone out when a later one fails.
        check_size(total);
        sink(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
}

}  // namespace ledvora
