// The instructions and About windows: what they show and how, bringing an open one back,
// closing, and the settings file the About window writes.
#include "desktop/gui.hpp"
#include "desktop/windows/help_window.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/settings/ui_settings.hpp"
#include "desktop/window_dialogs.hpp"
#include "desktop/toolbar_actions.hpp"
#include "desktop_test_support.hpp"
#include "test_support.hpp"

#include <QApplication>
#include <QScreen>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace ledvora {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Each test has its own temporary folder and a plain QWidget as the owner, so the help windows are
// tested without the main window's own code. windows_ is the map that show_help fills and looks
// in, and an entry goes when its window is destroyed. The owner is shown at a fixed size and
// place, because the expected positions and the frame are worked out from it.
class HelpWindowTest : public ::testing::Test {
protected:
    HelpWindowTest()
    {
        main_.resize(1000, 600);
        main_.move(50, 40);
        main_.show();
    }
    ~HelpWindowTest() override
    {
        for (auto& [kind, window] : windows_) delete window.data();
    }
    // Goes through show_help, so the same call opens a new window or brings back the open one.
    // Null means that no entry was made for the kind; the count comes first because at() throws on
    // a missing key.
    HelpWindow* open(HelpKind kind)
    {
        show_help(&main_, windows_, kind, app_data());
        return windows_.count(kind) ? windows_.at(kind).data() : nullptr;
    }
    // The folder is not made by the fixture: opening the About window has to create it, and one
    // test puts a file in its place.
    std::filesystem::path app_data() const { return dir_ / "Ledvora"; }
    // 820 × 620, or less where the screen's available area is smaller, frame included.
    QSize help_size() const
    {
        // The owner is on the screen, so the difference between its outer and inner size is the
        // real frame, which the help windows are taken to share. With a frame of 4 by 34 and an
        // area of 1024 by 600 the result is 820 by 566: the width has room, the height is cut.
        const QSize frame = main_.frameGeometry().size() - main_.size();
        return QSize(820, 620).boundedTo(main_.screen()->availableGeometry().size() - frame);
    }
    std::filesystem::path settings() const { return app_data() / "ui_settings.json"; }
    // Centred over the main window where the screen has room, else kept within the screen's
    // available area with its title bar reachable.
    void expect_centred(const HelpWindow* window, const std::string& what) const
    {
        const QRect owner = main_.geometry();
        const QRect area = main_.screen()->availableGeometry();
        // The window's size with the frame added, since it is the whole window that has to fit in
        // the area. The centring below uses the size without the frame, as geometry() gives it for
        // the owner.
        const QSize outer = window->size() + (main_.frameGeometry().size() - main_.size());
        // Moves the centred position as little as needed to keep the window in the area. The owner
        // at 50 and 1000 wide gives 50 + 90 = 140 for a window 820 wide; at 40 and 600 high it
        // gives 40 - 10 = 30 for one 620 high, or 40 if the area starts there. A window larger
        // than the room starts at the area's edge; std::clamp must not be called then, as its
        // upper bound would be below the lower.
        const auto expected = [](int centred, int size, int start, int room) {
            return size > room ? start : std::clamp(centred, start, start + room - size);
        };
        EXPECT_EQ(window->x(),
                  expected(owner.x() + (owner.width() - window->width()) / 2, outer.width(), area.x(), area.width()))
            << what;
        EXPECT_EQ(window->y(), expected(owner.y() + (owner.height() - window->height()) / 2, outer.height(), area.y(),
                                        area.height()))
            << what;
    }

    TempDir dir_;
    QWidget main_;
    HelpWindows windows_;
};

std::string plain_text(const HelpWindow* window)
{
    return utf8_text(window->text->document()->toPlainText());
}

// The font of the text that starts with `start`, where the document holds it as one run.
std::optional<QFont> font_of_run(const HelpWindow* window, const QString& start)
{
    // A fragment is a stretch of text in one character format, so a start that runs across two
    // formats is not found. The first match in the order of the document is taken, and no value
    // means that there was none.
    for (QTextBlock block = window->text->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().text().startsWith(start)) return fragment.fragment().charFormat().font();
        }
    }
    return std::nullopt;
}

