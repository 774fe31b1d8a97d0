#pragma once
// Reading a workbook's rows a few batches ahead of the code that stores them, on a thread of
// its own: inflating and parsing the sheet on one core, writing the database on the other.
#include "inventory/inventory_row.hpp"

#include <functional>
#include <string>

namespace ledvora {

using RowSink = std::function<void(InventoryRow&&)>;
// Hands every row to the sink in order and gives its result (the workbook's record count).
using RowReader = std::function<std::string(const RowSink&)>;

// Runs `read` on a second thread and hands its rows to `consume` on the calling thread, in
// order, then gives `read`'s result. A failure of the reading is raised after the rows read
// before it have been consumed; a failure of `consume` stops the reading. Without a second
// thread, `read` runs on the caller's with `consume` as its sink.
std::string read_rows_ahead(const RowReader& read, const RowSink& consume);

}  // namespace ledvora
