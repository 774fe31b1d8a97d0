/*
 * Turns a record source into a stream of prepared records, working ahead on a second thread when
 * one can be started. That thread queues batches in ready_; next() takes one into current_, hands
 * out its records one by one and returns used batches through spent_. mutex_ guards both queues
 * and the ending flags, and changed_ wakes either side, while current_ and taken_ are touched by
 * the caller's thread alone.
 */
#include "db/prepared_records.hpp"

#include "isis/field_text.hpp"

#include <system_error>

namespace ledvora {

namespace {

// Records per batch, and batches read ahead: enough to keep both halves busy, little memory.
constexpr std::size_t BATCH = 64;
// Bounds the memory: 8 queued batches, one being filled and one being handed out make at most 640
// records, besides spent batches awaiting release.
constexpr std::size_t AHEAD = 8;

PreparedRecord prepare_record(SourceRecord record)
{
    PreparedRecord prepared;
    for (const auto& [tag, occurrences] : record.fields.tags) {
        for (const std::string& occurrence : occurrences) {
            std::string& decoded = prepared.decoded.emplace_back();
            decode_append(decoded, occurrence);
        }
    }
    prepared.rows = expand_copies(record.fields);
    // Moved last, because the decoding loop and expand_copies both read the record's fields.
    prepared.record = std::move(record);
    return prepared;
}

}  // namespace

PreparedRecords::PreparedRecords(const RecordSource& source) : source_(source)
{
    try {
        reader_ = std::thread([this] { read_ahead(); });
    } catch (const std::system_error&) {
        // No second thread: next() reads on the caller's.
    }
}

PreparedRecords::~PreparedRecords()
{
    if (!reader_.joinable()) return;
    {
        // Set under the lock, so the reading thread cannot miss it between testing its condition
        // and going to sleep.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // The reading thread looks at stop_ only when it has a batch to hand over, so this may wait
    // while it fills one.
    reader_.join();
}

void PreparedRecords::read_ahead()
{
    std::exception_ptr failure;
    Batch batch;
    try {
        for (;;) {
            std::optional<SourceRecord> record = source_();
            if (record && is_monographic_record(record->fields)) batch.push_back(prepare_record(std::move(*record)));
            // Goes on to hand over when the batch is full or the source has ended: 130 accepted
            // records give batches of 64, 64 and 2.
            if (batch.size() < BATCH && record) continue;
            std::vector<Batch> spent;
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || ready_.size() < AHEAD; });
            if (stop_) return;
            // An empty batch is never queued, since next() takes the first record of a batch
            // without testing for one.
            if (!batch.empty()) ready_.push_back(std::move(batch));
            batch = {};
            // Only swapped out under the lock; the freeing comes after the unlock, so next() is
            // not held up by it.
            spent.swap(spent_);
            if (!record) break;
            lock.unlock();
            changed_.notify_all();
            spent.clear();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        // The records read before the failure still go in first, as they would without a thread.
        if (!batch.empty()) ready_.push_back(std::move(batch));
        failure_ = failure;
        finished_ = true;
    }
    changed_.notify_all();
}

const PreparedRecord* PreparedRecords::next_here()
{
    while (std::optional<SourceRecord> record = source_()) {
        if (is_monographic_record(record->fields)) {
            here_ = prepare_record(std::move(*record));
            return &*here_;
        }
    }
    return nullptr;
}

const PreparedRecord* PreparedRecords::next()
{
    if (!reader_.joinable()) return next_here();
    if (taken_ == current_.size()) {
        std::unique_lock lock(mutex_);
        if (!current_.empty()) spent_.push_back(std::move(current_));
        changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
        // The wait ended with nothing queued, so reading has finished and a stored failure is now
        // due.
        if (ready_.empty()) {
            if (failure_) std::rethrow_exception(failure_);
            return nullptr;
        }
        current_ = std::move(ready_.front());
        ready_.pop_front();
        taken_ = 0;
        lock.unlock();
        changed_.notify_all();
    }
    return &current_[taken_++];
}

}  // namespace ledvora
