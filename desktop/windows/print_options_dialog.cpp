/*
 * Asks for the options of a printed book in a modal dialog and returns them once they pass the
 * checks. choose_pdf_range runs the dialog, whose constructor builds the controls, lays them out
 * and fills them through show_choices. confirm reads the controls back with choices and hands them
 * to check_print_choices: an error is shown in the dialog, which stays open, while accepted
 * options go into `result_` and end it. continue_previous sends the current choices through
 * continued_choices and back into the same controls. Cancelling leaves `result_` unset, so the
 * caller gets nothing.
 */
#include "desktop/windows/print_options_dialog.hpp"

#include "desktop/placement/dialog_placement.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/common/latin_access_keys.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace ledvora {

namespace {

// An entry as wide as `characters` digits of its font, with room for its frame.
void set_width_in_characters(QLineEdit* entry, int characters)
{
    const QFontMetrics metrics(entry->font());
    // QLineEdit sizes its hint as 17 "x" wide plus its margins and frame; what the hint holds
    // beyond those 17 is the frame.
    const int frame = entry->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    // With an "x" of 7 pixels, a "0" of 8 and a hint of 129, the frame is 129 - 119 = 10, and 15
    // characters give 15 * 8 + 10 = 130. A style whose hint is narrower than 17 "x" would give a
    // negative frame, which counts as zero.
    entry->setFixedWidth(characters * metrics.horizontalAdvance(QLatin1Char('0')) + std::max(frame, 0));
}

// A row of widgets from the left, each with its own pixels of room to its left and right.
QHBoxLayout* padded_row(std::initializer_list<std::pair<QWidget*, std::pair<int, int>>> widgets)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // Nothing but the given pads separates the widgets, and neighbouring pads add up: a right pad
    // of 6 followed by a left pad of 3 leaves 9 pixels.
    row->setSpacing(0);
    for (const auto& [widget, pad] : widgets) {
        if (pad.first > 0) row->addSpacing(pad.first);
        row->addWidget(widget);
        if (pad.second > 0) row->addSpacing(pad.second);
    }
    row->addStretch(1);
    return row;
}

// One cell with margins around what it holds.
QHBoxLayout* cell(QWidget* widget, int left, int top, int right, int bottom)
{
    // The dialog's grid has no spacing of its own, so the distances around its single widgets come
    // from these margins. The box has no parent until addLayout puts it in the grid.
    auto* box = new QHBoxLayout;
    box->setContentsMargins(left, top, right, bottom);
    box->setSpacing(0);
    box->addWidget(widget);
    return box;
}

}  // namespace

