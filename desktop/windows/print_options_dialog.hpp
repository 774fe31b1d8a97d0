#pragma once
// The modal dialog that asks for the print options of a book: the range of inventory numbers,
// the first page number, where the page number stands, the closing summary, the title and
// certification pages with the library's name, and the continuation of the previous book.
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

// What the dialog brings from earlier books: where the previous one of this working database
// ended, and the library's name last given.
struct PrintMemory {
    std::optional<PrintedBook> previous;
    std::string library_name;
};

class PrintOptionsDialog : public QDialog {
public:
    // Built with the defaults, owned by `main_window` and not yet shown; `db` is the working
    // database whose rows the range must reach. With a previous book, "Настави претходну књигу"
    // is offered beside what is known of it.
    PrintOptionsDialog(QWidget* main_window, std::filesystem::path db, ShowFailure show_failure,
                       PrintMemory memory = {});

    // Enables each range entry only while its box is unchecked.
    void toggle();
    // Sets every control as `choices` holds it.
    void show_choices(const PrintChoices& choices);
    // Fills the range and the start page so that the book goes on from the previous one; the
    // other choices stay as they are.
    void continue_previous();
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
    QCheckBox* title_page = nullptr;
    QCheckBox* certification_page = nullptr;
    QLineEdit* library_name = nullptr;
    // Only with a previous book: the button and what it continues.
    QPushButton* continue_book = nullptr;
    QLabel* previous_book = nullptr;
    QLabel* error = nullptr;
    QPushButton* proceed = nullptr;
    QPushButton* cancel = nullptr;

private:
    std::filesystem::path db_;
    ShowFailure show_failure_;
    std::optional<PrintedBook> previous_;
    std::optional<PrintOptions> result_;
};

// Opens the dialog centred over `main_window`, holds all input of the program until it closes,
// and returns the print options, or nothing when the librarian cancels.
std::optional<PrintOptions> choose_pdf_range(QWidget* main_window, const std::filesystem::path& db,
                                             const ShowFailure& show_failure, const PrintMemory& memory = {});

// The sentence beside "Настави претходну књигу": the previous book's last number and page.
std::string previous_book_text(const PrintedBook& previous);

}  // namespace ledvora
