#pragma once
// The status area at the window's foot, which is what the job runner shows its work in: the
// status line, and while a job runs how far it has come and the control that stops it. Before
// the status line it names the catalogue the table shows, whatever the status says meanwhile.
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

inline constexpr const char* CATALOGUE_LABEL = "Каталог: ";
// The catalogue's name is cut (with an ellipsis) beyond this width, its whole path the tooltip.
inline constexpr int CATALOGUE_MAX_WIDTH = 360;

struct StatusArea {
    QLabel* catalogue = nullptr;  // hidden while no catalogue is shown
    QLabel* line = nullptr;
    QProgressBar* progress_bar = nullptr;
    QPushButton* stop_button = nullptr;
};

// Builds the area at the foot of `root`, showing `status`; "Откажи" calls `stop`.
void build_status_area(StatusArea& status, QWidget* window, QBoxLayout* root, const std::string& status_text,
                       std::function<void()> stop);

void show_status(StatusArea& status, const std::string& text);
// Names the catalogue shown: `name` (the source's file name), its whole path as the tooltip; an
// empty name hides the label.
void show_catalogue(StatusArea& status, const std::string& name, const std::string& path);
// A job started or ended: the bar and the stop are shown while a job that reports its progress
// runs; at the start they wait for its first report.
void show_job_busy(StatusArea& status, bool busy, bool reports_progress);
void show_job_progress(StatusArea& status, const ProgressSnapshot& progress);

}  // namespace ledvora
