/*
 * Maps libxlsxwriter error codes to Serbian causes in one switch, with a numbered sentence for the
 * rest.
 */
#include "exchange/workbook_writer_causes.hpp"

#include <xlsxwriter.h>

namespace ledvora {

std::string workbook_writer_cause(int code)
{
    switch (code) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return "нема довољно меморије";
    case LXW_ERROR_CREATING_XLSX_FILE:
        return "фајл не може да се направи на том месту (фасцикла не постоји или упис није дозвољен)";
    case LXW_ERROR_CREATING_TMPFILE: return "привремени фајл не може да се направи";
    case LXW_ERROR_READING_TMPFILE: return "привремени фајл не може да се прочита";
    // These three codes all come from packing the finished parts into the zip file, so they share
    // one cause.
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return "фајл не може да се упише до краја (можда на диску нема места)";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return "текст је дужи него што стаје у ћелију";
    // The number is kept so that the error can be looked up in the library's lxw_error list.
    default: return "грешка при изради Excel фајла (libxlsxwriter " + std::to_string(code) + ")";
    }
}

}  // namespace ledvora
