#pragma once
// What stands at a path the program reads or writes, and where a write through it lands: a
// file the librarian linked to is written through the link, a named pipe or a device straight
// into it, and anything else that is not a regular file is refused, never replaced.
#include <filesystem>
#include <system_error>

namespace ledvora {

enum class FileKind { Missing, Regular, Folder, Fifo, CharacterDevice, BlockDevice, Socket, Other };

// The failure for a `kind` that is neither a regular file nor a folder where a file is read
// or written; failure_text gives it its Serbian cause ("то није обичан фајл, него уређај").
std::error_code not_a_regular_file(FileKind kind);
// The category of those failures; system_cause knows it.
const std::error_category& file_kind_category();
// The Serbian cause of a not_a_regular_file value.
std::string file_kind_cause(int kind);

// A pipe or a device: written straight into, since it cannot be replaced by a file.
inline bool is_stream(FileKind kind)
{
    return kind == FileKind::Fifo || kind == FileKind::CharacterDevice;
}

struct OutputPlace {
    FileKind kind = FileKind::Missing;
    // The file a write replaces or creates: `target` itself, or the file its symbolic links
    // name (also one they name that does not exist yet). For a pipe or a device, `target`.
    std::filesystem::path file;
};

// What `target` is, its links followed. std::system_error naming `target` when its links
// cannot be followed (a loop, a folder without access). A target that cannot be looked at
// otherwise counts as missing: creating it then fails with the system's own cause.
OutputPlace output_place(const std::filesystem::path& target);

}  // namespace ledvora
