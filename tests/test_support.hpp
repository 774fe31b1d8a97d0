#pragma once
// Shared helpers for the test suites: temporary folders, the real fixtures, the built programs.
#include "base/failure.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora::test {

// A fresh folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const;

private:
    std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

// The real CDS/ISIS databases, when the folder is there.
std::optional<std::filesystem::path> fixtures_dir();

std::filesystem::path source_dir();
std::filesystem::path bin_dir();

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;
};
// Runs a built program with arguments (no shell), capturing both output streams.
ProcessResult run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_dir = {});

// The sentence of the Failure that `call` throws, or "(no failure)" when it returns. Any
// other exception passes through and fails the test.
template <typename Call>
std::string failure_message(Call&& call)
{
    try {
        call();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "(no failure)";
}

}  // namespace ledvora::test

// Skips the current test when the shared fixtures are absent, saying so.
#define LEDVORA_REQUIRE_FIXTURES(dir)                                                          \
    const auto dir##_opt = ::ledvora::test::fixtures_dir();                                    \
    if (!dir##_opt) GTEST_SKIP() << "the shared fixtures folder is absent: " LEDVORA_FIXTURES; \
    const std::filesystem::path dir = *dir##_opt
