#pragma once
// A part of the book: a PDF surface of cairo's writing into a scratch file, and the steps that
// finish it. The file's own error, kept as the surface writes, says more than cairo's "error
// while writing to output stream".
#include "base/file_io.hpp"
#include "print/book_fonts.hpp"
#include "print/gobject_ptr.hpp"

#include <cairo.h>

#include <filesystem>

namespace ledvora::print {

// The surface writes through a pointer to the part, so the part stays where it was made.
struct PdfPartFile {
    // A new scratch file in `folder` with an A4 PDF surface writing into it.
    explicit PdfPartFile(const std::filesystem::path& folder);
    PdfPartFile(const PdfPartFile&) = delete;
    PdfPartFile& operator=(const PdfPartFile&) = delete;

    UniqueFile file;
    int error = 0;            // the first error writing `file`
    CairoSurfacePtr surface;  // last, so that it is gone before the file it writes into
};

// Fails with the file's error, naming `target` (the book's file), when writing the part has
// failed; otherwise, when `status` is not success, with cairo's cause, or with the font file's
// failure when a font file has gone.
void check_pdf_part(const PdfPartFile& part, cairo_status_t status, const BookFonts& fonts,
                    const std::filesystem::path& target);

// Finishes the surface, once every drawing context on it is gone, and leaves `part.file` a
// whole PDF, flushed and read from its start; fails as check_pdf_part does.
void finish_pdf_part(PdfPartFile& part, const BookFonts& fonts, const std::filesystem::path& target);

}  // namespace ledvora::print
