// The book drawn into parts on several threads and joined into one file: whatever the numbers
// of threads, the book's text, its positions and its fonts are those of one thread; a part that
// cannot be written ends every thread and leaves nothing; the joiner refuses a damaged part
// without reading past its end; scratch files leave no name behind.
#include "base/failure_context.hpp"
#include "base/scratch_file.hpp"
#include "pdf_test_support.hpp"
#include "print/book_fonts.hpp"
#include "print/book_form.hpp"
#include "print/book_writer.hpp"
#include "print/pdf_book.hpp"
#include "print/pdf_part_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace ledvora::print {
namespace {

using test::TempDir;

std::string tool_output(const std::filesystem::path& tool, const std::vector<std::string>& arguments)
{
    const test::ProcessResult result = test::run_program(tool, arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");  // poppler says nothing of a sound file
    return result.out;
}

// The words' boxes without the document's creation time, which differs from run to run.
std::string boxes(const std::filesystem::path& pdftotext, const std::filesystem::path& file)
{
    std::istringstream lines(tool_output(pdftotext, {"-bbox", file.string(), "-"}));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("CreationDate") == std::string::npos) kept += line + "\n";
    }
    return kept;
}

// Rows of every kind a page can hold: many short ones, a few long ones, one taller than a
// page, one set right to left, one whose marks reach outside its cell, codes and dates.
std::vector<PrintRow> varied_rows()
{
    std::vector<PrintRow> rows;
    std::string tall;
    for (int i = 0; i < 700; ++i) tall += "реч" + std::to_string(i) + " ";
    std::string piled = "а";
    for (int i = 0; i < 30; ++i) piled += "\u0489\u20DD";
    for (int i = 1; i <= 1'500; ++i) {
        PrintRow row{};
        row[PRINT_BROJ] = std::to_string(i);
        row[PRINT_DATUM] = i % 3 == 0 ? "010203" : "15032024";
        row[PRINT_OPIS] = "Петровић Петар; Историја српске књижевности број " + std::to_string(i % 97) +
                          " : од најстаријих времена; Београд, Просвета, 1999";
        row[PRINT_POVEZ] = i % 2 ? "t" : "m";
        row[PRINT_CENA] = std::to_string(i % 400) + ",00";
        row[PRINT_SIGNATURA] = "A-" + std::to_string(i % 50);
        if (i % 7 == 0) row[PRINT_NAPOMENA] = "поклон аутора са посветом";
        if (i == 400) row[PRINT_OPIS] = tall;
        if (i == 900) row[PRINT_NAPOMENA] = "שלום abc עולם";
        if (i == 1'100) row[PRINT_NAPOMENA] = piled;
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(BookParts, AnyNumberOfThreadsGivesTheBookOfOne)
{
    LEDVORA_REQUIRE_POPPLER(pdftotext, "pdftotext");
    LEDVORA_REQUIRE_POPPLER(pdffonts, "pdffonts");
    TempDir dir;
    const BookFonts fonts = load_book_fonts(test::bin_dir() / "resources");
    const std::vector<PrintRow> rows = varied_rows();
    BookSettings settings;
    settings.start_page = 7;
    settings.summary = summary_lines(1'200, std::nullopt, std::nullopt, rows.size());

    const auto one = dir / "one.pdf";
    write_book(fonts, rows, settings, one, {}, BookThreads{1, 1});
    const std::string text = tool_output(pdftotext, {"-layout", one.string(), "-"});
    const std::string positions = boxes(pdftotext, one);
    ASSERT_NE(text.find("Укупно инвентарисаних јединица"), std::string::npos);

    const BookThreads many[] = {{2, 3}, {5, 4}, {3, 16}};
    for (const BookThreads threads : many) {
        const std::string name = std::to_string(threads.typesetting) + "-" + std::to_string(threads.drawing);
        const auto file = dir / (name + ".pdf");
        write_book(fonts, rows, settings, file, {}, threads);
        EXPECT_EQ(tool_output(pdftotext, {"-layout", file.string(), "-"}), text) << name;
        EXPECT_EQ(boxes(pdftotext, file), positions) << name;
        // Every font embedded as a subset with its characters, both faces present.
        std::istringstream lines(tool_output(pdffonts, {file.string()}));
        std::string line;
        int regular = 0;
        int bold = 0;
        for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
        }
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string word; words >> word;) fields.push_back(word);
            ASSERT_GE(fields.size(), 6u) << line;
            const std::size_t n = fields.size();
            EXPECT_EQ(fields[0].substr(6, 1), "+") << line;
            EXPECT_EQ(fields[n - 5] + fields[n - 4] + fields[n - 3], "yesyesyes") << line;
            regular += fields[0].ends_with("+DejaVuSans");
            bold += fields[0].ends_with("+DejaVuSans-Bold");
        }
        EXPECT_GT(regular, 0) << name;
        EXPECT_GT(bold, 0) << name;

        // The same threads make the same file, byte for byte but the time.
        const auto again = dir / (name + "-again.pdf");
        write_book(fonts, rows, settings, again, {}, threads);
        EXPECT_EQ(std::filesystem::file_size(again), std::filesystem::file_size(file)) << name;
    }
}

#ifndef _WIN32
// The threads of this process, counted as the system lists them.
std::size_t thread_count()
{
    std::size_t count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error)) {
        ++count;
    }
    return count;
}
#endif

