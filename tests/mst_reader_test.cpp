/*
 * Checks a reader of ISIS master files (MST) with their cross-reference files (XRF), the search
 * for the XRF that belongs to an MST, and a command that prints the records. Many cases build a
 * small pair of byte strings, change a few bytes, run the reader to its end or first failure, and
 * compare the MFNs produced and the exact message. Others write the same bytes to a temporary
 * folder, so that late opening, reading in pieces and damage near the end can be compared with
 * reading from memory. The closing cases read stored databases from a fixtures folder and check
 * them against known content and against their own leaders.
 */
#include "base/failure.hpp"
#include "isis/find_xrf.hpp"
#include "isis/mst_reader.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace ledvora {
namespace {

using test::TempDir;
using test::write_file;

// The expected messages are spelled out here and compared whole, so a change of wording in the
// reader has to be repeated in these constants and in the functions below.
const std::string BAD_MST_SIZE = "Неисправан MST фајл: очекивани су блокови од 512 бајтова.";
const std::string UNSUPPORTED = "Неподржан MST формат. Подржан је CDS/ISIS формат достављене TARVIN базе.";
const std::string BAD_XRF = "XRF фајл је непотпун или не припада овој MST бази.";
const std::string NO_XRF = "Потребан је пратећи XRF фајл са истим именом у истој фасцикли као MST.";

// Here n is the place of the block in the XRF, counted from 1, not the number stored in the block:
// a first block that says 2 is reported as block 1.
std::string bad_block(int n)
{
    return "Неисправан XRF блок " + std::to_string(n) + ".";
}
// Expected when the place a pointer names cannot hold a whole 18-byte leader inside the MST,
// including pointers to block 0.
std::string outside(int mfn)
{
    return "XRF показивач за MFN " + std::to_string(mfn) + " је изван MST фајла.";
}
// Expected when a leader could be read but contradicts its MFN, its own sizes, the end of the MST
// or the two accepted status values, 0 and 1.
std::string mismatch(int mfn)
{
    return "MST и XRF нису усклађени или је оштећен запис MFN " + std::to_string(mfn) + ".";
}
// Expected when the leader passes but a directory entry has tag 0 or reaches beyond the record.
std::string bad_directory(int mfn)
{
    return "Неисправан директоријум поља у запису MFN " + std::to_string(mfn) + ".";
}

// Writes the low byte first and drops all above 16 bits, so 0x0201 is stored as 01 02. Nothing is
// bounds-checked: offset + 1 must lie inside the string.
void put16(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, which with put16 gives four little-endian bytes. Negative numbers are
// passed as their unsigned 32-bit pattern, such as 0xFFFFFFFE for -2.
void put32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    put16(bytes, offset, value & 0xFFFF);
    put16(bytes, offset + 2, value >> 16);
}

struct Field {
    std::uint16_t tag;
    std::string bytes;
};

// One record to be stored. The defaults give a current record with a positive length; tests name
// status or negative_size only where they matter.
struct Record {
    std::uint32_t mfn;
    std::vector<Field> fields;
    std::uint16_t status = 0;
    // Stores the length as a negative 16-bit number; the size of the record itself does not
    // change.
    bool negative_size = false;
};

// Packs a byte position as block number, counted from 1, above bit 11, and the offset within the
// block in the low bits. Position 64 gives (1 << 11) | 64 = 2112. The offset is at most 511, so
// bits 9 and 10 stay 0.
std::int32_t pointer_to(std::size_t position)
{
    return static_cast<std::int32_t>(((position / 512 + 1) << 11) | (position % 512));
}

// A small database: the control record, the records packed one after another from byte 64,
// the MST padded to whole blocks, and an XRF with one pointer per record.
struct Database {
    // The bytes are public so that tests can spoil them after the build. The two maps below are
    // not updated by such changes: they keep telling where a record was put and how long it was.
    std::string mst;
    std::string xrf;
    std::map<std::uint32_t, std::size_t> position;  // by MFN
    std::map<std::uint32_t, std::size_t> size;

    // Builds the whole pair. Records are stored in the order given, which need not be the MFN
    // order, and next_mfn has to be greater than the highest MFN, because the XRF is sized by it.
    Database(std::uint32_t next_mfn, const std::vector<Record>& records)
    {
        // The control record fills the first 64 bytes. Its fields are written last, as they depend
        // on where the records end; those not written stay 0, as a valid database needs for its
        // first four bytes and its type at byte 14.
        mst.assign(64, '\0');
        for (const Record& record : records) {
            // An 18-byte leader and 6 bytes of directory per field: with two fields the data
            // starts at 30.
            const std::size_t base = 18 + 6 * record.fields.size();
            std::string bytes(base, '\0');
            std::string data;
            for (std::size_t i = 0; i < record.fields.size(); ++i) {
                put16(bytes, 18 + 6 * i, record.fields[i].tag);
                // The start counts from the base, not from the record's first byte. It must be
                // taken before the field is appended, while data.size() is still the sum of the
                // earlier fields.
                put16(bytes, 18 + 6 * i + 2, static_cast<std::uint32_t>(data.size()));
                put16(bytes, 18 + 6 * i + 4, static_cast<std::uint32_t>(record.fields[i].bytes.size()));
                data += record.fields[i].bytes;
            }
            bytes += data;
            const auto length = static_cast<std::uint32_t>(bytes.size());
            put32(bytes, 0, record.mfn);
            // A negative length is the 16-bit two's complement: 29 becomes 0x10000 - 29 = 0xFFE3.
            // Lengths have to stay within 32767 to be read back with the right sign.
            put16(bytes, 4, record.negative_size ? 0x10000 - length : length);
            put16(bytes, 12, static_cast<std::uint32_t>(base));
            put16(bytes, 14, static_cast<std::uint32_t>(record.fields.size()));
            put16(bytes, 16, record.status);
            // Taken before the append, when the end of the MST is still the start of this record.
            position[record.mfn] = mst.size();
            size[record.mfn] = bytes.size();
            mst += bytes;
        }
        // The end of the data must be kept before the padding, since the next free position is
        // derived from it. In the three-record database it is 162: the file grows to 512 bytes and
        // the position stored is 163, counted from 1.
        const std::size_t end = mst.size();
        mst.resize((end + 511) / 512 * 512, '\0');
        put32(mst, 4, next_mfn);
        put32(mst, 8, static_cast<std::uint32_t>(mst.size() / 512));
        put16(mst, 12, static_cast<std::uint32_t>(end % 512 + 1));

        // The highest MFN is next_mfn - 1 and a block holds 127 pointers, so the division rounds
        // up: 128 gives one block, 129 gives two. An empty database still gets one block.
        const std::size_t blocks = std::max<std::size_t>(1, (next_mfn - 1 + 126) / 127);
        xrf.assign(blocks * 512, '\0');
        // Each 512-byte block starts with its own number; the other 508 bytes are the 127
        // pointers, 0 until set.
        for (std::size_t n = 1; n <= blocks; ++n) put32(xrf, (n - 1) * 512, static_cast<std::uint32_t>(n));
        for (const auto& [mfn, at] : position) set_pointer(mfn, pointer_to(at));
    }

