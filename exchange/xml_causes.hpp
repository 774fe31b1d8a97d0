#pragma once
// The XML parser's error codes as Serbian causes: its own texts are English.
#include <string>

namespace ledvora {

// The cause of an XML_Error value; a code the table does not know names its number.
std::string xml_cause(int code);

}  // namespace ledvora
