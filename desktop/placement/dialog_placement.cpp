#include "desktop/placement/dialog_placement.hpp"

#include "desktop/placement/centered_position.hpp"
#include "desktop/placement/screen_fit.hpp"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

ScreenRect screen_rect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// A native dialog's owner and the widget of its window that had the keyboard focus, both made
// current again when the dialog is gone. Without this, a cancelled file dialog under Wine leaves
// no window with the keyboard until the librarian clicks one.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* parent)
        : owner_(parent ? parent->window() : nullptr), focus_(owner_ ? owner_->focusWidget() : nullptr)
    {
    }
    ~FocusReturn()
    {
        if (!owner_ || !owner_->isVisible()) return;
        owner_->activateWindow();
        if (focus_ && focus_->window() == owner_ && focus_->isVisible() && focus_->isEnabled()) {
            focus_->setFocus(Qt::OtherFocusReason);
        }
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> focus_;
};

// Makes `window` no larger than `width` × `height`, lowering its minimum size where it must.
void shrink_to(QWidget* window, int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (window->width() <= width && window->height() <= height) return;
    window->setMinimumSize(std::min(window->minimumWidth(), width), std::min(window->minimumHeight(), height));
    window->resize(std::min(window->width(), width), std::min(window->height(), height));
}

}  // namespace

std::string centered_native_dialog(QWidget* parent, const NativeDialog& action, NativeDialogOptions options)
{
    options.parent = parent;
    const FocusReturn focus_return(parent);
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
    // A window not yet shown has no frame: it is counted as the main window's.
    const QSize frame = main_window->frameGeometry().size() - main_window->size();
    const QScreen* screen = main_window->screen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        shrink_to(window, area.width() - frame.width(), area.height() - frame.height());
    }
    const QRect owner = main_window->geometry();
    const ScreenPoint centred = centered_position(screen_rect(owner), window->width(), window->height());
    // A window taller or wider than the main window would reach past the screen's edge; it is
    // kept within the screen's available area, frame and title bar included (a move places the
    // frame's corner).
    ScreenPoint to = centred;
    if (screen) {
        to = kept_within(centred, window->width() + frame.width(), window->height() + frame.height(),
                         screen_rect(screen->availableGeometry()));
    }
    // A move places the frame's corner where the window knows its frame (on Windows, once it is
    // made). Where it does not yet (X11, until the window manager frames it) a move places its
    // content, around which the frame then comes: the content goes where the main window's frame
    // puts its own.
    QPoint corner(static_cast<int>(to.x), static_cast<int>(to.y));
    if (window->frameGeometry() == window->geometry()) corner += main_window->geometry().topLeft() - main_window->pos();
    window->move(corner);
}

void return_keyboard_to_owner(QWidget* closing)
{
    QWidget* owner = closing->parentWidget();
    if (owner && closing->isActiveWindow() && owner->window()->isVisible()) owner->window()->activateWindow();
}

void keep_on_screen(QWidget* window)
{
    const QRect content = window->geometry();
    const QRect outer = window->frameGeometry();
    FrameMargins frame = ASSUMED_FRAME;
    if (outer != content) {
        frame = {content.x() - outer.x(), content.y() - outer.y(), outer.right() - content.right(),
                 outer.bottom() - content.bottom()};
    }
    const QScreen* screen = QGuiApplication::screenAt(content.center());
    if (!screen) screen = window->screen();
    if (!screen) return;
    // The position is the frame's corner, also for a window whose frame is still to come.
    const QPoint corner = window->pos();
    const ScreenRect fitted =
        fitted_content({corner.x() + frame.left, corner.y() + frame.top, content.width(), content.height()}, frame,
                       screen_rect(screen->availableGeometry()));
    shrink_to(window, static_cast<int>(fitted.width), static_cast<int>(fitted.height));
    window->move(static_cast<int>(fitted.x - frame.left), static_cast<int>(fitted.y - frame.top));
}

}  // namespace ledvora
