/*
 * Builds a main window over scripted dialogs and a hand-moved clock and works it through its
 * toolbar buttons. A press clicks the button and then steps the started job to its end, after
 * which the table's lines and the data folder's files can be read back.
 */
#include "main_window_fixture.hpp"

#include "desktop/common/qt_text.hpp"
#include "desktop/settings/ui_settings.hpp"
#include "desktop/toolbar_actions.hpp"

#include <QPushButton>

namespace ledvora::test {

MainWindowTest::MainWindowTest()
{
    DesktopOperations operations = desktop_operations();
    // Redirected before the window is built, so its loads go to the temporary folder; the path is
    // captured by value.
    operations.app_data_dir = [folder = data_dir()] { return folder; };
    main_ = build_main_window(dialogs_.dialogs(), operations);
    main_->jobs.scheduler = clock_.scheduler();
}

std::filesystem::path MainWindowTest::example(const std::string& name, const std::string& as)
{
    const std::filesystem::path copy = dir_ / (as.empty() ? name : as);
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(source_dir() / "examples" / name, copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy;
}

void MainWindowTest::press_without_waiting(int button)
{
    // Buttons count from 1, so button 1 is index 0; at() throws for a number past the toolbar.
    main_->toolbar.buttons.at(static_cast<std::size_t>(button - 1))->click();
}

void MainWindowTest::press(int button)
{
    press_without_waiting(button);
    run_job_to_end(main_->jobs, clock_);
}

std::vector<InventoryRow> MainWindowTest::table_lines() const
{
    std::vector<InventoryRow> lines;
    for (std::size_t i = 0; i < main_->table.model->line_count(); ++i) lines.push_back(main_->table.model->line(i));
    return lines;
}

std::vector<std::string> MainWindowTest::data_files() const
{
    std::vector<std::string> names;
    if (!std::filesystem::exists(data_dir())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir())) {
        const std::string name = path_text(entry.path().filename());
        if (name != UI_SETTINGS_FILE) names.push_back(name);
    }
    // A directory_iterator promises no order; sorting lets a test compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

InventoryRow numbered_row(std::size_t number)
{
    InventoryRow row;
    row[BROJ] = std::to_string(number);
    row[NASLOV] = "Наслов " + std::to_string(number);
    return row;
}

}  // namespace ledvora::test
