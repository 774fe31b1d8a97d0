/*
 * Switches the table area between the table's page and the list of kept databases, and removes a
 * database once the question is answered with yes. Each listing reads the folder again, so a
 * removal ends with a new listing instead of taking one line out.
 */
#include "desktop/kept_flow.hpp"

#include "base/quoted_name.hpp"
#include "desktop/common/qt_text.hpp"

#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>

namespace ledvora {

void list_kept_catalogues(const KeptParts& parts)
{
    show_kept_list(parts.list, kept_catalogues(parts.load.operations.app_data_dir()));
    parts.area->setCurrentWidget(parts.list.page);
    // show_kept_list hides the lines when there are none, and a hidden widget cannot take the
    // keyboard.
    if (!parts.list.shown.empty()) parts.list.lines->setFocus(Qt::OtherFocusReason);
}

void leave_kept_list(const KeptParts& parts)
{
    if (!parts.load.loaded.db) return;
    parts.area->setCurrentWidget(parts.load.table.view->parentWidget());
    parts.load.table.view->setFocus(Qt::OtherFocusReason);
}

void remove_kept_catalogue(const KeptParts& parts, const std::filesystem::path& db)
{
    std::optional<std::string> source;
    for (const KeptCatalogue& kept : parts.list.shown) {
        // A database that could not be read has no facts, so the question then names it by its own
        // file name.
        if (kept.db == db && kept.facts) source = kept.facts->source_path;
    }
    const std::string message = "Да ли да обришем радну базу каталога " + quoted_name(kept_name(db, source)) + " (" +
                                path_text(db) +
                                ")? Извор остаје какав јесте; каталог се поново добија његовим учитавањем.";
    if (ask_question(parts.load.dialogs, REMOVE_TITLE, message, {REMOVE_CHOICE}) != REMOVE_CHOICE) return;
    // Should this throw, the steps below are skipped, and both the loaded catalogue and the list
    // stay as they were.
    remove_kept_database(db);
    const LoadParts& load = parts.load;
    // The table no longer has a database behind it.
    if (load.loaded.db == db) forget_catalogue(load);
    set_status(load.jobs, "Обрисана је радна база " + quoted_name(path_text(db)) + ".");
    list_kept_catalogues(parts);
}

}  // namespace ledvora
