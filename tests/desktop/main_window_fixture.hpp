#pragma once
// A main window as the tests drive it: scripted dialogs, a hand-moved clock, the real core
// operations with the application data folder inside a temporary folder.
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/main_window.hpp"
#include "desktop_test_support.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace ledvora::test {

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();

    MainWindow& main() { return *main_; }
    std::filesystem::path data_dir() const { return dir_ / "Ledvora"; }
    // A copy of a file of examples/ in the temporary folder.
    std::filesystem::path example(const std::string& name, const std::string& as = "");
    // Presses a toolbar button (1 to 7) and runs any job it starts to its end.
    void press(int button);
    void press_without_waiting(int button);
    std::vector<InventoryRow> table_lines() const;
    // The files in the application data folder, the settings file aside.
    std::vector<std::string> data_files() const;

    TempDir dir_;
    ScriptedDialogs dialogs_;
    ManualClock clock_;
    std::unique_ptr<MainWindow> main_;
};

InventoryRow numbered_row(std::size_t number);

}  // namespace ledvora::test
