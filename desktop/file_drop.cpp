/*
 * Filters a window's drag and drop events so that a single local file can be handed to a callback.
 * The constructor turns drops on and installs the filter; drag events and the drop itself then go
 * through one_local_file and wanted_, and only a file that passes both reaches dropped_.
 */
#include "desktop/file_drop.hpp"

#include "base/file_url.hpp"
#include "desktop/common/qt_text.hpp"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace ledvora {

namespace {

std::optional<std::filesystem::path> one_local_file(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    // By the URL's bytes, not by its text: a Linux name that is not UTF-8 ("kat\xe9.iso") stays
    // the name of the file that was dropped.
    const QByteArray encoded = urls.front().toEncoded();
    return path_from_file_url(std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())));
}

}  // namespace

FileDrop::FileDrop(QWidget* window, std::function<bool(const std::filesystem::path&)> wanted,
                   std::function<void(const std::filesystem::path&)> dropped)
    : QObject(window), wanted_(std::move(wanted)), dropped_(std::move(dropped))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    // Both events derive from QDropEvent, so one cast serves. wanted_ runs again on each move, so
    // it has to be quick.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        const std::optional<std::filesystem::path> file = one_local_file(drag->mimeData());
        if (file && wanted_(*file)) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        // Keeps the event from the window's own handlers, which could change the answer just set.
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<std::filesystem::path> file = one_local_file(drop->mimeData());
        // Asked again, since the answer may have changed after the last move; a refused file is
        // consumed without being accepted.
        if (!file || !wanted_(*file)) return true;
        drop->acceptProposedAction();
        dropped_(*file);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ledvora
