/*
 * Runs Qt's file dialogs and message boxes modally and turns their outcome into a UTF-8 string,
 * which is empty for a cancelled file dialog and for a message box. One helper serves opening and
 * saving, the other serves the boxes, and native_dialogs wraps them in lambdas that fix the mode
 * or the icon.
 */
#include "desktop/native_dialogs.hpp"

#include "desktop/qt_text.hpp"

#include <QFileDialog>
#include <QMessageBox>

namespace ledvora {

namespace {

std::string run_file_dialog(const NativeDialogOptions& options, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(options.parent, qt_text(options.title));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(qt_text(file_dialog_filter(options.filters)));
    // The suffix goes to Qt without its dot, so ".xlsx" and "xlsx" both give "xlsx". The check
    // also protects front(), which is undefined on an empty string.
    if (!options.default_extension.empty()) {
        const std::string& extension = options.default_extension;
        dialog.setDefaultSuffix(qt_text(extension.front() == '.' ? extension.substr(1) : extension));
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? std::string{} : utf8_text(chosen.front());
}

std::string run_message_box(const NativeDialogOptions& options, QMessageBox::Icon icon)
{
    QMessageBox box(icon, qt_text(options.title), qt_text(options.message), QMessageBox::Ok, options.parent);
    box.exec();
    return {};
}

}  // namespace

std::string file_dialog_filter(const std::vector<FileFilter>& filters)
{
    std::string line;
    for (const FileFilter& filter : filters) {
        // Written before each filter but the first, so the line never ends in a separator.
        if (!line.empty()) line += ";;";
        line += filter.label + " (" + filter.pattern + ")";
    }
    return line;
}

NativeDialogs native_dialogs()
{
    return {
        [](const NativeDialogOptions& options) { return run_file_dialog(options, QFileDialog::AcceptOpen); },
        [](const NativeDialogOptions& options) { return run_file_dialog(options, QFileDialog::AcceptSave); },
        [](const NativeDialogOptions& options) { return run_message_box(options, QMessageBox::Information); },
        [](const NativeDialogOptions& options) { return run_message_box(options, QMessageBox::Critical); },
    };
}

}  // namespace ledvora
