/*
 * Declares the ways in which reading a workbook is given up. Every function throws instead of
 * returning, and [[noreturn]] lets a caller end a branch with one without a return value after it.
 */
#pragma once
// The workbook reader's failures, each one Serbian sentence naming the file.
#include <cstdint>
#include <string>
#include <string_view>

namespace ledvora {

[[noreturn]] void fail_not_workbook(std::string_view file);
[[noreturn]] void fail_no_sheet(std::string_view file);
// `detail` is the end of the sentence, without its full stop.
[[noreturn]] void fail_damaged(std::string_view file, std::string_view part, std::string_view detail);
// `limit` is in bytes.
[[noreturn]] void fail_part_too_large(std::string_view file, std::string_view part, std::uint64_t limit);
[[noreturn]] void fail_part_too_compressed(std::string_view file, std::string_view part, unsigned ratio);
[[noreturn]] void fail_document_type(std::string_view file, std::string_view part);
[[noreturn]] void fail_header();
// `where` completes "у ..." ("ћелији C5", "заједничком тексту 3").
[[noreturn]] void fail_cell_too_long(std::string_view file, std::string_view part, std::string_view where);
// `cell` is the bare name, such as C5.
[[noreturn]] void fail_formula_too_long(std::string_view file, std::string_view part, std::string_view cell);
[[noreturn]] void fail_format_code_too_long(std::string_view file, std::string_view part);
[[noreturn]] void fail_too_many_shared_strings(std::string_view file, std::string_view part);

}  // namespace ledvora
