#include "desktop/graphical_session.hpp"

#include "base/failure.hpp"

#include <cstdlib>

namespace ledvora {

bool graphical_session_available([[maybe_unused]] const EnvironmentLookup& environment)
{
#ifdef _WIN32
    return true;
#else
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const std::optional<std::string> value = environment(name);
        if (value && !value->empty()) return true;
    }
    return false;
#endif
}

void require_graphical_session(const EnvironmentLookup& environment)
{
    if (!graphical_session_available(environment)) throw Failure(NO_GRAPHICAL_SESSION);
}

std::optional<std::string> process_environment(const char* name)
{
    // Only whether a value is there and empty matters: its bytes are never read as text.
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace ledvora
