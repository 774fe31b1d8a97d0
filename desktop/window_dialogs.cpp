/*
 * Fills the main window's callbacks with the real dialogs and the settings lookup. The callbacks
 * hold `main` by reference, so it must stay where it is for as long as they can be called; the
 * data folder is asked for at each use.
 */
#include "desktop/window_dialogs.hpp"

#include "desktop/book_memory.hpp"
#include "desktop/windows/help_window.hpp"
#include "desktop/windows/print_options_dialog.hpp"
#include "desktop/settings/ui_settings.hpp"

namespace ledvora {

void connect_dialogs(MainWindow& main)
{
    main.show_help = [&main](HelpKind kind) {
        show_help(main.window.get(), main.help_windows, kind, main.operations.app_data_dir());
    };
    main.about_was_shown = [&main] { return about_was_shown(main.operations.app_data_dir()); };
    main.choose_pdf_range = [&main]() -> std::optional<PrintOptions> {
        // The export flow asks only once a working database is loaded.
        if (!main.loaded.db) return std::nullopt;
        const PrintMemory memory = remembered_print_memory(main.operations.app_data_dir, *main.loaded.db);
        std::optional<PrintOptions> options = choose_pdf_range(
            main.window.get(), *main.loaded.db, [&main](std::exception_ptr failure) { fail(main.jobs, failure); },
            memory);
        // Reached only after the dialog returned options; a dialog that returns none leaves the
        // remembered name as it was.
        if (options) keep_library_name(main.operations.app_data_dir, memory, *options);
        return options;
    };
}

}  // namespace ledvora
