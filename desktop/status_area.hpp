#pragma once
// The status area at the window's foot, which is what the job runner shows its work in: the
// status line, and while a job runs how far it has come and the control that stops it.
#include "desktop/jobs/job_progress.hpp"

#include <functional>
#include <string>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace ledvora {

inline constexpr const char* STOP_LABEL = "Откажи";

struct StatusArea {
    QLabel* line = nullptr;
    QProgressBar* progress_bar = nullptr;
    QPushButton* stop_button = nullptr;
};

// Builds the area at the foot of `root`, showing `status`; "Откажи" calls `stop`.
void build_status_area(StatusArea& status, QWidget* window, QBoxLayout* root, const std::string& status_text,
                       std::function<void()> stop);

void show_status(StatusArea& status, const std::string& text);
// A job started or ended: the bar and the stop are shown while a job that reports its progress
// runs; at the start they wait for its first report.
void show_job_busy(StatusArea& status, bool busy, bool reports_progress);
void show_job_progress(StatusArea& status, const ProgressSnapshot& progress);

}  // namespace ledvora