    // Overwrites the pointer of one MFN. MFN 127 has i = 126 and lands at byte 508; MFN 128 has i
    // = 127 and lands at 512 + 4 = 516. The MFN must be at least 1 and within the blocks present.
    void set_pointer(std::uint32_t mfn, std::int32_t pointer)
    {
        const std::size_t i = mfn - 1;
        put32(xrf, i / 127 * 512 + 4 + i % 127 * 4, static_cast<std::uint32_t>(pointer));
    }

    // The MST bytes of a record's leader or directory, by offset in the record.
    void set16(std::uint32_t mfn, std::size_t offset, std::uint32_t value)
    {
        // Useful offsets are 0 for the MFN, 4 for the length, 12 for the base, 14 for the number
        // of fields, 16 for the status and 18 + 6i for directory entry i. An MFN that was not
        // built makes at() throw.
        put16(mst, position.at(mfn) + offset, value);
    }
};

// What one run gives: the MFNs produced before it ended, and how it ended. Both matter, as a
// failure must not lose or add records before it.
struct Outcome {
    std::vector<std::int64_t> mfns;
    std::string failure;  // empty when the reading ended normally
};

// Takes the reader by value and drains it. Only Failure is turned into text; an exception of
// another kind leaves the function and fails the test.
Outcome read_all(MstReader reader)
{
    Outcome outcome;
    try {
        while (auto record = reader.next()) outcome.mfns.push_back(record->id);
    } catch (const Failure& failure) {
        outcome.failure = failure.what();
    }
    return outcome;
}

Outcome read_all(const Database& db)
{
    return read_all(MstReader::from_bytes(db.mst, db.xrf));
}

// The database many cases start from. The records take 29, 38 and 31 bytes and start at bytes 64,
// 93 and 131, so all of them fit in one MST block. Changing a text here shifts offsets that the
// cases below rely on.
std::vector<Record> three_records()
{
    return {{1, {{200, "^aOne"}}}, {2, {{200, "^aTwo"}, {996, "^f1"}}}, {3, {{200, "^aThree"}}}};
}

// Covers what is kept and what is passed over in one run: MFN 1, 5 and 6 are produced, 2, 3, 4 and
// 7 are not.
TEST(MstReader, ProducesCurrentRecordsWithFieldsAsStored)
{
    Database db(8, {
                       {1, {{200, "^aTitle##"}, {5, "x "}, {1000, "big"}, {200, "^aSecond"}, {65535, "z"}}},
                       {2, {{200, "^aDeleted"}}},
                       {4, {{200, "^aInactive"}}, 1},
                       {5, {{996, "^f12"}}, 0, true},
                       {6, {}},
                   });
    // The negated pointer marks the record as deleted, although its bytes are still whole in the
    // MST.
    db.set_pointer(2, -pointer_to(db.position.at(2)));
    // MFN 3 has pointer 0 and MFN 7 no record at all: both skipped.
    MstReader reader = MstReader::from_bytes(db.mst, db.xrf);

    auto first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(first->raw, db.mst.substr(db.position.at(1), db.size.at(1)));
    // A repeated tag becomes one entry with its occurrences in stored order. Tags are padded to
    // three digits, so 5 is \"005\", while longer ones such as 65535 stay as they are. Trailing
    // blanks and # are kept.
    const FieldMap expected{{
        {"200", {"^aTitle##", "^aSecond"}},
        {"005", {"x "}},
        {"1000", {"big"}},
        {"65535", {"z"}},
    }};
    EXPECT_EQ(first->fields, expected);

    auto negative = reader.next();
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->id, 5);
    EXPECT_EQ(negative->raw, db.mst.substr(db.position.at(5), db.size.at(5)));
    EXPECT_EQ(negative->fields, (FieldMap{{{"996", {"^f12"}}}}));

    auto empty = reader.next();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->id, 6);
    // A record without fields is the leader alone, and is still produced.
    EXPECT_EQ(empty->raw.size(), 18u);
    EXPECT_TRUE(empty->fields.tags.empty());

    // Asked twice, because the end has to stay the end when the caller goes on calling.
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(reader.next());
}

TEST(MstReader, FlagBitsTakeNoPartInThePointer)
{
    // These are the values of bits 9 and 10, which lie between the offset and the block number:
    // neither, each alone, and both.
    for (const std::int32_t flags : {0, 512, 1024, 1536}) {
        Database db(2, {{1, {{200, "^aX"}}}});
        // The literal 2112 below stands for byte 64 of block 1, so the record has to be there.
        ASSERT_EQ(db.position.at(1), 64u);
        db.set_pointer(1, 2112 | flags);
        EXPECT_EQ(read_all(db).mfns, std::vector<std::int64_t>{1}) << flags;
    }
}

