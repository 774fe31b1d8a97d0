// A dropped file reaches the program as a "file:" URL. Through it a name travels byte for byte,
// also a Linux name that is not UTF-8, which a text of the window would lose, in plain ASCII
// that any text holds.
#include "base/file_io.hpp"
#include "base/file_url.hpp"
#include "db/working_database.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ledvora {
namespace {

bool plain_ascii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return false;
    }
    return true;
}

TEST(FileUrls, AFileUrlNamesTheFileByteForByte)
{
    struct Case {
        std::string url;
        std::optional<std::string> path;  // UTF-8, or the system's own bytes
    };
    const Case cases[] = {
#ifdef _WIN32
        {"file:///C:/%D0%9A%D0%B0%D1%82%D0%B0%D0%BB%D0%BE%D0%B3/a%20b.iso", "C:\\Каталог\\a b.iso"},
        {"file://server/share/b.iso", "\\\\server\\share\\b.iso"},
#else
        {"file:///home/a/kat%E9.iso", "/home/a/kat\xe9.iso"},
        {"file:///%D0%9A%D0%B0%D1%82%D0%B0%D0%BB%D0%BE%D0%B3/a%20b.iso", "/Каталог/a b.iso"},
        {"FILE://localhost/a%23b%3F.iso", "/a#b?.iso"},
        {"file:/a.iso", "/a.iso"},
        {"file:///a.iso?query#fragment", "/a.iso"},
        {"file://server/share/b.iso", std::nullopt},  // another computer's file
#endif
        {"http://server/a.iso", std::nullopt},
        {"file:///a%2", std::nullopt},
        {"file:///a%zz.iso", std::nullopt},
        {"file:///a%00.iso", std::nullopt},
        {"file:a.iso", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::filesystem::path> path = path_from_file_url(c.url);
        ASSERT_EQ(path.has_value(), c.path.has_value()) << c.url;
        if (!path) continue;
        EXPECT_EQ(path->native(), path_from_utf8(*c.path).native()) << c.url;
        EXPECT_TRUE(plain_ascii(file_url(*path))) << file_url(*path);
        EXPECT_EQ(path_from_file_url(file_url(*path)), path) << file_url(*path);
    }
}

#ifndef _WIN32
TEST(FileUrls, ASourceWhoseNameIsNotUtf8LoadsThroughItsUrl)
{
    test::TempDir dir;
    // A name from a system that wrote Latin-1: "é" as the one byte E9.
    const std::filesystem::path source = dir.path() / std::string("kat\xe9.iso");
    std::filesystem::copy_file(test::source_dir() / "examples" / "example.iso", source);
    const std::string url = file_url(source);
    ASSERT_TRUE(plain_ascii(url)) << url;
    ASSERT_TRUE(url.ends_with("/kat%E9.iso")) << url;
    const std::optional<std::filesystem::path> dropped = path_from_file_url(url);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(import_iso(*dropped, dir / "w.sqlite"), 276);
}
#endif

}  // namespace
}  // namespace ledvora
