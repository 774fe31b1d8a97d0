#include "isis/iso_reader.hpp"

#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/whole_number.hpp"

#include <cstring>
#include <string_view>

namespace ledvora {

namespace {

// The value of a field of at most five ASCII digits, already checked.
std::int64_t digits_value(std::string_view digits)
{
    return static_cast<std::int64_t>(parse_whole_number(digits).value_or(0));
}

bool is_ascii_space(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 9 && b <= 13) || (b >= 28 && b <= 32);
}

// An integer: optional ASCII white space around it, one optional sign, then ASCII digits and
// nothing else. The field is at most five bytes wide, so the value always fits.
std::optional<std::int64_t> parse_base_address(std::string_view text)
{
    while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !all_ascii_digits(text)) return std::nullopt;
    const std::int64_t value = digits_value(text);
    return negative ? -value : value;
}

}  // namespace

void remove_crlf_pairs(std::string& bytes)
{
    // In place: the result is never longer than the input, so a whole catalogue is held once.
    char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < size) {
        const void* found = std::memchr(data + i, '\r', size - i);
        const std::size_t cr = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
        if (written != i) std::memmove(data + written, data + i, cr - i);
        written += cr - i;
        if (cr == size) break;
        if (cr + 1 < size && data[cr + 1] == '\n') {
            i = cr + 2;
        } else {
            data[written++] = '\r';
            i = cr + 1;
        }
    }
    bytes.resize(written);
}

IsoReader::IsoReader(std::filesystem::path path) : path_(std::move(path)) {}

IsoReader IsoReader::from_bytes(std::string bytes)
{
    IsoReader reader;
    reader.pending_bytes_ = std::move(bytes);
    return reader;
}

void IsoReader::load()
{
    data_ = pending_bytes_ ? std::move(*pending_bytes_) : read_whole_file(path_);
    pending_bytes_.reset();
    remove_crlf_pairs(data_);
    loaded_ = true;
}

std::optional<SourceRecord> IsoReader::next()
{
    if (!loaded_) load();
    const std::string_view data = data_;
    if (position_ >= data.size()) return std::nullopt;

    const std::size_t pos = position_;
    const std::string_view length_text = data.substr(pos, 5);
    if (!all_ascii_digits(length_text)) {
        throw Failure("Неисправан ISO запис на бајту " + std::to_string(pos));
    }
    const auto record_length = static_cast<std::size_t>(digits_value(length_text));
    if (data.size() - pos < record_length) {
        throw Failure("Непотпун запис на бајту " + std::to_string(pos));
    }
    const std::string_view record = data.substr(pos, record_length);

    const std::string_view base_text = record.size() > 12 ? record.substr(12, 5) : std::string_view{};
    const std::optional<std::int64_t> base = parse_base_address(base_text);
    if (!base) {
        throw Failure("Неисправна базна адреса ISO записа на бајту " + std::to_string(pos));
    }

    SourceRecord result;
    const auto size = static_cast<std::int64_t>(record.size());
    for (std::int64_t offset = 24; offset < *base - 1; offset += 12) {
        if (offset + 12 > size) break;
        const std::string_view entry = record.substr(static_cast<std::size_t>(offset), 12);
        if (!all_ascii_digits(entry)) break;
        const std::int64_t field_length = digits_value(entry.substr(3, 4));
        const std::int64_t start = *base + digits_value(entry.substr(7, 5));
        std::string_view field;
        if (start < size) {
            field = record.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(field_length));
        }
        while (!field.empty() && field.back() == '#') field.remove_suffix(1);
        result.fields.append(entry.substr(0, 3), std::string(field));
    }

    result.id = ++sequence_;
    result.raw = std::string(record);
    position_ = pos + record_length;
    return result;
}

}  // namespace ledvora