// MFN 127 has the last pointer of XRF block 1 (byte 508), MFN 128 the first of block 2 (516).
TEST(MstReader, PointersSitAtTheirXrfBytes)
{
    // The XRF is written by hand at literal offsets, so that the reader is not checked against the
    // arithmetic of set_pointer alone.
    Database db(129, {{127, {{200, "^a127"}}}, {128, {{200, "^a128"}}}});
    std::string xrf(1024, '\0');
    put32(xrf, 0, 1);
    // A negative block number is accepted as long as its magnitude is the block's place.
    put32(xrf, 512, static_cast<std::uint32_t>(-2));
    put32(xrf, 508, static_cast<std::uint32_t>(pointer_to(db.position.at(127))));
    put32(xrf, 516, static_cast<std::uint32_t>(pointer_to(db.position.at(128))));
    EXPECT_EQ(read_all(MstReader::from_bytes(db.mst, xrf)).mfns, (std::vector<std::int64_t>{127, 128}));

    // 128 needs one block, 129 two.
    std::string mst = db.mst;
    // With next_mfn 128 the highest MFN is 127, the last pointer of block 1, so one block is
    // enough and MFN 128 is no longer looked for.
    put32(mst, 4, 128);
    EXPECT_EQ(read_all(MstReader::from_bytes(mst, xrf.substr(0, 512))).mfns, (std::vector<std::int64_t>{127}));
    EXPECT_EQ(read_all(MstReader::from_bytes(db.mst, xrf.substr(0, 512))).failure, BAD_XRF);
}

// These checks concern the database as a whole, so a failure must come before a single record is
// given out, even when the records themselves are sound.
TEST(MstReader, ChecksFilesControlRecordAndXrfBlocksBeforeTheFirstRecord)
{
    struct Case {
        const char* name;
        std::function<void(Database&)> change;
        std::string failure;
    };
    // An empty failure means the change must be accepted. The pairs mark the limits: the next
    // position runs from 1 to 512, the next block must exist in the MST, which has just one block
    // here, and a block number may be negative. 0x80000000 is tried because its magnitude does not
    // fit in 32 signed bits. Extra XRF blocks are allowed but must be numbered correctly too.
    const Case cases[] = {
        {"MST of 0 bytes", [](Database& db) { db.mst.clear(); }, BAD_MST_SIZE},
        {"MST of 600 bytes", [](Database& db) { db.mst.resize(600); }, BAD_MST_SIZE},
        {"MST of 1 byte less", [](Database& db) { db.mst.pop_back(); }, BAD_MST_SIZE},
        {"ctl not 0", [](Database& db) { put32(db.mst, 0, 1); }, UNSUPPORTED},
        {"next_mfn 0", [](Database& db) { put32(db.mst, 4, 0); }, UNSUPPORTED},
        {"next_block 0", [](Database& db) { put32(db.mst, 8, 0); }, UNSUPPORTED},
        {"next_block past the MST", [](Database& db) { put32(db.mst, 8, 2); }, UNSUPPORTED},
        {"next_block far past the MST", [](Database& db) { put32(db.mst, 8, 0xFFFFFFFF); }, UNSUPPORTED},
        {"next_pos 0", [](Database& db) { put16(db.mst, 12, 0); }, UNSUPPORTED},
        {"next_pos 513", [](Database& db) { put16(db.mst, 12, 513); }, UNSUPPORTED},
        {"next_pos 1", [](Database& db) { put16(db.mst, 12, 1); }, ""},
        {"next_pos 512", [](Database& db) { put16(db.mst, 12, 512); }, ""},
        {"mst_type not 0", [](Database& db) { put16(db.mst, 14, 1); }, UNSUPPORTED},
        {"XRF of 0 bytes", [](Database& db) { db.xrf.clear(); }, BAD_XRF},
        {"XRF of 513 bytes", [](Database& db) { db.xrf.push_back('\0'); }, BAD_XRF},
        {"XRF short of blocks", [](Database& db) { put32(db.mst, 4, 129); }, BAD_XRF},
        {"next_mfn far beyond the XRF", [](Database& db) { put32(db.mst, 4, 0xFFFFFFFF); }, BAD_XRF},
        {"block number -1", [](Database& db) { put32(db.xrf, 0, 0xFFFFFFFF); }, ""},
        {"block number 0", [](Database& db) { put32(db.xrf, 0, 0); }, bad_block(1)},
        {"block number 2 in first place", [](Database& db) { put32(db.xrf, 0, 2); }, bad_block(1)},
        {"lowest block number", [](Database& db) { put32(db.xrf, 0, 0x80000000); }, bad_block(1)},
        {"extra block numbered -2",
         [](Database& db) { db.xrf += std::string(512, '\0'), put32(db.xrf, 512, 0xFFFFFFFE); }, ""},
        {"extra block numbered 3", [](Database& db) { db.xrf += std::string(512, '\0'), put32(db.xrf, 512, 3); },
         bad_block(2)},
        // The MST size comes before the control record, the control record before the XRF.
        {"bad size and control", [](Database& db) { put32(db.mst, 0, 1), db.mst.resize(600); }, BAD_MST_SIZE},
        {"bad control and XRF", [](Database& db) { put32(db.mst, 0, 1), db.xrf.clear(); }, UNSUPPORTED},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh database, so that changes do not add up.
        Database db(4, three_records());
        c.change(db);
        const Outcome outcome = read_all(db);
        EXPECT_EQ(outcome.failure, c.failure) << c.name;
        // Nothing is produced before these checks pass.
        if (c.failure.empty()) {
            EXPECT_EQ(outcome.mfns, (std::vector<std::int64_t>{1, 2, 3})) << c.name;
        } else {
            EXPECT_TRUE(outcome.mfns.empty()) << c.name;
        }
    }
}

TEST(MstReader, EmptyDatabase)
{
    // With next_mfn 1 there is no MFN to look up, yet the XRF must have a block: an empty one is
    // refused.
    Database db(1, {});
    EXPECT_EQ(db.xrf.size(), 512u);
    EXPECT_EQ(read_all(db).mfns, std::vector<std::int64_t>{});
    EXPECT_EQ(read_all(db).failure, "");
    EXPECT_EQ(read_all(MstReader::from_bytes(db.mst, "")).failure, BAD_XRF);
}

