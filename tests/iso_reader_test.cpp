/*
 * Feeds `IsoReader` handmade byte strings and checks the records, failure messages and progress it
 * gives back. Most tests go through `read_all`, which drains a reader and keeps both the records
 * already delivered and the message that ended the reading. CR LF pairs are no part of the data:
 * they vanish from the raw text, and byte positions in messages are counted without them. The last
 * two tests read from disk to check when the file is opened.
 */
#include "base/failure.hpp"
#include "isis/iso_reader.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

// The 46-byte record: one directory entry for tag 200, field ^aTitle# then the record's #.
const std::string TITLE_RECORD = "00046xxxxxxx00037xxxxxxx200000800000x^aTitle##";

// `failure` stays empty when the reader reached its end; `records` holds what was delivered before
// either outcome.
struct Outcome {
    std::vector<SourceRecord> records;
    std::optional<std::string> failure;
};

Outcome read_all(std::string bytes)
{
    Outcome outcome;
    IsoReader reader = IsoReader::from_bytes(std::move(bytes));
    try {
        while (auto record = reader.next()) outcome.records.push_back(std::move(*record));
    } catch (const Failure& failure) {
        // Only `Failure` is turned into a result; another exception escapes and fails the test.
        outcome.failure = failure.what();
    }
    return outcome;
}

// Sets each tag's whole list of occurrences and converts no text, so the values are compared byte
// for byte.
FieldMap map_of(std::initializer_list<std::pair<std::string, Occurrences>> tags)
{
    FieldMap fields;
    for (const auto& [tag, occurrences] : tags) fields.set(tag, occurrences);
    return fields;
}

TEST(IsoReader, ReadsTheTitleRecord)
{
    const Outcome outcome = read_all(TITLE_RECORD);
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    ASSERT_EQ(outcome.records.size(), 1u);
    EXPECT_EQ(outcome.records[0].id, 1);
    EXPECT_EQ(outcome.records[0].raw, TITLE_RECORD);
    // The entry 200 0008 00000 means tag 200, 8 bytes, starting 0 bytes past the base address 37.
    // That is "^aTitle#", and the closing # is dropped from the value.
    EXPECT_EQ(outcome.records[0].fields, map_of({{"200", {"^aTitle"}}}));
}

TEST(IsoReader, CrLfPairsAnywhereAreRemoved)
{
    // Runs up to and including the size, so the pair also lands before the first byte, inside the
    // length digits and after the last byte.
    for (std::size_t at = 0; at <= TITLE_RECORD.size(); ++at) {
        std::string bytes = TITLE_RECORD;
        bytes.insert(at, "\r\n");
        const Outcome outcome = read_all(bytes + TITLE_RECORD + "\r\n");
        ASSERT_FALSE(outcome.failure) << at << ": " << *outcome.failure;
        ASSERT_EQ(outcome.records.size(), 2u);
        EXPECT_EQ(outcome.records[0].raw, TITLE_RECORD);
        EXPECT_EQ(outcome.records[1].id, 2);
        EXPECT_EQ(outcome.records[1].fields, map_of({{"200", {"^aTitle"}}}));
    }
}

