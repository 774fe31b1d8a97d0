#pragma once
// The program's icon (resources/icon/ledvora.svg), rendered at build time into the sizes the
// window title, the task bar and the task switcher ask for, and built into the library.
#include <QIcon>

namespace ledvora {

// The sizes built into the library, in pixels.
inline constexpr int PROGRAM_ICON_SIZES[] = {16, 32, 48, 256};

QIcon program_icon();

}  // namespace ledvora
