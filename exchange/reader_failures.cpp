/*
 * Builds the message of each failure of the workbook reader and throws it as a Failure. Where
 * names are given, the file and the part are quoted into the sentence. fail_not_workbook and
 * fail_header also mark the failure as ForeignWorkbook; the others leave the kind to Failure's
 * default.
 */
#include "exchange/reader_failures.hpp"

#include "base/failure.hpp"
#include "base/quoted_name.hpp"

namespace ledvora {

void fail_not_workbook(std::string_view file)
{
    throw Failure("Фајл " + quoted_name(file) + " није Excel радна свеска (XLSX).", FailureKind::ForeignWorkbook);
}

void fail_no_sheet(std::string_view file)
{
    throw Failure("Радна свеска " + quoted_name(file) + " нема активни лист са табелом.");
}

void fail_damaged(std::string_view file, std::string_view part, std::string_view detail)
{
    // `detail` follows the part's name as the rest of the sentence and the full stop is added
    // here, so callers pass it without one, as in "има ред 5 ван реда".
    throw Failure("Радна свеска " + quoted_name(file) + " је оштећена: део " + quoted_name(part) + " " +
                  std::string(detail) + ".");
}

void fail_part_too_large(std::string_view file, std::string_view part, std::uint64_t limit)
{
    // The limit comes in bytes; the shift turns it into whole units of 2^20 bytes, so 268435456
    // reads as 256.
    throw Failure("Радна свеска " + quoted_name(file) + " није учитана: део " + quoted_name(part) +
                  " би се распаковао у више од " + std::to_string(limit >> 20) + " MB.");
}

void fail_part_too_compressed(std::string_view file, std::string_view part, unsigned ratio)
{
    throw Failure("Радна свеска " + quoted_name(file) + " није учитана: део " + quoted_name(part) +
                  " је сумњиво збијен, распакује се на више од " + std::to_string(ratio) + " пута већу величину.");
}

void fail_document_type(std::string_view file, std::string_view part)
{
    throw Failure("Радна свеска " + quoted_name(file) + " није учитана: део " + quoted_name(part) +
                  " садржи декларацију типа документа (DTD), која у радној свесци није дозвољена.");
}

void fail_cell_too_long(std::string_view file, std::string_view part, std::string_view where)
{
    // The number is fixed text, with a point between thousands, and must be changed together with
    // MAX_CELL_TEXT.
    throw Failure("Радна свеска " + quoted_name(file) + " није учитана: део " + quoted_name(part) + " има у " +
                  std::string(where) + " текст дужи од 32.767 знакова, колико највише стаје у ћелију.");
}

void fail_formula_too_long(std::string_view file, std::string_view part, std::string_view cell)
{
    // The sentence already says "ћелији", so `cell` is the bare name, such as C5. The number
    // follows MAX_FORMULA_TEXT.
    throw Failure("Радна свеска " + quoted_name(file) + " није учитана: део " + quoted_name(part) + " има у ћелији " +
                  std::string(cell) + " формулу дужу од 8.192 знака, колико највише стаје у ћелију.");
}

void fail_format_code_too_long(std::string_view file, std::string_view part)
{
    // The number follows MAX_NUMBER_FORMAT_CODE.
    throw Failure("Радна свеска " + quoted_name(file) + " није учитана: део " + quoted_name(part) +
                  " има формат броја дужи од 255 знакова, колико највише дозвољава Excel.");
}

void fail_too_many_shared_strings(std::string_view file, std::string_view part)
{
    throw Failure("Радна свеска " + quoted_name(file) + " није учитана: део " + quoted_name(part) +
                  " има више заједничких текстова него што један лист може да користи.");
}

void fail_header()
{
    throw Failure("Изабрана табела не садржи исправне колоне за учитавање", FailureKind::ForeignWorkbook);
}

}  // namespace ledvora
