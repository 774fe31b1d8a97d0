/*
 * Builds and drives the row of widgets at the window's foot: catalogue name, status text, progress
 * bar and stop button. build_status_area has to run first, because the other functions work on the
 * widgets it stores in StatusArea. For a job that reports progress, show_job_busy puts the bar in
 * a waiting state and show_job_progress then updates it from each snapshot; show_job_busy with
 * busy false hides both controls again.
 */
#include "desktop/status_area.hpp"

#include "base/progress.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/toolbar.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace ledvora {

void build_status_area(StatusArea& status, QWidget* window, QBoxLayout* root, const std::string& status_text,
                       std::function<void()> stop)
{
    status.catalogue = new QLabel(window);
    status.catalogue->setContentsMargins(8, 6, 0, 6);
    // QLabel would otherwise detect markup by itself and render a file name that happens to
    // contain it as rich text.
    status.catalogue->setTextFormat(Qt::PlainText);
    QFont bold = status.catalogue->font();
    bold.setBold(true);
    status.catalogue->setFont(bold);
    status.catalogue->hide();
    status.line = new QLabel(qt_text(status_text), window);
    status.line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status.line->setContentsMargins(8, 6, 8, 6);
    // A long status (a path) is cut at the window's edge; it never makes the window wider.
    status.line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Beside the status, while a job runs: how far it is, and the control that stops it.
    status.progress_bar = new QProgressBar(window);
    status.progress_bar->setFixedWidth(280);
    status.progress_bar->setTextVisible(true);
    status.progress_bar->hide();
    status.stop_button = new QPushButton(qt_text(with_access_key(STOP_LABEL, "О")), window);
    // Push buttons in a QDialog are auto-default, so without this Enter pressed elsewhere in a
    // dialog could stop the job.
    status.stop_button->setAutoDefault(false);
    status.stop_button->hide();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(6);
    row->addWidget(status.catalogue);
    // The stretch of 1 gives the status line all the spare width of the row.
    row->addWidget(status.line, 1);
    row->addWidget(status.progress_bar);
    row->addWidget(status.stop_button);
    root->addLayout(row);
    QObject::connect(status.stop_button, &QPushButton::clicked, window, std::move(stop));
}

void show_status(StatusArea& status, const std::string& text)
{
    status.line->setText(qt_text(text));
}

void show_catalogue(StatusArea& status, const std::string& name, const std::string& path)
{
    if (name.empty()) {
        status.catalogue->clear();
        status.catalogue->setToolTip({});
        status.catalogue->hide();
        return;
    }
    const QString text = qt_text(CATALOGUE_LABEL + name);
    // Measured in the label's own bold font, with the prefix counted in the width; a cut in the
    // middle keeps the end of the name, such as its extension, in view.
    status.catalogue->setText(status.catalogue->fontMetrics().elidedText(text, Qt::ElideMiddle, CATALOGUE_MAX_WIDTH));
    status.catalogue->setToolTip(qt_text(path));
    status.catalogue->show();
}

void show_job_busy(StatusArea& status, bool busy, bool reports_progress)
{
    status.progress_bar->setVisible(busy && reports_progress);
    status.stop_button->setVisible(busy && reports_progress);
    if (busy) {
        // A range of 0 to 0 makes QProgressBar show a busy indicator. Enabling the button undoes
        // what an unstoppable last report of the previous job left behind.
        status.progress_bar->setRange(0, 0);
        status.progress_bar->setFormat(QString());
        status.stop_button->setEnabled(true);
    }
}

void show_job_progress(StatusArea& status, const ProgressSnapshot& progress)
{
    if (progress.fraction) {
        status.progress_bar->setRange(0, 1000);
        // The fraction becomes whole thousandths, cut and not rounded: 0.2567 gives 256 of 1000.
        status.progress_bar->setValue(static_cast<int>(*progress.fraction * 1000.0));
    } else {
        // Nothing to measure against: the bar moves to and fro, and the count says how far.
        status.progress_bar->setRange(0, 0);
    }
    status.progress_bar->setFormat(
        qt_text(progress_text(progress.label, {progress.done, progress.fraction}, DigitGrouping::Grouped)));
    status.stop_button->setEnabled(progress.stoppable);
}

}  // namespace ledvora
