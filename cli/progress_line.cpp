#include "cli/progress_line.hpp"

#include <algorithm>
#include <utility>

namespace ledvora {

namespace {

constexpr std::chrono::milliseconds PACE{100};

// Characters of UTF-8 text: the bytes that do not continue a sequence.
std::size_t character_count(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

}  // namespace

ProgressLine::ProgressLine(TerminalWriter terminal, Clock clock)
    : terminal_(std::move(terminal)), clock_(std::move(clock))
{
}

ProgressLine::~ProgressLine()
{
    clear();
}

ProgressCallback ProgressLine::step(std::string label)
{
    if (!terminal_) return {};
    clear();
    return [this, label = std::move(label), started = false](const ProgressReport& report) mutable {
        if (report.finishing) return;
        const auto now = clock_();
        if (started && now - last_shown_ < PACE) return;
        started = true;
        last_shown_ = now;
        show(progress_text(label, report));
    };
}

void ProgressLine::show(const std::string& text)
{
    // Carriage returns and spaces only: any terminal, the Windows console too, rewrites the line
    // with them.
    const std::size_t width = character_count(text);
    terminal_('\r' + text + std::string(width < width_ ? width_ - width : 0, ' '));
    width_ = std::max(width, width_);
}

void ProgressLine::clear()
{
    if (!terminal_ || width_ == 0) return;
    std::string wipe(width_ + 2, ' ');
    wipe.front() = '\r';
    wipe.back() = '\r';
    terminal_(wipe);
    width_ = 0;
}

}  // namespace ledvora
