// Every library's and the system's failure codes reach the user as Serbian causes: the known
// codes with their own sentence, every other code with the generic cause and its number.
#include "base/system_causes.hpp"
#include "db/sqlite_causes.hpp"
#include "exchange/workbook_writer_causes.hpp"
#include "exchange/xml_causes.hpp"
#include "exchange/zip_causes.hpp"
#include "print/cairo_causes.hpp"

#include <gtest/gtest.h>

#include <cairo.h>
#include <expat.h>
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace ledvora {
namespace {

// The text with the names a cause may carry taken out; what is left must have no Latin letter.
bool has_english(std::string text)
{
    // The search is case-sensitive, so "ZIP" and "libzip" need entries of their own. "грешка базе
    // података (SQLite 21)" becomes "грешка базе података ( 21)" and passes. A cause that carries
    // a further Latin name needs that name added here.
    for (std::string_view name : {"libxlsxwriter", "libzip", "SQLite", "Windows", "errno", "cairo", "expat", "UTF-8",
                                  "Excel", "PDF", "ZIP", "CDATA", "XML"}) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
            text.erase(at, name.size());
        }
    }
    // Looking at single bytes is enough: in UTF-8 every byte of a Cyrillic letter lies outside
    // ASCII, so it can't fall into these ranges. A Latin "a" typed in a Cyrillic word is caught.
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    }
    return false;
}

// One expected pair. `long` holds the codes of all the libraries here, and the lambdas in the
// tests cast it back to the type each function takes. `cause` only views its text, which is a
// string literal in every table.
struct Known {
    long code;
    std::string_view cause;
};

// Known codes give their sentence; every code in `first`..`last` gives Serbian, and those
// outside the table name `library` and the number.
void check_table(const std::function<std::string(long)>& cause, std::initializer_list<Known> known, long first,
                 long last, std::string_view library)
{
    // These codes are compared word for word, whether or not they lie within `first`..`last`.
    for (const Known& k : known) EXPECT_EQ(cause(k.code), k.cause) << library << " " << k.code;
    // Both ends are included. Every caller starts at 0, the value for no error, so that code too
    // must give a text that isn't empty and has no stray Latin letters.
    for (long code = first; code <= last; ++code) {
        const std::string text = cause(code);
        EXPECT_FALSE(text.empty()) << library << " " << code;
        EXPECT_FALSE(has_english(text)) << library << " " << code << ": " << text;
        std::string named(library);
        named += ' ';
        // The space after the name is part of the search. For SQLite code 21 `named` grows from
        // "SQLite " to "SQLite 21)", and the text must end with that. A text that doesn't name the
        // library is taken as a sentence of its own and skips this check.
        if (text.find(named) != std::string::npos) {
            named += std::to_string(code);
            named += ')';
            EXPECT_TRUE(text.ends_with(named)) << text;
        }
    }
}

TEST(FailureCauses, SqliteResultCodes)
{
    // The range goes to 4000 to take in extended result codes, which keep the primary code in the
    // low byte: `SQLITE_IOERR_WRITE` is 10 + 3 * 256 = 778 and must read like plain
    // `SQLITE_IOERR`. `SQLITE_CONSTRAINT_TRIGGER` is 19 + 7 * 256 = 1811.
    check_table([](long code) { return sqlite_cause(static_cast<int>(code)); },
                {{SQLITE_CANTOPEN, "фајл базе не може да се отвори"},
                 {SQLITE_NOTADB, "фајл није база података"},
                 {SQLITE_BUSY, "базу тренутно користи други програм"},
                 {SQLITE_LOCKED, "базу тренутно користи други програм"},
                 {SQLITE_READONLY, "у базу није дозвољен упис"},
                 {SQLITE_FULL, "на диску нема места"},
                 {SQLITE_IOERR, "грешка при читању или упису на диск"},
                 {SQLITE_IOERR_WRITE, "грешка при читању или упису на диск"},
                 {SQLITE_CORRUPT, "фајл базе је оштећен"},
                 {SQLITE_CONSTRAINT_TRIGGER, "радна база је одбила упис"},
                 {SQLITE_MISUSE, "грешка базе података (SQLite 21)"},
                 {SQLITE_FORMAT, "грешка базе података (SQLite 24)"}},
                0, 4000, "SQLite");
}

