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

TEST(LoadWork, AFullDataFolderNamesTheSourceAndLeavesNothingThere)
{
    // The import into the pending file fails as on a full disk, its journal left behind: the
    // failure names the librarian's source with the cause, and the data folder keeps nothing
    // of the pending file.
    test::TempDir dir;
    const auto source = dir / "каталог.iso";
    test::write_file(source, "");
    DesktopOperations operations = desktop_operations();
    operations.import_iso = [](const std::filesystem::path&, const std::filesystem::path& pending,
                               const ProgressCallback&) -> std::int64_t {
        std::filesystem::path journal = pending;
        journal += "-journal";
        test::write_file(journal, "hot");
        return in_context("уписати радну базу", pending, []() -> std::int64_t {
            throw std::system_error(ENOSPC, std::generic_category());
        });
    };
    const LoadRequest request{SourceKind::Iso, source, std::nullopt, dir / "data"};
    EXPECT_EQ(test::user_text([&] { load_work(request, operations, std::make_shared<JobProgress>("Записи")); }),
              "Није могуће учитати фајл „" + test::path_text(source) + "“: на диску нема места.");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "data"));
}

TEST(LoadWork, AReadersSentenceComesWithTheSource)
{
    // The reader's sentence names no file; the window puts the source before it.
    test::TempDir dir;
    const auto source = dir / "лош.iso";
    test::write_file(source, "00046xxxxxxx00037xxxxxxx200000800000x^aTitle##\n");
    const LoadRequest request{SourceKind::Iso, source, std::nullopt, dir / "data"};
    EXPECT_EQ(test::user_text([&] { load_work(request, desktop_operations(), std::make_shared<JobProgress>("Записи")); }),
              "„" + test::path_text(std::filesystem::canonical(source)) + "“: Неисправан ISO запис на бајту 46");
}

}  // namespace
}  // namespace ledvora
