// The print options dialog as the librarian meets it: its controls and defaults, the entries
// that follow their boxes, the error line, the keys, the three ways out, and the options the
// export flow hands to the book.
#include "desktop/placement/centered_position.hpp"
#include "desktop/windows/print_options_dialog.hpp"
#include "base/failure.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/settings/ui_settings.hpp"
#include "desktop/window_dialogs.hpp"
#include "main_window_fixture.hpp"
#include "pdf_test_support.hpp"

#include <QApplication>
#include <QScreen>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace ledvora {
namespace {

using test::numbered_row;
using test::TempDir;

using namespace test::print_messages;

// A text as read, without the "&" that marks its access key.
std::string text_of(const QLabel* label)
{
    // The text is copied into a new QString first, because remove() changes the string it is
    // called on.
    return utf8_text(QString(label->text()).remove(QLatin1Char('&')));
}
// Takes the common base class, so push buttons, check boxes and radio buttons are all read the
// same way.
std::string text_of(const QAbstractButton* button)
{
    return utf8_text(QString(button->text()).remove(QLatin1Char('&')));
}

// Runs `act` on the dialog once it is open and waiting; if `act` leaves it open, it is
// cancelled so that the test does not hang.
void when_open(const std::function<void(PrintOptionsDialog&)>& act)
{
    // A zero timer fires from the event loop, which starts running again inside the modal dialog.
    // So when_open has to be called before the call that opens the dialog and blocks. `act` is
    // captured by copy because this function has returned by then; whatever `act` itself refers to
    // must live until the dialog closes.
    QTimer::singleShot(0, [act] {
        // The cast gives null both when no modal widget is open and when it is one of another
        // class, and either way the failure is recorded without touching the pointer.
        auto* dialog = dynamic_cast<PrintOptionsDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no print options dialog is open";
            return;
        }
        // Keys reach the dialog's shortcuts once it is the active window, as for the librarian.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        act(*dialog);
        // An ASSERT that fails inside `act` returns from `act` alone, so this line is also reached
        // after a failed step and ends the dialog's wait.
        if (dialog->isVisible()) dialog->reject();
    });
}

// The numbers in the database are 5, 10 and 12, and one row has none. Ranges in these tests are
// chosen around them: 13 to 99 finds nothing, while an end at 10 still leaves rows.
class PrintOptionsDialogTest : public ::testing::Test {
protected:
    PrintOptionsDialogTest()
    {
        test::write_working_database(db_, {numbered_row("5"), numbered_row("10; 12"), numbered_row("")});
        // A fixed size and place for the owner, from which the placement test works out where the
        // dialog should appear.
        main_.resize(900, 500);
        main_.move(100, 80);
        main_.show();
    }
    // A dialog shown without waiting in it, active so that its keys reach it.
    std::unique_ptr<PrintOptionsDialog> open_dialog(PrintMemory memory = {})
    {
        // The callback collects failures that are not the dialog's own checks, so a test can count
        // them apart from the error line.
        auto dialog = std::make_unique<PrintOptionsDialog>(
            &main_, db_, [this](std::exception_ptr failure) { failures_.push_back(failure); }, std::move(memory));
        // show() returns at once, unlike a modal wait, so the test itself clicks and types and
        // then looks at the dialog directly.
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // The caller owns the dialog although main_ is its parent. It is destroyed at the end of
        // the caller's scope, before main_, and Qt then takes it off the parent's list of
        // children.
        return dialog;
    }
    TempDir dir_;
    std::filesystem::path db_ = dir_ / "w.sqlite";
    QWidget main_;
    std::vector<std::exception_ptr> failures_;
};

