#pragma once
// One line on a terminal showing how far the current step of a run has come: rewritten in
// place a few times a second, and cleared when the step ends, so that the terminal is left as
// it was.
#include "base/progress.hpp"
#include "cli/terminal.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace ledvora {

class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Without a terminal, nothing is ever shown. `clock` paces the line.
    explicit ProgressLine(TerminalWriter terminal, Clock clock = std::chrono::steady_clock::now);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The callback of one step: "<label>: N", with " (P %)" when the report carries the share
    // read. The first report shows at once, later ones at most every tenth of a second.
    ProgressCallback step(std::string label);
    // Clears the line; the next step starts on an empty line.
    void clear();

private:
    void show(const std::string& text);

    TerminalWriter terminal_;
    Clock clock_;
    std::size_t width_ = 0;  // characters now on the line
    std::chrono::steady_clock::time_point last_shown_;
};

}  // namespace ledvora
