#include "base/file_kind.hpp"

#include "base/file_io.hpp"

#include <array>
#include <cwctype>
#include <string>

#include <windows.h>

namespace ledvora {

namespace {

// The names Windows gives its devices in every folder (NUL, CON, COM1 …) and paths in its
// device namespace (\\.\pipe\name).
FileKind device_kind(const std::filesystem::path& target)
{
    const std::wstring& text = target.native();
    if (text.starts_with(L"\\\\.\\")) {
        std::wstring rest = text.substr(4);
        for (wchar_t& c : rest) c = static_cast<wchar_t>(std::towlower(c));
        return rest.starts_with(L"pipe\\") ? FileKind::Fifo : FileKind::CharacterDevice;
    }
    std::wstring stem = target.filename().native();
    stem = stem.substr(0, stem.find(L'.'));
    for (wchar_t& c : stem) c = static_cast<wchar_t>(std::towupper(c));
    static const std::array<std::wstring_view, 4> plain = {L"NUL", L"CON", L"PRN", L"AUX"};
    for (const std::wstring_view name : plain) {
        if (stem == name) return FileKind::CharacterDevice;
    }
    if (stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'1' &&
        stem[3] <= L'9') {
        return FileKind::CharacterDevice;
    }
    return FileKind::Missing;
}

}  // namespace

OutputPlace output_place(const std::filesystem::path& target)
{
    if (const FileKind device = device_kind(target); device != FileKind::Missing) return {device, target};
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {FileKind::Missing, target};
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return {(attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder : FileKind::Regular, target};
    }
    // A link (or another reparse point): the file it names, by the name the system resolves.
    // A link that names nothing fails here; Windows links are rare enough not to follow it by hand.
    const HANDLE file = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), path_to_utf8(target));
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    std::wstring final_name(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, final_name.data(), static_cast<DWORD>(final_name.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!known || length == 0 || length >= final_name.size()) {
        throw std::system_error(static_cast<int>(error), std::system_category(), path_to_utf8(target));
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {FileKind::Folder, target};
    final_name.resize(length);
    return {FileKind::Regular, std::filesystem::path(final_name)};
}

}  // namespace ledvora
