#include "desktop/load_work.hpp"

#include "desktop/qt_text.hpp"
#include "desktop/working_database.hpp"
#include "base/failure.hpp"

#include <QTemporaryFile>

namespace ledvora {

namespace {

// A new, empty, uniquely named file in `folder` ending in ".sqlite", closed again.
std::filesystem::path create_pending_file(const std::filesystem::path& folder)
{
    QTemporaryFile file(qt_text(path_text(folder / "pending-XXXXXX.sqlite")));
    file.setAutoRemove(false);
    if (!file.open()) {
        throw Failure("Привремена датотека не може да се направи у фасцикли " + path_text(folder) + ".");
    }
    const std::filesystem::path path = utf8_path(utf8_text(file.fileName()));
    file.close();
    return path;
}

std::int64_t import_source(const LoadRequest& request, const std::filesystem::path& source,
                           const std::filesystem::path& pending, const DesktopOperations& operations)
{
    if (request.kind == "Excel") return operations.import_excel(source, pending);
    if (request.kind == "MST") return operations.import_mst(source, pending, request.xrf);
    return operations.import_iso(source, pending);
}

}  // namespace

LoadResult load_work(const LoadRequest& request, const DesktopOperations& operations)
{
    std::error_code error;
    std::filesystem::create_directories(request.data_dir, error);
    if (error) throw Failure("Фасцикла " + path_text(request.data_dir) + " не може да се направи.");
    const std::filesystem::path source = std::filesystem::canonical(request.source, error);
    if (error) throw Failure("Датотека " + path_text(request.source) + " не постоји или није доступна.");
    LoadResult result;
    result.target = request.data_dir / utf8_path(working_database_name(source));

    const std::filesystem::path pending = create_pending_file(request.data_dir);
    try {
        result.imported = import_source(request, source, pending, operations);
        std::filesystem::rename(pending, result.target, error);
        if (error) throw Failure("Радна база " + path_text(result.target) + " не може да се замени новом.");
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(pending, ignored);
        throw;
    }
    result.displayed = operations.rows(result.target);
    return result;
}

}  // namespace ledvora
