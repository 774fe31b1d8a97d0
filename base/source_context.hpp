#pragma once
// Puts the source file before a reader's sentence that names no file, where the command line
// and the window show it; the sentence itself stays as it is.
#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace ledvora {

// The same for a master file's reader: a sentence about its XRF file names that file (given, or
// found by `find_xrf` as the reader found it), the others the master file.
template <typename FindXrf, typename Work>
decltype(auto) naming_master_files(const std::filesystem::path& mst, const std::optional<std::filesystem::path>& xrf,
                                   FindXrf&& find_xrf, Work&& work)
{
    try {
        return work();
    } catch (const UnnamedXrfFailure& failure) {
        std::filesystem::path named = mst;
        try {
            named = xrf ? *xrf : find_xrf(mst);
        } catch (const std::exception&) {
        }
        throw Failure(quoted_name(path_to_utf8(named)) + ": " + failure.what());
    }
}

template <typename Work>
decltype(auto) naming_source(const std::filesystem::path& source, Work&& work)
{
    const auto named = [&source](const Failure& failure) {
        return quoted_name(path_to_utf8(source)) + ": " + failure.what();
    };
    try {
        return work();
    } catch (const UnnamedFileNotFound& failure) {
        throw FileNotFound(named(failure));
    } catch (const UnnamedFileFailure& failure) {
        throw Failure(named(failure));
    }
}

}  // namespace ledvora
