/*
 * Builds the search row above the table and runs the search. Typing passes the field's text as
 * UTF-8 to calls.changed; find_rows filters the model and returns the status text, and clear_find
 * empties field and filter together. build_find_bar must run first, since enable_find and
 * clear_find use the label and field it stores.
 */
#include "desktop/find_bar.hpp"

#include "base/serbian_counts.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/inventory_table.hpp"
#include "desktop/table/inventory_table_model.hpp"
#include "desktop/toolbar.hpp"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace ledvora {

void build_find_bar(FindBar& find, QWidget* window, QBoxLayout* root, FindCalls calls)
{
    // Seen without knowing its shortcut.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 6);
    row->setSpacing(6);
    auto* label = new QLabel(qt_text(with_access_key(FIND_LABEL, "П")), window);
    find.label = label;
    find.field = new QLineEdit(window);
    find.field->setPlaceholderText(qt_text(FIND_HINT));
    find.field->setClearButtonEnabled(true);
    label->setBuddy(find.field);
    row->addWidget(label);
    row->addWidget(find.field, 1);
    root->addLayout(row);

    // Only changed is moved out of calls; to_table is still needed whole by the two connections
    // below.
    QObject::connect(find.field, &QLineEdit::textChanged, window,
                     [changed = std::move(calls.changed)](const QString& text) { changed(utf8_text(text)); });
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Escape), find.field);
    // Limits Escape to the focused field, so the key keeps its meaning elsewhere in the window.
    // Clearing a non-empty field emits textChanged, which runs calls.changed with empty text.
    clear->setContext(Qt::WidgetShortcut);
    QObject::connect(clear, &QShortcut::activated, find.field, &QLineEdit::clear);
    QObject::connect(find.field, &QLineEdit::returnPressed, window, calls.to_table);
    auto* down = new QShortcut(QKeySequence(Qt::Key_Down), find.field);
    down->setContext(Qt::WidgetShortcut);
    QObject::connect(down, &QShortcut::activated, window, calls.to_table);
    auto* find_key = new QShortcut(QKeySequence::Find, window);
    QObject::connect(find_key, &QShortcut::activated, window, [field = find.field] {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
}

std::string find_rows(InventoryTable& table, const std::string& text, const std::string& idle_status)
{
    // Must come before filtered(), which then tells whether this text narrows the table; if not,
    // the caller's idle status is returned.
    const std::size_t shown = table.model->filter(text);
    if (!table.model->filtered()) return idle_status;
    return "Пронађено редова: " + grouped_number(shown) + " од " + grouped_number(table.model->line_count()) + ".";
}

void enable_find(FindBar& find, bool enabled)
{
    find.label->setEnabled(enabled);
    find.field->setEnabled(enabled);
}

void clear_find(FindBar& find, InventoryTable& table)
{
    // With signals blocked, textChanged does not reach calls.changed, so the model's filter is
    // emptied directly below and no status text is produced.
    const QSignalBlocker quiet(find.field);
    find.field->clear();
    table.model->filter("");
}

}  // namespace ledvora
