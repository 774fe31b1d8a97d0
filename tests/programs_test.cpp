// The built programs end to end: the command line on the bundled examples, and the
// developer tool's fixed output forms.
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

using test::run_program;

const std::filesystem::path LEDVORA = test::bin_dir() / "ledvora";
const std::filesystem::path DEVTOOL = test::bin_dir() / "ledvora-devtool";

std::string example(const char* name)
{
    return (test::source_dir() / "examples" / name).string();
}

TEST(Programs, CommandLineConvertsBothExamplesToTheSameRows)
{
    test::TempDir dir;
    const auto iso_db = (dir / "из ISO.sqlite").string();
    const auto mst_db = (dir / "из MST.sqlite").string();
    const auto iso = run_program(LEDVORA, {example("example.iso"), "--db", iso_db});
    EXPECT_EQ(iso.status, 0) << iso.err;
    EXPECT_EQ(iso.out, "Записи: 276\n");
    EXPECT_EQ(iso.err, "");
    const auto mst = run_program(LEDVORA, {"--db", mst_db, example("EXAMPLE.MST")});
    EXPECT_EQ(mst.status, 0) << mst.err;
    EXPECT_EQ(mst.out, "Записи: 276\n");

    const auto iso_rows = run_program(DEVTOOL, {"export-rows", iso_db});
    const auto mst_rows = run_program(DEVTOOL, {"export-rows", mst_db});
    EXPECT_EQ(iso_rows.status, 0) << iso_rows.err;
    EXPECT_GT(iso_rows.out.size(), 1000u);
    EXPECT_EQ(iso_rows.out, mst_rows.out);
    EXPECT_EQ(run_program(DEVTOOL, {"count", mst_db}).out, "276\n");
}

TEST(Programs, CommandLineDefaultDatabaseIsInTheWorkingFolder)
{
    test::TempDir dir;
    const auto result = run_program(LEDVORA, {example("example.iso"), "--db", ""}, dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "inventarna.sqlite"));
}

TEST(Programs, FailuresGoToStandardErrorOnly)
{
    test::TempDir dir;
    const auto db = (dir / "w.sqlite").string();
    const auto bad = dir / "лош.iso";
    test::write_file(bad, "00046xxxxxxx00037xxxxxxx200000800000x^aTitle##\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{bad.string(), "--db", db, "--xlsx", (dir / "r.xlsx").string()}, "Неисправан ISO запис на бајту 46\n"},
        {{(dir / "нема.mst").string(), "--db", db}, ""},
        {{example("EXAMPLE.MST"), "--xrf", (dir / "нема.xrf").string(), "--db", db}, ""},
    };
    for (const Case& c : cases) {
        const auto result = run_program(LEDVORA, c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments[0];
        EXPECT_EQ(result.out, "") << c.arguments[0];
        if (c.message.empty()) {
            EXPECT_NE(result.err, "") << c.arguments[0];
        } else {
            EXPECT_EQ(result.err, c.message);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "r.xlsx"));
    const auto tool = run_program(DEVTOOL, {"import-iso", bad.string(), db});
    EXPECT_EQ(tool.status, 1);
    EXPECT_EQ(tool.err, "Неисправан ISO запис на бајту 46\n");
}

TEST(Programs, DevtoolPrintsRecordsAsJsonLines)
{
    test::TempDir dir;
    const auto iso = dir / "x.iso";
    test::write_file(iso, std::string("00046xxxxxxx00037xxxxxxx200000800000x^a\x90\xe1\xe2\xe1\xe2#") + "#" + "1");
    const auto result = run_program(DEVTOOL, {"iso-records", iso.string()});
    EXPECT_EQ(result.out, "{\"id\":1,\"length\":46,\"fields\":[[\"200\",[\"^aНабаб\"]]]}\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Неисправна базна адреса ISO записа на бајту 46\n");
}

}  // namespace
}  // namespace ledvora