// The reader takes its source in pieces of 64 KiB: a CR LF pair split between two pieces, and
// records and failures past the first piece, read as in one piece.
TEST(IsoReader, ReadsAcrossThePiecesOfItsSource)
{
    std::string clean;
    while (clean.size() < 3 * std::size_t{65536}) clean += TITLE_RECORD;
    const std::size_t records = clean.size() / TITLE_RECORD.size();
    // No pair comes earlier, so the first CR stands at exactly this offset. At 65535 it is the
    // last byte of the first piece and its LF opens the second; the other offsets put the pair
    // just before or just after that border.
    for (const std::size_t first_pair : {65533u, 65534u, 65535u, 65536u}) {
        std::string bytes;
        for (std::size_t i = 0; i < clean.size(); ++i) {
            // A step of 80 against records of 46 bytes moves the pairs through different places of
            // the record.
            if (i >= first_pair && (i - first_pair) % 80 == 0) bytes += "\r\n";
            bytes += clean[i];
        }
        const Outcome outcome = read_all(bytes);
        ASSERT_FALSE(outcome.failure) << first_pair << ": " << *outcome.failure;
        ASSERT_EQ(outcome.records.size(), records) << first_pair;
        EXPECT_EQ(outcome.records.back().raw, TITLE_RECORD) << first_pair;
        EXPECT_EQ(outcome.records.back().id, static_cast<std::int64_t>(records)) << first_pair;
    }
    // A damaged record in the third piece is found at its place in the text without pairs.
    std::string damaged = clean;
    // Five bytes replace five, so nothing after them shifts. There are 4275 records, so the damage
    // is in the one after the first 2137, at byte 2137 * 46 = 98302; the message must give that
    // number although 98 pairs precede it in the source.
    damaged.replace(records / 2 * TITLE_RECORD.size(), 5, "0004x");
    std::string with_pairs = damaged;
    // The extra 2 steps over the pair just inserted, which keeps the pairs 1000 data bytes apart.
    for (std::size_t at = 1000; at < with_pairs.size(); at += 1000) with_pairs.insert(at, "\r\n"), at += 2;
    const Outcome outcome = read_all(with_pairs);
    EXPECT_EQ(outcome.records.size(), records / 2);
    EXPECT_EQ(outcome.failure, "Неисправан ISO запис на бајту " + std::to_string(records / 2 * TITLE_RECORD.size()));
}

// The share read grows with the pieces taken, never backwards, and is whole at the end.
TEST(IsoReader, ShareReadFollowsThePiecesTaken)
{
    std::string bytes;
    while (bytes.size() < 4 * std::size_t{65536}) bytes += TITLE_RECORD + "\r\n";
    IsoReader reader = IsoReader::from_bytes(bytes);
    EXPECT_EQ(reader.fraction_read(), 0.0);
    ASSERT_TRUE(reader.next());
    // A piece counts as read once it is taken, even though only one record of 46 bytes has been
    // handed out.
    EXPECT_DOUBLE_EQ(reader.fraction_read(), 65536.0 / static_cast<double>(bytes.size()));
    double previous = 0.0;
    while (reader.next()) {
        // Many records come out of one piece, so the share often stays equal between two calls.
        EXPECT_GE(reader.fraction_read(), previous);
        previous = reader.fraction_read();
    }
    EXPECT_EQ(reader.fraction_read(), 1.0);
    IsoReader empty = IsoReader::from_bytes("");
    EXPECT_FALSE(empty.next());
    // An empty source has no size to divide by and counts as wholly read.
    EXPECT_EQ(empty.fraction_read(), 1.0);
}

TEST(CrLfRemoval, OnePassLeftToRight)
{
    // In "\r\r\n\n" removing the inner pair brings the outer CR and LF together, and that new pair
    // stays because the text is not scanned again.
    const std::pair<std::string, std::string> cases[] = {
        {"\r\r\n\n", "\r\n"}, {"a\rb\nc\r\n", "a\rb\nc"}, {"\r", "\r"}, {"\r\nab\r\n\r\ncd\r", "abcd\r"}, {"", ""},
        {"\n\r", "\n\r"},
    };
    // Bound by value, since `remove_crlf_pairs` changes its argument in place and the cases are
    // const.
    for (auto [bytes, expected] : cases) {
        remove_crlf_pairs(bytes);
        EXPECT_EQ(bytes, expected);
    }
}

