#include "print/book_writer.hpp"

#include "isis/file_io.hpp"
#include "print/book_form.hpp"
#include "print/page_geometry.hpp"
#include "print/page_header.hpp"
#include "print/paragraph.hpp"
#include "print/table_flow.hpp"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

namespace ledvora {

namespace {

using Cells = std::array<Paragraph, PRINT_COLUMN_COUNT>;

// The texts of a column laid out lately, kept for the rows that repeat them (codes, dates,
// prices, the description of every copy of a book). The bounds keep their memory small.
constexpr std::size_t RECURRING_TEXT_BYTES = 1024;
constexpr std::size_t RECURRING_TEXTS_KEPT = 512;



// The file the PDF streams into; the first write error is kept for the failure's text.
struct PdfFile {
    std::FILE* file = nullptr;
    int error = 0;
    ~PdfFile()
    {
        if (file) std::fclose(file);
    }
};

cairo_status_t write_chunk(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<PdfFile*>(closure);
    if (std::fwrite(data, 1, length, out->file) != length) {
        if (out->error == 0) out->error = errno != 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

std::FILE* open_for_writing(const std::filesystem::path& target)
{
#ifdef _WIN32
    std::FILE* file = _wfopen(target.c_str(), L"wb");
#else
    std::FILE* file = std::fopen(target.c_str(), "wb");
#endif
    if (!file) throw std::system_error(errno, std::generic_category(), path_to_utf8(target));
    return file;
}

std::array<double, PRINT_COLUMN_COUNT + 1> column_edges()
{
    std::array<double, PRINT_COLUMN_COUNT + 1> edges{};
    edges[0] = TABLE_LEFT;
    for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) edges[c + 1] = edges[c] + COLUMN_WIDTHS[c];
    return edges;
}

struct HeadingRow {
    Cells cells;
    double height = 0;
};

struct Book {
    const std::vector<PrintRow>& rows;
    const BookSettings& settings;
    GObjectPtr<PangoContext> text;
    PreparedStyle text_style = prepare_style(TEXT_STYLE);
    PreparedStyle head_style = prepare_style(HEAD_STYLE);
    PreparedStyle summary_style = prepare_style(SUMMARY_STYLE);
    std::array<double, PRINT_COLUMN_COUNT + 1> edges = column_edges();
    std::array<HeadingRow, 2> heading;
    Paragraph summary;
    std::array<std::unordered_map<std::string, Paragraph>, PRINT_COLUMN_COUNT> recent;
    std::deque<Cells> measured;  // rows from `first_measured` on, kept until drawn
    std::size_t first_measured = 0;
    cairo_t* cr = nullptr;
    std::int64_t page_index = 0;

    Book(const std::vector<PrintRow>& book_rows, const BookSettings& book_settings, GObjectPtr<PangoContext> context)
        : rows(book_rows), settings(book_settings), text(std::move(context))
    {
        heading = {heading_row(HEADING_LABELS), heading_row(HEADING_NUMBERS)};
    }

    double cell_text_width(std::size_t column) const { return COLUMN_WIDTHS[column] - 2 * CELL_PADDING_SIDE; }

    HeadingRow heading_row(const std::array<std::string_view, PRINT_COLUMN_COUNT>& texts)
    {
        HeadingRow row;
        int lines = 1;
        for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
            row.cells[c] = make_paragraph(text.get(), head_style, texts[c], cell_text_width(c));
            lines = std::max(lines, row.cells[c].lines);
        }
        row.height = 2 * HEADING_PADDING_VERTICAL + lines * HEAD_STYLE.leading;
        return row;
    }

    double heading_height() const { return heading[0].height + heading[1].height; }

    std::optional<FlowBlock> prepare_summary()
    {
        if (!settings.summary) return std::nullopt;
        const auto& lines = *settings.summary;
        std::string paragraph = printable_text(lines[0]) + "\n" + printable_text(lines[1]) + "\n";
        const std::size_t bold_from = paragraph.size();
        paragraph += printable_text(lines[2]);
        summary = make_paragraph(text.get(), summary_style, paragraph, SUMMARY_TEXT_WIDTH, bold_from);
        return FlowBlock{SUMMARY_PADDING_TOP, SUMMARY_PADDING_BOTTOM, SUMMARY_STYLE.leading, summary.lines};
    }

    Paragraph cell_paragraph(std::size_t column, std::string&& value)
    {
        // Inventory numbers do not repeat.
        if (column == PRINT_BROJ || value.size() > RECURRING_TEXT_BYTES) {
            return make_paragraph(text.get(), text_style, value, cell_text_width(column));
        }
        auto& known = recent[column];
        if (const auto found = known.find(value); found != known.end()) return found->second;
        if (known.size() >= RECURRING_TEXTS_KEPT) known.clear();
        Paragraph paragraph = make_paragraph(text.get(), text_style, value, cell_text_width(column));
        known.emplace(std::move(value), paragraph);
        return paragraph;
    }

    FlowBlock measure(std::size_t index)
    {
        PrintRow printed = printed_cells(rows[index]);
        Cells cells;
        int lines = 1;
        for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
            cells[c] = cell_paragraph(c, std::move(printed[c]));
            lines = std::max(lines, cells[c].lines);
        }
        measured.push_back(std::move(cells));
        return FlowBlock{DATA_PADDING_VERTICAL, DATA_PADDING_VERTICAL, TEXT_STYLE.leading, lines};
    }

