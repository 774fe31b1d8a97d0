/*
 * Shows the help texts in read-only windows, one per kind. show_help looks the kind up in the
 * caller's map: a live window is restored and brought to the front, otherwise a new HelpWindow is
 * made, whose constructor writes the whole text into its QTextEdit. Closing runs the callback
 * given by show_help, which removes the window's entry from the map. For the About kind the
 * settings are marked both after a new window is shown and when it closes.
 */
#include "desktop/windows/help_window.hpp"

#include "desktop/placement/dialog_placement.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/settings/ui_settings.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>

namespace ledvora {

namespace {

// Writing the settings file is best left undone rather than reported: the About window then
// simply opens again at the next start.
void record_about_shown(const std::filesystem::path& app_data)
{
    // This also runs inside closeEvent, through the close callback, and Qt does not support
    // exceptions passing through its event handling.
    try {
        mark_about_shown(app_data);
    } catch (...) {
    }
}

const QFont& font_of(const HelpFonts& fonts, const HelpRun& run)
{
    // Both flags are tested first; otherwise a bold italic run would stop at the bold case.
    if (run.bold && run.italic) return fonts.bold_italic;
    if (run.bold) return fonts.bold;
    if (run.italic) return fonts.italic;
    return fonts.normal;
}

// Every paragraph's runs in their fonts, each paragraph followed by two line breaks.
void fill_text(QTextEdit* text, HelpKind kind, const HelpFonts& fonts)
{
    QTextDocument* document = text->document();
    document->setDefaultFont(fonts.normal);
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setLeftMargin(12);
    frame.setRightMargin(12);
    frame.setTopMargin(10);
    frame.setBottomMargin(10);
    document->rootFrame()->setFrameFormat(frame);

    QTextCursor cursor(document);
    // Passed with the line breaks so that they do not take on the format of a bold or italic run
    // just before them.
    QTextCharFormat normal;
    normal.setFont(fonts.normal);
    for (const HelpParagraph& paragraph : help_paragraphs(kind)) {
        for (const HelpRun& run : paragraph) {
            QTextCharFormat format;
            format.setFont(font_of(fonts, run));
            cursor.insertText(qt_text(run.text), format);
        }
        cursor.insertText(QStringLiteral("\n\n"), normal);
    }
    // Inserting text at the position of the widget's own cursor pushes that cursor along to the
    // end, so it is put back for the text to open at its top.
    text->moveCursor(QTextCursor::Start);
}

}  // namespace

const char* help_title(HelpKind kind)
{
    return kind == HelpKind::About ? "О апликацији" : "Упутство за рад";
}

HelpFonts help_fonts()
{
    HelpFonts fonts;
    fonts.normal = QApplication::font();
    fonts.normal.setPointSize(HELP_POINT_SIZE);
    fonts.bold = fonts.normal;
    fonts.bold.setBold(true);
    fonts.italic = fonts.normal;
    fonts.italic.setItalic(true);
    fonts.bold_italic = fonts.bold;
    fonts.bold_italic.setItalic(true);
    return fonts;
}

HelpWindow::HelpWindow(QWidget* main_window, HelpKind kind, std::function<void()> on_close)
    : QWidget(main_window, Qt::Window), kind_(kind), fonts_(help_fonts()), on_close_(std::move(on_close))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(qt_text(help_title(kind)));
    resize(HELP_WIDTH, HELP_HEIGHT);
    setMinimumSize(HELP_MIN_WIDTH, HELP_MIN_HEIGHT);

    text = new QTextEdit(this);
    text->setFrameShape(QFrame::NoFrame);
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WordWrap);
    // With the bar always present, the wrapping width does not depend on whether the text
    // overflows.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setFont(fonts_.normal);
    fill_text(text, kind, fonts_);
    text->setReadOnly(true);

    close_button = new QPushButton(qt_text("Затвори"), this);
    close_button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(text, 1);
    layout->addWidget(close_button, 0, Qt::AlignHCenter);

    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    return_keyboard_to_owner(this);
    // The callback erases the map entry pointing here, but the object itself stays until after the
    // event, when WA_DeleteOnClose takes effect.
    if (on_close_) on_close_();
    event->accept();
}

void show_help(QWidget* main_window, HelpWindows& windows, HelpKind kind, const std::filesystem::path& app_data)
{
    // An entry whose window was destroyed without a close event is still in the map but reads as
    // null; it counts as absent and is overwritten below.
    if (const auto open = windows.find(kind); open != windows.end() && open->second) {
        HelpWindow* window = open->second;
        if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        if (window->isHidden()) window->show();
        center_window(main_window, window);
        window->raise();
        window->activateWindow();
        window->text->setFocus();
        return;
    }
    // The map is held by reference and must outlive the window; the path is copied, since the
    // argument may be gone when the window closes.
    auto* window = new HelpWindow(main_window, kind, [&windows, kind, app_data] {
        if (kind == HelpKind::About) record_about_shown(app_data);
        windows.erase(kind);
    });
    windows[kind] = window;
    center_window(main_window, window);
    // Two help windows opened one after the other would cover each other exactly; the new one
    // steps down and right by a title bar's height.
    for (const auto& [other_kind, other] : windows) {
        if (other_kind == kind || !other || other->pos() != window->pos()) continue;
        // With a title bar of 30 pixels the step is 38, so a window centred at (200, 100) moves to
        // (238, 138).
        const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
        window->move(window->pos() + QPoint(step, step));
    }
    window->show();
    window->text->setFocus();
    if (kind == HelpKind::About) record_about_shown(app_data);
}

}  // namespace ledvora
