#pragma once
// The window with the source record behind a table row. One is open at a time; asking for
// another record shows it in the same window. Ctrl+C copies the selected lines as the table
// copies its rows.
#include "desktop/windows/record_view.hpp"

#include <QPointer>
#include <QWidget>

#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ledvora {

inline constexpr int RECORD_WIDTH = 760;
inline constexpr int RECORD_HEIGHT = 520;

class RecordWindow : public QWidget {
public:
    explicit RecordWindow(QWidget* main_window);
    void show_view(const RecordView& view);
    // What Ctrl+C copies: the selected lines in order under the column headings, tab-separated;
    // with one line selected or none, the current cell's text alone.
    std::string copied_lines() const;

    QLabel* heading = nullptr;
    QTreeWidget* lines = nullptr;
    QPushButton* close_button = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Shows `view` in the open record window, or in a new one centred over the main window.
void show_record_window(QWidget* main_window, QPointer<RecordWindow>& open, const RecordView& view);

}  // namespace ledvora
