/*
 * Dumps the records of ISO 2709 and MST files as JSON lines. Each callback opens its reader only
 * when its subcommand is chosen, then hands it to a shared loop that pulls records until the
 * reader returns none and prints each as it arrives. Lines printed before a failure therefore stay
 * in the output.
 */
#include "commands.hpp"

#include "isis/field_text.hpp"
#include "base/file_io.hpp"
#include "isis/iso_reader.hpp"
#include "isis/mst_reader.hpp"

#include <nlohmann/json.hpp>

#include <iostream>

namespace ledvora::devtool {

namespace {

// One record as a JSON object: its id, its bytes' length and its field map with each
// occurrence decoded. Tags keep their order, so the map is an array of [tag, occurrences].
void print_record(const SourceRecord& record)
{
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    for (const auto& [tag, occurrences] : record.fields.tags) {
        nlohmann::ordered_json texts = nlohmann::ordered_json::array();
        for (const std::string& occurrence : occurrences) texts.push_back(decode(occurrence));
        // A tag with two occurrences becomes one entry, such as ["700",["one","two"]].
        fields.push_back(nlohmann::ordered_json::array({tag, texts}));
    }
    // ordered_json keeps the order of insertion, so id, length and fields come out as assigned
    // here; plain json would sort the keys.
    nlohmann::ordered_json object;
    object["id"] = record.id;
    object["length"] = record.raw.size();
    object["fields"] = fields;
    // The output is compact and leaves non-ASCII characters as UTF-8. Invalid bytes become U+FFFD,
    // where the default handler would throw and end the dump.
    std::cout << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

// The reader types need only share a next() whose result tests false at the end. The reader is
// taken by non-const reference because next() moves it on.
template <typename Reader>
void print_all(Reader& reader)
{
    while (auto record = reader.next()) print_record(*record);
}

}  // namespace

void add_isis_commands(CLI::App& app)
{
    auto* iso = app.add_subcommand("iso-records", "every record of an ISO 2709 file, one JSON object a line");
    auto source = std::make_shared<std::string>();
    iso->add_option("SRC", *source)->required();
    iso->callback([source] {
        IsoReader reader(path_from_utf8(*source));
        print_all(reader);
    });

    auto* mst = app.add_subcommand("mst-records",
                                   "every current record of an MST file (id = MFN), one JSON object a line");
    auto mst_source = std::make_shared<std::string>();
    auto xrf = std::make_shared<std::string>();
    mst->add_option("SRC", *mst_source)->required();
    CLI::Option* xrf_option = mst->add_option("--xrf", *xrf, "the XRF file; found beside SRC when absent");
    mst->callback([mst_source, xrf, xrf_option] {
        std::optional<std::filesystem::path> xrf_path;
        if (xrf_option->count() > 0) xrf_path = path_from_utf8(*xrf);
        MstReader reader(path_from_utf8(*mst_source), xrf_path);
        print_all(reader);
    });
}

}  // namespace ledvora::devtool
