#pragma once
// The operating system's failures as Serbian causes: the system's own texts are English (or
// in the language of the system), and the librarian reads only Serbian.
#include <string>
#include <system_error>

namespace ledvora {

// The cause of an errno value; one the table does not know names its number.
std::string errno_cause(int error);
// The cause of a Win32 error code (GetLastError); one the table does not know names its number.
std::string windows_error_cause(unsigned long error);
// The cause of an error code of the system or generic category; the system category holds
// Win32 codes on Windows and errno values elsewhere. Any other category names its number.
std::string system_cause(const std::error_code& error);

}  // namespace ledvora