TEST_F(PrintOptionsDialogTest, OpensWithItsLabelsAndDefaults)
{
    const auto dialog = open_dialog();
    EXPECT_EQ(utf8_text(dialog->windowTitle()), "Одаберите опције за штампу");
    EXPECT_EQ(dialog->parentWidget(), &main_);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // Equal minimum and maximum sizes are how a fixed size shows in Qt.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "not resizable";

    EXPECT_EQ(text_of(dialog->from_start), "почетка");
    EXPECT_EQ(text_of(dialog->to_end), "краја");
    EXPECT_TRUE(dialog->from_start->isChecked());
    EXPECT_TRUE(dialog->to_end->isChecked());
    EXPECT_FALSE(dialog->first->isEnabled());
    EXPECT_FALSE(dialog->last->isEnabled());
    EXPECT_EQ(dialog->first->text(), "");
    EXPECT_EQ(dialog->last->text(), "");
    EXPECT_EQ(dialog->start_page->text(), "1");
    EXPECT_TRUE(dialog->margin_top->isChecked());
    EXPECT_FALSE(dialog->margin_bottom->isChecked());
    EXPECT_TRUE(dialog->position_center->isChecked());
    EXPECT_FALSE(dialog->position_right->isChecked());
    EXPECT_TRUE(dialog->print_summary->isChecked());
    EXPECT_EQ(text_of(dialog->print_summary), "Прикажи статистичке податке на крају инвентарне књиге");
    EXPECT_EQ(text_of(dialog->title_page), "Насловна страна на почетку");
    EXPECT_EQ(text_of(dialog->certification_page), "Страна за оверу на крају");
    EXPECT_FALSE(dialog->title_page->isChecked());
    EXPECT_FALSE(dialog->certification_page->isChecked());
    EXPECT_EQ(dialog->library_name->text(), "");
    // Without a previous book these two controls are not created at all, so they are null and not
    // just hidden; code that uses them has to test the pointer first.
    EXPECT_EQ(dialog->continue_book, nullptr) << "no previous book, nothing to continue";
    EXPECT_EQ(dialog->previous_book, nullptr);
    EXPECT_EQ(text_of(dialog->error), "");
    EXPECT_EQ(text_of(dialog->proceed), "Настави");
    EXPECT_EQ(text_of(dialog->cancel), "Откажи");
    for (const auto& [radio, label] : {std::pair{dialog->margin_top, "горња"},
                                       {dialog->margin_bottom, "доња"},
                                       {dialog->position_center, "средња"},
                                       {dialog->position_right, "десна"}}) {
        EXPECT_EQ(text_of(radio), label);
    }
    std::vector<std::string> labels;
    // The fixed labels are looked for among the dialog's children by their text. Labels beyond the
    // expected ones do not fail the test.
    for (const QLabel* label : dialog->findChildren<QLabel*>()) labels.push_back(text_of(label));
    for (const char* expected : {"Распон инвентарних бројева:", "од", "до", "Почетни број за нумерисање страница:",
                                 "Место исписа броја странице: маргина", "позиција", "Назив библиотеке:"}) {
        EXPECT_NE(std::find(labels.begin(), labels.end(), expected), labels.end()) << expected;
    }
    // Only one page place of each kind at a time.
    dialog->margin_bottom->click();
    EXPECT_FALSE(dialog->margin_top->isChecked());
    dialog->position_right->click();
    EXPECT_FALSE(dialog->position_center->isChecked());
}

TEST_F(PrintOptionsDialogTest, TheRangeEntriesFollowTheirBoxesAndKeepTheirText)
{
    const auto dialog = open_dialog();
    // The box starts checked, so this click unchecks it and thereby enables its entry; the other
    // entry must not follow.
    dialog->from_start->click();
    EXPECT_TRUE(dialog->first->isEnabled());
    EXPECT_FALSE(dialog->last->isEnabled());
    // Typed with keys rather than set, so the entry has to be really usable after the click above.
    QTest::keyClicks(dialog->first, "99");
    dialog->from_start->click();
    EXPECT_FALSE(dialog->first->isEnabled());
    EXPECT_EQ(dialog->first->text(), "99") << "a disabled entry keeps its text";
    dialog->to_end->click();
    EXPECT_TRUE(dialog->last->isEnabled());
    // The second click checks the box again, so both bounds are off when the dialog is confirmed.
    dialog->to_end->click();
    // The kept texts are ignored while the boxes are checked: 99 would leave no row.
    dialog->confirm();
    ASSERT_TRUE(dialog->result().has_value()) << text_of(dialog->error);
    EXPECT_EQ(dialog->result()->first, std::nullopt);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PrintOptionsDialogTest, EachFailedCheckShowsItsMessageInRedAndKeepsEveryChoice)
{
    struct Case {
        const char* what;
        const char* start_page;
        // An absent value and an empty one differ: nullopt leaves the box checked, while ""
        // unchecks it and leaves the entry empty, which is the EMPTY_BOUND case.
        std::optional<const char*> first, last;  // absent: the box stays checked
        std::string_view error;
    };
    const Case cases[] = {
        {"start page 0", "0", std::nullopt, std::nullopt, START_PAGE},
        {"start page -1", "-1", std::nullopt, std::nullopt, START_PAGE},
        {"start page 1.5", "1.5", std::nullopt, std::nullopt, START_PAGE},
        {"start page empty", "", std::nullopt, std::nullopt, START_PAGE},
        {"empty first bound", "1", "", std::nullopt, EMPTY_BOUND},
        {"blank last bound", "1", std::nullopt, "  ", EMPTY_BOUND},
        {"first above last", "1", "12", "9", FIRST_ABOVE_LAST},
        {"no printable row", "1", "13", "99", NO_PRINTABLE_ROW_MESSAGE},
        {"bad start page and bad range", "x", "12", "9", START_PAGE},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so no message or choice is carried over from the one before.
        const auto dialog = open_dialog();
        dialog->start_page->setText(qt_text(c.start_page));
        if (c.first) {
            dialog->from_start->click();
            dialog->first->setText(qt_text(*c.first));
        }
        if (c.last) {
            dialog->to_end->click();
            dialog->last->setText(qt_text(*c.last));
        }
        // The margin and the summary are moved off their defaults, so a dialog that reset itself
        // after a failed check would be noticed below.
        dialog->margin_bottom->click();
        dialog->print_summary->click();
        // Taken just before the click; the choices read afterwards must match this snapshot, text
        // for text and untrimmed.
        const PrintChoices before = dialog->choices();
        dialog->proceed->click();
        EXPECT_EQ(text_of(dialog->error), c.error) << c.what;
        // The color is read from the label's palette, so styling the line in a way that bypasses
        // the palette would break this test.
        EXPECT_EQ(dialog->error->palette().color(QPalette::WindowText), QColor(0xa0, 0x20, 0x20)) << c.what;
        EXPECT_TRUE(dialog->isVisible()) << c.what;
        EXPECT_FALSE(dialog->result().has_value()) << c.what;
        const PrintChoices after = dialog->choices();
        EXPECT_EQ(after.start_page, before.start_page) << c.what;
        EXPECT_EQ(after.first, before.first) << c.what;
        EXPECT_EQ(after.last, before.last) << c.what;
        EXPECT_EQ(after.from_start, before.from_start) << c.what;
        EXPECT_EQ(after.page_margin, PageMargin::Bottom) << c.what;
        EXPECT_FALSE(after.print_summary) << c.what;
    }
    // A failed check is shown in the dialog itself and does not reach the failure callback.
    EXPECT_TRUE(failures_.empty());
}

