#pragma once
// The desktop's settings file, ui_settings.json in the application data folder: one JSON
// object, of which the program reads and writes `about_shown`, the folders last used for each
// kind of output and for the sources, the main window's layout, where the last book of each
// working database ended and the library's name. Plain code, no widgets.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

inline constexpr std::string_view UI_SETTINGS_FILE = "ui_settings.json";

// True only when the settings file in `app_data` holds an object whose `about_shown` is the
// JSON value true. A missing or unreadable file, text that is not UTF-8 JSON (a byte-order
// mark included) and any other value all read as false.
bool about_was_shown(const std::filesystem::path& app_data);

// Records `about_shown` as true, keeping the object's other members in place: the folder is
// created with its parents, the object written to a new temporary file beside the settings
// file and renamed over it. A settings file that does not hold an object is replaced by a new
// one. Fails with the file system's error when the folder or the file cannot be written; the
// old settings file is then left as it was.
void mark_about_shown(const std::filesystem::path& app_data);

// The keys of the folders last used for a workbook and for a book, and of the folder of the
// source loaded last.
inline constexpr std::string_view EXCEL_FOLDER_KEY = "excel_folder";
inline constexpr std::string_view PDF_FOLDER_KEY = "pdf_folder";
inline constexpr std::string_view SOURCE_FOLDER_KEY = "source_folder";

// The folder text (UTF-8) stored under `key`, or nothing when the file does not hold a text there.
std::optional<std::string> remembered_folder(const std::filesystem::path& app_data, std::string_view key);
// Stores `folder` under `key`, keeping every other member in place, written as mark_about_shown
// writes the file.
void remember_folder(const std::filesystem::path& app_data, std::string_view key, const std::string& folder);

// The main window as the librarian left it: its content area's place and size while not
// maximised (in the toolkit's pixels), whether it was maximised, and each column's width by the
// column's key. Stored under `main_window` as {"x", "y", "width", "height", "maximized"} and
// under `column_widths` as {"broj": 110, ...}.
inline constexpr std::string_view MAIN_WINDOW_KEY = "main_window";
inline constexpr std::string_view COLUMN_WIDTHS_KEY = "column_widths";
struct WindowLayout {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};
using ColumnWidths = std::map<std::string, int, std::less<>>;

// The layout stored, or nothing unless all five members are there, the place within ±1,000,000
// pixels and the size from 1 to 1,000,000.
std::optional<WindowLayout> remembered_window_layout(const std::filesystem::path& app_data);
// The widths stored, each from 1 to 100,000 pixels; any other member is left out.
ColumnWidths remembered_column_widths(const std::filesystem::path& app_data);
// Stores both in one write, keeping every other member in place, written as mark_about_shown
// writes the file.
void remember_window_layout(const std::filesystem::path& app_data, const WindowLayout& layout,
                            const ColumnWidths& widths);

// Where the last book printed from the window for one working database ended: its last
// inventory number and the number its last page carries.
struct PrintedBook {
    std::string last_number;
    std::int64_t last_page = 0;
    friend bool operator==(const PrintedBook&, const PrintedBook&) = default;
};

// The books are kept under this key, one member per working database's file name.
inline constexpr std::string_view PRINTED_BOOKS_KEY = "printed_books";

// The book remembered for the working database named `db_name`, or nothing when the file holds
// none there, or one without a text number and a page number of at least 1.
std::optional<PrintedBook> printed_book(const std::filesystem::path& app_data, std::string_view db_name);
// Stores `book` for `db_name`, keeping the other databases' books and every other member, written
// as mark_about_shown writes the file.
void remember_printed_book(const std::filesystem::path& app_data, std::string_view db_name, const PrintedBook& book);

inline constexpr std::string_view LIBRARY_NAME_KEY = "library_name";

// The library's name for the title and certification pages, or nothing when none is kept.
std::optional<std::string> remembered_library_name(const std::filesystem::path& app_data);
void remember_library_name(const std::filesystem::path& app_data, const std::string& name);

// The object as the settings file holds it: members separated by ", ", a colon and one space
// after each key, characters outside ASCII as themselves, no indentation, no final line break.
// Takes the text of a JSON value; exposed for the tests.
std::string settings_json_text(std::string_view json);

}  // namespace ledvora
