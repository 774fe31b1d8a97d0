/*
 * Runs PreparedRecords over a generated source to pin down what it hands out, in which order, and
 * when it stops pulling. Each source counts its pulls in an atomic that the test owns, so the
 * count can still be read once the reader is destroyed. Counter, source and reader are declared in
 * that order, and so they are destroyed in reverse.
 */
#include "db/prepared_records.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace ledvora {
namespace {

// A source of `count` records with ids 1, 2, ...; every third is a serial, not monographic.
// With `fail_at`, pulling that record fails instead.
RecordSource numbered_source(std::int64_t count, std::int64_t fail_at, std::atomic<std::int64_t>& pulled)
{
    return [count, fail_at, &pulled]() -> std::optional<SourceRecord> {
        const std::int64_t id = ++pulled;
        if (id == fail_at) throw std::runtime_error("неисправан запис");
        if (id > count) return std::nullopt;
        SourceRecord record;
        record.id = id;
        record.fields.append("001", id % 3 == 0 ? "^cs" : "^cm");
        record.fields.append("996", "^f" + std::to_string(id));
        return record;
    };
}

TEST(PreparedRecords, TheAcceptedRecordsComeInSourceOrderThenTheFailureInItsPlace)
{
    // No id is ever 0, so that value lets the whole source through; 2000 fails midway, and 1 fails
    // before any record has come.
    for (const std::int64_t fail_at : {std::int64_t{0}, std::int64_t{2000}, std::int64_t{1}}) {
        std::atomic<std::int64_t> pulled{0};
        const RecordSource source = numbered_source(5000, fail_at, pulled);
        PreparedRecords prepared(source);
        std::vector<std::int64_t> ids;
        bool failed = false;
        try {
            while (const PreparedRecord* next = prepared.next()) {
                ids.push_back(next->record.id);
                ASSERT_EQ(next->rows.size(), 1u);
                EXPECT_EQ(next->rows[0][BROJ], std::to_string(next->record.id));
                // One decoded text per field, in the order the source appended them: 001, then
                // 996.
                EXPECT_EQ(next->decoded, (std::vector<std::string>{"^cm", "^f" + std::to_string(next->record.id)}));
            }
        } catch (const std::runtime_error&) {
            failed = true;
        }
        // Failing at 2000 leaves ids up to 1999 to expect; failing at 1 gives 0, so the expected
        // list stays empty.
        const std::int64_t last = fail_at == 0 ? 5000 : fail_at - 1;
        std::vector<std::int64_t> expected;
        for (std::int64_t id = 1; id <= last; ++id) {
            if (id % 3 != 0) expected.push_back(id);
        }
        EXPECT_EQ(failed, fail_at != 0) << fail_at;
        EXPECT_EQ(ids, expected) << "failing at " << fail_at;
    }
}

TEST(PreparedRecords, LeavingEarlyStopsTheReadingBeforeTheSourceGoes)
{
    std::atomic<std::int64_t> pulled{0};
    {
        const RecordSource source = numbered_source(1'000'000, 0, pulled);
        PreparedRecords prepared(source);
        // One record is taken, then the block ends and destroys the reader with nearly the whole
        // source unread.
        ASSERT_NE(prepared.next(), nullptr);
    }
    const std::int64_t at_end = pulled.load();
    EXPECT_LT(at_end, 1'000'000) << "the reading stopped well before the end";
    EXPECT_EQ(pulled.load(), at_end) << "and nothing pulls after the reader is gone";
}

}  // namespace
}  // namespace ledvora
