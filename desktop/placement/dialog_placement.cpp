#include "desktop/placement/dialog_placement.hpp"

#include "desktop/placement/centered_position.hpp"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#ifdef _WIN32
#include "desktop/placement/centering_hook.hpp"
#endif

namespace ledvora {

namespace {

// Lets pending layout work of a widget finish, so that its position and size are current.
void settle_layout(QWidget* widget)
{
    widget->ensurePolished();
    if (QLayout* layout = widget->layout()) layout->activate();
    QCoreApplication::sendPostedEvents(widget, QEvent::LayoutRequest);
}

}  // namespace

std::string centered_native_dialog(QWidget* parent, const NativeDialog& action, NativeDialogOptions options)
{
    options.parent = parent;
#ifdef _WIN32
    std::uintptr_t hook = 0;
    if (parent != nullptr) {
        settle_layout(parent);
        const auto window = static_cast<std::uintptr_t>(parent->winId());
        if (const std::optional<ScreenRect> owner = native_content_rect(window)) {
            hook = install_centering_hook(window, *owner);
        }
    }
    try {
        std::string result = action(options);
        remove_centering_hook(hook);
        return result;
    } catch (...) {
        remove_centering_hook(hook);
        throw;
    }
#else
    return action(options);
#endif
}

void center_window(QWidget* main_window, QWidget* window)
{
    settle_layout(main_window);
    settle_layout(window);
    // The platform's window is made now, so that the move knows its real frame: before it
    // exists, a move on Windows counts the invisible resize border as frame and lands that
    // border's width (4 pixels under Wine) to the right.
    window->winId();
    const QRect owner = main_window->geometry();
    const ScreenPoint centred = centered_position({owner.x(), owner.y(), owner.width(), owner.height()},
                                                  window->width(), window->height());
    // A window taller or wider than the main window would reach past the screen's edge; it is
    // kept within the screen's available area, frame and title bar included (a move places the
    // frame's corner). A window not yet shown has no frame: it is counted as the main window's.
    const QSize frame = main_window->frameGeometry().size() - main_window->size();
    ScreenPoint to = centred;
    if (const QScreen* screen = main_window->screen()) {
        const QRect area = screen->availableGeometry();
        to = kept_within(centred, window->width() + frame.width(), window->height() + frame.height(),
                         {area.x(), area.y(), area.width(), area.height()});
    }
    window->move(static_cast<int>(to.x), static_cast<int>(to.y));
}

}  // namespace ledvora
