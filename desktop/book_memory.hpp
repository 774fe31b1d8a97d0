#pragma once
// What the print options remember between books, in the settings file: where the last book of
// each working database ended, and the library's name. A settings file that cannot be read
// counts as holding nothing, and one that cannot be written costs only the offer next time,
// never the book.
#include "desktop/windows/print_options_dialog.hpp"
#include "print/pdf_book.hpp"

#include <filesystem>
#include <functional>

namespace ledvora {

using AppDataFolder = std::function<std::filesystem::path()>;

// The previous book of `db` and the library's name last given.
PrintMemory remembered_print_memory(const AppDataFolder& app_data, const std::filesystem::path& db);

// Keeps the library's name of `chosen` when it differs from the one remembered.
void keep_library_name(const AppDataFolder& app_data, const PrintMemory& remembered, const PrintOptions& chosen);

// Keeps where a book of `db` just written ends; a book without rows ends nowhere and leaves the
// previous one remembered.
void remember_book_end(const AppDataFolder& app_data, const std::filesystem::path& db, const BookWritten& written);

}  // namespace ledvora
