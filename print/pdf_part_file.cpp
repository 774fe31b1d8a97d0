/*
 * Has cairo write a PDF into a scratch file and turns what goes wrong into exceptions. cairo hands
 * its output to write_chunk, which keeps the first file error in the part, and check_pdf_part
 * looks at that error before cairo's own status. finish_pdf_part comes last, because finishing the
 * surface can still send bytes through the same callback.
 */
#include "print/pdf_part_file.hpp"

#include "base/scratch_file.hpp"
#include "print/book_form.hpp"
#include "print/cairo_causes.hpp"
#include "print/page_geometry.hpp"

#include <cairo-pdf.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace ledvora::print {

namespace {

cairo_status_t write_chunk(void* closure, const unsigned char* data, unsigned int length)
{
    auto* part = static_cast<PdfPartFile*>(closure);
    if (std::fwrite(data, 1, length, part->file.get()) != length) {
        // EIO stands in when errno is 0, since an `error` of 0 means that nothing has failed.
        if (part->error == 0) part->error = errno != 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfPartFile::PdfPartFile(const std::filesystem::path& folder) : file(open_scratch_file(folder))
{
    // A buffer of 65536 bytes, set before the first write, as setvbuf requires.
    std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 16);
    surface.reset(cairo_pdf_surface_create_for_stream(write_chunk, this, PAGE_WIDTH, PAGE_HEIGHT));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, BOOK_TITLE.data());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Ledvora");
}

void check_pdf_part(const PdfPartFile& part, cairo_status_t status, const BookFonts& fonts,
                    const std::filesystem::path& target)
{
    if (part.error != 0) throw std::system_error(part.error, std::generic_category(), path_to_utf8(target));
    if (status == CAIRO_STATUS_SUCCESS) return;
    check_fonts_still_readable(fonts);
    throw std::runtime_error(cairo_cause(status));
}

void finish_pdf_part(PdfPartFile& part, const BookFonts& fonts, const std::filesystem::path& target)
{
    cairo_surface_finish(part.surface.get());
    check_pdf_part(part, cairo_surface_status(part.surface.get()), fonts, target);
    // Bytes may still sit in the stream's buffer, so a full disk may show only at this flush.
    if (std::fflush(part.file.get()) != 0) {
        throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path_to_utf8(target));
    }
    std::rewind(part.file.get());
}

}  // namespace ledvora::print
