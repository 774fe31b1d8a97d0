#include "exchange/shared_strings.hpp"

#include "exchange/string_item.hpp"
#include "exchange/workbook_package.hpp"
#include "exchange/xml_stream.hpp"

namespace ledvora {

namespace {

class SharedStringsEvents final : public XmlEvents {
public:
    std::vector<std::string> strings;

    void start_element(const XmlName& name, const XmlAttributes&) override
    {
        if (in_item_) {
            item_.start(name);
        } else if (is_spreadsheet_namespace(name.uri) && name.local == "si") {
            in_item_ = true;
        }
    }
    void end_element(const XmlName& name) override
    {
        if (!in_item_) return;
        if (item_.depth() == 0) {
            strings.push_back(item_.take());
            in_item_ = false;
        } else {
            item_.end(name);
        }
    }
    void text(std::string_view data) override
    {
        if (in_item_) item_.text(data);
    }

private:
    StringItemText item_;
    bool in_item_ = false;
};

}  // namespace

std::vector<std::string> read_shared_strings(const ZipArchive& archive, const std::string& part)
{
    SharedStringsEvents events;
    XmlStream stream(events, archive.file_name(), part);
    archive.stream(part, LARGE_PART_LIMITS, [&stream](std::string_view chunk) { stream.feed(chunk); });
    stream.finish();
    return std::move(events.strings);
}

}  // namespace ledvora
