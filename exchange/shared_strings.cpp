/*
 * Reads the shared strings part into a SharedStrings table, chunk by chunk as it is inflated.
 * While an si element is open, SharedStringsEvents passes its content to a StringItemText; at the
 * end of the si it takes the finished text, checks it against the cell and table limits and
 * appends it. Cells later look the texts up by position, so empty items are stored too.
 */
#include "exchange/shared_strings.hpp"

#include "exchange/cell_escapes.hpp"
#include "exchange/reader_failures.hpp"
#include "exchange/sheet_limits.hpp"
#include "exchange/string_item.hpp"
#include "exchange/workbook_package.hpp"
#include "exchange/xml_stream.hpp"

#include <charconv>
#include <system_error>

namespace ledvora {

namespace {

// True when a count attribute names more than `limit`: digits only, however many.
bool count_exceeds(const char* count, std::size_t limit)
{
    const std::string_view digits(count);
    // Anything but plain digits counts as no count at all; the check made on each item still holds
    // the table to its limits.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    std::size_t value = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number too big for size_t leaves `value` at 0, so the overflow has to be tested by itself.
    return parsed.ec == std::errc::result_out_of_range || value > limit;
}

class SharedStringsEvents final : public XmlEvents {
public:
    // Keeps references to all three arguments, which must outlive the object.
    SharedStringsEvents(const ZipArchive& archive, const std::string& part, const SharedStringLimits& limits)
        : archive_(archive), part_(part), limits_(limits)
    {
    }

    SharedStrings strings;

    void start_element(const XmlName& name, const XmlAttributes& attributes) override
    {
        // Inside an item every element goes to item_, whatever its name.
        if (in_item_) {
            item_.start(name);
        } else if (is_spreadsheet_namespace(name.uri) && name.local == "si") {
            in_item_ = true;
        } else if (is_spreadsheet_namespace(name.uri) && name.local == "sst") {
            // Spreadsheet programs write the number of items here; one past the limit is
            // refused at once rather than after parsing up to it.
            const char* unique_count = attributes.get("uniqueCount");
            if (unique_count && count_exceeds(unique_count, limits_.items)) {
                fail_too_many_shared_strings(archive_.file_name(), part_);
            }
        }
    }
    void end_element(const XmlName& name) override
    {
        if (!in_item_) return;
        // At depth 0 no child of the item is open, so this end tag is that of the si itself.
        if (item_.depth() == 0) {
            const std::string text = item_.take();
            if (utf16_length(text) > MAX_CELL_TEXT) {
                fail_cell_too_long(archive_.file_name(), part_,
                                   "заједничком тексту " + std::to_string(strings.size() + 1));
            }
            // Tested before the append, so the table can reach its limits exactly but not pass
            // them.
            if (strings.size() == limits_.items || strings.text_bytes() + text.size() > limits_.text_bytes) {
                fail_too_many_shared_strings(archive_.file_name(), part_);
            }
            strings.push_back(text);
            in_item_ = false;
        } else {
            item_.end(name);
        }
    }
    void text(std::string_view data) override
    {
        if (!in_item_) return;
        item_.text(data);
        // Tested after each piece, so that an endless item is refused while it is still growing.
        if (item_.too_long()) {
            fail_cell_too_long(archive_.file_name(), part_, "заједничком тексту " + std::to_string(strings.size() + 1));
        }
    }

private:
    const ZipArchive& archive_;
    const std::string& part_;
    const SharedStringLimits& limits_;
    StringItemText item_;
    bool in_item_ = false;
};

}  // namespace

std::string_view SharedStrings::operator[](std::size_t index) const
{
    // The items "ab", "" and "c" are held as "abc" with the ends 2, 2 and 3, so item 1 runs from 2
    // to 2 and is empty. `index` must be below size(), and the view lasts only until the text is
    // next changed.
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

void SharedStrings::push_back(std::string_view item)
{
    text_.append(item);
    // Ends are 32 bits wide, so the whole text must stay under 4 GiB; MAX_SHARED_STRING_BYTES
    // keeps it far below.
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

SharedStrings read_shared_strings(const ZipArchive& archive, const std::string& part, const SharedStringLimits& limits)
{
    SharedStringsEvents events(archive, part, limits);
    XmlStream stream(events, archive.file_name(), part);
    archive.stream(part, LARGE_PART_LIMITS, [&stream](std::string_view chunk) { stream.feed(chunk); });
    stream.finish();
    // A member is not moved out on return by itself; without std::move the whole table would be
    // copied.
    return std::move(events.strings);
}

}  // namespace ledvora
