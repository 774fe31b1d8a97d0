/*
 * Gathers a string item's text from parser events, tracking nesting by a depth that start and end
 * must move in pairs; take hands over the result and resets everything.
 */
#include "exchange/string_item.hpp"

#include "exchange/cell_escapes.hpp"
#include "exchange/sheet_limits.hpp"
#include "exchange/workbook_package.hpp"

#include <utility>

namespace ledvora {

void StringItemText::start(const XmlName& name)
{
    ++depth_;
    if (!is_spreadsheet_namespace(name.uri)) return;
    if (depth_ == 1 && name.local == "r") {
        in_run_ = true;
    } else if (name.local == "t" && (depth_ == 1 || (depth_ == 2 && in_run_))) {
        text_depth_ = depth_;
    }
}

void StringItemText::end(const XmlName&)
{
    if (depth_ == text_depth_) text_depth_ = -1;
    // Otherwise a t element in a phonetic run after a rich-text run would be collected too.
    if (depth_ == 1) in_run_ = false;
    --depth_;
}

void StringItemText::text(std::string_view data)
{
    // Text of an element nested inside the t is skipped, as depth_ is then greater.
    if (text_depth_ == depth_) raw_.append(data);
}

bool StringItemText::too_long() const
{
    return raw_.size() > MAX_ESCAPED_CELL_TEXT;
}

std::string StringItemText::take()
{
    // Without escapes the collected text is the item's text as it stands.
    std::string text = raw_.find("_x") == std::string::npos ? std::exchange(raw_, {}) : decode_cell_escapes(raw_);
    raw_.clear();
    depth_ = 0;
    text_depth_ = -1;
    in_run_ = false;
    return text;
}

}  // namespace ledvora
