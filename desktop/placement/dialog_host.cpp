#include "desktop/placement/dialog_host.hpp"

namespace ledvora {

std::string ask_for_open_path(const DialogHost& host, NativeDialogOptions options)
{
    return centered_native_dialog(host.owner, host.native.open_file, std::move(options));
}

std::string ask_for_save_path(const DialogHost& host, NativeDialogOptions options)
{
    return centered_native_dialog(host.owner, host.native.save_file, std::move(options));
}

void show_information(const DialogHost& host, const std::string& title, const std::string& message)
{
    NativeDialogOptions options;
    options.title = title;
    options.message = message;
    centered_native_dialog(host.owner, host.native.information, options);
}

std::string ask_information(const DialogHost& host, const std::string& title, const std::string& message,
                            std::vector<std::string> choices)
{
    NativeDialogOptions options;
    options.title = title;
    options.message = message;
    options.choices = std::move(choices);
    return centered_native_dialog(host.owner, host.native.information, options);
}

std::string ask_question(const DialogHost& host, const std::string& title, const std::string& message,
                         std::vector<std::string> choices)
{
    NativeDialogOptions options;
    options.title = title;
    options.message = message;
    options.choices = std::move(choices);
    return centered_native_dialog(host.owner, host.native.question, options);
}

void show_error(const DialogHost& host, const std::string& message)
{
    NativeDialogOptions options;
    options.title = "Грешка";
    options.message = message;
    centered_native_dialog(host.owner, host.native.error, options);
}

}  // namespace ledvora
