#include "exchange/rows_ahead.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ledvora {

namespace {

// Rows per batch, and batches read ahead: enough to keep both halves busy, little memory.
constexpr std::size_t BATCH = 256;
constexpr std::size_t AHEAD = 8;

using Batch = std::vector<InventoryRow>;

struct Channel {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Batch> ready;
    // Batches the storing half is done with, freed by the reading thread that allocated them:
    // freeing another thread's memory costs the allocator more.
    std::vector<Batch> spent;
    bool finished = false;  // the reading has put its last batch
    bool stop = false;      // the storing half has gone
    std::exception_ptr failure;
    std::string result;
};

// Thrown inside the reading when the storing half has gone, to end it early.
struct Stopped {};

void read_into(Channel& channel, const RowReader& read)
{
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
        result = read([&](InventoryRow&& row) {
            batch.push_back(std::move(row));
            if (batch.size() == BATCH) hand_over();
        });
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

}  // namespace

std::string read_rows_ahead(const RowReader& read, const RowSink& consume)
{
    Channel channel;
    std::thread reader;
    try {
        reader = std::thread([&] { read_into(channel, read); });
    } catch (const std::system_error&) {
        return read(consume);
    }
    // However this ends, the reading is told to stop and waited for before the channel goes.
    struct Join {
        Channel& channel;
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
        for (InventoryRow& row : batch) consume(std::move(row));
    }
}

}  // namespace ledvora
