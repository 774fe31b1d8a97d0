#pragma once
// The main window: toolbar of seven actions, the table of inventory rows, the status line, and
// the flows behind the buttons. The window's state lives here; the widgets stay thin.
#include "desktop/desktop_operations.hpp"
#include "desktop/dialog_placement.hpp"
#include "desktop/help_window.hpp"
#include "desktop/job_runner.hpp"
#include "print/print_options.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace ledvora {

class InventoryTableModel;

inline constexpr const char* WINDOW_TITLE = "ТАРВИН инвентарна књига монографских публикација – CDS/ISIS";
inline constexpr const char* INITIAL_STATUS = "Изаберите ISO, MST или Excel датотеку.";
inline constexpr int WINDOW_WIDTH = 1250;
inline constexpr int WINDOW_HEIGHT = 570;
inline constexpr std::size_t FILL_CHUNK = 150;
inline constexpr int FILL_PAUSE_MILLISECONDS = 1;
inline constexpr int ABOUT_DELAY_MILLISECONDS = 250;

inline constexpr std::array<const char*, 7> BUTTON_LABELS = {
    "Учитај ISO фајл",
    "Учитај MST фајл из фолдера базе",
    "Извези у Excel фајл",
    "Учитај Excel фајл",
    "Изради PDF инвентарну књигу",
    "Упутство за рад",
    "О апликацији",
};

struct SortState {
    std::optional<std::string> column;
    bool descending = false;
    friend bool operator==(const SortState&, const SortState&) = default;
};

struct MainWindow {
    std::unique_ptr<QWidget> window;
    QFrame* toolbar = nullptr;
    // Holds the buttons' grid inside the toolbar; it is never narrower than the grid needs, so a
    // row that the shared column widths make too long runs past the toolbar's edge instead of
    // squeezing its buttons.
    QWidget* toolbar_grid = nullptr;
    std::array<QPushButton*, 7> buttons{};
    QTableView* table = nullptr;
    InventoryTableModel* model = nullptr;
    QLabel* status_line = nullptr;

    std::optional<std::filesystem::path> db;
    SortState sort_state;
    std::optional<int> toolbar_width;
    JobRunner jobs;

    NativeDialogs dialogs;
    DesktopOperations operations;
    // The help and About windows open here ("instructions" or "about").
    std::function<void(const std::string& kind)> show_help = [](const std::string&) {};
    HelpWindows help_windows;
    // Whether the About window was shown in an earlier run; when not, it opens by itself soon
    // after the start.
    std::function<bool()> about_was_shown = [] { return true; };
    // The print options before a PDF; nothing when the librarian cancels.
    std::function<std::optional<PrintOptions>()> choose_pdf_range = [] { return std::optional<PrintOptions>(PrintOptions{}); };
};

// Builds the window with its toolbar (not yet laid out), table and status line, and connects
// the buttons and headings. The window is not shown.
std::unique_ptr<MainWindow> build_main_window(NativeDialogs dialogs, DesktopOperations operations);

void load(MainWindow& main, const std::string& kind);
void export_to(MainWindow& main, const std::string& kind);
void sort_column(MainWindow& main, const std::string& column);
// Lays the toolbar out for a new width; without one, for the window's width.
void layout_toolbar(MainWindow& main, std::optional<int> width = std::nullopt);

}  // namespace ledvora
