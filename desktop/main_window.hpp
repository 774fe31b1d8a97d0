#pragma once
// The main window: toolbar of seven actions, the table of inventory rows, the status line. The
// window's state lives here; the widgets stay thin. The flows behind the load and export
// buttons are in load_flow and export_flow.
#include "desktop/desktop_operations.hpp"
#include "desktop/placement/dialog_placement.hpp"
#include "desktop/windows/help_window.hpp"
#include "desktop/jobs/job_runner.hpp"
#include "desktop/windows/record_window.hpp"
#include "print/print_options.hpp"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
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

// The letter of each button's label that, with Alt, presses it; Latin letters where the label
// has a Latin word, so that they work whatever the keyboard's script.
inline constexpr std::array<const char*, 7> BUTTON_ACCESS_KEYS = {"I", "M", "E", "x", "P", "У", "а"};

inline constexpr const char* FIND_LABEL = "Пронађи:";
inline constexpr const char* FIND_HINT = "део текста из било које колоне, ћирилицом или латиницом (Ctrl+F)";
inline constexpr const char* STOP_LABEL = "Откажи";

// The label with `key` marked as the access key (an ampersand before its first occurrence).
std::string with_access_key(std::string_view label, std::string_view key);

struct SortState {
    std::optional<std::string> column;
    bool descending = false;
    friend bool operator==(const SortState&, const SortState&) = default;
};

// A part of the window that was never connected: a fault of the program, not of the librarian,
// reported in the error box like any failure, so in Serbian.
[[noreturn]] void not_connected(const char* what);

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
    QLineEdit* find = nullptr;
    QProgressBar* progress_bar = nullptr;
    QPushButton* stop_button = nullptr;

    std::optional<std::filesystem::path> db;
    // The source file that `db` was loaded from; the save dialogs propose its name.
    std::optional<std::filesystem::path> source;
    QPointer<RecordWindow> record_window;
    SortState sort_state;
    std::optional<int> toolbar_width;
    JobRunner jobs;

    NativeDialogs dialogs;
    DesktopOperations operations;
    // The help and About windows open here. Until connect_dialogs (or a test) puts them in, the
    // help buttons and the print options fail with a text saying so.
    std::function<void(HelpKind kind)> show_help = [](HelpKind) { not_connected("прозори упутства и о апликацији"); };
    HelpWindows help_windows;
    // Whether the About window was shown in an earlier run; when not, it opens by itself soon
    // after the start.
    std::function<bool()> about_was_shown = [] { return true; };
    // The print options before a PDF; nothing when the librarian cancels.
    std::function<std::optional<PrintOptions>()> choose_pdf_range = []() -> std::optional<PrintOptions> {
        not_connected("прозор опција штампе");
    };
};

// Builds the window with its toolbar (not yet laid out), table and status line, and connects
// the buttons and headings. The window is not shown.
std::unique_ptr<MainWindow> build_main_window(NativeDialogs dialogs, DesktopOperations operations);

void sort_column(MainWindow& main, const std::string& column);
// Lays the toolbar out for a new width; without one, for the window's width.
void layout_toolbar(MainWindow& main, std::optional<int> width = std::nullopt);

// For the flows behind the buttons: the heading's arrow as `sort_state` says, an information
// box and a file dialog centred over the window.
void show_sort_indicator(MainWindow& main);
void show_information(MainWindow& main, const std::string& title, const std::string& message);
// An information box with buttons of `choices` besides "OK": the one pressed, or empty.
std::string ask_information(MainWindow& main, const std::string& title, const std::string& message,
                            std::vector<std::string> choices);

// The find: shows the lines that contain `text` in some cell (script, case and diacritics
// aside) and says in the status line how many; an empty text shows every line again.
void find_rows(MainWindow& main, const std::string& text);
// Empties the find field and shows every line, without a status of its own.
void clear_find(MainWindow& main);
// Opens the record window for the line shown at `position`.
void show_row_record(MainWindow& main, std::size_t position);
std::string ask_for_path(MainWindow& main, const NativeDialog& dialog, NativeDialogOptions options);

}  // namespace ledvora