TEST(FailureCauses, SystemErrors)
{
    // The macros are used because errno numbers differ between platforms.
    check_table([](long code) { return errno_cause(static_cast<int>(code)); },
                {{ENOENT, "фајл или фасцикла не постоји"},
                 {EISDIR, "на том месту је фасцикла"},
                 {EACCES, "приступ није дозвољен"},
                 {ENOSPC, "на диску нема места"},
                 {EFBIG, "фајл је превелик"},
                 {EROFS, "диск је само за читање"},
                 {ENAMETOOLONG, "путања је предугачка"},
                 {EBUSY, "фајл користи други програм"}},
                0, 200, "errno");
    // This table takes plain numbers and is checked on every platform, so the codes are written
    // out instead of using names from the Windows headers.
    check_table([](long code) { return windows_error_cause(static_cast<unsigned long>(code)); },
                {{2, "фајл или фасцикла не постоји"},  // ERROR_FILE_NOT_FOUND
                 {3, "фајл или фасцикла не постоји"},  // ERROR_PATH_NOT_FOUND
                 {5, "приступ није дозвољен"},         // ERROR_ACCESS_DENIED
                 {32, "фајл користи други програм"},   // ERROR_SHARING_VIOLATION
                 {33, "фајл користи други програм"},   // ERROR_LOCK_VIOLATION
                 {112, "на диску нема места"},         // ERROR_DISK_FULL
                 {206, "путања је предугачка"},        // ERROR_FILENAME_EXCED_RANGE
                 {19, "диск је заштићен од уписа"},    // ERROR_WRITE_PROTECT
                 {1005, "грешка оперативног система (Windows 1005)"}},
                0, 2000, "Windows");

    // The error codes the program meets choose their table by their category.
    EXPECT_EQ(system_cause(std::error_code(ENOSPC, std::generic_category())), "на диску нема места");
#ifdef _WIN32
    // On Windows the system category carries Windows error codes, so 32 must be looked up in the
    // Windows table and not as an errno.
    EXPECT_EQ(system_cause(std::error_code(32, std::system_category())), "фајл користи други програм");
#else
    // Elsewhere the system category carries errno values, so it must give the same sentences as
    // the generic category.
    EXPECT_EQ(system_cause(std::error_code(EISDIR, std::system_category())), "на том месту је фасцикла");
#endif
    // An error of the iostream category, which belongs to neither table. Its value is 1, and the
    // text must still show that number before a closing bracket.
    const std::string other = system_cause(std::make_error_code(std::io_errc::stream));
    // Only the part before the first bracket must be free of Latin letters; what follows may hold
    // some. Without a bracket `find` gives `npos` and the whole text is checked.
    EXPECT_FALSE(has_english(other.substr(0, other.find('(')))) << other;
    EXPECT_NE(other.find(" 1)"), std::string::npos) << other;
}

TEST(FailureCauses, WorkbookWriterErrors)
{
    // `LXW_MAX_ERRNO` closes the library's enum and is no error itself, so the range also tries
    // two numbers that stand for no error.
    check_table([](long code) { return workbook_writer_cause(static_cast<int>(code)); },
                {{LXW_ERROR_CREATING_XLSX_FILE,
                  "фајл не може да се направи на том месту (фасцикла не постоји или упис није дозвољен)"},
                 {LXW_ERROR_MEMORY_MALLOC_FAILED, "нема довољно меморије"},
                 {LXW_ERROR_CREATING_TMPFILE, "привремени фајл не може да се направи"},
                 {LXW_ERROR_SHEETNAME_ALREADY_USED, "грешка при изради Excel фајла (libxlsxwriter 17)"}},
                0, LXW_MAX_ERRNO + 1, "libxlsxwriter");
}

TEST(FailureCauses, ZipErrors)
{
    // `ZIP_ER_RENAME` has no sentence of its own and stands for the generic cause with its number,
    // 2.
    check_table([](long code) { return zip_cause(static_cast<int>(code)); },
                {{ZIP_ER_NOZIP, "фајл није ZIP архива"},
                 {ZIP_ER_CRC, "садржај је оштећен (контролни збир се не слаже)"},
                 {ZIP_ER_COMPNOTSUPP, "начин сажимања није подржан"},
                 {ZIP_ER_WRONGPASSWD, "садржај је заштићен лозинком"},
                 {ZIP_ER_RENAME, "грешка при распакивању (libzip 2)"}},
                0, 40, "libzip");
}

TEST(FailureCauses, XmlParserErrors)
{
    // The last entry shows the generic form for a code without its own sentence.
    check_table([](long code) { return xml_cause(static_cast<int>(code)); },
                {{XML_ERROR_TAG_MISMATCH, "ознака затварања не одговара ознаци отварања"},
                 {XML_ERROR_INVALID_TOKEN, "неисправан знак"},
                 {XML_ERROR_ASYNC_ENTITY, "грешка XML-а (expat 13)"}},
                0, 60, "expat");
}

TEST(FailureCauses, CairoStatuses)
{
    // `CAIRO_STATUS_LAST_STATUS` is the end marker of cairo's enum, so the range covers every
    // status of the installed version and the marker too.
    check_table([](long code) { return print::cairo_cause(static_cast<int>(code)); },
                {{CAIRO_STATUS_NO_MEMORY, "нема довољно меморије"},
                 {CAIRO_STATUS_WRITE_ERROR, "грешка при упису на диск"},
                 {CAIRO_STATUS_INVALID_MATRIX, "грешка при изради PDF фајла (cairo 5)"}},
                0, CAIRO_STATUS_LAST_STATUS, "cairo");
}

}  // namespace
}  // namespace ledvora
