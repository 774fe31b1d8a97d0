#pragma once
// The workbook reader's failures, each one Serbian sentence naming the file.
#include <cstdint>
#include <string>
#include <string_view>

namespace ledvora {

[[noreturn]] void fail_not_workbook(std::string_view file);
[[noreturn]] void fail_no_sheet(std::string_view file);
[[noreturn]] void fail_damaged(std::string_view file, std::string_view part, std::string_view detail);
[[noreturn]] void fail_part_too_large(std::string_view file, std::string_view part, std::uint64_t limit);
[[noreturn]] void fail_part_too_compressed(std::string_view file, std::string_view part, unsigned ratio);
[[noreturn]] void fail_document_type(std::string_view file, std::string_view part);
[[noreturn]] void fail_header();

}  // namespace ledvora
