#pragma once
// Whether the window can open at all: without a graphical session Qt ends the program with its
// own English lines, so the program looks first and fails with a sentence of its own.
#include <functional>
#include <optional>
#include <string>

namespace ledvora {

// The environment as the check reads it: a variable's value, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// True on Windows; elsewhere when an X or Wayland display is named, or a Qt platform is chosen
// by hand (QT_QPA_PLATFORM, for example offscreen).
bool graphical_session_available(const EnvironmentLookup& environment);

// Fails with the program's sentence when graphical_session_available says no.
void require_graphical_session(const EnvironmentLookup& environment);

// The process's own environment.
std::optional<std::string> process_environment(const char* name);

inline constexpr const char* NO_GRAPHICAL_SESSION =
    "Прозор програма може да се отвори само у графичком окружењу; без њега програм ради из "
    "командне линије (ledvora ИЗВОР ...).";

}  // namespace ledvora
