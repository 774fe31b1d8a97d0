/*
 * Pins down where the program's data lives: the file name derived from a catalogue's path, and the
 * folder that holds the application's data. The name tests recompute the digest with Qt and
 * compare it with what working_database_name returns, so a change of hash, length or separator
 * fails here. The folder tests go from app_data_dir_under, which takes its inputs as arguments, to
 * app_data_dir, which reads the process environment; that last test changes LOCALAPPDATA and has
 * to put it back.
 */
#include "desktop/common/qt_text.hpp"
#include "desktop/settings/app_data_folder.hpp"
#include "test_support.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace ledvora {
namespace {

// Hashes the UTF-8 bytes of the text and gives 64 lower-case hex digits.
std::string sha256_hex(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString();
}

TEST(WorkingDatabaseName, StemUnderscoreTwelveHexDigitsOfThePathsDigest)
{
    struct Case {
        std::string path;
        std::string stem;
    };
    const Case cases[] = {
        {"/библиотека/katalog.iso", "katalog"},
        {"/b/KATALOG.MST", "KATALOG"},
        {"/b/katalog", "katalog"},               // no extension: the whole name
        {"/b/arhiva.2024.xlsx", "arhiva.2024"},  // only the last extension goes
        {"/b/каталог.iso", "каталог"},
    };
    for (const Case& c : cases) {
        const std::string name = working_database_name(utf8_path(c.path));
        // The digest covers the whole path, folder and extension included, while the stem is taken
        // from the file name alone: /b/arhiva.2024.xlsx gives arhiva.2024_, twelve digits, then
        // .sqlite.
        EXPECT_EQ(name, c.stem + "_" + sha256_hex(c.path).substr(0, 12) + ".sqlite") << c.path;
        const std::string suffix = name.substr(c.stem.size());
        const std::string digits = suffix.substr(1, 12);
        // The 20 bytes are one underscore, 12 digits and the 7 of ".sqlite".
        EXPECT_TRUE(suffix.size() == 20 && suffix.starts_with('_') && suffix.ends_with(".sqlite") &&
                    std::all_of(digits.begin(), digits.end(),
                                [](char d) { return (d >= '0' && d <= '9') || (d >= 'a' && d <= 'f'); }))
            << name;
    }
    // A known digest, so that the hashing itself is checked and not only compared with itself.
    EXPECT_EQ(sha256_hex("abc").substr(0, 12), "ba7816bf8f01");
    EXPECT_EQ(working_database_name(utf8_path("abc")), "abc_ba7816bf8f01.sqlite");
}

TEST(WorkingDatabaseName, SamePathSameFileTwoFoldersTwoFiles)
{
    const auto a = working_database_name(utf8_path("/prva/katalog.iso"));
    EXPECT_EQ(a, working_database_name(utf8_path("/prva/katalog.iso")));
    // Both files have the stem katalog, so only the digest of the folder part keeps their
    // databases apart.
    EXPECT_NE(a, working_database_name(utf8_path("/druga/katalog.iso")));
}

TEST(AppDataDir, LocalAppDataOrElseTheHomeFolder)
{
    struct Case {
        std::optional<std::string> local_app_data;
        std::string home;
        std::string expected;
    };
    // An empty variable counts like an unset one: both fall back to the home folder.
    const Case cases[] = {
        {std::string("/data/Корисник/AppData/Local"), "/home/k", "/data/Корисник/AppData/Local/Ledvora"},
        {std::string(""), "/home/k", "/home/k/Ledvora"},
        {std::nullopt, "/home/библиотекар", "/home/библиотекар/Ledvora"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app_data_dir_under(c.local_app_data, c.home), utf8_path(c.expected)) << c.expected;
    }
}

TEST(AppDataDir, ReadsTheEnvironmentAndCreatesNothing)
{
    test::TempDir dir;
    const QByteArray saved = qgetenv("LOCALAPPDATA");
    // qgetenv gives an empty array both for an unset and for an empty variable, so whether it was
    // set has to be asked separately.
    const bool was_set = qEnvironmentVariableIsSet("LOCALAPPDATA");
    qputenv("LOCALAPPDATA", QByteArray::fromStdString(path_text(dir.path())));
    const std::filesystem::path got = app_data_dir();
    qunsetenv("LOCALAPPDATA");
    const std::filesystem::path home_based = app_data_dir();
    // The variable is restored before the checks, so a failing one cannot leave later tests with a
    // changed environment.
    if (was_set) qputenv("LOCALAPPDATA", saved);
    EXPECT_EQ(got, dir.path() / "Ledvora");
    EXPECT_FALSE(std::filesystem::exists(got));
    EXPECT_EQ(home_based, utf8_path(utf8_text(QDir::homePath())) / "Ledvora");
}

}  // namespace
}  // namespace ledvora
