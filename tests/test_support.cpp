#include "test_support.hpp"

#include "base/file_io.hpp"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace ledvora::test {

TempDir::TempDir()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("ledvora-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::operator/(std::string_view name) const
{
    std::u8string text(name.begin(), name.end());
    return path_ / std::filesystem::path(text);
}

std::string path_text(const std::filesystem::path& path)
{
    return path_to_utf8(path);
}

void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path_text(path));
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path_text(path));
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

namespace {

// A folder of the build as a full path in the system's own form. Built for Windows on Linux
// and run under Wine, the build's folders are Unix paths without a drive ("/work/…"); made
// absolute they gain the current drive (Wine's drive for the Unix root) and backslashes, the
// form a Windows program accepts when a test hands it the path.
std::filesystem::path build_folder(std::string_view utf8)
{
    return std::filesystem::absolute(path_from_utf8(utf8)).make_preferred();
}

}  // namespace

std::optional<std::filesystem::path> fixtures_dir()
{
    if (std::string_view(LEDVORA_FIXTURES).empty()) return std::nullopt;
    const std::filesystem::path dir = build_folder(LEDVORA_FIXTURES);
    if (std::filesystem::is_directory(dir / "isis")) return dir;
    return std::nullopt;
}

std::filesystem::path source_dir()
{
    return build_folder(LEDVORA_SOURCE_DIR);
}

std::filesystem::path bin_dir()
{
    return build_folder(LEDVORA_BIN_DIR);
}

void generate_iso(const std::filesystem::path& iso, int records, int seed)
{
    const ProcessResult result = run_program(built_program("ledvora-devtool"),
                                             {"generate", "--records", std::to_string(records), "--seed",
                                              std::to_string(seed), "--iso", path_text(iso)});
    if (result.status != 0) throw std::runtime_error("the catalogue was not generated: " + result.err);
}

}  // namespace ledvora::test
