// The settings file: what reads as "shown", and what writing it keeps.
#include "desktop/settings/ui_settings.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace ledvora {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// The name is spelled out here and not taken from the settings code, so renaming the file there
// fails these tests instead of silently losing users' settings.
std::filesystem::path settings_in(const TempDir& dir)
{
    return dir / "ui_settings.json";
}

TEST(AboutWasShown, OnlyTheJsonValueTrueInAnObject)
{
    struct Case {
        const char* content;
        bool shown;
    };
    // The key counts only at the top level of an object and only with the JSON value true: 1,
    // "true" and [true] do not, nor does a true one level further down. The text must also parse
    // as a whole, so a missing closing brace or bad bytes in another value give false even though
    // the key itself reads well.
    const Case cases[] = {
        {R"({"about_shown": true})", true},
        {R"({"theme": "dark", "about_shown": true, "n": [1, {"x": null}]})", true},
        {"  {\"about_shown\":true}\n", true},
        {R"({"about_shown": false})", false},
        {R"({"about_shown": 1})", false},
        {R"({"about_shown": "true"})", false},
        {R"({"about_shown": null})", false},
        {R"({"other": true})", false},
        {R"({})", false},
        {R"([true])", false},
        {R"(true)", false},
        {R"({"about_shown": [true]})", false},
        {R"({"about_shown": {"about_shown": true}})", false},
        {"\xEF\xBB\xBF{\"about_shown\": true}", false},  // a byte-order mark does not parse
        {R"({"about_shown": true)", false},
        {"{\"about_shown\": true, \"name\": \"\xC0\xAF\"}", false},  // not UTF-8
        {"", false},
        {"not json", false},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so no case reads the file of the one before it.
        TempDir dir;
        write_file(settings_in(dir), c.content);
        EXPECT_EQ(about_was_shown(dir.path()), c.shown) << c.content;
    }
}

TEST(AboutWasShown, MissingFileOrFolderOrADirectoryInItsPlace)
{
    // None of these may throw: a first start has no settings file and perhaps no folder either,
    // and a directory under the file's name reads as not shown too.
    TempDir dir;
    EXPECT_FALSE(about_was_shown(dir.path()));
    EXPECT_FALSE(about_was_shown(dir / "no" / "such" / "folder"));
    std::filesystem::create_directory(settings_in(dir));
    EXPECT_FALSE(about_was_shown(dir.path()));
}

TEST(MarkAboutShown, WritesTheExactTextAndKeepsOtherKeysInTheirOrder)
{
    struct Case {
        const char* before;  // nullptr: no file
        const char* after;
    };
    // A key that is already there gets its new value in place, as in the third case, where
    // about_shown stays between zeta and alpha; a missing one is added at the end. Nested objects
    // keep their order as well: b stays before a.
    const Case cases[] = {
        {nullptr, R"({"about_shown": true})"},
        {R"({"about_shown": 1, "zeta": "Ж", "alpha": [1, 2.5, {"k": null}]})",
         R"({"about_shown": true, "zeta": "Ж", "alpha": [1, 2.5, {"k": null}]})"},
        {R"({"zeta":1,"about_shown":"true","alpha":false})", R"({"zeta": 1, "about_shown": true, "alpha": false})"},
        {R"({"zeta": {"b": 1, "a": 2}, "alpha": "line\nbreak \"quoted\""})",
         R"({"zeta": {"b": 1, "a": 2}, "alpha": "line\nbreak \"quoted\"", "about_shown": true})"},
        {R"({"about_shown": true})", R"({"about_shown": true})"},
        // Whatever is not an object is replaced.
        {"[1, 2]", R"({"about_shown": true})"},
        {"not json", R"({"about_shown": true})"},
        {"\xEF\xBB\xBF{\"keep\": 1}", R"({"about_shown": true})"},
        {"", R"({"about_shown": true})"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // A null before leaves the folder without a file, which is a different case from the empty
        // file at the end of the table.
        if (c.before) write_file(settings_in(dir), c.before);
        mark_about_shown(dir.path());
        // The comparison is of the whole content, so even a newline added at the end would fail.
        EXPECT_EQ(read_file(settings_in(dir)), c.after) << (c.before ? c.before : "(no file)");
        EXPECT_TRUE(about_was_shown(dir.path()));
        // Nothing but the settings file is left in the folder.
        std::size_t entries = 0;
        // The iterator does not go into subfolders; a temporary file left beside the settings
        // would make the count 2.
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
        EXPECT_EQ(entries, 1u) << (c.before ? c.before : "(no file)");
    }
}

