/*
 * Chooses the starting folder of the open dialogs and records it after a load. Both directions
 * share one settings key, and a stored folder is checked again on each use.
 */
#include "desktop/settings/dialog_folders.hpp"

#include "base/absolute_path.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/settings/ui_settings.hpp"

#include <QDir>
#include <QStandardPaths>

namespace ledvora {

namespace {

bool is_folder(const std::filesystem::path& path)
{
    // With an error code, an unreachable path counts as no folder instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

std::filesystem::path open_dialog_folder(const std::filesystem::path& app_data)
{
    if (const std::optional<std::string> last = remembered_folder(app_data, SOURCE_FOLDER_KEY)) {
        // The folder may have been deleted or its drive removed since it was stored.
        if (is_folder(utf8_path(*last))) return utf8_path(*last);
    }
    std::filesystem::path documents =
        utf8_path(utf8_text(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    if (is_folder(documents)) return documents;
    // Last resort, returned without a check.
    return utf8_path(utf8_text(QDir::homePath()));
}

void remember_source_folder(const std::filesystem::path& app_data, const std::filesystem::path& source)
{
    // Failures come two ways: absolute_path reports through the error code, while storing the
    // setting can throw. Both end here silently.
    try {
        std::error_code error;
        const std::filesystem::path absolute = absolute_path(source, error);
        if (error) return;
        // Kept in the system's own form, as the open dialogs show it.
        std::filesystem::path folder = absolute.parent_path();
        remember_folder(app_data, SOURCE_FOLDER_KEY, path_text(folder.make_preferred()));
    } catch (const std::exception&) {
    }
}

}  // namespace ledvora
