#pragma once
// The core operations the window calls. The real ones come from desktop_operations(); tests
// replace single ones (a failing export, a load that never ends).
#include "inventory/inventory_row.hpp"
#include "print/print_options.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace ledvora {

struct DesktopOperations {
    std::function<std::int64_t(const std::filesystem::path& source, const std::filesystem::path& db)> import_iso;
    std::function<std::int64_t(const std::filesystem::path& source, const std::filesystem::path& db,
                               const std::optional<std::filesystem::path>& xrf)>
        import_mst;
    std::function<std::int64_t(const std::filesystem::path& source, const std::filesystem::path& db)> import_excel;
    std::function<std::vector<InventoryRow>(const std::filesystem::path& db)> rows;
    std::function<std::filesystem::path(const std::filesystem::path& mst)> find_xrf;
    std::function<void(const std::filesystem::path& db, const std::filesystem::path& target)> excel;
    std::function<void(const std::filesystem::path& db, const std::filesystem::path& target, const PrintOptions& options)>
        pdf;
    std::function<std::filesystem::path()> app_data_dir;
};

DesktopOperations desktop_operations();

}  // namespace ledvora
