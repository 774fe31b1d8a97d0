/*
 * Works out the data folder from the environment and a stable database file name from a source
 * path; nothing here touches the disk.
 */
#include "desktop/settings/app_data_folder.hpp"

#include "desktop/common/qt_text.hpp"

#include <QCryptographicHash>
#include <QDir>

namespace ledvora {

std::filesystem::path app_data_dir_under(const std::optional<std::string>& local_app_data, const std::string& home)
{
    // An empty base would give the relative path "Ledvora", which depends on the working
    // directory.
    const std::string& base = local_app_data && !local_app_data->empty() ? *local_app_data : home;
    return utf8_path(base) / "Ledvora";
}

std::filesystem::path app_data_dir()
{
    // Qt reads the environment as UTF-16 on Windows, so a non-ASCII user name survives.
    std::optional<std::string> local_app_data;
    if (qEnvironmentVariableIsSet("LOCALAPPDATA")) local_app_data = utf8_text(qEnvironmentVariable("LOCALAPPDATA"));
    return app_data_dir_under(local_app_data, utf8_text(QDir::homePath()));
}

std::string working_database_name(const std::filesystem::path& source)
{
    const std::string text = path_text(source);
    // Hashing the whole path keeps files of the same name in different folders apart.
    const QByteArray digest = QCryptographicHash::hash(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                                       QCryptographicHash::Sha256)
                                  .toHex();
    // Twelve of the 64 hex digits are kept: fond.xlsx becomes "fond_", twelve digits and
    // ".sqlite".
    return path_text(source.stem()) + "_" + std::string(digest.constData(), 12) + ".sqlite";
}

}  // namespace ledvora
