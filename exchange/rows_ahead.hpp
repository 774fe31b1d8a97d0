#pragma once
// Reading rows a few batches ahead of the code that uses them, on a thread of its own: inflating
// and parsing a workbook's sheet on one core while its rows are stored on another, or reading a
// database's rows while a workbook is written.
#include "inventory/inventory_row.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ledvora {

namespace rows_ahead_detail {

// Rows per batch, and batches read ahead: enough to keep both halves busy, little memory.
inline constexpr std::size_t BATCH = 256;
inline constexpr std::size_t AHEAD = 8;

template <typename Row>
struct Channel {
    using Batch = std::vector<Row>;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Batch> ready;
    // Batches the using half is done with, freed by the reading thread that allocated them:
    // freeing another thread's memory costs the allocator more.
    std::vector<Batch> spent;
    bool finished = false;  // the reading has put its last batch
    bool stop = false;      // the using half has gone
    std::exception_ptr failure;
    std::string result;
};

// Thrown inside the reading when the using half has gone, to end it early.
struct Stopped {};

template <typename Row, typename Read>
void read_into(Channel<Row>& channel, const Read& read)
{
    using Batch = typename Channel<Row>::Batch;
    Batch batch;
    batch.reserve(BATCH);
    auto hand_over = [&] {
        std::vector<Batch> spent;
        {
            std::unique_lock lock(channel.mutex);
            channel.changed.wait(lock, [&] { return channel.stop || channel.ready.size() < AHEAD; });
            if (channel.stop) throw Stopped{};
            channel.ready.push_back(std::move(batch));
            spent.swap(channel.spent);
        }
        channel.changed.notify_all();
        batch = {};
        batch.reserve(BATCH);
    };
    std::exception_ptr failure;
    std::string result;
    try {
        result = read(std::function<void(Row &&)>([&](Row&& row) {
            batch.push_back(std::move(row));
            if (batch.size() == BATCH) hand_over();
        }));
    } catch (const Stopped&) {
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(channel.mutex);
        // The rows read before a failure still go in first, as they would without a thread.
        if (!batch.empty()) channel.ready.push_back(std::move(batch));
        channel.failure = failure;
        channel.result = std::move(result);
        channel.finished = true;
    }
    channel.changed.notify_all();
}

}  // namespace rows_ahead_detail

// Runs `read` on a second thread and hands its rows to `consume` on the calling thread, in
// order, then gives `read`'s result. A failure of the reading is raised after the rows read
// before it have been consumed; a failure of `consume` stops the reading. Without a second
// thread, `read` runs on the caller's with `consume` as its sink.
template <typename Row>
std::string read_ahead(const std::function<std::string(const std::function<void(Row&&)>&)>& read,
                       const std::function<void(Row&&)>& consume)
{
    using namespace rows_ahead_detail;
    using Batch = typename Channel<Row>::Batch;
    Channel<Row> channel;
    std::thread reader;
    try {
        reader = std::thread([&] { read_into(channel, read); });
    } catch (const std::system_error&) {
        return read(consume);
    }
    // However this ends, the reading is told to stop and waited for before the channel goes.
    struct Join {
        Channel<Row>& channel;
        std::thread& reader;
        ~Join()
        {
            {
                const std::lock_guard lock(channel.mutex);
                channel.stop = true;
            }
            channel.changed.notify_all();
            reader.join();
        }
    } join{channel, reader};
    Batch batch;
    for (;;) {
        {
            std::unique_lock lock(channel.mutex);
            if (!batch.empty()) channel.spent.push_back(std::move(batch));
            channel.changed.wait(lock, [&] { return !channel.ready.empty() || channel.finished; });
            if (channel.ready.empty()) {
                if (channel.failure) std::rethrow_exception(channel.failure);
                return channel.result;
            }
            batch = std::move(channel.ready.front());
            channel.ready.pop_front();
        }
        channel.changed.notify_all();
        for (Row& row : batch) consume(std::move(row));
    }
}

using RowSink = std::function<void(InventoryRow&&)>;
// Hands every row to the sink in order and gives its result (the workbook's record count).
using RowReader = std::function<std::string(const RowSink&)>;

// read_ahead for inventory rows.
std::string read_rows_ahead(const RowReader& read, const RowSink& consume);

}  // namespace ledvora
