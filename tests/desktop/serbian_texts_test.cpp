// Nothing the librarian sees is English: the window, and every dialog its flows open with the
// real dialogs of the toolkit, walked widget by widget.
#include "db/working_database.hpp"
#include "desktop/windows/help_window.hpp"
#include "desktop/main_window.hpp"
#include "desktop/placement/native_dialogs.hpp"
#include "desktop/windows/findings_window.hpp"
#include "desktop/windows/print_options_dialog.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/toolbar_actions.hpp"
#include "test_support.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

namespace ledvora {
namespace {

// Latin words that Serbian texts use as they are: the formats' and programs' names, key names.
const std::set<QString> LATIN_NAMES = {"ISO",  "MST",   "Excel", "PDF", "XRF", "XLSX", "SQLite", "CDS",  "ISIS",
                                       "Ctrl", "Shift", "Alt",   "Del", "LRM", "RLM",  "ZWJ",    "ZWNJ", "ZWSP",
                                       "LRE",  "RLE",   "LRO",   "RLO", "LRI", "RLI",  "FSI",    "PDI"};

// The English words of a text: runs of two or more Latin letters that are not names, after
// file patterns ("*.xlsx") and paths are taken out.
QStringList english_words(QString text)
{
    // Marks the access key in a button's text. Left in, it would cut a word in two: "Ca&ncel"
    // would be read as "Ca" and "ncel".
    text.remove('&');
    // Patterns and paths have to go before the search for words: "xlsx" in small letters is not
    // among the names and would be reported. This also takes out "*.*" whole.
    text.remove(QRegularExpression(QStringLiteral("\\*\\.?[A-Za-z*]*")));
    // Takes out the whole run of characters up to the next spaces around a slash or backslash, so
    // "/tmp/ledvora-test-1/examples" leaves nothing behind.
    text.remove(QRegularExpression(QStringLiteral("\\S*[/\\\\]\\S*")));
    QStringList words;
    // At least two letters in a row, so a single Latin letter, such as a key in a shortcut, is let
    // through.
    QRegularExpressionMatchIterator found = QRegularExpression(QStringLiteral("[A-Za-z]{2,}")).globalMatch(text);
    while (found.hasNext()) {
        const QString word = found.next().captured();
        // Compared whole and with its case: "ISO" passes, "iso" on its own would not.
        if (!LATIN_NAMES.contains(word)) words.append(word);
    }
    return words;
}

// Every text a widget and its children show: titles, labels, buttons, tips, header labels,
// combo box entries, placeholder texts, actions and menus.
struct SeenTexts {
    // The place is kept beside the text so that a failure says which widget shows the English
    // word, not just the word.
    std::vector<std::pair<QString, QString>> texts;  // (where, text)
    void add(const QString& where, const QString& text)
    {
        if (!text.isEmpty()) texts.emplace_back(where, text);
    }
    void add_actions(const QString& where, const QList<QAction*>& actions)
    {
        for (QAction* action : actions) {
            add(where + " action", action->text());
            // An action without a tip of its own answers with its text, less the access key mark.
            // That copy is dropped here, so a word is not reported twice.
            add(where + " action tip", action->toolTip() == action->text().remove('&') ? QString() : action->toolTip());
            // A submenu's entries belong to its own menu and not to this list, so they are reached
            // by recursion.
            if (action->menu()) add_actions(where + " submenu", action->menu()->actions());
        }
    }
    void add_widget(QWidget* widget)
    {
        // Class and object name together, since many of the toolkit's inner widgets have no text
        // to be told apart by.
        const QString where = QString::fromLatin1(widget->metaObject()->className()) + " " + widget->objectName();
        // A widget inside a window may have a title, but nobody sees it; the title bar belongs to
        // windows.
        if (widget->isWindow()) add(where + " title", widget->windowTitle());
        add(where + " tip", widget->toolTip());
        add(where + " status tip", widget->statusTip());
        add(where + " what's this", widget->whatsThis());
        add(where + " accessible name", widget->accessibleName());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(where, button->text());
        if (auto* label = qobject_cast<QLabel*>(widget)) add(where, label->text());
        if (auto* box = qobject_cast<QGroupBox*>(widget)) add(where, box->title());
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) add(where + " placeholder", edit->placeholderText());
        // The entries of a closed combo box are not child widgets with texts of their own, so they
        // are read from the box.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) add(where + " entry", combo->itemText(i));
        }
        // Headings are likewise painted from the model and have no widgets. A header not yet given
        // a model has nothing to read, hence the second condition.
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
            for (int i = 0; i < header->count(); ++i) {
                add(where + " heading", header->model()->headerData(i, header->orientation()).toString());
            }
        }
        add_actions(where, widget->actions());
    }
    void add_tree(QWidget* root)
    {
        add_widget(root);
        // Goes through all descendants, at every depth, hidden ones included, so texts that appear
        // later are checked as well and the widget need not be on the screen.
        for (QWidget* child : root->findChildren<QWidget*>()) add_widget(child);
    }
    std::vector<std::string> english() const
    {
        std::vector<std::string> found;
        for (const auto& [where, text] : texts) {
            // The whole text is reported and not just the words found in it, so that the phrase to
            // translate can be recognised.
            if (!english_words(text).isEmpty()) found.push_back(utf8_text(where + ": " + text));
        }
        return found;
    }
    // Looks for a whole text with its access key mark, so "Копирај" does not match "&Копирај". The
    // tests use it to show that a walk reached its dialog.
    bool contains(const QString& text) const
    {
        // A menu entry carries its shortcut after a tab.
        return std::any_of(texts.begin(), texts.end(),
                           [&](const auto& seen) { return seen.second.section('\t', 0, 0) == text; });
    }
};

