#pragma once
// libzip's error codes as Serbian causes: its own texts are English.
#include <string>

namespace ledvora {

// The cause of a ZIP_ER_ value; a code the table does not know names its number.
std::string zip_cause(int code);

}  // namespace ledvora
