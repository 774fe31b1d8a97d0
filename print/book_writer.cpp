#include "print/book_writer.hpp"

#include "base/file_io.hpp"
#include "base/file_kind.hpp"
#include "base/processor_count.hpp"
#include "print/gobject_ptr.hpp"
#include "print/page_geometry.hpp"
#include "print/paragraph.hpp"
#include "print/part_drawers.hpp"
#include "print/pdf_join.hpp"
#include "print/pdf_part_file.hpp"
#include "print/row_typesetter.hpp"
#include "print/table_flow.hpp"
#include "print/table_page.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <memory>
#include <system_error>

namespace ledvora::print {

namespace {

// The text contexts of the threads that lay out rows: the book's own for the first, a font map
// of its own for each further one. Released after the typesetter that uses them.
struct TypesettingContexts {
    std::vector<FontMapPtr> font_maps;
    std::vector<GObjectPtr<PangoContext>> contexts;
    std::vector<std::unique_ptr<FontKeeper>> keepers;
    RecentCells recent;

    std::vector<RowSetting> settings(GObjectPtr<PangoContext> book_context, FontKeeper& book_fonts,
                                     const BookFonts& fonts, std::size_t count)
    {
        contexts.push_back(std::move(book_context));
        keepers.push_back(book_fonts.for_another_thread());
        for (std::size_t t = 1; t < count; ++t) {
            font_maps.push_back(another_font_map(fonts));
            contexts.push_back(book_text_context(font_maps.back().get()));
            keepers.push_back(book_fonts.for_another_thread());
        }
        std::vector<RowSetting> made;
        for (std::size_t t = 0; t < contexts.size(); ++t) {
            made.push_back(RowSetting{contexts[t].get(), prepare_style(TEXT_STYLE), keepers[t].get(), &recent, {}, {}});
        }
        return made;
    }
};

// The title page and the certification page, drawn into a part of their own once the table is
// laid out and what they tell of it is known; the part's pages go before and after the table's.
void add_frame_pages(DrawnParts& drawn, const BookFonts& fonts, FontKeeper& kept_fonts, const BookParts& parts,
                     const BookSettings& settings, const TableFacts& table, const std::filesystem::path& folder,
                     const std::filesystem::path& target)
{
    const BookFrame& frame = settings.frame;
    PdfPartFile part(folder);
    {
        CairoPtr cr(cairo_create(part.surface.get()));
        const GObjectPtr<PangoContext> context = book_text_context(fonts);
        if (frame.title_page) draw_title_page(cr.get(), context.get(), kept_fonts, frame, table);
        if (frame.certification_page) {
            const std::int64_t index = table.last_page - settings.start_page + 2;
            draw_certification_page(cr.get(), context.get(), kept_fonts, frame, table,
                                    BookPage{index, settings.start_page, settings.page_margin, settings.page_position,
                                             &parts.header});
        }
    }
    finish_pdf_part(part, fonts, target);
    drawn.files.push_back(std::move(part.file));
    const std::size_t at = drawn.files.size() - 1;
    if (frame.title_page) drawn.pages.insert(drawn.pages.begin(), PagePlace{at, 0});
    if (frame.certification_page) drawn.pages.push_back(PagePlace{at, frame.title_page ? std::size_t{1} : 0});
}

// The parts are drawn into scratch files beside the book, on the disk that is to hold it; a pipe
// or a device (standard output) has no folder of its own for them, so they go to the system's
// temporary folder.
std::filesystem::path scratch_folder(const std::filesystem::path& target)
{
    if (is_stream(output_place(target).kind)) return std::filesystem::temp_directory_path();
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

}  // namespace

BookPrinted write_book(const BookFonts& fonts, const std::vector<PrintRow>& rows, const BookSettings& settings,
                       const std::filesystem::path& target, const ProgressCallback& progress, BookThreads threads)
{
    return write_book(fonts, rows_of(rows), settings, target, progress, threads);
}

BookPrinted write_book(const BookFonts& fonts, PrintRowSource rows, const BookSettings& settings,
                       const std::filesystem::path& target, const ProgressCallback& progress, BookThreads threads)
{
    const std::size_t row_count = rows.count;
    // Drawing is about two thirds of the work and laying out a third, and the threads of both
    // wait for each other now and then: half the cores and one draw and as many lay out, which
    // keeps every core busy without more rows laid out ahead than the pages need.
    const std::size_t cores = usable_processor_count();
    const std::size_t typesetting_threads = threads.typesetting != 0 ? threads.typesetting
                                                                     : std::min(cores, cores / 2 + 1);
    const std::size_t drawing_threads = threads.drawing != 0 ? threads.drawing : std::min(cores, cores / 2 + 1);
    GObjectPtr<PangoContext> context = book_text_context(fonts);
    FontKeeper kept_fonts;  // outlives every glyph that points into it
    BookParts parts;
    parts.heading = {heading_row(context.get(), kept_fonts, HEADING_LABELS),
                     heading_row(context.get(), kept_fonts, HEADING_NUMBERS)};
    if (settings.summary) parts.summary = summary_paragraph(context.get(), kept_fonts, *settings.summary);
    parts.header = prepare_header_text(context.get(), kept_fonts);
    std::optional<FlowBlock> summary;
    if (parts.summary) {
        summary = FlowBlock{SUMMARY_PADDING_TOP, SUMMARY_PADDING_BOTTOM, SUMMARY_STYLE.leading,
                            std::max(1, static_cast<int>(parts.summary->lines.size()))};
    }

    UniqueFile out(open_for_writing(target));
    std::setvbuf(out.get(), nullptr, _IOFBF, 1 << 16);
    DrawnParts drawn;
    std::int64_t pages = 0;
    TableFacts table;
    table.copies = static_cast<std::int64_t>(row_count);
    const std::filesystem::path folder = scratch_folder(target);
    {
        PartDrawers drawers(drawing_threads, parts, settings, fonts, folder, target);
        // The typesetting side ends with the last row laid out: its contexts and the texts it
        // kept are freed while the drawing threads draw the last pages, not after them.
        std::int64_t page_index = 0;
        {
            TypesettingContexts typesetting;
            // From here on each typesetting thread alone uses its text context.
            RowTypesetter typesetter(std::move(rows),
                                     typesetting.settings(std::move(context), kept_fonts, fonts, typesetting_threads));
            // Rows laid out and not yet on a finished page; a page takes those its pieces show.
            std::deque<TypesetRow> pending;
            std::size_t first_pending = 0;
            std::size_t laid_out = 0;
            flow_table(
                TABLE_SPACE - parts.heading_height(), row_count,
                [&](std::size_t row) {
                    ++laid_out;
                    pending.push_back(typesetter.next());
                    if (row == 0) table.first_number = pending.back().number;
                    if (row + 1 == row_count) table.last_number = pending.back().number;
                    return FlowBlock{DATA_PADDING_VERTICAL, DATA_PADDING_VERTICAL, TEXT_STYLE.leading,
                                     pending.back().lines};
                },
                summary,
                [&](const FlowPage& page) {
                    PageToDraw draw{++page_index, page, first_pending, {}};
                    std::size_t end_row = first_pending;
                    for (const FlowPiece& piece : page.pieces) {
                        if (!piece.summary) end_row = std::max(end_row, piece.row + 1);
                    }
                    draw.rows.assign(pending.begin(),
                                     pending.begin() + static_cast<std::ptrdiff_t>(end_row - first_pending));
                    while (first_pending < page.rows_done && !pending.empty()) {
                        pending.pop_front();
                        ++first_pending;
                    }
                    drawers.draw(std::move(draw));
                    // The share is that of the rows laid out; the summary's page comes after the last.
                    if (progress) {
                        progress({page_index, row_count == 0 ? std::nullopt
                                                             : std::optional<double>(static_cast<double>(laid_out) /
                                                                                     static_cast<double>(row_count))});
                    }
                });
        }
        drawn = drawers.finish();
        pages = page_index;
    }
    if (settings.frame.title_page || settings.frame.certification_page) {
        table.first_page = settings.start_page;
        table.last_page = settings.start_page + pages - 1;
        add_frame_pages(drawn, fonts, kept_fonts, parts, settings, table, folder, target);
        if (settings.frame.certification_page) ++pages;
    }
    join_parts(drawn, out.get(), target);
    if (std::fclose(out.release()) != 0) throw std::system_error(errno, std::generic_category(), path_to_utf8(target));
    return BookPrinted{pages, std::move(table.last_number)};
}

}  // namespace ledvora::print
