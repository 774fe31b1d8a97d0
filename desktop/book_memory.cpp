#include "desktop/book_memory.hpp"

#include "desktop/common/qt_text.hpp"
#include "desktop/settings/ui_settings.hpp"

namespace ledvora {

namespace {

// The settings key of a working database: its file name, which the application data folder
// makes unique per source.
std::string db_key(const std::filesystem::path& db)
{
    return path_text(db.filename());
}

}  // namespace

PrintMemory remembered_print_memory(const AppDataFolder& app_data, const std::filesystem::path& db)
{
    PrintMemory memory;
    try {
        const std::filesystem::path folder = app_data();
        memory.previous = printed_book(folder, db_key(db));
        memory.library_name = remembered_library_name(folder).value_or("");
    } catch (const std::exception&) {
        // Nothing remembered: the dialog opens with its defaults.
    }
    return memory;
}

void keep_library_name(const AppDataFolder& app_data, const PrintMemory& remembered, const PrintOptions& chosen)
{
    if (chosen.library_name == remembered.library_name) return;
    try {
        remember_library_name(app_data(), chosen.library_name);
    } catch (const std::exception&) {
        // The name is asked again next time.
    }
}

void remember_book_end(const AppDataFolder& app_data, const std::filesystem::path& db, const BookWritten& written)
{
    if (!written.last_number) return;
    try {
        remember_printed_book(app_data(), db_key(db), {*written.last_number, written.last_page});
    } catch (const std::exception&) {
        // The next book's range and first page are then the librarian's to give.
    }
}

}  // namespace ledvora
