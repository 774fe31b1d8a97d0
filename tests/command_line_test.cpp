#include "cli/command_line.hpp"
#include "base/failure.hpp"
#include "base/unicode.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace ledvora {
namespace {

// Operations that record what they were asked to do.
struct Recorder {
    std::vector<std::string> calls;
    std::string failing;  // the operation that throws, if any
    std::int64_t count = 3;

    void maybe_fail(const std::string& name)
    {
        if (name == failing) throw Failure("пропало: " + name);
    }

    Operations operations()
    {
        Operations ops;
        ops.import_iso = [this](const std::filesystem::path& source, const std::filesystem::path& db) {
            calls.push_back("iso " + source.string() + " " + db.string());
            maybe_fail("iso");
            return count;
        };
        ops.import_mst = [this](const std::filesystem::path& source, const std::filesystem::path& db,
                                const std::optional<std::filesystem::path>& xrf) {
            std::string call = "mst " + source.string() + " " + db.string() + " ";
            if (xrf) {
                call.append("[").append(xrf->string()).append("]");
            } else {
                call.append("absent");
            }
            calls.push_back(call);
            maybe_fail("mst");
            return count;
        };
        ops.excel = [this](const std::filesystem::path& db, const std::filesystem::path& target) {
            calls.push_back("excel " + db.string() + " " + target.string());
            maybe_fail("excel");
        };
        ops.pdf = [this](const std::filesystem::path& db, const std::filesystem::path& target) {
            calls.push_back("pdf " + db.string() + " " + target.string());
            maybe_fail("pdf");
        };
        ops.gui = [this] {
            calls.push_back("gui");
            return 0;
        };
        return ops;
    }
};

struct Outcome {
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> calls;
};

Outcome run(std::vector<std::string> arguments, const std::string& failing = "")
{
    Recorder recorder;
    recorder.failing = failing;
    arguments.insert(arguments.begin(), "ledvora");
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_command_line(arguments, recorder.operations(), out, err);
    return {status, out.str(), err.str(), recorder.calls};
}

using Calls = std::vector<std::string>;

TEST(CommandLine, ChoosesTheStepsFromTheArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        Calls calls;
    };
    const Case cases[] = {
        {{}, {"gui"}},
        {{"--db", "x.sqlite", "--pdf", "k.pdf"}, {"gui"}},
        {{""}, {"gui"}},
        {{"BAZA.MST"}, {"mst BAZA.MST inventarna.sqlite absent"}},
        {{"dir/baza.Mst", "--db", "b.sqlite"}, {"mst dir/baza.Mst b.sqlite absent"}},
        {{"baza.mst", "--xrf", "drugi/X.XRF"}, {"mst baza.mst inventarna.sqlite [drugi/X.XRF]"}},
        {{"baza.mst", "--xrf", ""}, {"mst baza.mst inventarna.sqlite []"}},
        {{"--xrf=", "baza.mst"}, {"mst baza.mst inventarna.sqlite []"}},
        {{"export.iso", "--xrf", "x.xrf"}, {"iso export.iso inventarna.sqlite"}},
        {{"export.txt"}, {"iso export.txt inventarna.sqlite"}},
        {{"export"}, {"iso export inventarna.sqlite"}},
        {{".mst"}, {"iso .mst inventarna.sqlite"}},
        {{"папка.mst/извоз"}, {"iso папка.mst/извоз inventarna.sqlite"}},
        {{"e.iso", "--db", ""}, {"iso e.iso inventarna.sqlite"}},
        {{"--pdf", "k.pdf", "e.iso", "--xlsx", "r.xlsx", "--db", "w.sqlite"},
         {"iso e.iso w.sqlite", "excel w.sqlite r.xlsx", "pdf w.sqlite k.pdf"}},
        {{"e.iso", "--xlsx", "", "--pdf", ""}, {"iso e.iso inventarna.sqlite"}},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(result.status, 0) << what << result.err;
        EXPECT_EQ(result.calls, c.calls) << what;
        const bool converts = c.calls.front() != "gui";
        EXPECT_EQ(result.out, converts ? "Записи: 3\n" : "") << what;
        EXPECT_EQ(result.err, "") << what;
    }
}

TEST(CommandLine, TheFirstFailureEndsTheRun)
{
    struct Case {
        std::string failing;
        Calls calls;
        std::string out;
    };
    const std::vector<std::string> arguments = {"e.iso", "--xlsx", "r.xlsx", "--pdf", "k.pdf"};
    const Case cases[] = {
        {"iso", {"iso e.iso inventarna.sqlite"}, ""},
        {"excel", {"iso e.iso inventarna.sqlite", "excel inventarna.sqlite r.xlsx"}, "Записи: 3\n"},
        {"pdf",
         {"iso e.iso inventarna.sqlite", "excel inventarna.sqlite r.xlsx", "pdf inventarna.sqlite k.pdf"},
         "Записи: 3\n"},
    };
    for (const Case& c : cases) {
        const Outcome result = run(arguments, c.failing);
        EXPECT_NE(result.status, 0) << c.failing;
        EXPECT_EQ(result.calls, c.calls) << c.failing;
        EXPECT_EQ(result.out, c.out) << c.failing;
        EXPECT_EQ(result.err, "пропало: " + c.failing + "\n");
    }
}

TEST(CommandLine, MalformedArgumentsDoNothing)
{
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"a.iso", "b.iso"}, {"a.iso", "--nema", "x"}, {"a.iso", "--db"}}) {
        const Outcome result = run(arguments);
        EXPECT_NE(result.status, 0) << arguments[1];
        EXPECT_TRUE(result.calls.empty()) << arguments[1];
        EXPECT_EQ(result.out, "") << arguments[1];
        EXPECT_NE(result.err, "") << arguments[1];
    }
}

TEST(PathExtension, LastDotOfTheFinalName)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"BAZA.MST", ".MST"}, {"a.b.mst", ".mst"}, {"baza", std::nullopt}, {".mst", std::nullopt},
        {"..mst", std::nullopt}, {"..a.mst", ".mst"}, {"dir.x/baza", std::nullopt}, {"baza.", "."},
    };
    for (const auto& [path, extension] : cases) EXPECT_EQ(path_extension(path), extension) << path;
    EXPECT_EQ(lower_case(".MST"), ".mst");
    EXPECT_EQ(lower_case("ИНВЕНТАР"), "инвентар");
}

}  // namespace
}  // namespace ledvora
