#pragma once
// Collects the text of one string item (<si> or <is>): the <t> elements directly inside it or
// inside its rich-text runs <r>, never those of phonetic runs <rPh>.
#include "exchange/xml_stream.hpp"

#include <string>

namespace ledvora {

class StringItemText {
public:
    // Called for every element inside the item, with the item itself not included.
    void start(const XmlName& name);
    void end(const XmlName& name);
    void text(std::string_view data);
    // Elements open inside the item: zero when the next end tag closes the item itself.
    int depth() const { return depth_; }
    // True once the text collected is longer than any cell's text can be, escapes included,
    // so that a reader can refuse it before it grows further.
    bool too_long() const;
    // The decoded text, which leaves the collector empty for the next item.
    std::string take();

private:
    std::string raw_;
    int depth_ = 0;        // elements open inside the item
    int text_depth_ = -1;  // depth of the open <t> being collected, or -1
    bool in_run_ = false;  // inside <r> directly under the item
};

}  // namespace ledvora
