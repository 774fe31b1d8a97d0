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

}  // namespace ledvora
