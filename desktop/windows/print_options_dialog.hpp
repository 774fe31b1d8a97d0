#pragma once
// The modal dialog that asks for the print options of a book: the range of inventory numbers,
// the first page number, where the page number stands, and the closing summary.
#include "desktop/windows/print_choices.hpp"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ledvora {

inline constexpr const char* PRINT_DIALOG_TITLE = "Одаберите опције за штампу";
inline constexpr const char* PRINT_ERROR_COLOUR = "#a02020";

// Shows the text of a failure that is none of the dialog's own checks (a working database that
// can no longer be read); the dialog stays open.
using ShowFailure = std::function<void(std::exception_ptr failure)>;

class PrintOptionsDialog : public QDialog {
public:
    // Built with the defaults, owned by `main_window` and not yet shown; `db` is the working
    // database whose rows the range must reach.
    PrintOptionsDialog(QWidget* main_window, std::filesystem::path db, ShowFailure show_failure);

    // Enables each range entry only while its box is unchecked.
    void toggle();
    // Checks the choices; when they pass, keeps the print options and closes the dialog, else
    // shows the first failing check's message and stays open.
    void confirm();

    // The choices as the controls hold them now.
    PrintChoices choices() const;
    const std::optional<PrintOptions>& result() const { return result_; }

    QCheckBox* from_start = nullptr;
    QCheckBox* to_end = nullptr;
    QLineEdit* first = nullptr;
    QLineEdit* last = nullptr;
    QLineEdit* start_page = nullptr;
    QRadioButton* margin_top = nullptr;
    QRadioButton* margin_bottom = nullptr;
    QRadioButton* position_center = nullptr;
    QRadioButton* position_right = nullptr;
    QCheckBox* print_summary = nullptr;
    QLabel* error = nullptr;
    QPushButton* proceed = nullptr;
    QPushButton* cancel = nullptr;

private:
    std::filesystem::path db_;
    ShowFailure show_failure_;
    std::optional<PrintOptions> result_;
};

// Opens the dialog centred over `main_window`, holds all input of the program until it closes,
// and returns the print options, or nothing when the librarian cancels.
std::optional<PrintOptions> choose_pdf_range(QWidget* main_window, const std::filesystem::path& db,
                                             const ShowFailure& show_failure);

}  // namespace ledvora