    const Cells& measured_row(std::size_t index) const { return measured[index - first_measured]; }

    void draw_cells(PageGlyphs& glyphs, const Cells& cells, const ParagraphStyle& style, double top, int first_line,
                    int end_line)
    {
        for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
            draw_paragraph(glyphs, cr, cells[c], style, edges[c] + CELL_PADDING_SIDE, top, first_line, end_line);
        }
    }

    void draw_page(const FlowPage& page)
    {
        ++page_index;
        header(cr, BookPage{page_index, settings.start_page, settings.place, text.get()});

        const double body_top = TABLE_TOP + heading_height();
        cairo_set_source_rgb(cr, 0xF5 / 255.0, 0xF5 / 255.0, 0xF5 / 255.0);
        cairo_rectangle(cr, TABLE_LEFT, TABLE_TOP, TABLE_WIDTH, heading_height());
        cairo_fill(cr);

        // The grid: a line under every heading and data row, the column lines down to the last.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, GRID_WIDTH);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        const double right = TABLE_LEFT + TABLE_WIDTH;
        double bottom = body_top;
        for (const double y : {TABLE_TOP, TABLE_TOP + heading[0].height}) {
            cairo_move_to(cr, TABLE_LEFT, y);
            cairo_line_to(cr, right, y);
        }
        for (const FlowPiece& piece : page.pieces) {
            if (piece.summary) continue;
            bottom = body_top + piece.top + piece.height;
        }
        for (const FlowPiece& piece : page.pieces) {
            if (piece.summary) continue;
            cairo_move_to(cr, TABLE_LEFT, body_top + piece.top);
            cairo_line_to(cr, right, body_top + piece.top);
        }
        cairo_move_to(cr, TABLE_LEFT, bottom);
        cairo_line_to(cr, right, bottom);
        for (const double x : edges) {
            cairo_move_to(cr, x, TABLE_TOP);
            cairo_line_to(cr, x, bottom);
        }
        cairo_stroke(cr);

        PageGlyphs glyphs;
        double top = TABLE_TOP;
        for (const HeadingRow& row : heading) {
            draw_cells(glyphs, row.cells, HEAD_STYLE, top + HEADING_PADDING_VERTICAL, 0, std::numeric_limits<int>::max());
            top += row.height;
        }
        for (const FlowPiece& piece : page.pieces) {
            const double piece_top = body_top + piece.top;
            if (piece.summary) {
                draw_paragraph(glyphs, cr, summary, SUMMARY_STYLE, TABLE_LEFT, piece_top + SUMMARY_PADDING_TOP,
                               piece.first_line, piece.end_line);
            } else {
                draw_cells(glyphs, measured_row(piece.row), TEXT_STYLE, piece_top + DATA_PADDING_VERTICAL, piece.first_line,
                           piece.end_line);
            }
        }
        show_glyphs(glyphs, cr);
        cairo_show_page(cr);

        while (first_measured < page.rows_done && !measured.empty()) {
            measured.pop_front();
            ++first_measured;
        }
    }
};

}  // namespace

void write_book(const BookFonts& fonts, const std::vector<PrintRow>& rows, const BookSettings& settings,
                const std::filesystem::path& target)
{
    Book book(rows, settings, book_text_context(fonts));
    const std::optional<FlowBlock> summary = book.prepare_summary();

    PdfFile file;
    file.file = open_for_writing(target);
    std::setvbuf(file.file, nullptr, _IOFBF, 1 << 16);
    CairoSurfacePtr surface(cairo_pdf_surface_create_for_stream(write_chunk, &file, PAGE_WIDTH, PAGE_HEIGHT));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, BOOK_TITLE.data());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Ledvora");
    CairoPtr cr(cairo_create(surface.get()));
    book.cr = cr.get();

    // The file's own error says more than cairo's "error while writing to output stream".
    const auto check = [&](cairo_status_t status) {
        if (file.error != 0) throw std::system_error(file.error, std::generic_category(), path_to_utf8(target));
        if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
    };
    flow_table(TABLE_SPACE - book.heading_height(), rows.size(),
               [&](std::size_t index) { return book.measure(index); }, summary,
               [&](const FlowPage& page) {
                   book.draw_page(page);
                   check(cairo_status(cr.get()));
               });
    cr.reset();
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()));
    std::FILE* handle = file.file;
    file.file = nullptr;
    if (std::fclose(handle) != 0) throw std::system_error(errno, std::generic_category(), path_to_utf8(target));
}

}  // namespace ledvora