TEST(IsoReader, Failures)
{
    struct Case {
        std::string bytes;
        std::size_t records_before;
        std::string message;
    };
    // The messages tell apart an invalid record, an incomplete one and an invalid base address. A
    // record declaring 99 bytes with 12 present is incomplete; one declaring 12 ends before its
    // base address. The leading pair in the second case leaves the position at 46, not 48.
    const Case cases[] = {
        {TITLE_RECORD + "\n", 1, "Неисправан ISO запис на бајту 46"},
        {"\r\n" + TITLE_RECORD + "\x1a", 1, "Неисправан ISO запис на бајту 46"},
        {TITLE_RECORD + "12", 1, "Непотпун запис на бајту 46"},
        {TITLE_RECORD + "1", 1, "Неисправна базна адреса ISO записа на бајту 46"},
        {"00000", 0, "Неисправна базна адреса ISO записа на бајту 0"},
        {"00012xxxxxxx", 0, "Неисправна базна адреса ISO записа на бајту 0"},
        {"00099xxxxxxx", 0, "Непотпун запис на бајту 0"},
        {"0a046", 0, "Неисправан ISO запис на бајту 0"},
        {"00017xxxxxxx0002X", 0, "Неисправна базна адреса ISO записа на бајту 0"},
        {"00017xxxxxxx00 49", 0, "Неисправна базна адреса ISO записа на бајту 0"},
        {"00017xxxxxxx2_5  ", 0, "Неисправна базна адреса ISO записа на бајту 0"},
        {"00017xxxxxxx     ", 0, "Неисправна базна адреса ISO записа на бајту 0"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = read_all(c.bytes);
        EXPECT_EQ(outcome.records.size(), c.records_before) << c.bytes;
        EXPECT_EQ(outcome.failure.value_or("(none)"), c.message) << c.bytes;
    }
}

TEST(IsoReader, DirectoryRules)
{
    struct Case {
        const char* what;
        std::string bytes;
        FieldMap fields;
    };
    // A base address that leaves no room for a directory entry gives a record without fields, not
    // a failure: base 25 leaves one byte after the 24 before the directory, and an entry takes 12.
    // Occurrences follow the directory, so 700 yields ^aA first although ^aB comes first in the
    // data. A field reaching past the end is cut there, one starting beyond it is kept as an empty
    // value, and # is dropped only at a field's end.
    const Case cases[] = {
        {"no records", "", {}},
        {"only CR LF pairs", "\r\n\r\n", {}},
        {"base beyond the record", "00015xxxxxxx100", {}},
        {"negative base", "00046xxxxxxx-0025xxxxxxx200000800000x^aTitle##", {}},
        {"base of 25", "00046xxxxxxx00025xxxxxxx200000800000x^aTitle##", {}},
        {"signed base with blanks", "00046xxxxxxx +37 xxxxxxx200000800000x^aTitle##", map_of({{"200", {"^aTitle"}}})},
        {"non-digit entry ends the directory",
         "00053xxxxxxx00049xxxxxxx200000300000\x1e"
         "10000030000x^aX#",
         map_of({{"200", {"^aX"}}})},
        {"two entries of one tag in directory order", "00055xxxxxxx00049xxxxxxx700000300003700000300000x^aB^aA",
         map_of({{"700", {"^aA", "^aB"}}})},
        {"field cut at the record's end", "00046xxxxxxx00037xxxxxxx200009900000x^aTitle##",
         map_of({{"200", {"^aTitle"}}})},
        {"field starting beyond the end", "00046xxxxxxx00037xxxxxxx200000899999x^aTitle##", map_of({{"200", {""}}})},
        {"# before another byte stays", "00046xxxxxxx00037xxxxxxx200000900000x^aTitl#e#",
         map_of({{"200", {"^aTitl#e"}}})},
        {"lone CR and LF are data", "00046xxxxxxx00037xxxxxxx200000800000x^a\rTi\nle#",
         map_of({{"200", {"^a\rTi\nle"}}})},
    };
    for (const Case& c : cases) {
        const Outcome outcome = read_all(c.bytes);
        ASSERT_FALSE(outcome.failure) << c.what << ": " << *outcome.failure;
        // Sources without data must give no record at all, whereas a record without fields still
        // counts as one.
        if (c.bytes.find_first_not_of("\r\n") == std::string::npos) {
            EXPECT_TRUE(outcome.records.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(outcome.records.size(), 1u) << c.what;
        EXPECT_EQ(outcome.records[0].fields, c.fields) << c.what;
    }
}

TEST(IsoReader, MissingFileIsFileNotFound)
{
    test::TempDir dir;
    IsoReader reader(dir / "нема.iso");
    // The constructor stands outside the expectation: a missing file must show only at the first
    // request.
    EXPECT_THROW(reader.next(), FileNotFound);
}

TEST(IsoReader, ReadsLazilyAndFromACyrillicPath)
{
    test::TempDir dir;
    const auto path = dir / "извоз.iso";
    IsoReader reader(path);  // nothing is read until the first request
    test::write_file(path, TITLE_RECORD + TITLE_RECORD);
    ASSERT_TRUE(reader.next());
    ASSERT_TRUE(reader.next());
    // The end of the file gives an empty result, not a failure.
    EXPECT_FALSE(reader.next());
}

}  // namespace
}  // namespace ledvora
