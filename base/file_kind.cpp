/*
 * Carries a FileKind inside a std::error_code: the enumerator's number is the code's value, and
 * the category turns it back into a Serbian cause through file_kind_cause.
 */
#include "base/file_kind.hpp"

#include <string>

namespace ledvora {

namespace {

class FileKindCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file kind"; }
    std::string message(int kind) const override { return file_kind_cause(kind); }
};

}  // namespace

const std::error_category& file_kind_category()
{
    // Categories compare by address, so every code has to refer to this one object.
    static const FileKindCategory category;
    return category;
}

std::error_code not_a_regular_file(FileKind kind)
{
    return {static_cast<int>(kind), file_kind_category()};
}

std::string file_kind_cause(int kind)
{
    switch (static_cast<FileKind>(kind)) {
    case FileKind::Fifo: return "то није обичан фајл, него именована цев";
    case FileKind::CharacterDevice:
    case FileKind::BlockDevice: return "то није обичан фајл, него уређај";
    case FileKind::Socket: return "то није обичан фајл, него сокет";
    case FileKind::Folder: return "на том месту је фасцикла";
    // Missing, Regular, Other and numbers outside the enum end here.
    default: return "то није обичан фајл";
    }
}

}  // namespace ledvora
