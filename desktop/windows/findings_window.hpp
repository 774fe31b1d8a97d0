#pragma once
// The window with the findings of the register check: how many of each kind at the top, the
// findings in a table sortable by its headings, Enter or a double click on one to show it in
// the main window, and the findings saved as a workbook. One is open at a time; a new check
// shows its findings in the same window.
#include "base/serbian_counts.hpp"
#include "inventory/register_check.hpp"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace ledvora {

class FindingsTableModel;

inline constexpr const char* FINDINGS_WINDOW_TITLE = "Провера података";
inline constexpr int FINDINGS_WIDTH = 980;
inline constexpr int FINDINGS_HEIGHT = 460;
inline constexpr CountForms FINDINGS = {"налаз", "налаза", "налаза"};

// One check's findings and what was checked.
struct FindingsView {
    std::filesystem::path db;  // the working database checked
    std::string scope;         // "целог каталога", "распона од 10 до краја"
    std::vector<Finding> findings;
};

struct FindingsCalls {
    // A finding was activated; `db` is the working database its check read.
    std::function<void(const Finding& finding, const std::filesystem::path& db)> show;
    // "Сачувај у Excel", with the findings in the check's order.
    std::function<void(const std::vector<Finding>& findings)> save;
};

class FindingsWindow : public QWidget {
public:
    FindingsWindow(QWidget* main_window, FindingsCalls calls);
    void show_view(FindingsView view);

    QLabel* heading = nullptr;
    QLabel* counts = nullptr;
    QTableView* table = nullptr;
    FindingsTableModel* model = nullptr;
    QPushButton* save_button = nullptr;
    QPushButton* close_button = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FindingsCalls calls_;
    std::filesystem::path db_;
};

// The heading above the counts: "Провера целог каталога: 111 налаза."
std::string findings_heading(const std::string& scope, std::size_t count);

// Shows `view` in the open findings window, or in a new one centred over the main window.
void show_findings_window(QWidget* main_window, QPointer<FindingsWindow>& open, FindingsView view, FindingsCalls calls);

}  // namespace ledvora
