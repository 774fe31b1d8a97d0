#pragma once
// cairo's status values as Serbian causes: its own texts are English.
#include <string>

namespace ledvora::print {

// The cause of a cairo_status_t value; a status the table does not know names its number.
std::string cairo_cause(int status);

}  // namespace ledvora::print