TEST_F(PrintOptionsDialogTest, ALaterCheckReplacesTheEarlierMessageAndSuccessCloses)
{
    const auto dialog = open_dialog();
    dialog->start_page->setText(QStringLiteral("0"));
    // Unchecks the box over an empty entry: a second fault, which stays hidden behind the start
    // page until that is corrected.
    dialog->to_end->click();
    dialog->proceed->click();
    EXPECT_EQ(text_of(dialog->error), START_PAGE);
    // The page now passes as 7, so the same click on the button gets one check further and finds
    // the empty last bound.
    dialog->start_page->setText(QStringLiteral(" 7 "));
    dialog->proceed->click();
    EXPECT_EQ(text_of(dialog->error), EMPTY_BOUND);
    // With a last bound of 10 the rows 5 and "10; 12" are in the range, so nothing is left to
    // refuse.
    dialog->last->setText(QStringLiteral("10"));
    dialog->position_right->click();
    dialog->proceed->click();
    ASSERT_TRUE(dialog->result().has_value()) << text_of(dialog->error);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result()->first, std::nullopt);
    EXPECT_EQ(dialog->result()->last, "10");
    EXPECT_EQ(validate_start_page(dialog->result()->start_page), 7);
    EXPECT_EQ(dialog->result()->page_margin, PageMargin::Top);
    EXPECT_EQ(dialog->result()->page_position, PagePosition::Right);
    EXPECT_TRUE(dialog->result()->show_summary);
}

TEST_F(PrintOptionsDialogTest, AnUnreadableDatabaseIsReportedApartAndTheDialogStaysOpen)
{
    const auto dialog = open_dialog();
    // A failing start page first, so that the error line holds a message which the later failure
    // has to clear.
    dialog->start_page->setText(QStringLiteral("0"));
    dialog->proceed->click();
    ASSERT_EQ(text_of(dialog->error), START_PAGE);
    // The database goes while the dialog is open. With the start page corrected, the next click
    // gets past that check and fails on the file.
    std::filesystem::remove(db_);
    dialog->start_page->setText(QStringLiteral("1"));
    dialog->proceed->click();
    // Exactly one call for one click; the failure goes to the callback and does not escape from
    // the click.
    EXPECT_EQ(failures_.size(), 1u);
    EXPECT_EQ(text_of(dialog->error), "") << "the error line shows only the dialog's own checks";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->result().has_value());
}

TEST_F(PrintOptionsDialogTest, ReturnAnywhereContinuesAndEscapeAnywhereCancels)
{
    // Return in each kind of control confirms; the failing start page shows that it was tried.
    for (const auto& pick : std::vector<std::function<QWidget*(PrintOptionsDialog&)>>{
             [](PrintOptionsDialog& d) { return d.start_page; },
             [](PrintOptionsDialog& d) { return d.from_start; },
             [](PrintOptionsDialog& d) { return d.margin_bottom; },
             [](PrintOptionsDialog& d) { return d.cancel; },
         }) {
        const auto dialog = open_dialog();
        // Page 0 makes a confirmation fail visibly and keeps the dialog open, so Escape can then
        // be tried on the same control.
        dialog->start_page->setText(QStringLiteral("0"));
        QWidget* target = pick(*dialog);
        // Focus matters here: a focused button could take Return for itself. Even with the focus
        // on Cancel, Return has to confirm.
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(text_of(dialog->error), START_PAGE) << target->metaObject()->className();
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << target->metaObject()->className();
        EXPECT_FALSE(dialog->result().has_value());
    }
    const auto dialog = open_dialog();
    // The defaults pass the checks, so this time the key closes the dialog with a result.
    QTest::keyClick(dialog->start_page, Qt::Key_Enter);
    EXPECT_TRUE(dialog->result().has_value()) << "the keypad's Enter too";
}

