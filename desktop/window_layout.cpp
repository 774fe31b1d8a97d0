/*
 * Carries the main window's geometry and column widths between the settings file and the widgets.
 * The calls follow the window's life: restore before it is shown, using an assumed frame size, fit
 * once it is visible, and keep while its widgets still exist. Geometry here means the content
 * without the frame, both when read and when set, so a kept layout does not drift by the frame's
 * size at each start.
 */
#include "desktop/window_layout.hpp"

#include "desktop/main_window.hpp"
#include "desktop/placement/dialog_placement.hpp"
#include "desktop/placement/screen_fit.hpp"
#include "desktop/settings/ui_settings.hpp"
#include "inventory/columns.hpp"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QWidget>

namespace ledvora {

namespace {

// The screen where most of `rect` would be: the one under its centre, else the primary one.
const QScreen* screen_for(const QRect& rect)
{
    // A window kept on a monitor that is now gone has its centre on no screen: at x 2500 and 1000
    // wide, the centre is near 3000, and if no screen reaches there the primary one is taken.
    if (const QScreen* screen = QGuiApplication::screenAt(rect.center())) return screen;
    return QGuiApplication::primaryScreen();
}

}  // namespace

bool restore_window_layout(MainWindow& main)
{
    std::optional<WindowLayout> layout;
    ColumnWidths widths;
    // The layout is read first, so it still applies if reading the widths throws.
    try {
        const std::filesystem::path app_data = main.operations.app_data_dir();
        layout = remembered_window_layout(app_data);
        widths = remembered_column_widths(app_data);
    } catch (const std::exception&) {
        // No settings: the defaults.
    }
    QHeaderView* header = main.table.view->horizontalHeader();
    // Widths are matched by column name, not position; a column without a kept width stays as it
    // is.
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) {
        if (const auto width = widths.find(COLUMNS[i]); width != widths.end()) {
            header->resizeSection(static_cast<int>(i), width->second);
        }
    }
    QWidget* window = main.window.get();
    // Without a kept layout the rectangle at the origin serves to pick a screen and to carry the
    // window's size; centred_in then sets the place.
    const QRect wanted = layout ? QRect(layout->x, layout->y, layout->width, layout->height)
                                : QRect(QPoint(0, 0), window->size());
    const QScreen* screen = screen_for(wanted);
    if (!screen) return false;
    const QRect area = screen->availableGeometry();
    const ScreenRect area_rect{area.x(), area.y(), area.width(), area.height()};
    const ScreenRect content = layout ? fitted_content({wanted.x(), wanted.y(), wanted.width(), wanted.height()},
                                                       ASSUMED_FRAME, area_rect)
                                      : centred_in(wanted.width(), wanted.height(), ASSUMED_FRAME, area_rect);
    window->setGeometry(static_cast<int>(content.x), static_cast<int>(content.y), static_cast<int>(content.width),
                        static_cast<int>(content.height));
    return layout && layout->maximized;
}

void fit_shown_window(MainWindow& main)
{
    QWidget* window = main.window.get();
    // A window not yet visible has no known frame to fit.
    if (window->isMaximized() || window->isFullScreen() || !window->isVisible()) return;
    keep_on_screen(window);
}

void keep_window_layout(const MainWindow& main)
{
    const QWidget* window = main.window.get();
    const bool maximized = window->isMaximized();
    // While maximised, the geometry to keep is the one the window returns to, or the next start
    // would have no smaller size to restore.
    const QRect normal = maximized ? window->normalGeometry() : window->geometry();
    ColumnWidths widths;
    const QHeaderView* header = main.table.view->horizontalHeader();
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) {
        widths[std::string(COLUMNS[i])] = header->sectionSize(static_cast<int>(i));
    }
    try {
        remember_window_layout(main.operations.app_data_dir(),
                               {normal.x(), normal.y(), normal.width(), normal.height(), maximized}, widths);
    } catch (const std::exception&) {
    }
}

}  // namespace ledvora