TEST(EnglishWords, FindsEnglishAndLetsNamesPatternsAndPathsThrough)
{
    EXPECT_EQ(english_words("&Cancel"), QStringList{"Cancel"});
    EXPECT_EQ(english_words("Look in:"), (QStringList{"Look", "in"}));
    EXPECT_TRUE(english_words("ISO датотеке (*.iso)").isEmpty());
    EXPECT_TRUE(english_words("Учитај Excel фајл").isEmpty());
    EXPECT_TRUE(english_words("/tmp/ledvora-test-1/examples").isEmpty());
    EXPECT_TRUE(english_words("Све датотеке (*.*)").isEmpty());
    EXPECT_EQ(english_words("Open ISO file"), (QStringList{"Open", "file"}));
}

// Handles the dialogs and menus that open one after another while the flows run: each new one
// is handed to the next handler, which looks at it and closes it.
class DialogWatcher {
public:
    using Handler = std::function<void(QWidget*)>;
    // A modal dialog or a menu holds up the code that opened it and runs an event loop of its own.
    // The timer keeps firing in that loop, which is how a handler can look at the dialog and close
    // it while the test stands still inside click().
    explicit DialogWatcher(std::vector<Handler> handlers) : handlers_(std::move(handlers))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    // A dialog counts from the moment its handler is called, before the handler has finished.
    std::size_t handled() const { return next_; }

private:
    void look()
    {
        // Popups are asked for first: a menu opened over a modal dialog is the one that has to be
        // dealt with before the dialog can go on.
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr) open = QApplication::activeModalWidget();
        // The timer fires again while a dialog is still closing and while a handler processes
        // events. `last_` keeps one dialog from being given to two handlers, `inside_` keeps a
        // handler from being interrupted by the next, and once the handlers run out further
        // dialogs are left alone.
        if (inside_ || open == nullptr || open == last_ || !open->isVisible() || next_ >= handlers_.size()) return;
        last_ = open;
        // A handler may open menus of its own and wait for them; those are its business.
        inside_ = true;
        // Moved on before the call, so that the next dialog gets the next handler however this one
        // ends.
        handlers_[next_++](open);
        inside_ = false;
    }
    bool inside_ = false;
    std::vector<Handler> handlers_;
    std::size_t next_ = 0;
    // Becomes null when the dialog is deleted, so a later dialog that happens to get the same
    // address still counts as new.
    QPointer<QWidget> last_;
    // Declared last and so destroyed first: no tick can reach the handlers after they are gone.
    QTimer timer_;
};

