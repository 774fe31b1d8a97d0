/*
 * Writes a made-up catalogue to an ISO file, to a master file with its XRF, or to both, drawing
 * the records one at a time from a seeded state. The same live records go to each requested
 * writer; the master file also gets extra versions and skipped numbers at fixed intervals. With
 * neither file named, the records are drawn and dropped.
 */
#include "commands.hpp"

#include "generator/catalogue_writers.hpp"
#include "base/file_io.hpp"

#include <memory>
#include <optional>

namespace ledvora::devtool {

namespace {

struct GenerateArguments {
    // Zero or a negative count skips the loop, so the requested writers are opened and closed
    // without a record.
    std::int64_t records = 0;
    std::uint64_t seed = 1;
    std::string iso;
    std::string mst;
    bool real_lengths = false;
};

void generate(const GenerateArguments& arguments)
{
    using namespace generator;
    std::optional<IsoWriter> iso;
    std::optional<MstWriter> mst;
    if (!arguments.iso.empty()) iso.emplace(path_from_utf8(arguments.iso));
    if (!arguments.mst.empty()) {
        std::filesystem::path xrf = path_from_utf8(arguments.mst);
        // The extension is replaced, not appended: out/cat.mst gives out/cat.xrf.
        xrf.replace_extension(".xrf");
        mst.emplace(path_from_utf8(arguments.mst), xrf);
    }
    const TextLengths lengths = arguments.real_lengths ? TextLengths::Real : TextLengths::Short;
    CatalogueState catalogue(arguments.seed, lengths);
    // Deleted versions come from a catalogue of their own, so the live records are the same
    // whichever form is written.
    CatalogueState deleted(arguments.seed ^ 0x5DEECE66Dull, lengths);
    for (std::int64_t i = 1; i <= arguments.records; ++i) {
        const GeneratedRecord record = next_record(catalogue);
        if (iso) iso->write(record);
        if (!mst) continue;
        // The extras go in before the live record of the same pass, and they can meet: 1961 is 37
        // * 53, so two records from the deleted state precede live record 1961.
        if (i % 37 == 0) mst->write(next_record(deleted), 0, -1);
        if (i % 53 == 0) mst->write(next_record(deleted), 1);
        if (i % 71 == 0) mst->skip_mfn();
        // The test for 13 comes first, so record 221, divisible by both 13 and 17, gets 512.
        const std::uint32_t flags = i % 13 == 0 ? 512u : i % 17 == 0 ? 1024u : 0u;
        mst->write(record, 0, 1, flags, i % 97 == 0);
    }
    if (iso) iso->close();
    if (mst) mst->close();
}

}  // namespace

void add_generate_command(CLI::App& app)
{
    auto* command = app.add_subcommand("generate", "write a deterministic synthetic catalogue");
    auto arguments = std::make_shared<GenerateArguments>();
    command->add_option("--records", arguments->records)->required();
    command->add_option("--seed", arguments->seed);
    command->add_option("--iso", arguments->iso, "ISO 2709 file to write");
    command->add_option("--mst", arguments->mst, "master file to write; its XRF goes beside it");
    command->add_flag("--real-lengths", arguments->real_lengths,
                      "titles, publishers and notes as long as real catalogues' (the default keeps them short)");
    command->callback([arguments] { generate(*arguments); });
}

}  // namespace ledvora::devtool
