/*
 * Ties each toolbar button to the flow it starts. One constant table serves both the callers that
 * ask for the actions and the assembly of the main window; an entry receives the window only when
 * it is run, so the table holds no state.
 */
#include "desktop/toolbar_actions.hpp"

#include "desktop/check_flow.hpp"
#include "desktop/export_flow.hpp"
#include "desktop/kept_flow.hpp"
#include "desktop/load_flow.hpp"

#include <array>

namespace ledvora {

namespace {

// Keys are spelled as in their labels, because with_access_key matches case and marks the first
// hit: "x" makes "E&xcel". The lambdas capture nothing, as `run` is a plain function pointer.
constexpr std::array<ToolbarAction, 9> ACTIONS = {{
    {"Учитај ISO фајл", "I", "", [](MainWindow& m) { load(load_parts(m), SourceKind::Iso); }},
    {"Учитај MST фајл из фолдера базе", "M", "", [](MainWindow& m) { load(load_parts(m), SourceKind::Mst); }},
    {"Извези у Excel фајл", "E", "", [](MainWindow& m) { export_to(export_parts(m), ExportKind::Excel); }},
    {"Учитај Excel фајл", "x", "", [](MainWindow& m) { load(load_parts(m), SourceKind::Excel); }},
    {"Изради PDF инвентарну књигу", "P", "", [](MainWindow& m) { export_to(export_parts(m), ExportKind::Pdf); }},
    {"Упутство за рад", "У", "F1", [](MainWindow& m) { m.show_help(HelpKind::Instructions); }},
    {"О апликацији", "а", "", [](MainWindow& m) { m.show_help(HelpKind::About); }},
    {"Раније учитани каталози", "Р", "", [](MainWindow& m) { list_kept_catalogues(kept_parts(m)); }},
    {"Провери податке", "в", "", [](MainWindow& m) { check_catalogue(check_parts(m)); }},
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