TEST(PrintedBooks, EachWorkingDatabaseKeepsItsOwnBookAndEveryOtherKeyStays)
{
    TempDir dir;
    // In the raw literal the two backslashes are the JSON escape for one, so the stored folder is
    // read back below with a single backslash.
    write_file(settings_in(dir), R"({"about_shown": true, "pdf_folder": "C:\\књиге"})");
    EXPECT_EQ(printed_book(dir.path(), "katalog_0123456789ab.sqlite"), std::nullopt);
    remember_printed_book(dir.path(), "katalog_0123456789ab.sqlite", {"A0099", 37});
    remember_printed_book(dir.path(), "drugi_ba9876543210.sqlite", {"12", 1});
    // The first database is written a second time after the other one. Its book is replaced where
    // it stands, so it still comes first in the text expected below, now with A0250 and page 81
    // instead of A0099 and 37.
    remember_printed_book(dir.path(), "katalog_0123456789ab.sqlite", {"A0250", 81});
    remember_library_name(dir.path(), "Народна библиотека");
    EXPECT_EQ(read_file(settings_in(dir)),
              R"({"about_shown": true, "pdf_folder": "C:\\књиге", "printed_books": {"katalog_0123456789ab.sqlite": )"
              R"({"last_number": "A0250", "last_page": 81}, "drugi_ba9876543210.sqlite": {"last_number": "12", )"
              R"("last_page": 1}}, "library_name": "Народна библиотека"})");
    EXPECT_EQ(printed_book(dir.path(), "katalog_0123456789ab.sqlite"), (PrintedBook{"A0250", 81}));
    EXPECT_EQ(printed_book(dir.path(), "drugi_ba9876543210.sqlite"), (PrintedBook{"12", 1}));
    // A database that was never remembered has no book, even though printed_books exists and holds
    // others.
    EXPECT_EQ(printed_book(dir.path(), "treci_000000000000.sqlite"), std::nullopt);
    EXPECT_EQ(remembered_library_name(dir.path()), "Народна библиотека");
    EXPECT_TRUE(about_was_shown(dir.path()));
    EXPECT_EQ(remembered_folder(dir.path(), PDF_FOLDER_KEY), "C:\\књиге");
}

TEST(PrintedBooks, AnythingButATextNumberAndAPageFromOneIsNoBook)
{
    // The page must be a whole number from 1 up that fits a signed 64-bit integer: 0, -3, 2.5 and
    // 18446744073709551615, which is 2^64 - 1, are all refused. The number must be a text, so 5
    // without quotes is refused too. One entry has a library name of the wrong type, for the
    // second check in the loop.
    const char* const contents[] = {
        R"({"printed_books": {"k.sqlite": {"last_number": "5", "last_page": 0}}})",
        R"({"printed_books": {"k.sqlite": {"last_number": "5", "last_page": -3}}})",
        R"({"printed_books": {"k.sqlite": {"last_number": "5", "last_page": 2.5}}})",
        R"({"printed_books": {"k.sqlite": {"last_number": "5", "last_page": "7"}}})",
        R"({"printed_books": {"k.sqlite": {"last_number": "5", "last_page": 18446744073709551615}}})",
        R"({"printed_books": {"k.sqlite": {"last_number": 5, "last_page": 7}}})",
        R"({"printed_books": {"k.sqlite": {"last_page": 7}}})",
        R"({"printed_books": {"k.sqlite": {"last_number": "5"}}})",
        R"({"printed_books": {"k.sqlite": ["5", 7]}})",
        R"({"printed_books": ["k.sqlite"]})",
        R"({"library_name": 7})",
        "not json",
    };
    for (const char* content : contents) {
        TempDir dir;
        write_file(settings_in(dir), content);
        // Reading a malformed file gives nullopt and does not throw, so the caller can go on as if
        // nothing had been remembered.
        EXPECT_EQ(printed_book(dir.path(), "k.sqlite"), std::nullopt) << content;
        EXPECT_EQ(remembered_library_name(dir.path()), std::nullopt) << content;
        // A book written after such a file takes its place.
        remember_printed_book(dir.path(), "k.sqlite", {"6", 8});
        EXPECT_EQ(printed_book(dir.path(), "k.sqlite"), (PrintedBook{"6", 8})) << content;
    }
    TempDir dir;
    write_file(settings_in(dir),
               R"({"printed_books": {"k.sqlite": {"last_number": "", "last_page": 9223372036854775807}}})");
    // The limits that are still accepted: an empty text as the number, and 2^63 - 1, the largest
    // signed 64-bit value, as the page.
    EXPECT_EQ(printed_book(dir.path(), "k.sqlite"), (PrintedBook{"", 9223372036854775807}));
}