TEST_F(PrintOptionsDialogTest, EveryFieldHasAnAccessKeyOfItsOwnThatReachesIt)
{
    // A previous book is passed in so that continue_book exists; without it one button and its key
    // would go untested.
    const auto dialog = open_dialog({PrintedBook{"10", 4}, ""});
    ASSERT_NE(dialog->continue_book, nullptr);
    // Each field with the control whose text carries its key: its own, or its label's.
    std::map<QWidget*, QString> texts;
    // Buttons, boxes and radio buttons carry the key in their own text.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) texts[button] = button->text();
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // An entry has no text with a key, so it borrows its label's: Qt moves the focus to the
        // buddy when the label's key is pressed. Labels without a buddy name no field and are left
        // out.
        if (label->buddy() != nullptr) texts[label->buddy()] = label->text();
    }
    QWidget* const fields[] = {dialog->from_start,    dialog->first,           dialog->last,
                               dialog->to_end,        dialog->start_page,      dialog->margin_top,
                               dialog->margin_bottom, dialog->position_center, dialog->position_right,
                               dialog->print_summary, dialog->title_page,      dialog->certification_page,
                               dialog->library_name,  dialog->continue_book,   dialog->proceed,
                               dialog->cancel};
    std::map<QKeySequence, QWidget*> keys;
    for (QWidget* field : fields) {
        // mnemonic() gives an empty sequence for a text without "&". A field missing from texts
        // would get an empty text from operator[] here, and the next line stops on that as well.
        const QKeySequence key = QKeySequence::mnemonic(texts[field]);
        ASSERT_FALSE(key.isEmpty()) << field->metaObject()->className() << " " << utf8_text(texts[field]);
        // emplace does not replace an entry, so a key that two fields share fails for the second
        // of them.
        EXPECT_TRUE(keys.emplace(key, field).second) << utf8_text(texts[field]) << ": its key is taken";
    }
    // Each listed field has its text by now, so a larger count means that a control with a key was
    // added to the dialog but not to the list above.
    EXPECT_EQ(texts.size(), std::size(fields)) << "no control with a text is left without its field";

    // Alt and the key: an entry takes the focus, a box or a radio button is pressed.
    const auto press = [&](QWidget* field) {
        // The map is ordered by key, so the field is searched for among the values; the pairs are
        // unique, as checked above.
        const auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.second == field; });
        ASSERT_NE(found, keys.end());
        // QTest's key clicks know Latin keys only; a Cyrillic one goes with its text.
        const Qt::Key key = found->first[0].key();
        // For a Cyrillic letter Qt's key code is the Unicode value of the capital, so the code
        // converts straight to the character, and the small letter is what a keyboard would send.
        const QString text = QString(QChar(static_cast<char16_t>(key))).toLower();
        // Sent to the dialog and not to the field, so that the key has to find its field by the
        // access key alone.
        QTest::sendKeyEvent(QTest::Press, dialog.get(), key, text, Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, dialog.get(), key, text, Qt::AltModifier);
        // A button's key presses it at once and releases it, clicked, a moment later.
        if (auto* button = qobject_cast<QAbstractButton*>(field)) {
            // Waiting until the button is up again keeps the next press from arriving halfway
            // through this click.
            EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }));
        }
    };
    // Comes first because the first entry is disabled while this box is checked, and a disabled
    // entry cannot take the focus.
    press(dialog->from_start);
    EXPECT_FALSE(dialog->from_start->isChecked());
    for (QLineEdit* entry : {dialog->first, dialog->start_page, dialog->library_name}) {
        press(entry);
        EXPECT_EQ(QApplication::focusWidget(), entry) << utf8_text(texts[entry]);
    }
    // For the same reason the box for the end goes before its entry.
    press(dialog->to_end);
    press(dialog->last);
    EXPECT_EQ(QApplication::focusWidget(), dialog->last);
    for (QAbstractButton* box :
         {static_cast<QAbstractButton*>(dialog->title_page), static_cast<QAbstractButton*>(dialog->certification_page),
          static_cast<QAbstractButton*>(dialog->print_summary)}) {
        // The boxes start in different states, so the test asks for a change and not for a fixed
        // value.
        const bool before = box->isChecked();
        press(box);
        EXPECT_NE(box->isChecked(), before) << text_of(box);
    }
    // The order matters: the top margin and the center position are checked at the start. Pressing
    // their alternatives first unchecks them, so each press has something to change.
    for (QRadioButton* radio :
         {dialog->margin_bottom, dialog->position_right, dialog->margin_top, dialog->position_center}) {
        press(radio);
        EXPECT_TRUE(radio->isChecked()) << text_of(radio);
    }
    press(dialog->continue_book);
    // The previous book ended at 10, so its continuation starts at 11.
    EXPECT_EQ(dialog->first->text(), "11");
    // Cancel comes last, since it closes the dialog that the other presses need.
    press(dialog->cancel);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->result().has_value());
}

