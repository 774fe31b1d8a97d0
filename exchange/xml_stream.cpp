#include "exchange/xml_stream.hpp"

#include "exchange/reader_failures.hpp"
#include "exchange/xml_causes.hpp"

#include <expat.h>

#include <cstring>
#include <new>

namespace ledvora {

namespace {

// Separates the namespace URI from the local name in expat's expanded names; a space never
// occurs in a URI.
constexpr char NAMESPACE_SEPARATOR = ' ';
constexpr std::size_t MAX_CHUNK = 1 << 20;

}  // namespace

XmlName split_xml_name(const char* expanded)
{
    // One pass over the URI, which is most of the name and comes with every tag.
    const char* separator = std::strchr(expanded, NAMESPACE_SEPARATOR);
    if (!separator) return {{}, std::string_view(expanded)};
    return {std::string_view(expanded, static_cast<std::size_t>(separator - expanded)),
            std::string_view(separator + 1)};
}

const char* XmlAttributes::get(std::string_view local) const
{
    for (const char** pair = pairs_; *pair; pair += 2) {
        if (local == pair[0]) return pair[1];
    }
    return nullptr;
}

const char* XmlAttributes::get(std::string_view uri, std::string_view local) const
{
    for (const char** pair = pairs_; *pair; pair += 2) {
        const XmlName name = split_xml_name(pair[0]);
        if (name.uri == uri && name.local == local) return pair[1];
    }
    return nullptr;
}

XmlStream::XmlStream(XmlEvents& events, std::string file, std::string part)
    : events_(events),
      file_(std::move(file)),
      part_(std::move(part)),
      parser_(XML_ParserCreateNS(nullptr, NAMESPACE_SEPARATOR))
{
    if (!parser_) throw std::bad_alloc();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlStream::on_start, &XmlStream::on_end);
    XML_SetCharacterDataHandler(parser_, &XmlStream::on_text);
    XML_SetStartDoctypeDeclHandler(parser_, &XmlStream::on_doctype);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream()
{
    XML_ParserFree(parser_);
}

void XmlStream::feed(std::string_view chunk)
{
    while (chunk.size() > MAX_CHUNK) {
        parse(chunk.data(), MAX_CHUNK, false);
        chunk.remove_prefix(MAX_CHUNK);
    }
    parse(chunk.data(), chunk.size(), false);
}

void XmlStream::finish()
{
    parse(nullptr, 0, true);
}

void XmlStream::parse(const char* data, std::size_t size, bool last)
{
    if (XML_Parse(parser_, data, static_cast<int>(size), last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK) return;
    if (failure_) std::rethrow_exception(failure_);
    if (doctype_) fail_document_type(file_, part_);
    const XML_Error code = XML_GetErrorCode(parser_);
    fail_damaged(file_, part_,
                 "није исправан XML (ред " + std::to_string(XML_GetCurrentLineNumber(parser_)) + ", колона " +
                     std::to_string(XML_GetCurrentColumnNumber(parser_) + 1) + ": " + xml_cause(code) + ")");
}

void XmlStream::stop(std::exception_ptr failure)
{
    failure_ = std::move(failure);
    XML_StopParser(parser_, XML_FALSE);
}

// Exceptions must not unwind through expat's C frames: each handler hands its exception over
// to parse(), which rethrows it once expat has returned.
void XmlStream::on_start(void* self, const char* name, const char** attributes)
{
    auto* stream = static_cast<XmlStream*>(self);
    if (stream->stopped()) return;  // expat may still deliver an event after a stop
    try {
        stream->events_.start_element(split_xml_name(name), XmlAttributes(attributes));
    } catch (...) {
        stream->stop(std::current_exception());
    }
}

void XmlStream::on_end(void* self, const char* name)
{
    auto* stream = static_cast<XmlStream*>(self);
    if (stream->stopped()) return;  // expat may still deliver an event after a stop
    try {
        stream->events_.end_element(split_xml_name(name));
    } catch (...) {
        stream->stop(std::current_exception());
    }
}

void XmlStream::on_text(void* self, const char* data, int length)
{
    auto* stream = static_cast<XmlStream*>(self);
    if (stream->stopped()) return;  // expat may still deliver an event after a stop
    try {
        stream->events_.text(std::string_view(data, static_cast<std::size_t>(length)));
    } catch (...) {
        stream->stop(std::current_exception());
    }
}

void XmlStream::on_doctype(void* self, const char*, const char*, const char*, int)
{
    auto* stream = static_cast<XmlStream*>(self);
    stream->doctype_ = true;
    XML_StopParser(stream->parser_, XML_FALSE);
}

void parse_xml(std::string_view document, XmlEvents& events, const std::string& file, const std::string& part)
{
    XmlStream stream(events, file, part);
    stream.feed(document);
    stream.finish();
}

}  // namespace ledvora
