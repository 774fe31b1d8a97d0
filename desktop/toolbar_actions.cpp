#include "desktop/toolbar_actions.hpp"

#include "desktop/check_flow.hpp"
#include "desktop/export_flow.hpp"
#include "desktop/kept_flow.hpp"
#include "desktop/load_flow.hpp"

#include <array>

namespace ledvora {

namespace {

// The Serbian layouts put У, А, Р and В on the Latin U, A, R and V.
constexpr std::string_view ALT_U[] = {"Alt+U"};
constexpr std::string_view ALT_A[] = {"Alt+A"};
constexpr std::string_view ALT_R[] = {"Alt+R"};
constexpr std::string_view ALT_V[] = {"Alt+V"};

constexpr std::array<ToolbarAction, 9> ACTIONS = {{
    {"Учитај ISO фајл", "I", "", [](MainWindow& m) { load(load_parts(m), SourceKind::Iso); }},
    {"Учитај MST фајл из фолдера базе", "M", "", [](MainWindow& m) { load(load_parts(m), SourceKind::Mst); }},
    {"Извези у Excel фајл", "E", "", [](MainWindow& m) { export_to(export_parts(m), ExportKind::Excel); }},
    {"Учитај Excel фајл", "x", "", [](MainWindow& m) { load(load_parts(m), SourceKind::Excel); }},
    {"Изради PDF инвентарну књигу", "P", "", [](MainWindow& m) { export_to(export_parts(m), ExportKind::Pdf); }},
    {"Упутство за рад", "У", "F1", [](MainWindow& m) { m.show_help(HelpKind::Instructions); }, ALT_U},
    {"О апликацији", "а", "", [](MainWindow& m) { m.show_help(HelpKind::About); }, ALT_A},
    {"Раније учитани каталози", "Р", "", [](MainWindow& m) { list_kept_catalogues(kept_parts(m)); }, ALT_R},
    {"Провери податке", "в", "", [](MainWindow& m) { check_catalogue(check_parts(m)); }, ALT_V},
}};

}  // namespace

std::span<const ToolbarAction> toolbar_actions()
{
    return ACTIONS;
}

std::unique_ptr<MainWindow> build_main_window(NativeDialogs dialogs, DesktopOperations operations)
{
    return assemble_main_window(std::move(dialogs), std::move(operations), ACTIONS);
}

}  // namespace ledvora
