#pragma once
// The main window: the toolbar of actions, the find bar, the table of inventory rows and the
// status area, each a part that builds and wires itself; this assembles them and holds what the
// window knows. The flows behind the buttons take only the parts they use; the program's own
// toolbar is in toolbar_actions.
#include "desktop/check_flow.hpp"
#include "desktop/desktop_operations.hpp"
#include "desktop/export_flow.hpp"
#include "desktop/find_bar.hpp"
#include "desktop/inventory_table.hpp"
#include "desktop/jobs/job_runner.hpp"
#include "desktop/kept_flow.hpp"
#include "desktop/kept_list.hpp"
#include "desktop/load_flow.hpp"
#include "desktop/loaded_catalogue.hpp"
#include "desktop/placement/dialog_host.hpp"
#include "desktop/record_flow.hpp"
#include "desktop/status_area.hpp"
#include "desktop/toolbar.hpp"
#include "desktop/toolbar_action.hpp"
#include "desktop/windows/findings_window.hpp"
#include "desktop/windows/help_window.hpp"
#include "desktop/windows/record_window.hpp"

#include <QPointer>

#include <functional>
#include <memory>
#include <span>

class QStackedWidget;
class QWidget;

namespace ledvora {

inline constexpr const char* WINDOW_TITLE = "ТАРВИН инвентарна књига монографских публикација – CDS/ISIS";
inline constexpr const char* INITIAL_STATUS = "Изаберите ISO, MST или Excel датотеку.";
inline constexpr int WINDOW_WIDTH = 1250;
inline constexpr int WINDOW_HEIGHT = 570;
inline constexpr int ABOUT_DELAY_MILLISECONDS = 250;

// A part of the window that was never connected: a fault of the program, not of the librarian,
// reported in the error box like any failure, so in Serbian.
[[noreturn]] void not_connected(const char* what);

struct MainWindow {
    std::unique_ptr<QWidget> window;
    Toolbar toolbar;
    FindBar find;
    // The table area shows the table of the loaded catalogue, or the list of kept ones.
    QStackedWidget* table_area = nullptr;
    QWidget* table_page = nullptr;
    InventoryTable table;
    KeptList kept;
    StatusArea status;
    JobRunner jobs;
    DialogHost dialogs;
    DesktopOperations operations;
    LoadedCatalogue loaded;
    QPointer<RecordWindow> record_window;
    // Once `loaded` has changed: the status area names it and the table area shows its table.
    std::function<void()> catalogue_shown;
    // Opens the loaded working database again, as it now is (after another load replaced it).
    std::function<void()> reload;
    QPointer<FindingsWindow> findings_window;

    // The help and About windows open here. Until connect_dialogs (or a test) puts them in, the
    // help buttons and the print options fail with a text saying so.
    std::function<void(HelpKind kind)> show_help = [](HelpKind) { not_connected("прозори упутства и о апликацији"); };
    HelpWindows help_windows;
    // Whether the About window was shown in an earlier run; when not, it opens by itself soon
    // after the start.
    std::function<bool()> about_was_shown = [] { return true; };
    ChoosePrintOptions choose_pdf_range = []() -> std::optional<PrintOptions> {
        not_connected("прозор опција штампе");
    };
    // The register check of the book's range; assemble_main_window puts the check flow here.
    CheckBeforeBook check_before_book = [](const PrintOptions&, const std::function<void()>&) {
        not_connected("провера пре штампе");
    };
};

// Builds the window with its parts, a button for each of `actions` (the toolbar not yet laid
// out), and connects them; the table area lists the kept catalogues. The window is not shown.
std::unique_ptr<MainWindow> assemble_main_window(NativeDialogs dialogs, DesktopOperations operations,
                                                 std::span<const ToolbarAction> actions);

// The parts each flow uses.
LoadParts load_parts(MainWindow& main);
ExportParts export_parts(MainWindow& main);
RecordParts record_parts(MainWindow& main);
KeptParts kept_parts(MainWindow& main);
CheckParts check_parts(MainWindow& main);

}  // namespace ledvora
