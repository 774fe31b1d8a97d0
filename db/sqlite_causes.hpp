#pragma once
// SQLite's result codes as Serbian causes: SQLite's own texts are English.
#include <string>

namespace ledvora {

// The cause of an SQLite result code, primary or extended; a code the table does not know
// names its number.
std::string sqlite_cause(int code);

}  // namespace ledvora
