#pragma once
// What the window calls: the core's operations, and what only the desktop has (the application
// data folder, opening a file written, showing it in its folder). The real ones come from
// desktop_operations(); tests replace single ones.
#include "operations/operations.hpp"

#include <filesystem>
#include <functional>

namespace ledvora {

struct DesktopOperations : Operations {
    std::function<Path()> app_data_dir;
    // What the information box after an export offers for the file written.
    std::function<void(const Path& file)> open_file;
    std::function<void(const Path& file)> show_in_folder;
};

DesktopOperations desktop_operations();

}  // namespace ledvora
