#pragma once
// The window that owns the native dialogs, and the dialogs themselves: what a flow needs to ask
// the librarian something, without the rest of the window.
#include "desktop/placement/dialog_placement.hpp"

#include <string>
#include <vector>

class QWidget;

namespace ledvora {

struct DialogHost {
    QWidget* owner = nullptr;
    NativeDialogs native;
};

// Each opens centred over the owner, gives the owner the keyboard back when it closes, and
// returns what the dialog returns: a path (empty when cancelled), the choice pressed besides
// "OK" (empty for "OK" or the close box).
std::string ask_for_open_path(const DialogHost& host, NativeDialogOptions options);
std::string ask_for_save_path(const DialogHost& host, NativeDialogOptions options);
void show_information(const DialogHost& host, const std::string& title, const std::string& message);
std::string ask_information(const DialogHost& host, const std::string& title, const std::string& message,
                            std::vector<std::string> choices);
// A question: the choice pressed, or an empty text for "Откажи" and the close box.
std::string ask_question(const DialogHost& host, const std::string& title, const std::string& message,
                         std::vector<std::string> choices);
// The error box "Грешка".
void show_error(const DialogHost& host, const std::string& message);

}  // namespace ledvora
