#pragma once
// The findings of the register check as a workbook: one sheet, one row per finding.
#include "base/progress.hpp"
#include "inventory/register_check.hpp"

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

namespace ledvora {

inline constexpr std::string_view FINDINGS_SHEET_NAME = "Провера";
inline constexpr std::array<std::string_view, 5> FINDINGS_HEADER = {
    "Врста", "Инвентарни број", "Запис", "Наслов", "Напомена",
};

// The sheet "Провера": the header styled as the correction workbook's (frozen, filtered), then
// each finding's kind, number, record id, title and detail, all as text, in the given order.
// Written like the correction workbook: nothing at the target changes unless it completes.
// `progress` hears of every row written.
void write_findings_workbook(const std::filesystem::path& target, const std::vector<Finding>& findings,
                             const ProgressCallback& progress = {});

}  // namespace ledvora