PrintOptionsDialog::PrintOptionsDialog(QWidget* main_window, std::filesystem::path db, ShowFailure show_failure,
                                       PrintMemory memory)
    : QDialog(main_window),
      db_(std::move(db)),
      show_failure_(std::move(show_failure)),
      previous_(std::move(memory.previous))
{
    setWindowTitle(qt_text(PRINT_DIALOG_TITLE));
    // Until it closes, neither the main window nor a help window takes any input.
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(false);

    // Every field has its access key (the letter after "&"), each letter once in the dialog. The
    // controls are made in the order the keyboard's Tab goes through them.
    if (previous_) {
        // Made only when there is a previous book to continue, so the layout and the connections
        // below test for it too. Created first, it also comes first in the Tab order.
        continue_book = new QPushButton(qt_text("Настави прет&ходну књигу"), this);
        continue_book->setAutoDefault(false);
        previous_book = new QLabel(qt_text(previous_book_text(*previous_)), this);
    }

    auto* range_label = new QLabel(qt_text("Распон инвентарних бројева:"), this);
    auto* from_label = new QLabel(qt_text("&од"), this);
    from_start = new QCheckBox(qt_text("&почетка"), this);
    first = new QLineEdit(this);
    auto* to_label = new QLabel(qt_text("&до"), this);
    last = new QLineEdit(this);
    to_end = new QCheckBox(qt_text("&краја"), this);
    // A label cannot be typed into, so its access key passes the focus on to its buddy.
    from_label->setBuddy(first);
    to_label->setBuddy(last);
    set_width_in_characters(first, 15);
    set_width_in_characters(last, 15);

    auto* start_label = new QLabel(qt_text("Почетни &број за нумерисање страница:"), this);
    start_page = new QLineEdit(this);
    start_label->setBuddy(start_page);
    set_width_in_characters(start_page, 10);

    auto* place_label = new QLabel(qt_text("Место исписа броја странице: маргина"), this);
    margin_top = new QRadioButton(qt_text("&горња"), this);
    margin_bottom = new QRadioButton(qt_text("до&ња"), this);
    auto* position_label = new QLabel(qt_text("позиција"), this);
    position_center = new QRadioButton(qt_text("&средња"), this);
    position_right = new QRadioButton(qt_text("д&есна"), this);
    // Radio buttons under one parent exclude each other by default. Without a group for each pair,
    // choosing a position would clear the chosen margin.
    auto* margins = new QButtonGroup(this);
    margins->addButton(margin_top);
    margins->addButton(margin_bottom);
    auto* positions = new QButtonGroup(this);
    positions->addButton(position_center);
    positions->addButton(position_right);

    print_summary = new QCheckBox(qt_text("П&рикажи статистичке податке на крају инвентарне књиге"), this);
    title_page = new QCheckBox(qt_text("Нас&ловна страна на почетку"), this);
    certification_page = new QCheckBox(qt_text("Страна за о&веру на крају"), this);
    auto* library_label = new QLabel(qt_text("На&зив библиотеке:"), this);
    library_name = new QLineEdit(this);
    library_label->setBuddy(library_name);
    set_width_in_characters(library_name, 40);

    error = new QLabel(this);
    QPalette palette = error->palette();
    palette.setColor(QPalette::WindowText, QColor(QString::fromLatin1(PRINT_ERROR_COLOUR)));
    error->setPalette(palette);
    error->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The line keeps its height while empty, so the dialog does not jump when a message comes.
    error->setMinimumHeight(error->fontMetrics().height());

    proceed = new QPushButton(qt_text("&Настави"), this);
    cancel = new QPushButton(qt_text("О&ткажи"), this);
    // Return is bound to "Настави" for the whole dialog below; no button takes it on its own.
    proceed->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 18, 18, 18);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Not resizable: the window keeps the size of its content.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Six columns for the range row, and a seventh, empty one that takes whatever width the
    // wider rows below add, so that the range row stays together at the left.
    constexpr int all = 7;
    // Columns count from 0: the range row fills 0 to 5 and the stretch goes to column 6.
    grid->setColumnStretch(all - 1, 1);
    // Counted rather than fixed, because the row for the previous book is optional: the range
    // label lands in row 1 with it and in row 0 without.
    int row = 0;
    if (previous_) {
        auto* previous_row = padded_row({{continue_book, {0, 8}}, {previous_book, {0, 0}}});
        previous_row->setContentsMargins(0, 0, 0, 14);
        grid->addLayout(previous_row, row++, 0, 1, all);
    }
    grid->addLayout(cell(range_label, 0, 0, 0, 8), row++, 0, 1, all, Qt::AlignLeft);
    QWidget* const range_row[] = {from_label, from_start, first, to_label, last, to_end};
    // All six cells share one row, so `row` moves on only after the loop. Margins of 4 on either
    // side leave 8 pixels between neighbours.
    for (int column = 0; column < 6; ++column) grid->addLayout(cell(range_row[column], 4, 0, 4, 0), row, column);
    ++row;
    auto* start_row = padded_row({{start_label, {0, 8}}, {start_page, {0, 0}}});
    start_row->setContentsMargins(0, 12, 0, 0);
    grid->addLayout(start_row, row++, 0, 1, all);
    auto* place_row = padded_row({{place_label, {0, 6}},
                                  {margin_top, {3, 3}},
                                  {margin_bottom, {3, 3}},
                                  {position_label, {12, 6}},
                                  {position_center, {3, 3}},
                                  {position_right, {3, 3}}});
    place_row->setContentsMargins(0, 12, 0, 0);
    grid->addLayout(place_row, row++, 0, 1, all);
    grid->addLayout(cell(print_summary, 0, 12, 0, 0), row++, 0, 1, all, Qt::AlignLeft);
    auto* pages_row = padded_row({{title_page, {0, 18}}, {certification_page, {0, 0}}});
    pages_row->setContentsMargins(0, 12, 0, 0);
    grid->addLayout(pages_row, row++, 0, 1, all);
    auto* library_row = padded_row({{library_label, {0, 8}}, {library_name, {0, 0}}});
    library_row->setContentsMargins(0, 8, 0, 0);
    grid->addLayout(library_row, row++, 0, 1, all);
    grid->addLayout(cell(error, 0, 8, 0, 8), row++, 0, 1, all, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch(1);
    buttons->addSpacing(4);
    buttons->addWidget(proceed);
    buttons->addSpacing(8);
    buttons->addWidget(cancel);
    buttons->addSpacing(4);
    grid->addLayout(buttons, row, 0, 1, all);

    connect(proceed, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (continue_book != nullptr) connect(continue_book, &QPushButton::clicked, this, [this] { continue_previous(); });
    // Qt reports the main Return key and the keypad's Enter as different keys, so each gets its
    // own shortcut.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { confirm(); });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);
    connect(from_start, &QCheckBox::toggled, this, [this] { toggle(); });
    connect(to_end, &QCheckBox::toggled, this, [this] { toggle(); });
    add_latin_access_keys(this);
    // A fresh PrintChoices has both ends of the range open, page 1 as the start and the summary
    // on; only the library's name comes from `memory`.
    PrintChoices defaults;
    defaults.library_name = std::move(memory.library_name);
    show_choices(defaults);
    proceed->setFocus();
}

void PrintOptionsDialog::toggle()
{
    // A disabled entry keeps its text. choices still reads it, and check_print_choices leaves it
    // out while the box is checked, so unchecking the box brings the typed number back into use.
    first->setEnabled(!from_start->isChecked());
    last->setEnabled(!to_end->isChecked());
}

void PrintOptionsDialog::show_choices(const PrintChoices& choices)
{
    from_start->setChecked(choices.from_start);
    to_end->setChecked(choices.to_end);
    first->setText(qt_text(choices.first));
    last->setText(qt_text(choices.last));
    start_page->setText(qt_text(choices.start_page));
    (choices.page_margin == PageMargin::Bottom ? margin_bottom : margin_top)->setChecked(true);
    (choices.page_position == PagePosition::Right ? position_right : position_center)->setChecked(true);
    print_summary->setChecked(choices.print_summary);
    title_page->setChecked(choices.title_page);
    certification_page->setChecked(choices.certification_page);
    library_name->setText(qt_text(choices.library_name));
    // setChecked signals only a change of state, so the entries are set explicitly here for a box
    // that already had its value.
    toggle();
}

void PrintOptionsDialog::continue_previous()
{
    if (!previous_) return;
    // Starting from the current choices keeps the margin, position, extra pages and library name
    // as set. After a book ending with "A0099" on page 120, the range runs from "A0100" to the end
    // and the start page is "121". The box for the start comes back unchecked, which enables
    // `first`; a disabled entry could not take the focus below.
    show_choices(continued_choices(choices(), *previous_));
    // Without a next number the librarian types the first one.
    if (first->text().isEmpty()) first->setFocus(Qt::OtherFocusReason);
}

PrintChoices PrintOptionsDialog::choices() const
{
    // Text is taken as typed; trimming the library's name and checking the values are left to
    // check_print_choices.
    PrintChoices choices;
    choices.from_start = from_start->isChecked();
    choices.to_end = to_end->isChecked();
    choices.first = utf8_text(first->text());
    choices.last = utf8_text(last->text());
    choices.start_page = utf8_text(start_page->text());
    choices.page_margin = margin_bottom->isChecked() ? PageMargin::Bottom : PageMargin::Top;
    choices.page_position = position_right->isChecked() ? PagePosition::Right : PagePosition::Center;
    choices.print_summary = print_summary->isChecked();
    choices.title_page = title_page->isChecked();
    choices.certification_page = certification_page->isChecked();
    choices.library_name = utf8_text(library_name->text());
    return choices;
}

void PrintOptionsDialog::confirm()
{
    PrintCheck check;
    try {
        check = check_print_choices(choices(), db_);
    } catch (...) {
        // A message from an earlier attempt would otherwise remain beside the failure being
        // reported.
        error->clear();
        // The failure is handed on as an exception_ptr instead of being thrown through Qt's signal
        // handling, and the dialog stays open.
        if (show_failure_) show_failure_(std::current_exception());
        return;
    }
    error->setText(qt_text(check.error));
    if (!check.options) return;
    // Stored before accept, which ends the exec call in choose_pdf_range. Nothing else here sets
    // it.
    result_ = std::move(check.options);
    accept();
}

std::optional<PrintOptions> choose_pdf_range(QWidget* main_window, const std::filesystem::path& db,
                                             const ShowFailure& show_failure, const PrintMemory& memory)
{
    PrintOptionsDialog dialog(main_window, db, show_failure, memory);
    // Placed before exec, which shows the dialog and returns only once it is closed.
    center_window(main_window, &dialog);
    dialog.exec();
    return dialog.result();
}

// The last page may be the certification page, after the one with the last number.
std::string previous_book_text(const PrintedBook& previous)
{
    // With "1250" as the last number and 84 as the last page, the sentence ends its two halves
    // with „1250“ and 84.
    return "Претходна књига завршена је бројем „" + previous.last_number + "“, последња страна је " +
           std::to_string(previous.last_page) + ".";
}

}  // namespace ledvora
