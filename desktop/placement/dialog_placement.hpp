#pragma once
// Every dialog opens owned by the main window and centred over it, and when it closes the window
// that owned it is active again with the keyboard focus where it was. Native dialogs (open,
// save, information, question, error) run through centered_native_dialog; the program's own
// windows are placed by center_window, and every window is kept within the screen's available
// area, made smaller where it is larger than that.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace ledvora {

struct FileFilter {
    std::string label;    // "ISO датотеке"
    std::string pattern;  // "*.iso"
};

// The named options of one native dialog; a dialog uses the ones that concern it.
struct NativeDialogOptions {
    QWidget* parent = nullptr;
    std::string title;
    std::string message;
    std::vector<FileFilter> filters;
    std::string default_extension;  // ".xlsx"
    // A file dialog opens in this folder, or in the folder of this path with its file name
    // proposed; empty leaves it to the toolkit.
    std::string initial_path;
    // A message box offers these buttons besides its "OK" and returns the text of the one
    // pressed; "OK" and the close box return an empty text. A question offers them instead of
    // "OK", the first as its default, beside "Откажи", which like its close box returns an
    // empty text.
    std::vector<std::string> choices;
};

// One native dialog: returns the chosen path (UTF-8), or an empty text when it is cancelled; a
// message box returns the choice pressed, if any.
using NativeDialog = std::function<std::string(const NativeDialogOptions&)>;

// The five native dialogs the desktop uses. The real ones come from native_dialogs(); tests put
// scripted ones in their place.
struct NativeDialogs {
    NativeDialog open_file;
    NativeDialog save_file;
    NativeDialog information;
    NativeDialog error;
    NativeDialog question;
};

// Runs `action` owned by `parent` (replacing any owner in `options`) and returns its result
// unchanged; a failure of the dialog reaches the caller. On Windows the dialog is kept centred
// over the parent's content area as it was when the call began. Afterwards, also after a
// failure, the parent's window is activated again and the widget that had its focus gets it
// back (where it still can take it).
std::string centered_native_dialog(QWidget* parent, const NativeDialog& action, NativeDialogOptions options);

// Moves a top-level window of the program so that it lies centred over the main window; a
// window larger than the screen's available area is made as large as the area first.
void center_window(QWidget* main_window, QWidget* window);

// For a window of the program closing while it has the keyboard: the window that owns it is
// activated, so that the keyboard goes back there rather than nowhere (as some window managers
// and Wine leave it).
void return_keyboard_to_owner(QWidget* closing);

// Makes a top-level window no larger than the available area of the screen it is on, frame
// included (its minimum size gives way where the area is smaller still), and moves it as
// little as needed to lie within that area. A window without a frame yet counts the frame it
// will likely get.
void keep_on_screen(QWidget* window);

}  // namespace ledvora
