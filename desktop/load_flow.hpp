#pragma once
// The flow behind the three load buttons: the source (and for a master file its XRF file)
// asked for, the import run as a job, then the table filled in chunks and the working database
// switched with the last one.
#include "desktop/load_work.hpp"
#include "desktop/main_window.hpp"

namespace ledvora {

void load(MainWindow& main, SourceKind kind);
// The same flow for a source already chosen (a file dropped on the window).
void load_file(MainWindow& main, SourceKind kind, const std::filesystem::path& source);

}  // namespace ledvora
