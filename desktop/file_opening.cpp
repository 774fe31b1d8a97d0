#include "desktop/file_opening.hpp"

#include "base/failure.hpp"
#include "base/file_url.hpp"
#include "base/quoted_name.hpp"
#include "desktop/common/qt_text.hpp"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace ledvora {

namespace {

// By the name's bytes, so that a Linux name that is not UTF-8 reaches the system whole.
QUrl local_url(const std::filesystem::path& file)
{
    return QUrl::fromEncoded(QByteArray::fromStdString(file_url(file)));
}

}  // namespace

void open_with_system(const std::filesystem::path& file)
{
    if (!QDesktopServices::openUrl(local_url(file))) {
        throw Failure("Датотека " + quoted_name(path_text(file)) + " не може да се отвори програмом система.");
    }
}

void show_in_folder(const std::filesystem::path& file)
{
#ifdef _WIN32
    // Explorer takes "/select," and the path as one argument of its own syntax; a Windows path
    // cannot hold a quotation mark, so quoting it keeps it one argument.
    QProcess explorer;
    explorer.setProgram(QStringLiteral("explorer.exe"));
    explorer.setNativeArguments(QStringLiteral("/select,\"") + QDir::toNativeSeparators(qt_text(path_text(file))) +
                                QStringLiteral("\""));
    if (explorer.startDetached()) return;
#else
    if (QDesktopServices::openUrl(local_url(file.parent_path()))) return;
#endif
    throw Failure("Фолдер датотеке " + quoted_name(path_text(file)) + " не може да се прикаже.");
}

}  // namespace ledvora
