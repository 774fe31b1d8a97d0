#include "exchange/reader_failures.hpp"

#include "base/failure.hpp"
#include "base/quoted_name.hpp"

namespace ledvora {

void fail_not_workbook(std::string_view file)
{
    throw Failure("Фајл " + quoted(file) + " није Excel радна свеска (XLSX).");
}

void fail_no_sheet(std::string_view file)
{
    throw Failure("Радна свеска " + quoted(file) + " нема активни лист са табелом.");
}

void fail_damaged(std::string_view file, std::string_view part, std::string_view detail)
{
    throw Failure("Радна свеска " + quoted(file) + " је оштећена: део " + quoted(part) + " " + std::string(detail) +
                  ".");
}

void fail_part_too_large(std::string_view file, std::string_view part, std::uint64_t limit)
{
    throw Failure("Радна свеска " + quoted(file) + " није учитана: део " + quoted(part) +
                  " би се распаковао у више од " + std::to_string(limit >> 20) + " MB.");
}

void fail_part_too_compressed(std::string_view file, std::string_view part, unsigned ratio)
{
    throw Failure("Радна свеска " + quoted(file) + " није учитана: део " + quoted(part) +
                  " је сумњиво збијен, распакује се на више од " + std::to_string(ratio) + " пута већу величину.");
}

void fail_document_type(std::string_view file, std::string_view part)
{
    throw Failure("Радна свеска " + quoted(file) + " није учитана: део " + quoted(part) +
                  " садржи декларацију типа документа (DTD), која у радној свесци није дозвољена.");
}

void fail_header()
{
    throw Failure("Изабрана табела не садржи исправне колоне за учитавање");
}

}  // namespace ledvora
