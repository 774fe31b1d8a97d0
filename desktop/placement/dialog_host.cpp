/*
 * Passes each request for a native dialog to centered_native_dialog with the host's owner, so that
 * placement and the return of focus are the same for all of them. The path functions hand on the
 * caller's options, while the box functions have message_box build theirs from a title, a message
 * and any choices.
 */
#include "desktop/placement/dialog_host.hpp"

namespace ledvora {

std::string ask_for_open_path(const DialogHost& host, NativeDialogOptions options)
{
    // The caller need not set a parent in the options: centered_native_dialog overwrites it with
    // the owner.
    return centered_native_dialog(host.owner, host.native.open_file, std::move(options));
}

std::string ask_for_save_path(const DialogHost& host, NativeDialogOptions options)
{
    return centered_native_dialog(host.owner, host.native.save_file, std::move(options));
}

namespace {

std::string message_box(const DialogHost& host, const NativeDialog& dialog, const std::string& title,
                        const std::string& message, std::vector<std::string> choices = {})
{
    // The filters, extension and initial path stay empty, as they concern file dialogs only.
    NativeDialogOptions options;
    options.title = title;
    options.message = message;
    options.choices = std::move(choices);
    return centered_native_dialog(host.owner, dialog, options);
}

}  // namespace

void show_information(const DialogHost& host, const std::string& title, const std::string& message)
{
    // The result is dropped: without choices there is no answer to tell apart.
    message_box(host, host.native.information, title, message);
}

std::string ask_information(const DialogHost& host, const std::string& title, const std::string& message,
                            std::vector<std::string> choices)
{
    return message_box(host, host.native.information, title, message, std::move(choices));
}

std::string ask_question(const DialogHost& host, const std::string& title, const std::string& message,
                         std::vector<std::string> choices)
{
    return message_box(host, host.native.question, title, message, std::move(choices));
}

void show_error(const DialogHost& host, const std::string& message)
{
    message_box(host, host.native.error, "Грешка", message);
}

}  // namespace ledvora
