/*
 * Maps expat error codes to short Serbian phrases, which XmlStream::parse puts after the line and
 * column in its message about a damaged part.
 */
#include "exchange/xml_causes.hpp"

#include <expat.h>

namespace ledvora {

// Taking an int keeps expat.h out of the header; the case labels still use the library's own
// names.
std::string xml_cause(int code)
{
    switch (code) {
    case XML_ERROR_NO_MEMORY: return "нема довољно меморије";
    case XML_ERROR_SYNTAX: return "синтаксна грешка";
    case XML_ERROR_NO_ELEMENTS: return "нема ниједног елемента";
    case XML_ERROR_INVALID_TOKEN: return "неисправан знак";
    case XML_ERROR_UNCLOSED_TOKEN: return "незавршен елемент";
    case XML_ERROR_PARTIAL_CHAR: return "непотпун знак";
    case XML_ERROR_TAG_MISMATCH: return "ознака затварања не одговара ознаци отварања";
    case XML_ERROR_DUPLICATE_ATTRIBUTE: return "атрибут се понавља";
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT: return "садржај после краја документа";
    case XML_ERROR_UNDEFINED_ENTITY: return "непознат ентитет";
    case XML_ERROR_RECURSIVE_ENTITY_REF: return "ентитет упућује сам на себе";
    case XML_ERROR_BAD_CHAR_REF: return "неисправна ознака знака";
    case XML_ERROR_UNKNOWN_ENCODING: return "непознато кодирање";
    case XML_ERROR_INCORRECT_ENCODING: return "кодирање не одговара садржају";
    case XML_ERROR_UNCLOSED_CDATA_SECTION: return "незавршен CDATA одељак";
    case XML_ERROR_UNBOUND_PREFIX: return "непознат префикс простора имена";
    case XML_ERROR_XML_DECL: return "неисправна XML декларација";
    // A parse stopped by a handler or a doctype does not come here from XmlStream::parse, which
    // deals with those before it asks expat for a code.
    default: return "грешка XML-а (expat " + std::to_string(code) + ")";
    }
}

}  // namespace ledvora
