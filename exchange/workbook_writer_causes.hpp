#pragma once
// The workbook writer library's error codes as Serbian causes: its own texts are English.
#include <string>

namespace ledvora {

// The cause of an lxw_error value; a code the table does not know names its number.
std::string workbook_writer_cause(int code);

}  // namespace ledvora
