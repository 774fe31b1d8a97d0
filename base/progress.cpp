/*
 * Joins label, count and optional percentage into one line of text.
 */
#include "base/progress.hpp"

#include "base/whole_number.hpp"

#include <algorithm>
#include <cmath>

namespace ledvora {

std::string progress_text(const std::string& label, const ProgressReport& report, DigitGrouping grouping)
{
    // A negative count stays plain: cast to unsigned, -1 would become a huge number.
    const bool grouped = grouping == DigitGrouping::Grouped && report.done >= 0;
    std::string text = label + ": " +
                       (grouped ? grouped_number(static_cast<std::uint64_t>(report.done))
                                : std::to_string(report.done));
    if (report.fraction) {
        // Rounded down, so 0.999 shows 99 and only a full share shows 100.
        const double percent = std::clamp(std::floor(*report.fraction * 100.0), 0.0, 100.0);
        text += " (" + std::to_string(static_cast<int>(percent)) + " %)";
    }
    return text;
}

}  // namespace ledvora
