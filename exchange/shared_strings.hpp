#pragma once
// The workbook's table of shared strings.
#include "exchange/zip_archive.hpp"

#include <string>
#include <vector>

namespace ledvora {

// Every string item in order: plain text, or the rich-text runs joined; phonetic runs are
// left out and _xHHHH_ escapes decoded.
std::vector<std::string> read_shared_strings(const ZipArchive& archive, const std::string& part);

}  // namespace ledvora