// With a Latin layout active, Alt and the Latin letter on the Cyrillic letter's key of the
// Serbian layouts (х on h, з on z, њ on w) do what the Cyrillic access key does.
TEST_F(PrintOptionsDialogTest, TheAccessKeysAnswerToTheLatinLettersOfTheirKeys)
{
    const auto dialog = open_dialog({PrintedBook{"10", 4}, ""});
    ASSERT_NE(dialog->continue_book, nullptr);
    // Plain Latin keys, which keyClick can send by itself without the text that the Cyrillic ones
    // need.
    const auto press = [&](Qt::Key key) { QTest::keyClick(dialog.get(), key, Qt::AltModifier); };
    const std::pair<Qt::Key, QLineEdit*> entries[] = {{Qt::Key_O, dialog->first},
                                                      {Qt::Key_B, dialog->start_page},
                                                      {Qt::Key_Z, dialog->library_name}};
    // P and K uncheck the two boxes first, which enables the entries that O and D have to focus
    // below.
    press(Qt::Key_P);
    EXPECT_FALSE(dialog->from_start->isChecked()) << "„почетка“ on P";
    press(Qt::Key_K);
    EXPECT_FALSE(dialog->to_end->isChecked()) << "„краја“ on K";
    for (const auto& [key, entry] : entries) {
        press(key);
        EXPECT_EQ(QApplication::focusWidget(), entry) << key;
    }
    press(Qt::Key_D);
    EXPECT_EQ(QApplication::focusWidget(), dialog->last) << "„до“ on D";
    const std::pair<Qt::Key, QAbstractButton*> boxes[] = {{Qt::Key_R, dialog->print_summary},
                                                          {Qt::Key_L, dialog->title_page},
                                                          {Qt::Key_V, dialog->certification_page}};
    for (const auto& [key, box] : boxes) {
        const bool before = box->isChecked();
        press(key);
        EXPECT_NE(box->isChecked(), before) << text_of(box);
    }
    // The unchecked button of each pair is pressed before the checked one, so no press passes just
    // because its button was on already.
    const std::pair<Qt::Key, QRadioButton*> radios[] = {{Qt::Key_W, dialog->margin_bottom},
                                                        {Qt::Key_E, dialog->position_right},
                                                        {Qt::Key_G, dialog->margin_top},
                                                        {Qt::Key_S, dialog->position_center}};
    for (const auto& [key, radio] : radios) {
        press(key);
        EXPECT_TRUE(radio->isChecked()) << text_of(radio);
    }
    // H fills in the first entry from the previous book's 10, which shows that the button was
    // clicked and not just focused.
    press(Qt::Key_H);
    EXPECT_EQ(dialog->first->text(), "11") << "„Настави претходну књигу“ on H";
    press(Qt::Key_T);
    EXPECT_FALSE(dialog->isVisible()) << "„Откажи“ on T";
    EXPECT_FALSE(dialog->result().has_value());
}

