/*
 * Stands in on Windows for the helpers that make and read special files. Each maker leaves the
 * path alone and returns the same non-empty reason, which a test takes as its cue to skip the
 * case.
 */
#include "special_files.hpp"

namespace ledvora::test {

namespace {

constexpr const char* NONE = "Windows keeps no named pipes, sockets or device nodes in folders";

}  // namespace

std::string make_fifo(const std::filesystem::path&)
{
    return NONE;
}

std::string make_socket(const std::filesystem::path&)
{
    return NONE;
}

std::string make_null_device(const std::filesystem::path&)
{
    return NONE;
}

struct FifoReader::State {};

FifoReader::FifoReader(const std::filesystem::path&) : state_(std::make_unique<State>()) {}
FifoReader::~FifoReader() = default;

std::string FifoReader::finish()
{
    return {};
}

struct FifoUnblocker::State {};

FifoUnblocker::FifoUnblocker(const std::filesystem::path&) : state_(std::make_unique<State>()) {}
FifoUnblocker::~FifoUnblocker() = default;

// False tells the caller that no program was held up waiting on a pipe.
bool FifoUnblocker::stop()
{
    return false;
}

}  // namespace ledvora::test
