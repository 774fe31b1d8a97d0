#include "print/pdf_join.hpp"

#include "base/file_io.hpp"
#include "print/pdf_part_reader.hpp"

#include <cerrno>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ledvora::print {

namespace {

// The joined file as it is written: every object's place, for the cross-reference table.
class JoinedFile {
public:
    JoinedFile(std::FILE* out, const std::filesystem::path& target) : out_(out), target_(target) {}

    void write(std::string_view bytes)
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
            throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path_to_utf8(target_));
        }
        written_ += bytes.size();
    }

    // A number for a new object; objects 1 and 2 are the page tree and the catalog.
    std::uint32_t reserve()
    {
        offsets_.push_back(0);
        return static_cast<std::uint32_t>(offsets_.size() - 1);
    }

    void begin_object(std::uint32_t number)
    {
        offsets_.at(number) = written_;
        write(std::to_string(number) + " 0 obj\n");
    }

    // The cross-reference table and the trailer, after the last object.
    void finish(std::uint32_t info)
    {
        const std::uint64_t table = written_;
        std::string text = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
        write(text);
        char entry[32];
        for (std::size_t n = 1; n < offsets_.size(); ++n) {
            std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[n]));
            write(entry);
        }
        text = "trailer\n<< /Size " + std::to_string(offsets_.size()) + "\n   /Root 2 0 R\n";
        if (info != 0) text += "   /Info " + std::to_string(info) + " 0 R\n";
        text += ">>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
        write(text);
    }

private:
    std::FILE* out_;
    const std::filesystem::path& target_;
    std::uint64_t written_ = 0;
    std::vector<std::uint64_t> offsets_{0, 0, 0};  // object 0 is the free list's head
};

constexpr std::uint32_t PAGE_TREE = 1;
constexpr std::uint32_t CATALOG = 2;

// One part as it is copied: its objects' new numbers, given when first referred to, and the
// objects numbered but not yet copied.
struct PartCopy {
    PdfPartReader reader;
    std::vector<std::uint32_t> pages;
    std::vector<std::uint32_t> renumbered;  // 0: not yet numbered
    std::deque<std::uint32_t> to_copy;
};

// The new number of a part's object, numbering it (and so copying it later) the first time.
std::uint32_t new_number(PartCopy& part, JoinedFile& file, std::uint32_t old)
{
    if (old >= part.renumbered.size()) PdfPartReader::fail();
    if (part.renumbered[old] == 0) {
        part.renumbered[old] = file.reserve();
        part.to_copy.push_back(old);
    }
    return part.renumbered[old];
}

// Copies one object under its new number: its references renumbered, a page's parent made the
// joined page tree, its stream's bytes as they are.
void copy_object(PartCopy& part, JoinedFile& file, std::uint32_t old, bool page)
{
    const PdfValue value = part.reader.object(old);
    std::string text;
    text.reserve(value.text.size() + 16);
    std::size_t at = 0;
    for (const PdfReference& reference : value.references) {
        text.append(value.text, at, reference.begin - at);
        const std::uint32_t number = page && reference.key == "/Parent" ? PAGE_TREE
                                                                        : new_number(part, file, reference.number);
        text += std::to_string(number) + " 0 R";
        at = reference.end;
    }
    text.append(value.text, at);
    file.begin_object(part.renumbered.at(old));
    file.write(text);
    if (value.stream_start) {
        file.write("\nstream\n");
        part.reader.read_bytes(*value.stream_start, static_cast<std::uint64_t>(*value.length),
                               [&](std::string_view bytes) { file.write(bytes); });
        file.write("\nendstream");
    }
    file.write("\nendobj\n");
}

// Copies what the objects copied so far refer to and what that refers to in turn.
void copy_referred(PartCopy& part, JoinedFile& file)
{
    while (!part.to_copy.empty()) {
        const std::uint32_t old = part.to_copy.front();
        part.to_copy.pop_front();
        copy_object(part, file, old, false);
    }
}

}  // namespace

void join_parts(const DrawnParts& parts, std::FILE* out, const std::filesystem::path& target)
{
    if (parts.files.empty()) PdfPartReader::fail();
    std::vector<PartCopy> copies;
    for (const UniqueFile& file : parts.files) {
        PartCopy copy{PdfPartReader(file.get()), {}, {}, {}};
        copy.pages = copy.reader.pages();
        copy.renumbered.assign(copy.reader.object_count(), 0);
        copies.push_back(std::move(copy));
    }
    JoinedFile file(out, target);
    file.write(copies.front().reader.header());

    std::vector<std::uint32_t> kids;
    kids.reserve(parts.pages.size());
    for (const PagePlace& place : parts.pages) {
        PartCopy& part = copies.at(place.part);
        const std::uint32_t page = part.pages.at(place.index);
        if (part.renumbered.at(page) != 0) PdfPartReader::fail();  // a page is copied once
        part.renumbered[page] = file.reserve();
        copy_object(part, file, page, true);
        copy_referred(part, file);
        kids.push_back(part.renumbered[page]);
    }

    std::string tree = "<< /Type /Pages\n   /Kids [";
    for (const std::uint32_t kid : kids) tree.append(" ").append(std::to_string(kid)).append(" 0 R");
    tree += " ]\n   /Count " + std::to_string(kids.size()) + "\n>>\nendobj\n";
    file.begin_object(PAGE_TREE);
    file.write(tree);

    // The document information of the first part stands for the whole book.
    std::uint32_t info = 0;
    PartCopy& first = copies.front();
    if (const auto old = reference_under(first.reader.trailer(), "/Info")) {
        info = new_number(first, file, *old);
        copy_referred(first, file);
    }
    file.begin_object(CATALOG);
    file.write("<< /Type /Catalog\n   /Pages 1 0 R\n>>\nendobj\n");
    file.finish(info);
    if (std::fflush(out) != 0) {
        throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path_to_utf8(target));
    }
}

}  // namespace ledvora::print
