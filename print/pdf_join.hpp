#pragma once
// The parts of a book, each a PDF of some of its pages as cairo wrote it, joined into the one
// PDF of the book while they stream through: the pages in the book's order, each with the
// objects it uses copied once and numbered anew, the objects a part's pages share (its fonts)
// once for that part, then one page tree, the first part's document information and the
// cross-reference table. Only the objects' new numbers and places are held, a few numbers a
// page, where a general PDF library holds every object of every page until it writes the file.
#include "print/part_drawers.hpp"

#include <cstdio>
#include <filesystem>

namespace ledvora::print {

// Writes the joined book to `out`, a file opened for writing `target`; a failed write fails
// with the file's own error, naming `target`.
void join_parts(const DrawnParts& parts, std::FILE* out, const std::filesystem::path& target);

}  // namespace ledvora::print
