/*
 * Joins the core's operations with the desktop's own; open_file and show_in_folder share a type,
 * so swapping them would still compile.
 */
#include "desktop/desktop_operations.hpp"

#include "desktop/file_opening.hpp"
#include "desktop/settings/app_data_folder.hpp"

namespace ledvora {

DesktopOperations desktop_operations()
{
    return {core_operations(), [] { return app_data_dir(); }, open_with_system, show_in_folder};
}

}  // namespace ledvora