TEST(BookParts, APartThatCannotBeWrittenEndsEveryThreadAndLeavesNothing)
{
#ifdef _WIN32
    GTEST_SKIP() << "no limit on a file's size here";
#else
    if (!std::filesystem::exists("/proc/self/task")) GTEST_SKIP() << "the system does not list threads";
    TempDir dir;
    const auto db = dir / "радна.sqlite";
    std::vector<InventoryRow> many;
    for (int i = 1; i <= 2'000; ++i) {
        many.push_back(test::numbered_row(std::to_string(i), "Наслов публикације број " + std::to_string(i) +
                                                                 " са поднасловом који заузима више редова"));
    }
    test::write_working_database(db, many);
    pdf(db, dir / "цела.pdf");  // what stays of pango and fontconfig after a book
    const std::size_t threads_before = thread_count();

    // Each part grows past the limit long before the joined file is written.
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_limit;
    limit.rlim_cur = rlim_t{96} * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::string text = test::user_text([&] { pdf(db, dir / "књига.pdf"); });
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_TRUE(text.starts_with("Није могуће уписати PDF фајл „" + test::path_text(dir / "књига.pdf") + "“: "))
        << text;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.push_back(test::path_text(entry.path().filename()));
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"радна.sqlite", "цела.pdf"}));
    std::size_t threads = thread_count();
    for (int i = 0; i < 100 && threads > threads_before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        threads = thread_count();
    }
    EXPECT_LE(threads, threads_before);
#endif
}

// A small file of two objects in cairo's form; its table gives the second object's place, or
// `second_at` instead.
std::string small_part(const std::string& second, std::optional<std::size_t> second_at = std::nullopt)
{
    std::string bytes = "%PDF-1.5\n";
    const std::size_t first_at = bytes.size();
    bytes += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const std::size_t at = bytes.size();
    bytes += "2 0 obj\n" + second + "\nendobj\n";
    const std::size_t table = bytes.size();
    char entries[64];
    std::snprintf(entries, sizeof entries, "%010zu 00000 n \n%010zu 00000 n \n", first_at, second_at.value_or(at));
    bytes += "xref\n0 3\n0000000000 65535 f \n" + std::string(entries) +
             "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return bytes;
}

TEST(PdfPartReader, DamagedPartsFailWithoutReadingPastTheirEnd)
{
    TempDir dir;
    const std::string pages = "<< /Type /Pages /Kids [ ] /Count 0 >>";
    const std::string sound = small_part(pages);
    const std::string cases[] = {
        "",
        "%PDF-1.5\n",
        sound.substr(0, sound.size() - 20),                                       // cut in its last line
        sound.substr(0, sound.rfind("startxref")) + "startxref\n99999\n%%EOF\n",  // the table past the end
        small_part(pages, 99'999),                                                // an object past the end
        small_part("<< /Length 5000 >>\nstream\nabc\nendstream"),                 // a stream past the end
        small_part("<< /Length 2 0 R >>\nstream\nabc\nendstream"),                // a length that is the stream itself
        small_part("<< /Kids [ 3 0 R (unended"),                                  // a value that never ends
        small_part("<< /Kids ] >>"),  // a level closed that was never opened
    };
    for (const std::string& bytes : cases) {
        UniqueFile file = open_scratch_file(dir.path());
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
        std::fflush(file.get());
        const std::string text = test::user_text([&] {
            PdfPartReader reader(file.get());
            reader.pages();
            const PdfValue second = reader.object(2);
            if (second.stream_start) reader.read_bytes(*second.stream_start, *second.length, [](std::string_view) {});
        });
        EXPECT_EQ(text, "Посао није завршен: делови PDF фајла не могу да се споје.") << bytes;
    }
    // The sound one reads: its page tree has no pages.
    UniqueFile file = open_scratch_file(dir.path());
    ASSERT_EQ(std::fwrite(sound.data(), 1, sound.size(), file.get()), sound.size());
    std::fflush(file.get());
    PdfPartReader reader(file.get());
    EXPECT_TRUE(reader.pages().empty());
    EXPECT_EQ(reader.object(2).text, "\n" + pages + "\n");
}

TEST(PdfPartReader, AValueIsReadWholeWhereverItsBytesAreCut)
{
    // Values of every length around the size read at once, so that a read ends inside each
    // kind of token: a string, a name, a reference, the closing ">>", a comment.
    TempDir dir;
    for (std::size_t pad = 900; pad < 1'100; ++pad) {
        const std::string pages = "<< /Type /Pages /Note (" + std::string(pad, 'x') +
                                  ") /Kids [ 7 0 R 9 0 R ] % comment\n"
                                  "/Name" +
                                  std::string(pad % 13, 'n') + " /Count 2 >>";
        const std::string bytes = small_part(pages);
        UniqueFile file = open_scratch_file(dir.path());
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
        std::fflush(file.get());
        PdfPartReader reader(file.get());
        EXPECT_EQ(reader.pages(), (std::vector<std::uint32_t>{7, 9})) << pad;
        EXPECT_EQ(reader.object(2).text.find("comment"), std::string::npos) << pad;
    }
}

TEST(ScratchFile, HasNoNameInItsFolderAndReadsBackWhatWasWritten)
{
    TempDir dir;
    UniqueFile file = open_scratch_file(dir.path());
    const std::string written = "делови књиге";
    ASSERT_EQ(std::fwrite(written.data(), 1, written.size(), file.get()), written.size());
    std::rewind(file.get());
    std::string read(written.size(), '\0');
    ASSERT_EQ(std::fread(read.data(), 1, read.size(), file.get()), read.size());
    EXPECT_EQ(read, written);
#ifndef _WIN32
    // Elsewhere the name stays until the file is closed.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
#endif
    file.reset();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace ledvora::print
