// Paths made absolute as the system names them: a network path on Windows stays on its server.
#include "base/absolute_path.hpp"
#include "base/file_io.hpp"
#include "base/file_url.hpp"
#include "base/same_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ledvora {
namespace {

TEST(AbsolutePaths, ANetworkPathStaysOnItsServerAndARelativeOneJoinsTheCurrentFolder)
{
    std::error_code error;
    const std::filesystem::path relative = path_from_utf8("фасцикла/a.iso");
    EXPECT_EQ(absolute_path(relative, error), std::filesystem::current_path() / relative);
    EXPECT_FALSE(error);
#ifdef _WIN32
    for (const char* text : {"\\\\server\\share\\каталог.iso", "//server/share/каталог.iso"}) {
        const std::filesystem::path network = path_from_utf8(text);
        EXPECT_TRUE(is_network_path(network)) << text;
        EXPECT_EQ(absolute_path(network, error), network) << text;
        const std::filesystem::path preferred = path_from_utf8("\\\\server\\share\\каталог.iso");
        EXPECT_EQ(resolved_path(network, error), preferred) << text;
        // The URL names the server as its host, and brings the same path back.
        const std::string url = file_url(network);
        EXPECT_TRUE(url.starts_with("file://server/share/")) << url;
        EXPECT_EQ(path_from_file_url(url), preferred) << url;
    }
    EXPECT_TRUE(same_file(path_from_utf8("\\\\server\\share\\a.iso"), path_from_utf8("//SERVER/share/A.iso")));
    EXPECT_FALSE(same_file(path_from_utf8("\\\\server\\share\\a.iso"), path_from_utf8("C:\\server\\share\\a.iso")));
    EXPECT_FALSE(is_network_path(path_from_utf8("\\\\\\a")));
    EXPECT_FALSE(is_network_path(path_from_utf8("C:\\a")));
#else
    // Here // is only the root.
    EXPECT_FALSE(is_network_path(path_from_utf8("//server/share/a.iso")));
#endif
}

}  // namespace
}  // namespace ledvora
