#include "desktop/load_work.hpp"

#include "base/failure.hpp"
#include "base/replacing_file.hpp"
#include "desktop/qt_text.hpp"
#include "desktop/working_database.hpp"

#include <system_error>

namespace ledvora {

namespace {

// The pending file: a new, empty, uniquely named file beside the target, ending in ".sqlite".
ReplacingFile pending_file(const std::filesystem::path& target)
{
    try {
        return ReplacingFile(target, ".sqlite");
    } catch (const std::system_error&) {
        throw Failure("Привремена датотека не може да се направи у фасцикли " + path_text(target.parent_path()) + ".");
    }
}

std::int64_t import_source(const LoadRequest& request, const std::filesystem::path& source,
                           const std::filesystem::path& pending, const DesktopOperations& operations)
{
    switch (request.kind) {
    case SourceKind::Excel:
        return operations.import_excel(source, pending);
    case SourceKind::Mst:
        return operations.import_mst(source, pending, request.xrf);
    case SourceKind::Iso:
        break;
    }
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

    // Removed on every way out unless it was renamed onto the target.
    ReplacingFile pending = pending_file(result.target);
    result.imported = import_source(request, source, pending.temporary(), operations);
    try {
        pending.commit();
    } catch (const std::system_error&) {
        throw Failure("Радна база " + path_text(result.target) + " не може да се замени новом.");
    }
    result.displayed = operations.rows(result.target);
    return result;
}

}  // namespace ledvora
