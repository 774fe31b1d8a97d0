#include "base/progress.hpp"

#include "base/serbian_counts.hpp"

#include <algorithm>
#include <cmath>

namespace ledvora {

std::string progress_text(const std::string& label, const ProgressReport& report, DigitGrouping grouping)
{
    std::string text =
        label + ": " + (grouping == DigitGrouping::Grouped ? grouped_number(report.done) : std::to_string(report.done));
    if (report.fraction) {
        const double percent = std::clamp(std::floor(*report.fraction * 100.0), 0.0, 100.0);
        text += " (" + std::to_string(static_cast<int>(percent)) + " %)";
    }
    return text;
}

}  // namespace ledvora