TEST_F(PrintOptionsDialogTest, ThePreviousBookIsShownAndContinuedWithEveryFieldStillEditable)
{
    struct Case {
        PrintedBook previous;
        const char* first;  // what "Настави претходну књигу" puts in the first entry
        const char* start_page;
    };
    // The first entry takes the next inventory number and the start page the next page, each on
    // its own: "A0099" on page 41 gives "A0100" and 42. "12/2020" has no next number, so that
    // entry stays empty, but its page 17 still gives 18.
    const Case cases[] = {
        {{"9", 3}, "10", "4"},
        {{"A0099", 41}, "A0100", "42"},
        {{"II-7", 1}, "II-8", "2"},
        {{"12/2020", 17}, "", "18"},
    };
    for (const Case& c : cases) {
        const auto dialog = open_dialog({c.previous, ""});
        ASSERT_NE(dialog->continue_book, nullptr);
        EXPECT_EQ(text_of(dialog->continue_book), "Настави претходну књигу");
        EXPECT_EQ(text_of(dialog->previous_book), "Претходна књига завршена је бројем „" + c.previous.last_number +
                                                      "“, последња страна је " + std::to_string(c.previous.last_page) +
                                                      ".");
        // Nothing changes before the button is pressed.
        EXPECT_TRUE(dialog->from_start->isChecked()) << c.previous.last_number;
        EXPECT_EQ(dialog->start_page->text(), "1");
        // Changes made before the button is pressed: the margin has to survive it, while the
        // closed range up to 999 has to be opened again.
        dialog->margin_bottom->click();
        dialog->to_end->click();
        dialog->last->setText(QStringLiteral("999"));
        dialog->continue_book->click();
        EXPECT_FALSE(dialog->from_start->isChecked()) << c.previous.last_number;
        EXPECT_TRUE(dialog->first->isEnabled());
        EXPECT_EQ(utf8_text(dialog->first->text()), c.first);
        EXPECT_TRUE(dialog->to_end->isChecked()) << "the range goes on to the end";
        EXPECT_EQ(utf8_text(dialog->start_page->text()), c.start_page);
        EXPECT_TRUE(dialog->margin_bottom->isChecked()) << "the other choices stay";
        if (std::string_view(c.first).empty()) {
            // With no number to suggest, the focus goes to the empty entry, which is enabled but
            // would fail the check if it were left so.
            EXPECT_EQ(QApplication::focusWidget(), dialog->first) << "the librarian types the first number";
            dialog->first->setText(QStringLiteral("12/2021"));
        }
        // Every field can still be changed.
        dialog->start_page->setText(dialog->start_page->text() + QStringLiteral("0"));
        // Continuing had checked this box, so one click unchecks it and the last bound counts
        // again.
        dialog->to_end->click();
        dialog->last->setText(QStringLiteral("ZZZ"));
        // choices() reads the controls without running any check, so "ZZZ" comes back as typed.
        const PrintChoices chosen = dialog->choices();
        EXPECT_EQ(chosen.start_page, std::string(c.start_page) + "0");
        EXPECT_FALSE(chosen.to_end);
        EXPECT_EQ(chosen.last, "ZZZ");
    }
}

TEST_F(PrintOptionsDialogTest, TheLibrarysNameComesFromMemoryAndThePagesGoIntoTheOptions)
{
    // A remembered name without a previous book: the two parts of the memory are independent.
    const auto dialog = open_dialog({std::nullopt, "Народна библиотека"});
    EXPECT_EQ(dialog->library_name->text(), "Народна библиотека");
    // The name can be edited even while the title page is unchecked.
    EXPECT_TRUE(dialog->library_name->isEnabled());
    dialog->title_page->click();
    dialog->certification_page->click();
    // The entry keeps the spaces as typed; they are trimmed on the way into the options.
    dialog->library_name->setText(QStringLiteral("  Градска библиотека "));
    dialog->proceed->click();
    ASSERT_TRUE(dialog->result().has_value()) << text_of(dialog->error);
    EXPECT_TRUE(dialog->result()->title_page);
    EXPECT_TRUE(dialog->result()->certification_page);
    EXPECT_EQ(dialog->result()->library_name, "Градска библиотека");
}

TEST_F(PrintOptionsDialogTest, ChoosePdfRangeIsCentredHoldsAllInputAndCancelsThreeWays)
{
    const std::vector<std::pair<const char*, std::function<void(PrintOptionsDialog&)>>> cancels = {
        {"Откажи", [](PrintOptionsDialog& d) { d.cancel->click(); }},
        {"Escape", [](PrintOptionsDialog& d) { QTest::keyClick(d.start_page, Qt::Key_Escape); }},
        {"close box", [](PrintOptionsDialog& d) { d.close(); }},
    };
    for (const auto& [how, cancel] : cancels) {
        // Set from inside the dialog, to prove that the expectations in the lambda were really
        // run.
        bool seen = false;
        // `how` and `cancel` are copied through init captures, because they are structured
        // bindings, which a lambda could not capture directly before C++20. The other names are
        // references, valid because choose_pdf_range returns after the lambda is done.
        when_open([&, how = how, cancel = cancel](PrintOptionsDialog& dialog) {
            seen = true;
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            // Placed as the toolkit moves top-level windows, over the main window's content area,
            // and within the screen.
            const QRect owner = main_.geometry();
            const QRect area = main_.screen()->availableGeometry();
            // The width and height that the frame adds, taken from the main window and applied to
            // the dialog, so that its title bar and borders also stay on the screen.
            const QSize frame = main_.frameGeometry().size() - main_.size();
            const ScreenPoint expected =
                kept_within(centered_position({owner.x(), owner.y(), owner.width(), owner.height()}, dialog.width(),
                                              dialog.height()),
                            dialog.width() + frame.width(), dialog.height() + frame.height(),
                            {area.x(), area.y(), area.width(), area.height()});
            EXPECT_EQ(dialog.x(), expected.x) << how;
            EXPECT_EQ(dialog.y(), expected.y) << how;
            // Choices made before the cancel leave nothing behind.
            dialog.start_page->setText(QStringLiteral("4"));
            cancel(dialog);
            EXPECT_FALSE(dialog.isVisible()) << how;
        });
        // Blocks until the lambda above has closed the dialog. All three ways out have to give
        // nullopt and not default options.
        EXPECT_EQ(choose_pdf_range(&main_, db_, {}), std::nullopt) << how;
        EXPECT_TRUE(seen) << how;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << how << ": the dialog is gone";
    }
    // Every opening starts from the defaults again.
    when_open([](PrintOptionsDialog& dialog) {
        EXPECT_EQ(dialog.start_page->text(), "1");
        QTest::keyClick(dialog.start_page, Qt::Key_Return);
    });
    // The lambda confirms the untouched dialog, so the options are those of the defaults, with
    // start page 1.
    const std::optional<PrintOptions> options = choose_pdf_range(&main_, db_, {});
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(validate_start_page(options->start_page), 1);
}

