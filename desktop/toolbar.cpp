#include "desktop/toolbar.hpp"

#include "desktop/common/event_watcher.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/toolbar_flow.hpp"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace ledvora {

namespace {

// Sizes the buttons' grid to the frame's width (or to what the grid needs, if more) and the
// frame to the grid's height.
void fit_grid(Toolbar& toolbar)
{
    QLayout* grid = toolbar.grid->layout();
    if (grid == nullptr) return;
    grid->activate();
    const int width = std::max(toolbar.frame->width(), grid->minimumSize().width());
    const int height = grid->sizeHint().height();
    toolbar.grid->setGeometry(0, 0, width, height);
    toolbar.frame->setFixedHeight(height);
}

}  // namespace

std::string with_access_key(std::string_view label, std::string_view key)
{
    const std::size_t at = label.find(key);
    if (at == std::string_view::npos) return std::string(label);
    return std::string(label.substr(0, at)) + "&" + std::string(label.substr(at));
}

void build_toolbar(Toolbar& toolbar, QWidget* window, QBoxLayout* root, const std::vector<ToolbarButton>& buttons)
{
    toolbar.window = window;
    toolbar.frame = new QFrame(window);
    // The frame takes the window's width, whatever its buttons would like: it wraps instead.
    toolbar.frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* area = new QVBoxLayout;
    area->setContentsMargins(8, 8, 8, 8);
    area->addWidget(toolbar.frame);
    root->addLayout(area);
    toolbar.grid = new QWidget(toolbar.frame);
    for (const ToolbarButton& spec : buttons) {
        auto* button = new QPushButton(qt_text(with_access_key(spec.label, spec.access_key)), toolbar.grid);
        button->hide();
        toolbar.buttons.push_back(button);
    }
    // The window stops narrowing where the widest button alone fills a row, so no button is
    // ever squeezed and cut.
    int widest = 0;
    for (QPushButton* button : toolbar.buttons) widest = std::max(widest, button->sizeHint().width());
    toolbar.frame->setMinimumWidth(widest + 2 * BUTTON_PAD_X);

    new EventWatcher(toolbar.frame, QEvent::Resize, [&toolbar](QEvent* event) {
        layout_toolbar(toolbar, static_cast<QResizeEvent*>(event)->size().width());
        fit_grid(toolbar);
    });
    QTimer::singleShot(0, window, [&toolbar] { layout_toolbar(toolbar); });
}

void layout_toolbar(Toolbar& toolbar, std::optional<int> width)
{
    const std::optional<int> new_width = toolbar_layout_width(width, toolbar.window->width(), toolbar.laid_out_width);
    if (!new_width) return;
    toolbar.laid_out_width = new_width;

    std::vector<int> natural_widths;
    for (QPushButton* button : toolbar.buttons) natural_widths.push_back(button->sizeHint().width());
    const std::vector<GridCell> cells = toolbar_flow(natural_widths, *new_width);

    delete toolbar.grid->layout();
    auto* grid = new QGridLayout(toolbar.grid);
    // Margins and spacing together give every button 4 pixels left and right and 3 above and
    // below; a grid column is as wide as its widest button.
    grid->setContentsMargins(BUTTON_PAD_X, BUTTON_PAD_Y, BUTTON_PAD_X, BUTTON_PAD_Y);
    grid->setHorizontalSpacing(2 * BUTTON_PAD_X);
    grid->setVerticalSpacing(2 * BUTTON_PAD_Y);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    int last_column = 0;
    for (std::size_t i = 0; i < toolbar.buttons.size(); ++i) {
        grid->addWidget(toolbar.buttons[i], cells[i].row, cells[i].column, Qt::AlignLeft | Qt::AlignVCenter);
        last_column = std::max(last_column, cells[i].column);
    }
    // The columns keep to their buttons' widths; what is left of the row stays empty at the right.
    grid->setColumnStretch(last_column + 1, 1);
    for (QPushButton* button : toolbar.buttons) button->show();
    fit_grid(toolbar);
}

void enable_toolbar(Toolbar& toolbar, bool enabled)
{
    for (QPushButton* button : toolbar.buttons) button->setEnabled(enabled);
}

}  // namespace ledvora
