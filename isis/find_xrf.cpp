#include "isis/find_xrf.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/file_io.hpp"
#include "base/unicode.hpp"

#include <system_error>
#include <vector>

namespace ledvora {

namespace {

// The name with its extension replaced by ".xrf", or ".xrf" appended when it has none.
std::string xrf_name(const std::string& name)
{
    const std::optional<std::string> extension = name_extension(name);
    return name.substr(0, name.size() - (extension ? extension->size() : 0)) + ".xrf";
}

}  // namespace

std::filesystem::path find_xrf(const std::filesystem::path& src)
{
    const std::filesystem::path folder = src.has_parent_path() ? src.parent_path() : std::filesystem::current_path();
    const std::u32string wanted = case_folded(xrf_name(path_to_utf8(src.filename())));

    std::vector<std::filesystem::path> candidates;
    in_context("прочитати фасциклу", folder, [&] {
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
            // Links are followed; an entry whose state cannot be read is no candidate.
            std::error_code error;
            if (!entry.is_regular_file(error) || error) continue;
            const std::filesystem::path name = entry.path().filename();
            if (case_folded(path_to_utf8(name)) == wanted) candidates.push_back(name);
        }
    });
    if (candidates.size() != 1) {
        throw UnnamedFileNotFound("Потребан је пратећи XRF фајл са истим именом у истој фасцикли као MST.",
                                  FailureKind::MissingXrf);
    }
    return folder / candidates.front();
}

}  // namespace ledvora
