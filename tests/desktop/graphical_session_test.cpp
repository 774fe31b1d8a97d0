// Whether the window can open: a display named, or a Qt platform chosen by hand.
#include "desktop/graphical_session.hpp"

#include <gtest/gtest.h>

#include <map>

namespace ledvora {
namespace {

TEST(GraphicalSession, ADisplayOrAChosenPlatformIsNeeded)
{
    using Environment = std::map<std::string, std::string>;
    const std::pair<Environment, bool> cases[] = {
        {{}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, false},
        {{{"TERM", "xterm"}, {"HOME", "/root"}}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{{"DISPLAY", ""}, {"QT_QPA_PLATFORM", "offscreen"}}, true},
    };
    for (const auto& [environment, expected] : cases) {
        // Named in the capture: clang 14, which clang-tidy uses, cannot capture a structured binding.
        const EnvironmentLookup lookup = [&environment = environment](const char* name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            if (found == environment.end()) return std::nullopt;
            return found->second;
        };
#ifdef _WIN32
        // Windows always has its desktop.
        EXPECT_TRUE(graphical_session_available(lookup));
#else
        EXPECT_EQ(graphical_session_available(lookup), expected) << environment.size() << " variables";
        if (!expected) {
            try {
                require_graphical_session(lookup);
                ADD_FAILURE() << "no failure without a display";
            } catch (const std::exception& failure) {
                EXPECT_STREQ(failure.what(), NO_GRAPHICAL_SESSION);
            }
        }
#endif
    }
}

}  // namespace
}  // namespace ledvora
