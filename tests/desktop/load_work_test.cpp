#include "base/failure_context.hpp"
#include "desktop/desktop_operations.hpp"
#include "desktop/load_work.hpp"
#include "desktop/common/qt_text.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

namespace ledvora {
namespace {

TEST(LoadWork, AFullDataFolderIsNamedAsTheFolderThatIsFullAndKeepsNothing)
{
    // The import into the pending file fails as on a full disk, its journal left behind: the
    // failure names the data folder that is full, not the source's disk, and the folder keeps
    // nothing of the pending file.
    test::TempDir dir;
    const auto source = dir / "каталог.iso";
    test::write_file(source, "");
    DesktopOperations operations = desktop_operations();
    operations.import_iso = [](const std::filesystem::path&, const std::filesystem::path& pending,
                               const ProgressCallback&) -> std::int64_t {
        std::filesystem::path journal = pending;
        journal += "-journal";
        test::write_file(journal, "hot");
        return in_context("уписати радну базу", pending,
                          []() -> std::int64_t { throw std::system_error(ENOSPC, std::generic_category()); });
    };
    const LoadRequest request{SourceKind::Iso, source, std::nullopt, dir / "data"};
    EXPECT_EQ(test::user_text([&] { load_work(request, operations, std::make_shared<JobProgress>("Записи")); }),
              "Није могуће уписати радну базу у фолдер „" + test::path_text(dir / "data") + "“: на диску нема места.");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data"));
}

TEST(LoadWork, ASourceOfALongNameLoadsAndItsPendingFileKeepsANameTheSystemTakes)
{
    // 110 Cyrillic letters: 224 bytes of a legal name, whose working database's name is 240.
    std::string stem;
    for (int i = 0; i < 110; ++i) stem += i % 2 == 0 ? "ш" : "ђ";
    test::TempDir dir;
    const auto source = dir.path() / utf8_path(stem + ".iso");
    std::filesystem::copy_file(test::source_dir() / "examples" / "example.iso", source);
    std::vector<std::string> pending_names;
    DesktopOperations operations = desktop_operations();
    operations.import_iso = [real = operations.import_iso, &pending_names](const std::filesystem::path& from,
                                                                           const std::filesystem::path& pending,
                                                                           const ProgressCallback& progress) {
        pending_names.push_back(test::path_text(pending.filename()));
        return real(from, pending, progress);
    };
    const LoadRequest request{SourceKind::Iso, source, std::nullopt, dir / "data"};
    const LoadResult result = load_work(request, operations, std::make_shared<JobProgress>("Записи"));
    EXPECT_GT(result.imported, 0);
    EXPECT_EQ(test::path_text(result.target.filename()).substr(0, stem.size()), stem);
    ASSERT_EQ(pending_names.size(), 1u);
    EXPECT_LE(pending_names[0].size() + std::string_view("-journal").size(), 255u) << pending_names[0];
}

TEST(LoadWork, AFolderThatCannotHoldThePendingFileIsNamedWithTheCause)
{
    // Where the data folder should be stands a file: no folder can be made there.
    test::TempDir dir;
    const auto source = dir / "katalog.iso";
    std::filesystem::copy_file(test::source_dir() / "examples" / "example.iso", source);
    test::write_file(dir / "data", "");
    const LoadRequest request{SourceKind::Iso, source, std::nullopt, dir / "data" / "Ledvora"};
    const std::string text =
        test::user_text([&] { load_work(request, desktop_operations(), std::make_shared<JobProgress>("Записи")); });
    EXPECT_TRUE(text.starts_with("Фолдер ") ||
                text.starts_with("Није могуће направити привремену радну базу у фолдеру"))
        << text;
}

TEST(LoadWork, AReadersSentenceComesWithTheSourceAsTheLibrarianChoseIt)
{
    // The reader's sentence names no file; the window puts the source before it: the file the
    // librarian chose, also when it is a link to another (read by its canonical path).
    test::TempDir dir;
    const auto source = dir / "лош.iso";
    test::write_file(source, "00046xxxxxxx00037xxxxxxx200000800000x^aTitle##\n");
    std::vector<std::filesystem::path> chosen = {source};
    if (test::make_symlink(source, dir / "veza.iso").empty()) chosen.push_back(dir / "veza.iso");
    for (const std::filesystem::path& file : chosen) {
        const LoadRequest request{SourceKind::Iso, file, std::nullopt, dir / "data"};
        EXPECT_EQ(test::user_text(
                      [&] { load_work(request, desktop_operations(), std::make_shared<JobProgress>("Записи")); }),
                  "„" + test::path_text(file) + "“: Неисправан ISO запис на бајту 46");
    }
}

}  // namespace
}  // namespace ledvora