void wait_until(const std::function<bool()>& done)
{
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs the real flows in one sequence: an export with nothing loaded, a load, an export cancelled
// and the scroll bar's menu. The watcher's handlers stand in the order in which these dialogs
// open, so a flow added or moved here needs its handler at the same place.
TEST(SerbianTexts, TheWindowAndEveryDialogOfItsFlowsSpeakSerbian)
{
    test::TempDir dir;
    std::filesystem::copy_file(test::source_dir() / "examples" / "example.iso", dir / "katalog.iso");
    DesktopOperations operations = desktop_operations();
    // The window's data goes to a folder of the test, so a run neither reads nor changes the
    // settings of whoever runs it.
    operations.app_data_dir = [folder = dir / "Ledvora"] { return folder; };
    const std::unique_ptr<MainWindow> main = build_main_window(native_dialogs(), operations);
    MainWindow& m = *main;
    m.window->show();
    // The texts are collected after the toolbar has been laid out, in the state the librarian gets
    // to see.
    wait_until([&] { return m.toolbar.laid_out_width.has_value(); });

    SeenTexts window_texts;
    window_texts.add_tree(m.window.get());

    SeenTexts error_box, file_dialog, file_menu, name_menu, information_box, save_dialog, scroll_menu;
    const auto close_box = [](QWidget* box) { qobject_cast<QDialog*>(box)->done(QMessageBox::Ok); };
    DialogWatcher watcher({
        // An export before any load: the error box.
        [&](QWidget* box) {
            error_box.add_tree(box);
            close_box(box);
        },
        // The load's open dialog: in both views, with its menus; then the example is chosen.
        [&](QWidget* open) {
            auto* dialog = qobject_cast<QFileDialog*>(open);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(qt_text(path_text(dir.path())));
            QCoreApplication::processEvents();
            // The two views show different widgets and texts: the column headings are in the
            // detail view, so the dialog is walked once in each.
            dialog->setViewMode(QFileDialog::Detail);
            file_dialog.add_tree(dialog);
            dialog->setViewMode(QFileDialog::List);
            file_dialog.add_tree(dialog);
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                // The caller owns a standard context menu, hence the unique_ptr. It is read
                // without being opened, so the watcher does not see it.
                std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
                name_menu.add_actions("line edit menu", menu->actions());
            }
            auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            ASSERT_NE(list, nullptr);
            // Queued before the menu is asked for, because the request below returns only when the
            // menu is closed. The callback runs in the menu's own event loop, walks it and closes
            // it.
            QTimer::singleShot(0, [&] {
                wait_until([] { return QApplication::activePopupWidget() != nullptr; });
                file_menu.add_tree(QApplication::activePopupWidget());
                QApplication::activePopupWidget()->close();
            });
            // Sends the signal a right click on the file list would send, and so opens the
            // dialog's own menu.
            QMetaObject::invokeMethod(list, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
            dialog->selectFile(qt_text(path_text(dir / "katalog.iso")));
            // Called by name because accept() is not public in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");
        },
        [&](QWidget* box) {
            information_box.add_tree(box);
            close_box(box);
        },
        // An export's save dialog, cancelled.
        [&](QWidget* save) {
            save_dialog.add_tree(save);
            qobject_cast<QDialog*>(save)->reject();
        },
        [&](QWidget* menu) {
            scroll_menu.add_tree(menu);
            menu->close();
        },
    });

    m.toolbar.buttons[2]->click();
    // The click comes back after the error box has been closed, so the handler must already have
    // been counted.
    ASSERT_EQ(watcher.handled(), 1u);
    m.toolbar.buttons[0]->click();
    // The open dialog is over when the click returns, but the load goes on as a job and ends with
    // its information box, the third dialog; both have to be waited for.
    wait_until([&] { return !m.jobs.busy && watcher.handled() >= 3; });
    ASSERT_TRUE(m.loaded.db.has_value()) << "the example was loaded through the real dialog";
    // The path the dialog chose is in the system's own form.
    ASSERT_TRUE(m.loaded.source.has_value());
    EXPECT_EQ(path_text(*m.loaded.source),
              utf8_text(QDir::toNativeSeparators(qt_text(path_text(dir / "katalog.iso")))));
#ifdef _WIN32
    EXPECT_EQ(path_text(*m.loaded.source).find('/'), std::string::npos) << path_text(*m.loaded.source);
#endif
    // The same button as at the start, now with a catalogue loaded: it gets as far as the save
    // dialog instead of the error box.
    m.toolbar.buttons[2]->click();
    ASSERT_EQ(watcher.handled(), 4u);
    QScrollBar* bar = m.table.view->verticalScrollBar();
    // The event is sent straight to the scroll bar, so the mouse need not be there; its global
    // position is where the menu opens.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(bar, &event);
    ASSERT_EQ(watcher.handled(), 5u);
    m.window->hide();

    // A dialog that was not reached would have no texts, and so no English ones. The expected text
    // guards against passing in that way.
    struct Walked {
        const char* what;
        const SeenTexts& texts;
        const char* expected;  // one text that shows the walk reached the dialog
    };
    const Walked walked[] = {
        {"window", window_texts, "Учитај &ISO фајл"},  {"error box", error_box, "У реду"},
        {"open dialog", file_dialog, "Тражи у:"},      {"file list menu", file_menu, "&Нова фасцикла"},
        {"line edit menu", name_menu, "&Копирај"},     {"information box", information_box, "Учитавање је завршено"},
        {"save dialog", save_dialog, "Сачувај извоз"}, {"scroll bar menu", scroll_menu, "Помери овде"},
    };
    for (const Walked& w : walked) {
        EXPECT_TRUE(w.texts.contains(QString::fromUtf8(w.expected))) << w.what << " was not walked";
        EXPECT_EQ(w.texts.english(), std::vector<std::string>{}) << w.what;
    }
    EXPECT_TRUE(file_dialog.contains(QStringLiteral("Име"))) << "the detail view's headings";
}

// The print options dialog and both help windows, with the menus of their entries, of the text
// view and of its scroll bar.
TEST(SerbianTexts, ThePrintOptionsDialogAndTheHelpWindowsSpeakSerbian)
{
    test::TempDir dir;
    const auto db = dir / "w.sqlite";
    // The dialog is given a working database with a real catalogue in it.
    import_iso(test::source_dir() / "examples" / "example.iso", db);
    QWidget main;
    main.resize(900, 600);
    main.show();

    SeenTexts print_dialog;
    {
        PrintOptionsDialog dialog(&main, db, {});
        dialog.show();
        // A page number of 0 is refused, so confirm() leaves an error message in the dialog. This
        // has to come before the walk, or the message line would be empty.
        dialog.start_page->setText(QStringLiteral("0"));
        dialog.confirm();
        print_dialog.add_tree(&dialog);
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            print_dialog.add_actions("entry menu", menu->actions());
        }
    }

    HelpWindows windows;
    SeenTexts help_windows, text_menu, scroll_menu;
    for (const HelpKind kind : {HelpKind::Instructions, HelpKind::About}) {
        show_help(&main, windows, kind, dir / "Ledvora");
        HelpWindow* window = windows.at(kind);
        help_windows.add_tree(window);
        window->text->selectAll();
        std::unique_ptr<QMenu> menu(window->text->createStandardContextMenu());
        text_menu.add_actions("text view menu", menu->actions());

        QScrollBar* bar = window->text->verticalScrollBar();
        // As with the file list's menu: scheduled first, since sending the event opens the menu
        // and waits until it is closed.
        QTimer::singleShot(0, [&] {
            wait_until([] { return QApplication::activePopupWidget() != nullptr; });
            scroll_menu.add_tree(QApplication::activePopupWidget());
            QApplication::activePopupWidget()->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(bar, &event);
        window->close();
    }

    // The entries' menus were gathered together with the dialog, so print_dialog is listed twice,
    // each time with a text that proves one of the two parts.
    struct Walked {
        const char* what;
        const SeenTexts& texts;
        const char* expected;
    };
    const Walked walked[] = {
        {"print options dialog", print_dialog, "О&ткажи"},
        {"print options entry menu", print_dialog, "&Налепи"},
        {"help windows", help_windows, "Затвори"},
        {"text view menu", text_menu, "&Копирај"},
        {"text view scroll bar menu", scroll_menu, "Помери овде"},
    };
    for (const Walked& w : walked) {
        EXPECT_TRUE(w.texts.contains(QString::fromUtf8(w.expected))) << w.what << " was not walked";
        EXPECT_EQ(w.texts.english(), std::vector<std::string>{}) << w.what;
    }
    EXPECT_TRUE(print_dialog.contains(QStringLiteral("Почетни број странице мора бити позитиван цео број.")))
        << "the error line was walked with a message in it";
    EXPECT_TRUE(help_windows.contains(QStringLiteral("О апликацији")));
    EXPECT_TRUE(text_menu.contains(QStringLiteral("Изабери све")));
}

// Both windows are built straight from made-up data, without a check or a printed book, to bring
// out texts that the flows above do not reach.
TEST(SerbianTexts, TheFindingsWindowAndThePrintDialogWithAPreviousBookSpeakSerbian)
{
    QWidget main;
    main.resize(900, 600);
    main.show();
    QPointer<FindingsWindow> window;
    // Fills the pointer with the window it opens. The two findings are of different kinds and one
    // has a long note.
    show_findings_window(&main, window,
                         {"w.sqlite",
                          "целог каталога",
                          {{FindingKind::numbering_gap, 0, "7", 3, "Наслов", "8"},
                           {FindingKind::no_inventory_number, 1, "", 4, "Други", "не штампа се у књизи"}}},
                         {});
    ASSERT_FALSE(window.isNull());
    SeenTexts seen;
    seen.add_tree(window);
    test::TempDir dir;
    // A previous book is passed in so that the choice to continue it has something to refer to.
    // The dialog is walked without being shown, as its widgets have their texts once it is built.
    PrintOptionsDialog dialog(&main, dir / "w.sqlite", {}, {PrintedBook{"A0099", 12}, "Библиотека"});
    seen.add_tree(&dialog);
    // Some of these come from the findings window and the last two from the print dialog, so
    // neither can drop out of the walk unnoticed.
    for (const char* expected : {"Провера података", "Сачувај у &Excel", "&Затвори", "Врста", "Напомена",
                                 "Настави прет&ходну књигу", "Нас&ловна страна на почетку"}) {
        EXPECT_TRUE(seen.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_EQ(seen.english(), std::vector<std::string>{});
    window->close();
}

}  // namespace
}  // namespace ledvora
