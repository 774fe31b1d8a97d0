#pragma once
// The parts of a book, each a PDF of some of its pages, joined into the one PDF of the book by
// qpdf: the pages in the book's order, the first part's document information for the whole.
#include "print/part_drawers.hpp"

#include <cstdio>
#include <filesystem>

namespace ledvora::print {

// Writes the joined book to `out`, a file opened for writing `target`; a failed write fails
// with the file's own error, naming `target`.
void join_parts(DrawnParts& parts, std::FILE* out, const std::filesystem::path& target);

}  // namespace ledvora::print