TEST_F(HelpWindowTest, TwoWindowsOpenTogetherDoNotCoverEachOtherAndKeepTheirTitleBarsOnTheScreen)
{
    const HelpWindow* instructions = open(HelpKind::Instructions);
    const HelpWindow* about = open(HelpKind::About);
    ASSERT_NE(instructions, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_NE(about->pos(), instructions->pos());
    const QRect area = main_.screen()->availableGeometry();
    for (const HelpWindow* window : {instructions, about}) {
        // The corner of the frame is asked for, not that of the content, because the title bar
        // lies above the content and is what the window is moved by.
        EXPECT_TRUE(area.contains(window->frameGeometry().topLeft())) << utf8_text(window->windowTitle());
    }
}

TEST_F(HelpWindowTest, EachKindOpensAsItsOwnModelessWindow)
{
    struct Case {
        HelpKind kind;
        const char* title;
    };
    // The first window stays open while the second is made, so the checks after the loop can ask
    // for both at once.
    for (const Case& c : {Case{HelpKind::Instructions, "Упутство за рад"}, Case{HelpKind::About, "О апликацији"}}) {
        HelpWindow* window = open(c.kind);
        ASSERT_NE(window, nullptr) << c.title;
        EXPECT_EQ(utf8_text(window->windowTitle()), c.title);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(window->parentWidget(), &main_) << "owned by the main window";
        EXPECT_EQ(window->windowModality(), Qt::NonModal);
        EXPECT_EQ(window->size(), help_size());
        EXPECT_EQ(window->minimumSize(), QSize(480, 320));
        // The second steps aside from the first (tested on its own above).
        if (c.kind == HelpKind::Instructions) expect_centred(window, c.title);

        QTextEdit* text = window->text;
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_EQ(text->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(text->lineWrapMode(), QTextEdit::WidgetWidth);
        EXPECT_EQ(text->wordWrapMode(), QTextOption::WordWrap);
        EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const QTextFrameFormat frame = text->document()->rootFrame()->frameFormat();
        EXPECT_EQ(frame.leftMargin(), 12);
        EXPECT_EQ(frame.rightMargin(), 12);
        EXPECT_EQ(frame.topMargin(), 10);
        EXPECT_EQ(frame.bottomMargin(), 10);
        EXPECT_EQ(utf8_text(window->close_button->text()), "Затвори");
        // The text view grows with the window; the button stays below it.
        window->resize(1000, 800);
        // The new size reaches the text view and the button only when the layout has handled its
        // events; measured before that, they could still have their old places.
        QApplication::processEvents();
        // The text has to be more than 520 high in a window of 800, which leaves up to 280 for the
        // button and the margins.
        EXPECT_GT(text->height(), 620 - 100);
        EXPECT_GT(window->close_button->y(), text->geometry().bottom());
    }
    // Both at once, and the main window still takes input.
    EXPECT_TRUE(windows_.at(HelpKind::Instructions)->isVisible());
    EXPECT_TRUE(windows_.at(HelpKind::About)->isVisible());
    // With no modal window active, nothing blocks input to the owner while both help windows are
    // open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(HelpWindowTest, TheFourFontsComeFromTheDefaultFontAtElevenPoints)
{
    const HelpFonts fonts = help_fonts();
    const QFont base = QApplication::font();
    // Only the family comes from the application's font. The size is fixed at 11 whatever the
    // default is, and bold and italic are set apart from each other, so the four fonts cover the
    // four combinations.
    for (const auto& [font, bold, italic] :
         {std::tuple{fonts.normal, false, false}, std::tuple{fonts.bold, true, false},
          std::tuple{fonts.italic, false, true}, std::tuple{fonts.bold_italic, true, true}}) {
        EXPECT_EQ(font.family(), base.family());
        EXPECT_EQ(font.pointSize(), 11);
        EXPECT_EQ(font.bold(), bold);
        EXPECT_EQ(font.italic(), italic);
    }

    const HelpWindow* window = open(HelpKind::Instructions);
    struct Run {
        const char* start;
        bool bold, italic;
    };
    // The starts are compared exactly, so the run that follows a bold name is given with its
    // leading space and dash. It shows that bold ends with the name.
    const Run runs[] = {
        {"Упутство за рад", true, false},
        {"Податке из старе апликације", false, false},
        {"Учитај ISO фајл", true, false},
        {" – Користи се уколико", false, false},
        {"Напомена о аутоматским исправкама:", false, true},
        {"За додатна питања и подршку", false, true},
    };
    for (const Run& run : runs) {
        const std::optional<QFont> font = font_of_run(window, qt_text(run.start));
        // Without a run there is no font to look at, so the test stops here and names the start
        // that was not found.
        ASSERT_TRUE(font.has_value()) << run.start;
        EXPECT_EQ(font->bold(), run.bold) << run.start;
        EXPECT_EQ(font->italic(), run.italic) << run.start;
        EXPECT_EQ(font->pointSize(), 11) << run.start;
    }
    // The default font applies to text that has no format of its own, so the size must hold there
    // as well.
    EXPECT_EQ(window->text->document()->defaultFont().pointSize(), 11);
}

TEST_F(HelpWindowTest, ParagraphsEndWithTwoLineBreaksAndEmptyOnesAddOnlyThose)
{
    const std::string instructions = plain_text(open(HelpKind::Instructions));
    // The heading is followed by two line breaks, as every paragraph is. The single break after
    // the first step's title stands inside its paragraph and must not be doubled.
    EXPECT_TRUE(
        instructions.starts_with("Упутство за рад\n\nКорак 1: Учитавање података из CDS/ISIS (ТАРВИН) базе\n"
                                 "Податке из старе апликације можете учитати на два начина:\n\n• Учитај ISO фајл"))
        << instructions.substr(0, 300);
    // The paragraph of one empty run and the last one, of no runs, add their two line breaks each.
    const auto paragraphs = help_paragraphs(HelpKind::Instructions);
    std::string closing;
    for (const HelpRun& run : paragraphs[paragraphs.size() - 2]) closing += run.text;
    // The first four line breaks are two that end the paragraph before and two from the empty one.
    // The four at the end are likewise two after the closing text and two from the last paragraph,
    // which has no runs.
    EXPECT_TRUE(instructions.ends_with("програм га памти.\n\n\n\n" + closing + "\n\n\n\n"))
        << instructions.substr(instructions.size() - 300);

    const std::string about = plain_text(open(HelpKind::About));
    EXPECT_TRUE(about.starts_with(
        "ТАРВИН инвентарна књига монографских публикација – CDS/ISIS\nВерзија 1.0 (Октобар 2026.)\n\n"))
        << about.substr(0, 200);
    std::string author;
    // Index 8 is the ninth paragraph, the one after the empty eighth. The search for the
    // institution confirms that this is the author's paragraph before its text is used for the end
    // of the document.
    for (const HelpRun& run : help_paragraphs(HelpKind::About)[8]) author += run.text;
    EXPECT_TRUE(author.find(HELP_AUTHOR.institution) != std::string::npos) << author;
    // The empty eighth paragraph stands between the functions and the author.
    EXPECT_TRUE(about.ends_with("нумерације страна и приказа статистике.\n\n\n\n" + author + "\n\n\n\n"))
        << about.substr(about.size() - 300);
}

TEST_F(HelpWindowTest, AnOpenWindowIsBroughtBackWithoutWritingTheSettings)
{
    HelpWindow* about = open(HelpKind::About);
    ASSERT_TRUE(std::filesystem::exists(settings())) << "opening the About window records it";
    // The file is removed after the first opening, so that if it exists at the end of the test,
    // bringing the window back must have written it.
    std::filesystem::remove(settings());

    struct Case {
        const char* what;
        std::function<void(HelpWindow*)> disturb;
    };
    const Case cases[] = {
        {"minimised", [](HelpWindow* w) { w->showMinimized(); }},
        {"hidden", [](HelpWindow* w) { w->hide(); }},
        {"moved away, focus on its button",
         [](HelpWindow* w) {
             w->move(-300, 900);
             w->close_button->setFocus();
         }},
        {"behind the main window",
         [this](HelpWindow*) {
             main_.raise();
             main_.activateWindow();
         }},
    };
    // The cases follow each other on the same window, so each must put right what it disturbed:
    // visible, not minimised, centred and active again, with the focus in the text.
    for (const Case& c : cases) {
        c.disturb(about);
        // Lets the disturbance take effect first; otherwise the window could be brought back
        // before it had been minimised or moved.
        QApplication::processEvents();
        EXPECT_EQ(open(HelpKind::About), about) << c.what << ": the same window, not a new one";
        EXPECT_EQ(windows_.size(), 1u) << c.what;
        EXPECT_TRUE(about->isVisible()) << c.what;
        EXPECT_FALSE(about->isMinimized()) << c.what;
        expect_centred(about, c.what);
        EXPECT_TRUE(QTest::qWaitForWindowActive(about)) << c.what;
        // This is the focus kept by the window itself, so it is the text even after the case that
        // gave the focus to the button.
        EXPECT_EQ(about->focusWidget(), about->text) << c.what << ": the keyboard focus is in the text";
    }
    EXPECT_FALSE(std::filesystem::exists(settings())) << "bringing a window back writes nothing";
}

TEST_F(HelpWindowTest, CloseBoxEscapeAndTheButtonCloseAndForgetTheWindow)
{
    const std::vector<std::pair<const char*, std::function<void(HelpWindow*)>>> closes = {
        {"Затвори", [](HelpWindow* w) { w->close_button->click(); }},
        {"Escape in the text view",
         [](HelpWindow* w) {
             w->text->setFocus();
             QTest::keyClick(w->text, Qt::Key_Escape);
         }},
        {"close box", [](HelpWindow* w) { w->close(); }},
    };
    for (const HelpKind kind : {HelpKind::Instructions, HelpKind::About}) {
        // Every way of closing is tried on a window opened anew, for both kinds, which makes six
        // rounds. Opening works again each time only because the round before removed its entry.
        for (const auto& [how, close] : closes) {
            HelpWindow* window = open(kind);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << how;
            // A QPointer turns null when its object is destroyed, so the end of the window can be
            // seen without touching a dead pointer.
            QPointer<HelpWindow> watched(window);
            // Opening the About window has already written the file. It is removed here so that
            // what is found afterwards comes from the closing alone; for the instructions there
            // may be nothing to remove, which is no error.
            std::filesystem::remove(settings());
            close(window);
            // A deferred deletion is carried out by the event loop, which does not run here, so
            // the waiting deletions are sent by hand. Without this the window would still exist at
            // the checks below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(watched.isNull()) << how << ": the window is destroyed";
            EXPECT_EQ(windows_.count(kind), 0u) << how;
            // Closing the About window records it again; closing the instructions does not.
            EXPECT_EQ(std::filesystem::exists(settings()), kind == HelpKind::About) << how;
        }
    }
}

TEST_F(HelpWindowTest, ReopeningBuildsTheWindowAnewScrolledToTheTop)
{
    HelpWindow* first = open(HelpKind::Instructions);
    first->resize(480, 320);
    // The range of the scroll bar follows the small size only after the events are handled, and
    // the next checks rely on it.
    QApplication::processEvents();
    QScrollBar* bar = first->text->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the text is longer than a small window";
    bar->setValue(bar->maximum());
    first->close();
    // The first window must be gone before the next opening, or that would bring the same one
    // back, with its size and scroll position.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HelpWindow* second = open(HelpKind::Instructions);
    // The size given to the first window, 480 by 320, is not carried over: the new one has the
    // usual size and starts at the top.
    EXPECT_EQ(second->size(), help_size());
    EXPECT_EQ(second->text->verticalScrollBar()->value(), 0);
    EXPECT_EQ(second->text->textCursor().position(), 0);
}

TEST_F(HelpWindowTest, AnUnwritableSettingsFolderStillOpensAndClosesTheAboutWindow)
{
    // A file where the application data folder should be: nothing can be written there.
    write_file(app_data(), "not a folder");
    // Both the opening and the closing try to record the About window, and neither can write. The
    // window must show all the same, and must leave the map when it is closed.
    HelpWindow* about = open(HelpKind::About);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows_.count(HelpKind::About), 0u);
    EXPECT_FALSE(about_was_shown(app_data())) << "the next start opens the About window again";
}

// The start of the program with a settings file as it was left: whether the About window
// opens by itself, and the file afterwards.
TEST(AboutAtStart, OpensUntilTheSettingsFileRecordsItAsShown)
{
    struct Case {
        const char* what;
        std::optional<std::string> before;  // absent: no file
        bool opens;
        std::optional<std::string> after;  // absent: no file
    };
    const Case cases[] = {
        {"no file", std::nullopt, true, R"({"about_shown": true})"},
        {"shown", R"({"theme": 1, "about_shown": true})", false, R"({"theme": 1, "about_shown": true})"},
        {"the number 1", R"({"z": "ж", "about_shown": 1, "a": [1]})", true,
         R"({"z": "ж", "about_shown": true, "a": [1]})"},
        {"the text true", R"({"about_shown": "true", "b": null})", true, R"({"about_shown": true, "b": null})"},
        {"a byte-order mark", "\xEF\xBB\xBF{\"about_shown\": true}", true, R"({"about_shown": true})"},
        {"not JSON", "about_shown = true", true, R"({"about_shown": true})"},
        {"an unwritable folder", std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto app_data = dir / "Ledvora";
        const auto settings = app_data / "ui_settings.json";
        // An ordinary file takes the folder's name, so the folder cannot be made. In the case with
        // no file nothing is prepared, and the program has to create the folder itself.
        if (std::string_view(c.what) == "an unwritable folder") {
            write_file(app_data, "a file in the folder's place");
        } else if (c.before) {
            std::filesystem::create_directories(app_data);
            write_file(settings, *c.before);
        }
        test::ScriptedDialogs dialogs;
        DesktopOperations operations = desktop_operations();
        operations.app_data_dir = [app_data] { return app_data; };
        const std::unique_ptr<MainWindow> main = build_main_window(dialogs.dialogs(), operations);
        MainWindow& m = *main;
        connect_dialogs(m);
        bool about_open = false;
        // Later than the About window's own timer; timers fire in the order they fall due.
        QTimer::singleShot(ABOUT_DELAY_MILLISECONDS + 100, m.window.get(), [&] {
            // The entry may be missing or its window already gone, so both are checked before
            // asking whether it is visible.
            const auto about = m.help_windows.find(HelpKind::About);
            about_open = about != m.help_windows.end() && about->second && about->second->isVisible();
            // Closing the main window ends the event loop, so run_main_window returns and the
            // checks can follow. It also makes the window write its layout, which they look for.
            m.window->close();
        });
        EXPECT_EQ(run_main_window(m), 0) << c.what;
        EXPECT_EQ(about_open, c.opens) << c.what;
        EXPECT_TRUE(dialogs.error.calls.empty()) << c.what << ": nothing is reported";
        if (c.after) {
            // The window's layout, kept as it closes, follows the members that were there.
            const std::string kept = read_file(settings);
            // The closing brace is left off, because the layout is written between the last
            // earlier member and that brace. For {"about_shown": true} the kept file must begin
            // with {"about_shown": true and go on with the 17 characters of the next member's name
            // and separators. The layout's values depend on the screen and are not compared.
            const std::string members = c.after->substr(0, c.after->size() - 1);
            EXPECT_EQ(kept.substr(0, members.size()), members) << c.what;
            EXPECT_EQ(kept.substr(members.size(), 17), R"(, "main_window": )") << c.what;
        } else {
            // The name still belongs to the ordinary file: the program has not replaced it with a
            // folder to make room for its settings.
            EXPECT_FALSE(std::filesystem::is_directory(app_data)) << c.what;
        }
    }
}

}  // namespace
}  // namespace ledvora
