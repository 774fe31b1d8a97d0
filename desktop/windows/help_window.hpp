#pragma once
// The read-only windows of the instructions and of the About text. At most one window of each
// kind is open; asking for an open one brings it back.
#include "resources/help_content.hpp"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <map>

class QPushButton;
class QTextEdit;

namespace ledvora {

inline constexpr int HELP_WIDTH = 820;
inline constexpr int HELP_HEIGHT = 620;
inline constexpr int HELP_MIN_WIDTH = 480;
inline constexpr int HELP_MIN_HEIGHT = 320;
inline constexpr int HELP_POINT_SIZE = 11;

const char* help_title(HelpKind kind);

// The toolkit's default interface font at 11 points, and its bold, italic and bold italic.
struct HelpFonts {
    QFont normal;
    QFont bold;
    QFont italic;
    QFont bold_italic;
};
HelpFonts help_fonts();

class HelpWindow : public QWidget {
public:
    // A window of `kind` owned by `main_window`, not yet shown; `on_close` runs when it closes
    // by its close box, Escape or "Затвори", just before it is destroyed.
    HelpWindow(QWidget* main_window, HelpKind kind, std::function<void()> on_close);

    HelpKind kind() const { return kind_; }
    const HelpFonts& fonts() const { return fonts_; }
    QTextEdit* text = nullptr;
    QPushButton* close_button = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HelpKind kind_;
    HelpFonts fonts_;
    std::function<void()> on_close_;
};

// The open help windows by kind; a window that was destroyed reads as null.
using HelpWindows = std::map<HelpKind, QPointer<HelpWindow>>;

// Opens the window of `kind` centred over `main_window`, or brings back the one that is open
// (restored, centred, raised and focused). Opening the About window records in the settings
// file in `app_data` that it was shown; a failure to write it is ignored.
void show_help(QWidget* main_window, HelpWindows& windows, HelpKind kind, const std::filesystem::path& app_data);

}  // namespace ledvora
