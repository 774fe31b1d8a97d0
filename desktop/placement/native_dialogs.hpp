#pragma once
// The toolkit's own open, save and message dialogs, as the desktop calls them.
#include "desktop/placement/dialog_placement.hpp"

namespace ledvora {

// The question's button that answers no.
inline constexpr const char* CANCEL_LABEL = "Откажи";

NativeDialogs native_dialogs();

// The filter line the toolkit's file dialogs take: "ISO датотеке (*.iso);;Све датотеке (*.*)".
std::string file_dialog_filter(const std::vector<FileFilter>& filters);

}  // namespace ledvora