// Damage to one record must not hide the records before it. Each case spoils MFN 2 and leaves 1
// and 3 sound, so {1, 3} means it was skipped and {1} that the reading stopped there.
TEST(MstReader, ChecksEachRecordWhenItsTurnComes)
{
    struct Case {
        const char* name;
        std::function<void(Database&)> change;
        std::vector<std::int64_t> produced;
        std::string failure;
    };
    // Gives a pointer to the last count bytes of the MST. With 17 the leader does not fit, which
    // is an outside pointer; with 18 it fits but consists of zero padding, so its MFN is 0 and the
    // record is a mismatch.
    const auto last_bytes = [](Database& db, std::size_t count) { return pointer_to(db.mst.size() - count); };
    // The order of the checks shows in the paired cases: a record with status 1 is skipped only
    // after its leader and directory have passed, so damage in it still fails. Pointers 1 and 2047
    // have block number 0, and 2 << 11 names block 2 of a one-block file.
    const Case cases[] = {
        {"pointer 0 skips", [](Database& db) { db.set_pointer(2, 0); }, {1, 3}, ""},
        {"pointer -1 skips", [](Database& db) { db.set_pointer(2, -1); }, {1, 3}, ""},
        {"pointer 1", [](Database& db) { db.set_pointer(2, 1); }, {1}, outside(2)},
        {"pointer 2047", [](Database& db) { db.set_pointer(2, 2047); }, {1}, outside(2)},
        {"pointer to the next block", [](Database& db) { db.set_pointer(2, 2 << 11); }, {1}, outside(2)},
        {"pointer to the last block", [](Database& db) { db.set_pointer(2, 0x7FFFFFFF); }, {1}, outside(2)},
        {"leader 1 byte past the end", [&](Database& db) { db.set_pointer(2, last_bytes(db, 17)); }, {1}, outside(2)},
        {"leader at the very end", [&](Database& db) { db.set_pointer(2, last_bytes(db, 18)); }, {1}, mismatch(2)},
        {"pointer to another record",
         [](Database& db) { db.set_pointer(2, pointer_to(db.position.at(3))); },
         {1},
         mismatch(2)},
        {"leader of another MFN", [](Database& db) { db.set16(2, 0, 7); }, {1}, mismatch(2)},
        {"MFN in the high half", [](Database& db) { db.set16(2, 2, 1); }, {1}, mismatch(2)},
        {"base not 18 + 6 nvf", [](Database& db) { db.set16(2, 12, 31); }, {1}, mismatch(2)},
        {"nvf not matching base", [](Database& db) { db.set16(2, 14, 3); }, {1}, mismatch(2)},
        {"base beyond the size", [](Database& db) { db.set16(2, 4, 29); }, {1}, mismatch(2)},
        {"base at the size",
         [](Database& db) {
             // Shrinking the size to 30 leaves no data after the directory, so both fields must
             // become empty at start 0 (offsets 20 and 22, then 26 and 28), or the directory would
             // be refused instead.
             db.set16(2, 4, 30), db.set16(2, 20, 0), db.set16(2, 22, 0), db.set16(2, 26, 0), db.set16(2, 28, 0);
         },
         {1, 2, 3},
         ""},
        {"record past the MST", [](Database& db) { db.set16(2, 4, 32767); }, {1}, mismatch(2)},
        {"size -32768", [](Database& db) { db.set16(2, 4, 0x8000); }, {1}, mismatch(2)},
        {"status 1", [](Database& db) { db.set16(2, 16, 1); }, {1, 3}, ""},
        {"status 2", [](Database& db) { db.set16(2, 16, 2); }, {1}, mismatch(2)},
        {"status 1 with a damaged leader",
         [](Database& db) { db.set16(2, 16, 1), db.set16(2, 12, 0); },
         {1},
         mismatch(2)},
        {"tag 0", [](Database& db) { db.set16(2, 18 + 6, 0); }, {1}, bad_directory(2)},
        {"status 1 with tag 0",
         [](Database& db) { db.set16(2, 16, 1), db.set16(2, 18 + 6, 0); },
         {1},
         bad_directory(2)},
        // Record 2: base 30, fields ^aTwo (start 0, 5 bytes) and ^f1 (start 5, 3 bytes), size 38.
        {"field ends at the record's end",
         [](Database& db) { db.set16(2, 18 + 6 + 2, 6), db.set16(2, 18 + 6 + 4, 2); },
         {1, 2, 3},
         ""},
        {"field one byte beyond", [](Database& db) { db.set16(2, 18 + 6 + 4, 4); }, {1}, bad_directory(2)},
        {"start beyond", [](Database& db) { db.set16(2, 18 + 2, 0xFFFF); }, {1}, bad_directory(2)},
        {"length beyond", [](Database& db) { db.set16(2, 18 + 4, 0xFFFF); }, {1}, bad_directory(2)},
    };
    for (const Case& c : cases) {
        Database db(4, three_records());
        // Guards the literal offsets and sizes used in the cases: they hold only while MFN 2 has
        // two fields and 38 bytes.
        ASSERT_EQ(db.size.at(2), 38u);
        c.change(db);
        const Outcome outcome = read_all(db);
        EXPECT_EQ(outcome.mfns, c.produced) << c.name;
        EXPECT_EQ(outcome.failure, c.failure) << c.name;
    }
}

TEST(MstReader, FieldEndingAtTheRecordsEndKeepsItsBytes)
{
    // The data is ^aABxy. Moving the second field to start 3 with length 3 makes it overlap the
    // first, which is allowed, and gives Bxy.
    Database db(2, {{1, {{200, "^aAB"}, {300, "xy"}}}});
    db.set16(1, 18 + 6 + 2, 3);  // the second field: the last three bytes
    db.set16(1, 18 + 6 + 4, 3);
    auto record = MstReader::from_bytes(db.mst, db.xrf).next();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fields.get("300"), Occurrences{"Bxy"});
}

// After a failure the reader must fail again on the next call, and not go on to MFN 3 as if MFN 2
// had been skipped.
TEST(MstReader, AFailureEndsTheReadingWhereItStands)
{
    Database db(4, three_records());
    db.set16(2, 16, 2);
    MstReader reader = MstReader::from_bytes(db.mst, db.xrf);
    EXPECT_EQ(reader.next()->id, 1);
    EXPECT_THROW(reader.next(), Failure);
    EXPECT_THROW(reader.next(), Failure);
}