class PrintFromTheWindowTest : public test::MainWindowTest {
protected:
    PrintFromTheWindowTest()
    {
        connect_dialogs(main());
        main().operations.pdf = [this](const std::filesystem::path& db, const std::filesystem::path& target,
                                       const PrintOptions& options, const ProgressCallback&) {
            printed_.push_back({db, target, options});
            // Read at the time of each export, so a test sets written_ before it prints.
            return written_;
        };
        main().window->show();
    }
    struct Printed {
        std::filesystem::path db, target;
        PrintOptions options;
    };
    std::vector<Printed> printed_;
    BookWritten written_;  // what each book reports at its end
};

TEST_F(PrintFromTheWindowTest, TheChosenOptionsReachTheBookAndACancelWritesNothing)
{
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    ASSERT_TRUE(main().loaded.db.has_value());

    // Armed before the button is pressed, since press(5) waits inside the dialog until it is
    // closed.
    when_open([](PrintOptionsDialog& dialog) { dialog.cancel->click(); });
    press(5);
    EXPECT_TRUE(dialogs_.save_file.calls.empty()) << "a cancelled dialog asks for no file";
    EXPECT_TRUE(printed_.empty());

    // The file is asked for after the options are confirmed, so this answer is needed from here on
    // and was not in the canceled run.
    dialogs_.save_file.answers = {path_text(dir_ / "knjiga.pdf")};
    when_open([](PrintOptionsDialog& dialog) {
        dialog.to_end->click();
        dialog.last->setText(QStringLiteral(" 3 "));
        dialog.start_page->setText(QStringLiteral("12"));
        dialog.margin_bottom->click();
        dialog.position_right->click();
        dialog.print_summary->click();
        // Return in an entry confirms here as well, so the whole path is run without the button.
        QTest::keyClick(dialog.last, Qt::Key_Return);
    });
    press(5);
    // Stops before printed_[0] is read, and shows the window's status line if no book was made.
    ASSERT_EQ(printed_.size(), 1u) << text_of(main().status.line);
    EXPECT_EQ(printed_[0].db, *main().loaded.db);
    EXPECT_EQ(printed_[0].target, dir_ / "knjiga.pdf");
    const PrintOptions& options = printed_[0].options;
    EXPECT_EQ(options.first, std::nullopt);
    // The bound typed as " 3 " arrives trimmed, while the untouched first bound stays open.
    EXPECT_EQ(options.last, "3");
    EXPECT_EQ(validate_start_page(options.start_page), 12);
    EXPECT_EQ(options.page_margin, PageMargin::Bottom);
    EXPECT_EQ(options.page_position, PagePosition::Right);
    EXPECT_FALSE(options.show_summary);
    EXPECT_TRUE(dialogs_.error.calls.empty());
}

