#pragma once
// Event-driven XML parsing over expat with namespaces resolved. A document type declaration is
// refused outright, so no entity is ever declared or expanded. Handlers may throw; the
// exception stops the parser and reaches the caller of feed() or finish().
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

struct XML_ParserStruct;

namespace ledvora {

// An element or attribute name: its namespace URI (empty when none) and local part.
struct XmlName {
    std::string_view uri;
    std::string_view local;
};

XmlName split_xml_name(const char* expanded);

// The attributes of one start tag, as expat hands them over.
class XmlAttributes {
public:
    explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
    // The value of the attribute without a namespace named `local`, or null.
    const char* get(std::string_view local) const;
    // The value of the attribute `local` in namespace `uri`, or null.
    const char* get(std::string_view uri, std::string_view local) const;

private:
    const char** pairs_;
};

class XmlEvents {
public:
    virtual void start_element(const XmlName& name, const XmlAttributes& attributes) = 0;
    virtual void end_element(const XmlName& name) = 0;
    virtual void text(std::string_view data) = 0;

protected:
    ~XmlEvents() = default;
};

class XmlStream {
public:
    // `file` and `part` name the document in failures.
    XmlStream(XmlEvents& events, std::string file, std::string part);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    void feed(std::string_view chunk);
    void finish();

private:
    void parse(const char* data, std::size_t size, bool last);
    static void on_start(void* self, const char* name, const char** attributes);
    static void on_end(void* self, const char* name);
    static void on_text(void* self, const char* data, int length);
    static void on_doctype(void* self, const char*, const char*, const char*, int);
    void stop(std::exception_ptr failure);
    bool stopped() const { return failure_ || doctype_; }

    XmlEvents& events_;
    std::string file_;
    std::string part_;
    XML_ParserStruct* parser_;
    std::exception_ptr failure_;
    bool doctype_ = false;
};

// Parses a whole document held in memory.
void parse_xml(std::string_view document, XmlEvents& events, const std::string& file, const std::string& part);

}  // namespace ledvora
