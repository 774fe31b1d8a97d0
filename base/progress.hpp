#pragma once
// How far a long operation has come, reported while it works so that a caller can show it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ledvora {

struct ProgressReport {
    std::int64_t done = 0;           // records read, rows written or pages laid out so far
    std::optional<double> fraction;  // the share of the source read, from 0 to 1, when known
    // The finished file is about to be moved into place: the last moment a stop can be heeded
    // and leave the earlier file as it was. Told once, with nothing more to show.
    bool finishing = false;
};

// Called once per record, row or page: it must be cheap, and pace its own display.
using ProgressCallback = std::function<void(const ProgressReport&)>;

// How a report reads: "Записи: 12345 (37 %)"; the share only when it is known. The window groups
// the digits ("Записи: 12.345 (37 %)"); a terminal's line keeps them plain.
enum class DigitGrouping { Plain, Grouped };
std::string progress_text(const std::string& label, const ProgressReport& report,
                          DigitGrouping grouping = DigitGrouping::Plain);

}  // namespace ledvora