TEST_F(PrintFromTheWindowTest, EachDatabaseRemembersWhereItsBookEndedAndTheNextOneContinuesThere)
{
    const std::string iso = path_text(example("example.iso"));
    dialogs_.open_file.answers = {iso};
    press(1);
    // What a book ended with is kept under the database's file name, so this name is the key for
    // the lookups below.
    const std::string iso_db = path_text(main().loaded.db->filename());
    // One whole print: answers the file dialog, applies `choose` in the options dialog and then
    // confirms. Capturing by reference is fine, because press(5) returns after the dialog has
    // closed.
    const auto print = [&](const std::function<void(PrintOptionsDialog&)>& choose) {
        dialogs_.save_file.answers = {path_text(dir_ / "knjiga.pdf")};
        when_open([&](PrintOptionsDialog& dialog) {
            choose(dialog);
            dialog.proceed->click();
        });
        press(5);
    };

    // The first book reports its end as number 250 on page 12; the second has to start from
    // exactly these values.
    written_ = {"250", 12};
    print([](PrintOptionsDialog& dialog) { EXPECT_EQ(dialog.continue_book, nullptr) << "no book printed yet"; });
    ASSERT_EQ(printed_.size(), 1u) << text_of(main().status.line);
    EXPECT_EQ(printed_book(data_dir(), iso_db), (PrintedBook{"250", 12}));

    // The end of the second book, set before it is printed. The dialog still has to show 250 and
    // 12, which are the values from the first.
    written_ = {"0400", 20};
    print([](PrintOptionsDialog& dialog) {
        ASSERT_NE(dialog.continue_book, nullptr);
        EXPECT_EQ(text_of(dialog.previous_book), "Претходна књига завршена је бројем „250“, последња страна је 12.");
        dialog.continue_book->click();
        dialog.title_page->click();
        dialog.library_name->setText(QStringLiteral("Народна библиотека"));
    });
    ASSERT_EQ(printed_.size(), 2u) << text_of(main().status.line);
    // 250 and page 12 from the first book become 251 and 13, and the range stays open at the end.
    EXPECT_EQ(printed_[1].options.first, "251");
    EXPECT_EQ(printed_[1].options.last, std::nullopt);
    EXPECT_EQ(validate_start_page(printed_[1].options.start_page), 13);
    EXPECT_TRUE(printed_[1].options.title_page);
    EXPECT_EQ(printed_[1].options.library_name, "Народна библиотека");
    // The second book's end replaces the first one's; there is one record for each database.
    EXPECT_EQ(printed_book(data_dir(), iso_db), (PrintedBook{"0400", 20}));
    // The name is looked up by the data directory alone, with no database name, and so it is
    // shared between catalogues.
    EXPECT_EQ(remembered_library_name(data_dir()), "Народна библиотека");

    // Another catalogue has a book of its own, none yet; the library's name is the same.
    example("EXAMPLE.xrf");
    dialogs_.open_file.answers = {path_text(example("EXAMPLE.MST"))};
    press(2);
    // The two databases need different file names, or the missing button below would say nothing
    // about separate records.
    ASSERT_NE(path_text(main().loaded.db->filename()), iso_db);
    print([](PrintOptionsDialog& dialog) {
        EXPECT_EQ(dialog.continue_book, nullptr) << "the master file's database printed no book";
        EXPECT_EQ(dialog.library_name->text(), "Народна библиотека");
    });
    // The same values as for the first catalogue, because written_ has not changed since; the
    // record itself is stored under another name.
    EXPECT_EQ(printed_book(data_dir(), path_text(main().loaded.db->filename())), (PrintedBook{"0400", 20}));

    // Back to the first catalogue: its own book, continued with the leading zero kept. A book
    // that fails, or one without rows, leaves it as it was.
    dialogs_.open_file.answers = {iso};
    press(1);
    // The export now throws after the dialog was confirmed. The failure has to end in the error
    // box and leave the record as it was.
    main().operations.pdf = [](const auto&, const auto&, const auto&, const auto&) -> BookWritten {
        throw Failure("пропао");
    };
    print([](PrintOptionsDialog& dialog) { dialog.continue_book->click(); });
    EXPECT_EQ(dialogs_.error.calls.size(), 1u);
    // An empty BookWritten stands for a book without rows; it must not overwrite the record
    // either.
    main().operations.pdf = [](const auto&, const auto&, const auto&, const auto&) { return BookWritten{}; };
    print([](PrintOptionsDialog& dialog) {
        ASSERT_NE(dialog.continue_book, nullptr);
        dialog.continue_book->click();
        // 0400 gives 0401 and page 20 gives 21, so the failed book in between changed nothing.
        EXPECT_EQ(dialog.first->text(), "0401");
        EXPECT_EQ(dialog.start_page->text(), "21");
    });
    EXPECT_EQ(printed_book(data_dir(), iso_db), (PrintedBook{"0400", 20}));
}

TEST_F(PrintFromTheWindowTest, AnUnreadableDatabaseGoesToTheErrorBoxWhileTheDialogStays)
{
    dialogs_.open_file.answers = {path_text(example("example.iso"))};
    press(1);
    // Removed after loading, so the window still holds the path and opens the dialog; the missing
    // file shows when the choices are checked.
    std::filesystem::remove(*main().loaded.db);
    bool stayed_open = false;
    when_open([&](PrintOptionsDialog& dialog) {
        dialog.proceed->click();
        // Noted inside the lambda, because the dialog is gone by the time press(5) returns.
        stayed_open = dialog.isVisible();
        // An ASSERT, as calls[0] is read next. If it fails, the lambda returns early and when_open
        // cancels the dialog, so the test still ends.
        ASSERT_EQ(dialogs_.error.calls.size(), 1u);
        EXPECT_EQ(dialogs_.error.calls[0].title, "Грешка");
        EXPECT_FALSE(dialogs_.error.calls[0].message.empty());
        dialog.cancel->click();
    });
    press(5);
    EXPECT_TRUE(stayed_open);
    EXPECT_TRUE(printed_.empty());
    // The file is asked for after a successful check, so the save dialog was not reached.
    EXPECT_TRUE(dialogs_.save_file.calls.empty());
}

}  // namespace
}  // namespace ledvora
