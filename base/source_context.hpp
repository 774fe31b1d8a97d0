#pragma once
// Puts the source file before a reader's sentence that names no file, where the command line
// and the window show it; the sentence itself stays as it is.
#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"

#include <filesystem>
#include <string>

namespace ledvora {

template <typename Work>
decltype(auto) naming_source(const std::filesystem::path& source, Work&& work)
{
    const auto named = [&source](const Failure& failure) {
        return quoted_name(path_to_utf8(source)) + ": " + failure.what();
    };
    try {
        return work();
    } catch (const UnnamedFileNotFound& failure) {
        throw FileNotFound(named(failure), failure.kind);
    } catch (const UnnamedFileFailure& failure) {
        throw Failure(named(failure), failure.kind);
    }
}

// Rethrows the failure being handled, one that names the file `opened`, as the same failure
// naming `chosen`: a FailedStep on that file, or a sentence quoting it. Call only inside a
// catch block.
[[noreturn]] void rethrow_naming(const std::filesystem::path& chosen, const std::filesystem::path& opened);

// The same for a source read by another name than the one the librarian chose (a link's
// target, a canonical path): every failure names the file chosen ("zero.iso", not the device
// „/dev/zero“ it links to), with the same cause.
template <typename Work>
decltype(auto) naming_source(const std::filesystem::path& chosen, const std::filesystem::path& opened, Work&& work)
{
    try {
        return naming_source(chosen, work);
    } catch (...) {
        rethrow_naming(chosen, opened);
    }
}

}  // namespace ledvora