TEST(MarkAboutShown, CreatesTheFolderWithItsParents)
{
    TempDir dir;
    // Neither Local nor Ledvora exists yet, so creating just the last folder would not be enough.
    const auto app_data = dir / "Local" / "Ledvora";
    mark_about_shown(app_data);
    EXPECT_EQ(read_file(app_data / "ui_settings.json"), R"({"about_shown": true})");
}

TEST(MarkAboutShown, AFolderThatCannotBeWrittenFailsAndLeavesNoTemporaryFile)
{
    {
        // The folder cannot be made: a file stands where its parent should be.
        TempDir dir;
        write_file(dir / "Local", "a file");
        EXPECT_ANY_THROW(mark_about_shown(dir / "Local" / "Ledvora"));
        // Asking about a path that runs through a plain file gives false, while writing to the
        // same path throws.
        EXPECT_FALSE(about_was_shown(dir / "Local" / "Ledvora"));
    }
    {
        // The rename is refused: a folder holding a file stands at the settings file's name.
        TempDir dir;
        std::filesystem::create_directory(settings_in(dir));
        // With something inside, the folder cannot be replaced by a rename or removed as an empty
        // one to make room.
        write_file(settings_in(dir) / "inside", "x");
        EXPECT_ANY_THROW(mark_about_shown(dir.path()));
        EXPECT_FALSE(about_was_shown(dir.path()));
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
        // The one entry is the folder itself; the file inside it is not counted.
        EXPECT_EQ(entries, 1u) << "the temporary file was left behind";
    }
}

TEST(MarkAboutShown, AReadOnlyFolderFailsAndKeepsTheOldFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not stop files being created in it on Windows";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, whom folder permissions do not stop";
#endif
    TempDir dir;
    write_file(settings_in(dir), R"({"about_shown": false})");
    // Only the write permission goes, so the file can still be opened and read, while on POSIX no
    // file can be created in or renamed within the folder.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_ANY_THROW(mark_about_shown(dir.path()));
    // The expectation above does not end the test when it fails, so this line is reached either
    // way and the folder can be emptied again; deleting a file needs write permission on its
    // folder.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(read_file(settings_in(dir)), R"({"about_shown": false})");
}

TEST(SettingsBounds, AFileTooDeepOrTooLargeCountsAsNotShownAndIsReplacedWhole)
{
    // Nesting deep enough to overflow a recursive walk, and a file far larger than any the
    // program writes: neither may stop or stall the start, and writing replaces them.
    const std::string deep = R"({"about_shown": true, "x": )" + std::string(60000, '[') + std::string(60000, ']') + "}";
    // 2 << 20 is 2,097,152 letters in one flat string: again valid, refused for its size alone.
    const std::string large = R"({"about_shown": true, "x": ")" + std::string(std::size_t{2} << 20, 'a') + "\"}";
    // Depth as the program might write it stays; brackets inside strings do not count.
    const std::string nested = R"({"x": )" + std::string(40, '[') + R"("[[[[{{{{")" + std::string(40, ']') +
                               R"(, "about_shown": true})";
    struct Case {
        // The cases refer to the strings above instead of copying megabytes, so those strings must
        // outlive the array.
        const std::string& before;
        bool shown;
    };
    const Case cases[] = {{deep, false}, {large, false}, {nested, true}};
    for (const Case& c : cases) {
        TempDir dir;
        write_file(settings_in(dir), c.before);
        EXPECT_EQ(about_was_shown(dir.path()), c.shown) << c.before.size();
        mark_about_shown(dir.path());
        const std::string after = read_file(settings_in(dir));
        if (c.shown) {
            // The file was accepted and already had the key set, so writing changes nothing but
            // the spacing: the result is the old text passed through settings_json_text.
            EXPECT_EQ(after, settings_json_text(c.before));
        } else {
            EXPECT_EQ(after, R"({"about_shown": true})") << c.before.size();
        }
        EXPECT_TRUE(about_was_shown(dir.path()));
    }
}

TEST(SettingsJsonText, SeparatorsAndCharactersAsThemselves)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a":1,"b":[true,null,"ћ"]})", R"({"a": 1, "b": [true, null, "ћ"]})"},
        {"{ }", "{}"},
        {"[ ]", "[]"},
        {R"({"tab":"\t","esc":"\u0001"})", R"({"tab": "\t", "esc": "\u0001"})"},
        {R"({"u":"\u0416"})", R"({"u": "Ж"})"},
    };
    for (const auto& [json, expected] : cases) EXPECT_EQ(settings_json_text(json), expected) << json;
}

}  // namespace
}  // namespace ledvora
