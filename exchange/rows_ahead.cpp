/*
 * Runs the read_ahead template for InventoryRow, behind a plain function.
 */
#include "exchange/rows_ahead.hpp"

namespace ledvora {

std::string read_rows_ahead(const RowReader& read, const RowSink& consume)
{
    return read_ahead<InventoryRow>(read, consume);
}

}  // namespace ledvora
