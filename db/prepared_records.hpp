#pragma once
// The import's reading half: pulling source records, keeping the monographic ones, decoding
// their fields and expanding their copies, done on a thread of its own a few batches ahead of
// the half that writes the database, so that the two use both cores.
#include "db/working_database.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ledvora {

// An accepted record with what the import writes of it.
struct PreparedRecord {
    SourceRecord record;
    std::vector<std::string> decoded;  // each occurrence's decoded text, tag after tag, in order
    std::vector<InventoryRow> rows;
};

class PreparedRecords {
public:
    // Starts reading `source` at once; without a thread, the reading is done by next() instead.
    explicit PreparedRecords(const RecordSource& source);
    // Stops the reading and waits for its thread: `source` is never touched after this.
    ~PreparedRecords();
    PreparedRecords(const PreparedRecords&) = delete;
    PreparedRecords& operator=(const PreparedRecords&) = delete;

    // The next accepted record in source order, valid until the next call, or null at the end.
    // A failure of the reading (a malformed record, a stop asked through the progress report)
    // is raised here, in order.
    const PreparedRecord* next();

private:
    using Batch = std::vector<PreparedRecord>;
    void read_ahead();
    const PreparedRecord* next_here();

    const RecordSource& source_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> ready_;
    // Batches the writing half is done with, freed by the reading thread that allocated them:
    // freeing another thread's memory costs the allocator more than the reading saves.
    std::vector<Batch> spent_;
    bool finished_ = false;       // the reading thread has put its last batch
    bool stop_ = false;           // the writing half has gone
    std::exception_ptr failure_;  // the reading's failure, raised after the batches before it
    Batch current_;
    std::optional<PreparedRecord> here_;  // the record next_here() read
    std::size_t taken_ = 0;
    std::thread reader_;
};

}  // namespace ledvora
