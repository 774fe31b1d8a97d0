#pragma once
#include <string>
#include <vector>

namespace ledvora {

// The program's arguments as UTF-8. On Windows they come from the wide command line, never
// through the ANSI code page, so Cyrillic file names arrive whole.
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace ledvora
