/*
 * Builds Qt's modal dialogs from a NativeDialogOptions and reduces each outcome to one UTF-8
 * string: a chosen path, the text of a pressed choice, or nothing. File dialogs share one helper
 * that differs by accept mode, information and error boxes share another that differs by icon, and
 * questions have their own because their buttons replace "OK". native_dialogs gathers them into
 * the table through which the rest of the desktop calls them.
 */
#include "desktop/placement/native_dialogs.hpp"

#include "desktop/common/qt_text.hpp"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QMessageBox>

namespace ledvora {

namespace {

std::string run_file_dialog(const NativeDialogOptions& options, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(options.parent, qt_text(options.title));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(qt_text(file_dialog_filter(options.filters)));
    if (!options.initial_path.empty()) {
        const QFileInfo initial(qt_text(options.initial_path));
        // Only an existing folder counts as one; any other path is split into folder and file
        // name. When saving, "/books/list.xlsx" opens "/books" with "list.xlsx" proposed; when
        // opening, only the folder is used.
        if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        } else {
            dialog.setDirectory(initial.absolutePath());
            if (mode == QFileDialog::AcceptSave) dialog.selectFile(initial.fileName());
        }
    }
    // Qt adds this suffix to a name typed without one. The check also protects front(), which is
    // undefined on an empty string.
    if (!options.default_extension.empty()) {
        const std::string& extension = options.default_extension;
        dialog.setDefaultSuffix(qt_text(extension.front() == '.' ? extension.substr(1) : extension));
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    // Qt hands paths over with forward slashes; the librarian reads them in the system's own form
    // (backslashes on Windows), as the loaded paths are shown.
    return chosen.isEmpty() ? std::string{} : utf8_text(QDir::toNativeSeparators(chosen.front()));
}

std::string run_message_box(const NativeDialogOptions& options, QMessageBox::Icon icon)
{
    QMessageBox box(icon, qt_text(options.title), qt_text(options.message), QMessageBox::Ok, options.parent);
    // Each button is kept with the caller's own text, so that exactly that text is returned. The
    // box owns the buttons, so the pointers hold only while it lives.
    std::vector<std::pair<QAbstractButton*, std::string>> choices;
    for (const std::string& choice : options.choices) {
        choices.emplace_back(box.addButton(qt_text(choice), QMessageBox::ActionRole), choice);
    }
    // "OK" stays the default even when choices are offered, so Enter does not pick one of them by
    // accident.
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // "OK" and the close box match no pair and fall through to the empty result.
    for (const auto& [button, choice] : choices) {
        if (box.clickedButton() == button) return choice;
    }
    return {};
}

// The choices as buttons, the first the default, and "Откажи", which Escape also presses.
std::string run_question(const NativeDialogOptions& options)
{
    QMessageBox box(QMessageBox::Question, qt_text(options.title), qt_text(options.message), QMessageBox::NoButton,
                    options.parent);
    std::vector<std::pair<QAbstractButton*, std::string>> choices;
    for (const std::string& choice : options.choices) {
        QPushButton* button = box.addButton(qt_text(choice), QMessageBox::AcceptRole);
        // The list is empty only on the first pass, so this test has to come before the button is
        // added to it.
        if (choices.empty()) box.setDefaultButton(button);
        choices.emplace_back(button, choice);
    }
    // The cancel button is left out of the pairs, so pressing it, Escape or the close box gives
    // the empty text.
    box.setEscapeButton(box.addButton(qt_text(CANCEL_LABEL), QMessageBox::RejectRole));
    box.exec();
    for (const auto& [button, choice] : choices) {
        if (box.clickedButton() == button) return choice;
    }
    return {};
}

}  // namespace

std::string file_dialog_filter(const std::vector<FileFilter>& filters)
{
    std::string line;
    for (const FileFilter& filter : filters) {
        if (!line.empty()) line += ";;";
        line += filter.label + " (" + filter.pattern + ")";
    }
    return line;
}

NativeDialogs native_dialogs()
{
    // The entries are matched to the members of NativeDialogs by position. All have the same type,
    // so two swapped entries would still compile.
    return {
        [](const NativeDialogOptions& options) { return run_file_dialog(options, QFileDialog::AcceptOpen); },
        [](const NativeDialogOptions& options) { return run_file_dialog(options, QFileDialog::AcceptSave); },
        [](const NativeDialogOptions& options) { return run_message_box(options, QMessageBox::Information); },
        [](const NativeDialogOptions& options) { return run_message_box(options, QMessageBox::Critical); },
        run_question,
    };
}

}  // namespace ledvora
