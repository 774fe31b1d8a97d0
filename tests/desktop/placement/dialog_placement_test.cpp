/*
 * Checks where a dialog or window lands relative to its owner, from plain arithmetic up to real
 * widgets. The rectangle tests run tables of cases through pure functions; the native dialog tests
 * put a lambda in place of the system dialog, so nothing opens; the last test moves unshown
 * widgets on the actual screen. Tests that create a QWidget need a running QApplication. Table
 * rows are checked with EXPECT, so one failing row does not hide the others.
 */
#include "desktop/placement/centered_position.hpp"
#include "desktop/placement/dialog_placement.hpp"

#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace ledvora {
namespace {

TEST(CenteredPosition, HalvesRoundTowardNegativeInfinity)
{
    struct Case {
        ScreenRect owner;
        std::int64_t width;
        std::int64_t height;
        ScreenPoint expected;
    };
    // The empty owner in the last row acts as a point: (0 - 3) / 2 = -1.5 goes down to -2, so x is
    // 10 - 2 = 8, and y is 20 - 3 = 17.
    const Case cases[] = {
        {{100, 50, 800, 600}, 400, 300, {300, 200}},
        {{100, 50, 800, 600}, 401, 301, {299, 199}},  // (800 - 401) / 2 = 199.5 gives 199
        {{0, 0, 500, 400}, 601, 400, {-51, 0}},       // 101 wider: 51 to the left, not 50
        {{0, 0, 500, 400}, 600, 500, {-50, -50}},
        {{-1920, -200, 1000, 700}, 300, 200, {-1570, 50}},  // an owner left of and above the origin
        {{10, 20, 0, 0}, 3, 5, {8, 17}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centered_position(c.owner, c.width, c.height), c.expected)
            << c.owner.x << "," << c.owner.y << " " << c.owner.width << "x" << c.owner.height << " / " << c.width << "x"
            << c.height;
    }
}

TEST(CenteredPosition, FloorHalfOfOddAndEvenValues)
{
    // Only the negative odd values tell flooring from C++ division, which truncates toward zero:
    // -101 / 2 is -50 there, but -51 here.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 0},   {1, 0},      {2, 1},   {-1, -1},
                                                           {-2, -1}, {-101, -51}, {101, 50}};
    for (const auto& [value, half] : cases) EXPECT_EQ(floor_half(value), half) << value;
    EXPECT_EQ(MOVE_ONLY_FLAGS, 1u + 4u + 16u);
}

TEST(CenteredNativeDialog, RunsTheDialogOwnedByTheParentAndPassesItsResultOn)
{
    QWidget parent;
    QWidget stranger;
    NativeDialogOptions options;
    // A different parent is set beforehand, so the test can tell replacing it from merely passing
    // the options through.
    options.parent = &stranger;
    options.title = "Учитај ISO фајл";
    options.filters = {{"ISO датотеке", "*.iso"}};
    NativeDialogOptions seen;
    const std::string result = centered_native_dialog(
        &parent,
        [&](const NativeDialogOptions& given) {
            seen = given;
            return std::string("/библиотека/каталог.iso");
        },
        options);
    EXPECT_EQ(result, "/библиотека/каталог.iso");
    EXPECT_EQ(seen.parent, &parent);
    EXPECT_EQ(seen.title, "Учитај ISO фајл");
    // Fatal on a mismatch, because the next line indexes the first filter.
    ASSERT_EQ(seen.filters.size(), 1u);
    EXPECT_EQ(seen.filters[0].pattern, "*.iso");
}

TEST(CenteredNativeDialog, ACancelGivesEmptyTextAndAFailureReachesTheCaller)
{
    QWidget parent;
    EXPECT_EQ(centered_native_dialog(&parent, [](const NativeDialogOptions&) { return std::string(); }, {}), "");
    // The lambda needs its written return type: with only a throw in its body it would deduce
    // void.
    EXPECT_THROW(centered_native_dialog(
                     &parent, [](const NativeDialogOptions&) -> std::string { throw std::runtime_error("дијалог"); },
                     {}),
                 std::runtime_error);
}

TEST(KeptWithin, AWindowIsMovedOnlyAsFarAsTheAreaNeeds)
{
    const ScreenRect area{0, 40, 1920, 1000};
    struct Case {
        ScreenPoint at;
        std::int64_t width, height;
        ScreenPoint expected;
    };
    // The far edges are 1920 and 1040, hence 1920 - 800 = 1120 and 1040 - 600 = 440. For the
    // oversized window they would give -80 and -160, so the near edges must win.
    const Case cases[] = {
        {{100, 100}, 800, 600, {100, 100}},    // inside: stays
        {{100, -25}, 800, 600, {100, 40}},     // above the area: down to its top
        {{1500, 500}, 800, 600, {1120, 440}},  // past the right and bottom edges: back in
        {{-900, 300}, 800, 600, {0, 300}},     // left of the area
        {{-50, -50}, 2000, 1200, {0, 40}},     // larger than the area: its corner, title bar reachable
        {{1120, 440}, 800, 600, {1120, 440}},  // touching both far edges exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kept_within(c.at, c.width, c.height, area), c.expected) << c.at.x << "," << c.at.y;
    }
}

TEST(CenterWindow, CentresOverTheMainWindowAndKeepsTheWindowOnTheScreen)
{
    QWidget probe;
    const QRect area = probe.screen()->availableGeometry();
    // The rows are built relative to the screen's area, and their expected positions hold only if
    // it has this much room.
    ASSERT_GE(area.width(), 800);
    ASSERT_GE(area.height(), 600);
    const int x = area.x();
    const int y = area.y();
    struct Case {
        const char* what;
        QRect main;
        QSize window;
        QPoint expected;
    };
    // In the second row centring gives a left edge 351 from the right side, since (300 - 401) / 2
    // rounds to -51; a width of 401 would stick out by 50, so it is pulled back.
    const Case cases[] = {
        {"room enough: centred, halves rounded down", {x + 100, y + 100, 600, 400}, {301, 201}, {x + 249, y + 199}},
        {"past the right edge",
         {x + area.width() - 300, y + 100, 300, 200},
         {401, 301},
         {x + area.width() - 401, y + 49}},
        {"the main window off the screen", {x - 900, y - 300, 600, 400}, {300, 201}, {x, y}},
        {"above the screen's top", {x + 100, y, 600, 100}, {300, 301}, {x + 250, y}},
        {"larger than the screen: made as large as its area", area, area.size() + QSize(100, 100), {x, y}},
    };
    for (const Case& c : cases) {
        // Fresh widgets for each row keep an earlier size or position from carrying over.
        QWidget main_window;
        main_window.setGeometry(c.main);
        QWidget window;
        window.resize(c.window);
        center_window(&main_window, &window);
        EXPECT_EQ(window.pos(), c.expected) << c.what;
        // The main window is not shown: it has no frame to count.
        EXPECT_EQ(window.size(), c.window.boundedTo(area.size())) << c.what;
    }
}

}  // namespace
}  // namespace ledvora