// Each test has its own temporary folder and its own copy of the three-record database; the files
// are written by the tests themselves, since their names and order of creation are what is tested.
class MstFiles : public ::testing::Test {
protected:
    TempDir dir;
    Database db{4, three_records()};
};

TEST_F(MstFiles, ReadsFilesLazilyAndFindsTheXrf)
{
    // Creating the reader must not touch the files: they are written only afterwards. The XRF
    // differs from the MST in case, and nullopt asks for the search.
    MstReader reader(dir / "BAZA.MST", std::nullopt);  // nothing there yet
    write_file(dir / "BAZA.MST", db.mst);
    write_file(dir / "baza.XRF", db.xrf);
    EXPECT_EQ(read_all(std::move(reader)).mfns, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(MstFiles, MissingXrfIsReportedBeforeAMalformedMst)
{
    // These 17 bytes are no multiple of 512 and would fail the size check, so the message shows
    // which check comes first.
    write_file(dir / "baza.mst", "not a master file");
    MstReader reader(dir / "baza.mst", std::nullopt);
    try {
        // Only next() stands in the try block, as the constructor does no reading that could fail.
        reader.next();
        FAIL() << "no failure";
    } catch (const FileNotFound& failure) {
        EXPECT_EQ(failure.what(), NO_XRF);
    }
}

TEST_F(MstFiles, MissingFilesAreOfTheFileNotFoundKind)
{
    // The MST is read first: with neither file, its absence is what is reported.
    try {
        MstReader(dir / "baza.mst", std::nullopt).next();
        FAIL() << "no failure";
    } catch (const FileNotFound& failure) {
        EXPECT_NE(std::string(failure.what()).find("baza.mst"), std::string::npos) << failure.what();
    }
    // With the XRF present the missing MST is still reported as FileNotFound.
    write_file(dir / "baza.xrf", db.xrf);
    EXPECT_THROW(MstReader(dir / "baza.mst", std::nullopt).next(), FileNotFound);
    write_file(dir / "baza.mst", db.mst);
    // baza.xrf is there and usable, but a path that was given is not replaced by a search when its
    // file is missing.
    EXPECT_THROW(MstReader(dir / "baza.mst", dir / "other.xrf").next(), FileNotFound);
}

TEST_F(MstFiles, AGivenXrfPathIsUsedWithoutSearching)
{
    // Two case variants beside the MST would make the search fail.
    write_file(dir / "baza.mst", db.mst);
    // Both are left empty, so taking either of them by mistake would fail the XRF check. On a file
    // system that ignores case they are one file, and the test still holds.
    write_file(dir / "baza.xrf", "");
    write_file(dir / "BAZA.XRF", "");
    std::filesystem::create_directory(dir / "elsewhere");
    write_file(dir / "elsewhere" / "x.bin", db.xrf);
    EXPECT_EQ(read_all(MstReader(dir / "baza.mst", dir / "elsewhere" / "x.bin")).mfns,
              (std::vector<std::int64_t>{1, 2, 3}));
}

// A database larger than the pieces the files are read in: records of up to 30,000 bytes
// stored out of MFN order, so that pointers jump back and forth and records straddle pieces,
// and an XRF of many blocks, most of whose pointers are 0.
Database large_database()
{
    // The values are computed, not random, so each run builds the same bytes.
    std::vector<Record> records;
    for (std::uint32_t i = 0; i < 120; ++i) {
        // 53 and 120 have no common factor, so (i * 53) % 120 takes each value from 0 to 119 once
        // and no MFN repeats. For i = 1 it is 53, giving 1 + 53 * 331 = 17544.
        const std::uint32_t mfn = 1 + (i * 53) % 120 * 331;  // MFN 1 to 39390, in no order
        std::vector<Field> fields{{200, "^a" + std::to_string(mfn)}};
        const std::size_t length = (i * 7919) % 30000;
        // A different fill letter from one record to the next makes bytes taken from a neighbour
        // show up in the comparison.
        fields.push_back({996, std::string(length, static_cast<char>('a' + i % 26))});
        // 11 of the 120 records (i = 5, 16, ... 115) get status 1, which leaves 109 to be
        // produced.
        records.push_back({mfn, std::move(fields), static_cast<std::uint16_t>(i % 11 == 5 ? 1 : 0)});
    }
    // 39399 possible MFNs need 311 blocks, which is 159232 bytes.
    return Database(39400, records);
}

// The records that `db` holds as produced: in MFN order, status 0 only.
std::vector<std::int64_t> current_mfns(const Database& db)
{
    std::vector<std::int64_t> mfns;
    // The map is ordered by MFN, which is the order the reader must follow. Looking at the low
    // byte of the status is enough, since this builder's callers store 0 or 1 there.
    for (const auto& [mfn, at] : db.position) {
        if (db.mst[at + 16] == 0) mfns.push_back(mfn);
    }
    return mfns;
}

TEST_F(MstFiles, FilesReadInPiecesGiveWhatTheirBytesGive)
{
    const Database large = large_database();
    // These two checks keep the test meaningful: if the database shrank, the files could fit in
    // one piece and nothing would be crossed.
    ASSERT_GT(large.mst.size(), std::size_t{1} << 20);
    ASSERT_GT(large.xrf.size(), std::size_t{1} << 17);  // more than one piece
    write_file(dir / "large.mst", large.mst);
    write_file(dir / "large.xrf", large.xrf);

    MstReader from_files(dir / "large.mst", std::nullopt);
    MstReader from_bytes = MstReader::from_bytes(large.mst, large.xrf);
    std::vector<std::int64_t> mfns;
    // Both readers advance together. The raw bytes are also compared with the built MST, so that
    // an error shared by both readers does not pass as agreement.
    while (auto record = from_files.next()) {
        auto expected = from_bytes.next();
        ASSERT_TRUE(expected);
        EXPECT_EQ(record->id, expected->id);
        EXPECT_EQ(record->raw, large.mst.substr(large.position.at(static_cast<std::uint32_t>(record->id)),
                                                large.size.at(static_cast<std::uint32_t>(record->id))));
        EXPECT_EQ(record->raw, expected->raw);
        EXPECT_EQ(record->fields, expected->fields);
        mfns.push_back(record->id);
    }
    // The loop ends when the files run out; this makes sure that the bytes had no further record.
    EXPECT_FALSE(from_bytes.next());
    EXPECT_EQ(mfns, current_mfns(large));
    EXPECT_GT(mfns.size(), 100u);
}

// Damage near the end of the files, where a read in pieces would first go past them.
TEST_F(MstFiles, DamageAtTheEndOfTheFilesFailsAsInMemory)
{
    const Database large = large_database();
    // The record stored last in the MST, and the highest MFN (stored elsewhere).
    std::uint32_t tail = large.position.begin()->first;
    for (const auto& [mfn, at] : large.position) {
        if (at > large.position.at(tail)) tail = mfn;
    }
    const std::uint32_t highest = large.position.rbegin()->first;
    // The two play different parts: the tail's bytes lie at the end of the MST though its MFN is
    // in the middle, while the highest MFN is read last though its bytes lie elsewhere. If they
    // were one record the cases would overlap.
    ASSERT_NE(tail, highest);
    const std::size_t tail_end = large.position.at(tail) + large.size.at(tail);

    struct Case {
        const char* name;
        std::function<void(Database&)> change;
        std::string failure;
    };
    // A length that reaches just to the end of the file is accepted, because the directory still
    // fits inside it; the padding then simply counts as part of the record. One byte more is a
    // mismatch.
    const Case cases[] = {
        {"record length past the end of the file",
         [&](Database& d) { d.set16(tail, 4, static_cast<std::uint32_t>(d.mst.size() - d.position.at(tail) + 1)); },
         mismatch(static_cast<int>(tail))},
        {"record length to the end of the file",
         [&](Database& d) { d.set16(tail, 4, static_cast<std::uint32_t>(d.mst.size() - d.position.at(tail))); }, ""},
        {"pointer to the file's last 17 bytes",
         [&](Database& d) { d.set_pointer(highest, pointer_to(d.mst.size() - 17)); },
         outside(static_cast<int>(highest))},
        {"pointer to the block after the file", [&](Database& d) { d.set_pointer(highest, pointer_to(d.mst.size())); },
         outside(static_cast<int>(highest))},
        {"pointer to the highest block", [&](Database& d) { d.set_pointer(highest, 0x7FFFFFFF); },
         outside(static_cast<int>(highest))},
        {"MST ending inside the record stored last",
         [&](Database& d) {
             // Cuts back to whole blocks, so the size check still passes, and the stored block
             // count is lowered to match. Otherwise one of the earlier checks would fail before
             // the record is reached. The tail's leader remains in the file, so the failure is a
             // mismatch and not an outside pointer.
             d.mst.resize((tail_end - 1) / 512 * 512);
             put32(d.mst, 8, static_cast<std::uint32_t>(d.mst.size() / 512));
         },
         mismatch(static_cast<int>(tail))},
        {"XRF block number wrong in the last block", [](Database& d) { put32(d.xrf, d.xrf.size() - 512, 7); },
         bad_block(static_cast<int>(large.xrf.size() / 512))},
    };
    // Padding must follow the record stored last, or a length to the end of the file would equal
    // its real length and change nothing.
    ASSERT_GT(tail_end % 512, 0u);
    for (const Case& c : cases) {
        Database changed = large;
        c.change(changed);
        // The result from memory is compared besides the expected message, as it also tells which
        // MFNs must come out before the failure.
        const Outcome in_memory = read_all(changed);
        write_file(dir / "damaged.mst", changed.mst);
        write_file(dir / "damaged.xrf", changed.xrf);
        const Outcome from_files = read_all(MstReader(dir / "damaged.mst", std::nullopt));
        EXPECT_EQ(from_files.mfns, in_memory.mfns) << c.name;
        EXPECT_EQ(from_files.failure, in_memory.failure) << c.name;
        EXPECT_EQ(from_files.failure, c.failure) << c.name;
    }
}

TEST_F(MstFiles, AFileCutShortWhileItIsReadIsAFailureNamingIt)
{
    // The first record fills more than one piece, so the second is read after the cut.
    Database cut(3, {{1, {{200, std::string(20000, 'x')}}}, {2, {{200, "^aTwo"}}}});
    write_file(dir / "baza.mst", cut.mst);
    write_file(dir / "baza.xrf", cut.xrf);
    MstReader reader(dir / "baza.mst", std::nullopt);
    ASSERT_EQ(reader.next()->id, 1);
    // Record 2 starts at byte 64 + 24 + 20000 = 20088, far past the 512 bytes left. The cut comes
    // after the first next(), when the files have already been checked, so only the later read can
    // notice it.
    std::filesystem::resize_file(dir / "baza.mst", 512);
    const std::string text = test::user_text([&] { reader.next(); });
    EXPECT_TRUE(test::contains(text, test::path_text(dir / "baza.mst"))) << text;
    // The word means that the file got shorter, which tells this failure apart from others that
    // name the same path.
    EXPECT_TRUE(test::contains(text, "скратио")) << text;
}

TEST_F(MstFiles, AFolderIsNeitherMstNorXrf)
{
    write_file(dir / "baza.mst", db.mst);
    std::filesystem::create_directory(dir / "xrf");
    std::filesystem::create_directory(dir / "folder.mst");
    // Gives the folder posing as an MST a sound XRF beside it, so that a missing XRF cannot be
    // what is reported.
    write_file(dir / "folder.xrf", db.xrf);
    // Both pairs must have the same type for the list to be deduced, which is why the empty
    // optional is spelled out in full.
    for (const auto& [mst, xrf] : {std::pair{dir / "folder.mst", std::optional<std::filesystem::path>{}},
                                   std::pair{dir / "baza.mst", std::optional{dir / "xrf"}}}) {
        // Named in the capture: clang 14, which clang-tidy uses, cannot capture a structured binding.
        const std::string text = test::user_text([&mst = mst, &xrf = xrf] { MstReader(mst, xrf).next(); });
        // When an XRF path is given, that is the folder; otherwise it is the MST. The message must
        // name the right one.
        const std::filesystem::path folder = xrf ? *xrf : mst;
        EXPECT_EQ(text, "Није могуће прочитати фајл „" + test::path_text(folder) + "“: на том месту је фасцикла.");
    }
}

// Whether the file system of the temporary folders tells names apart by case (Windows does
// not: BAZA.XRF and baza.xrf are one file there).
bool names_differ_by_case()
{
    TempDir dir;
    write_file(dir / "case", "");
    return !std::filesystem::exists(dir / "CASE");
}

// The files are empty, so only names can decide. Exactly one match must exist; none or several
// both end in FileNotFound with the same message.
TEST(FindXrf, ByNameUnderFullCaseFolding)
{
    struct Case {
        std::string src;
        std::vector<std::string> files;
        std::string found;  // empty: FileNotFound
    };
    const bool by_case = names_differ_by_case();
    // Only the last extension is dropped: a.b.mst looks for a.b.xrf. A name that is just .mst has
    // no extension, so it looks for .mst.xrf. Under full folding ß equals ss, which makes STRASSE
    // match straße.
    const Case cases[] = {
        {"BAZA.MST", {"BAZA.MST", "baza.XRF"}, "baza.XRF"},
        {"BAZA.MST", {"BAZA.MST", "baza.xrf.bak", "baza.xr", "BAZA.MST.xrf"}, ""},
        {"a.b.mst", {"a.b.mst", "A.B.XRF", "a.xrf"}, "A.B.XRF"},
        {"baza", {"baza", "BAZA.xrf"}, "BAZA.xrf"},
        {".mst", {".mst", ".xrf"}, ""},
        {".mst", {".mst", ".MST.xrf"}, ".MST.xrf"},
        {"..baza.mst", {"..baza.mst", "..BAZA.XRF"}, "..BAZA.XRF"},
        {"STRASSE.mst", {"STRASSE.mst", "straße.xrf"}, "straße.xrf"},
        {"БАЗА.MST", {"БАЗА.MST", "база.Xrf"}, "база.Xrf"},
        {"BAZA.MST", {"BAZA.MST"}, ""},
        {"BAZA.MST", {"BAZA.MST", "BAZA.XRF", "baza.xrf"}, ""},
        // Two names that fold alike, yet are two files on any file system (simple case mapping
        // keeps ß apart from SS): which one is meant cannot be told.
        {"STRASSE.MST", {"STRASSE.MST", "STRASSE.XRF", "straße.xrf"}, ""},
    };
    std::string skipped;
    for (const Case& c : cases) {
        TempDir dir;
        for (const std::string& name : c.files) write_file(dir / name, "");
        // Names that differ only by case are one file where the file system ignores case:
        // there the case cannot be set up.
        const auto made = std::distance(std::filesystem::directory_iterator(dir.path()), {});
        // Fewer files than names is accepted only where the probe found that case is ignored;
        // elsewhere it means the set-up itself went wrong.
        if (made != static_cast<std::ptrdiff_t>(c.files.size())) {
            EXPECT_FALSE(by_case) << c.src;
            skipped += " " + c.src + " (" + std::to_string(c.files.size()) + " names, " + std::to_string(made) +
                       " files)";
            continue;
        }
        if (c.found.empty()) {
            try {
                find_xrf(dir / c.src);
                ADD_FAILURE() << c.src << ": found";
            } catch (const FileNotFound& failure) {
                EXPECT_EQ(failure.what(), NO_XRF) << c.src;
            }
        } else {
            // The path returned must have the spelling the file has on disk, not one built from
            // the MST name.
            EXPECT_EQ(find_xrf(dir / c.src), dir / c.found) << c.src;
        }
    }
    // The skip is reported only after the loop, so every case that could be set up has run by
    // then.
    if (!skipped.empty())
        GTEST_SKIP() << "the other cases passed; this file system ignores case, so these cannot be set up:" << skipped;
}

// No MST is created here: the search needs only the name and the folder. A match must be a regular
// file, reached directly or through a link.
TEST(FindXrf, OnlyRegularFilesAfterFollowingLinks)
{
    TempDir dir;
    write_file(dir / "data", "");
    std::filesystem::create_directory(dir / "dir.xrf");
    EXPECT_THROW(find_xrf(dir / "dir.mst"), FileNotFound);

    // An empty text means the link was made; otherwise it is the reason, and the link cases are
    // left out.
    if (const std::string why = test::make_symlink("data", dir / "link.XRF"); !why.empty()) {
        GTEST_SKIP() << "the folder case passed; the links skipped: " << why;
    }
    ASSERT_EQ(test::make_symlink("missing", dir / "dangling.xrf"), "");
    EXPECT_EQ(find_xrf(dir / "link.mst"), dir / "link.XRF");
    EXPECT_THROW(find_xrf(dir / "dangling.mst"), FileNotFound);

    // A link to itself beside a file of the same name under another case: where the file
    // system ignores case, the two names are one file.
    if (!names_differ_by_case())
        GTEST_SKIP()
            << "the other links passed; this file system ignores case, so a loop.xrf beside LOOP.XRF cannot be set up";
    // The self-link matches by name but cannot be followed. It must neither raise an error nor
    // count as a second match beside LOOP.XRF.
    ASSERT_EQ(test::make_symlink("loop.xrf", dir / "loop.xrf"), "");
    write_file(dir / "LOOP.XRF", "");
    EXPECT_EQ(find_xrf(dir / "loop.mst"), dir / "LOOP.XRF");
}

// A bare name is looked for in the current working folder; the devtool prints the records.
TEST(MstRecordsCommand, BareNameInTheWorkingFolder)
{
    TempDir dir;
    // The two high bytes must come out as the letters аб in the printed text. The lengths follow
    // from the layout: 18 + 6 + 4 = 28 and 18 + 6 + 1 = 25.
    Database db(3, {{1, {{200, "^a\xe1\xe2"}}}, {2, {{5, "x"}}}});
    write_file(dir / "baza.mst", db.mst);
    write_file(dir / "Baza.Xrf", db.xrf);
    const auto result = test::run_program(test::built_program("ledvora-devtool"), {"mst-records", "baza.mst"},
                                          dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "{\"id\":1,\"length\":28,\"fields\":[[\"200\",[\"^aаб\"]]]}\n"
                          "{\"id\":2,\"length\":25,\"fields\":[[\"005\",[\"x\"]]]}\n");

    write_file(dir / "other.bin", db.xrf);
    // With the matching name gone, the second run can succeed only through --xrf, and the third,
    // without it, must fail.
    std::filesystem::remove(dir / "Baza.Xrf");
    const auto given = test::run_program(test::built_program("ledvora-devtool"),
                                         {"mst-records", "baza.mst", "--xrf", "other.bin"}, dir.path());
    EXPECT_EQ(given.out, result.out) << given.err;

    const auto missing = test::run_program(test::built_program("ledvora-devtool"), {"mst-records", "baza.mst"},
                                           dir.path());
    // The failure shows as exit status 1 and the plain message with a line end on the error
    // output.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, NO_XRF + "\n");
}

// The real databases written by CDS/ISIS.
std::vector<SourceRecord> fixture_records(const std::filesystem::path& mst)
{
    MstReader reader(mst, std::nullopt);
    std::vector<SourceRecord> records;
    while (auto record = reader.next()) records.push_back(std::move(*record));
    return records;
}

std::vector<std::int64_t> ids(const std::vector<SourceRecord>& records)
{
    std::vector<std::int64_t> out;
    for (const auto& record : records) out.push_back(record.id);
    return out;
}

// Each record starts with its leader: its MFN and its length, negative or not.
void expect_leaders(const std::vector<SourceRecord>& records)
{
    // Decodes the leader from the raw bytes by itself, not through the reader, so that the id and
    // size are checked against what is stored.
    for (const auto& record : records) {
        ASSERT_GE(record.raw.size(), 18u);
        std::uint32_t mfn = 0;
        for (int i = 3; i >= 0; --i)
            mfn = (mfn << 8) | static_cast<unsigned char>(record.raw[static_cast<std::size_t>(i)]);
        EXPECT_EQ(mfn, record.id);
        // Bytes 4 and 5 are low byte first. The casts to unsigned char stop high bytes from being
        // sign-extended before they are joined, and the 16-bit type then restores the sign: B2 FD
        // is -590, a record of 590 bytes.
        const auto length = static_cast<std::int16_t>(static_cast<unsigned char>(record.raw[4]) |
                                                      (static_cast<unsigned char>(record.raw[5]) << 8));
        EXPECT_EQ(static_cast<std::size_t>(std::abs(length)), record.raw.size());
        for (const auto& [tag, occurrences] : record.fields.tags) {
            // Holds for these databases, whose tags are all below 1000; it is not a rule of the
            // reader.
            EXPECT_EQ(tag.size(), 3u);
            for (const auto& occurrence : occurrences) {
                EXPECT_NE(record.raw.find(occurrence), std::string::npos) << tag;
            }
        }
    }
}

TEST(MstFixtures, WinIsisDatabase)
{
    // The macro also introduces the variable fixtures used below.
    LEDVORA_REQUIRE_FIXTURES(fixtures);
    const auto folder = fixtures / "isis" / "winisis";
    EXPECT_EQ(find_xrf(folder / "BIBL.mst"), folder / "BIBL.XRF");

    const auto records = fixture_records(folder / "BIBL.mst");
    EXPECT_EQ(ids(records), (std::vector<std::int64_t>{1, 2, 4, 5}));  // MFN 3 is deleted
    expect_leaders(records);

    const SourceRecord& first = records.front();
    EXPECT_EQ(first.raw.size(), 590u);
    std::vector<std::string> tags;
    for (const auto& entry : first.fields.tags) tags.push_back(entry.first);
    // The tags come in the order they first appear in the record, not sorted: 995 stands before
    // 994, and both before 200.
    EXPECT_EQ(tags, (std::vector<std::string>{"001", "686", "801", "995", "994", "200", "210", "215", "300", "320",
                                              "610", "675", "700", "702", "990", "991", "999", "997"}));
    EXPECT_EQ(first.fields.get("001"), Occurrences{"00000000000001"});
    EXPECT_EQ(first.fields.get("990"), (Occurrences{"2140", "88", "HAY"}));
    // The byte 0x82 is handed on as stored; the reader does not convert the text.
    EXPECT_EQ(first.fields.get("700"), Occurrences{"^aHaynal^bAndr\x82"});
    EXPECT_EQ(records[1].fields.get("200"),
              Occurrences{"^aPsychoanalysis and psychology^eminding the gap^fStephen Frosh"});
}

TEST(MstFixtures, IsisMarcDatabases)
{
    LEDVORA_REQUIRE_FIXTURES(fixtures);
    const auto folder = fixtures / "isis" / "isismarc";

    const auto bibl = fixture_records(folder / "BIBL.mst");
    EXPECT_EQ(ids(bibl), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    expect_leaders(bibl);
    for (const auto& record : bibl) {
        // Counts occurrences and not tags, as a repeated field is one entry with several values.
        std::size_t count = 0;
        for (const auto& entry : record.fields.tags) count += entry.second.size();
        EXPECT_GE(count, 17u);
        EXPECT_LE(count, 24u);
        EXPECT_EQ(record.fields.get("001").size(), 1u);
    }

    const auto fdt = fixture_records(folder / "fdt21.mst");
    EXPECT_EQ(fdt.size(), 51u);
    expect_leaders(fdt);
    // 51 records of which the last is MFN 51 means that no MFN was skipped.
    EXPECT_EQ(fdt.back().id, 51);
    EXPECT_EQ(fdt.back().fields.get("002"), Occurrences{"Identifikator zapisa"});

    const auto fmt = fixture_records(folder / "fmt21.mst");
    ASSERT_EQ(fmt.size(), 1u);
    expect_leaders(fmt);
    EXPECT_FALSE(fmt.front().fields.contains("001"));
    // A field of length 0 is kept as one empty occurrence, which differs from a tag that is
    // absent.
    EXPECT_EQ(fmt.front().fields.get("150"), Occurrences{""});

    // A database without current records is read to its end without failing.
    EXPECT_TRUE(fixture_records(folder / "pft21.mst").empty());
}

}  // namespace
}  // namespace ledvora
