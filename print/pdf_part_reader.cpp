/*
 * Reads the objects of a finished PDF by way of its cross-reference table. The constructor finds
 * the table from the end of the file, fills offsets_ and reads the trailer; after that, object
 * looks up a place in offsets_ and value_at reads the value there, with a growing buffer, until
 * ValueWalker meets the keyword that ends it. The walker copies the value's text and notes its
 * references, so that they can be renumbered without parsing again. Reads share one file position,
 * so read_at seeks each time, and malformed input ends in fail.
 */
#include "print/pdf_part_reader.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace ledvora::print {

namespace {

// Bytes read at once for a value; doubled while a value runs on, up to a bound no value of a
// book comes near.
constexpr std::size_t FIRST_READ = 1 << 10;
// 64 MiB: a value still unfinished after a read of this length fails.
constexpr std::size_t LONGEST_VALUE = 1 << 26;

// 64-bit positions, also where long is 32 bits.
bool seek_to(std::FILE* file, std::uint64_t offset)
{
#ifdef _WIN32
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// Leaves the file position at the end, which does no harm as read_at seeks before it reads.
std::optional<std::uint64_t> end_of(std::FILE* file)
{
#ifdef _WIN32
    if (_fseeki64(file, 0, SEEK_END) != 0) return std::nullopt;
    const __int64 end = _ftelli64(file);
#else
    if (fseeko(file, 0, SEEK_END) != 0) return std::nullopt;
    const off_t end = ftello(file);
#endif
    if (end < 0) return std::nullopt;
    return static_cast<std::uint64_t>(end);
}

bool is_white(char c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool is_delimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}

// The whole token must be a number: "12.5" gives none, because parsing stops at the point.
// from_chars takes a minus sign but no plus, so a leading plus is stepped over.
std::optional<std::int64_t> integer_of(std::string_view token)
{
    std::int64_t value = 0;
    const char* begin = token.data() + (token.starts_with('+') ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || begin == end) return std::nullopt;
    return value;
}

// Walks the tokens of one value from `pos` up to the keyword that ends it (endobj, stream or
// startxref at the first level), building `out`. False when the bytes end first.
class ValueWalker {
public:
    // Holds only a view of the bytes and a reference to `out`, so both must outlive the walk.
    ValueWalker(std::string_view data, PdfValue& out) : data_(data), out_(out) {}

    // The position of the ending keyword, or none when the bytes ran out.
    std::optional<std::size_t> walk(std::size_t pos)
    {
        copied_ = pos;
        for (;;) {
            while (pos < data_.size() && is_white(data_[pos])) ++pos;
            if (pos >= data_.size()) return std::nullopt;
            const char c = data_[pos];
            const std::size_t start = pos;
            if (c == '%') {
                // The comment is left out of the text but its line end stays, so the tokens on
                // either side remain apart.
                copy_to(pos);
                while (pos < data_.size() && data_[pos] != '\n' && data_[pos] != '\r') ++pos;
                copied_ = pos;
                continue;
            }
            if (c == '(') {
                // Strings are passed over whole, so that "(1 0 R)" is not taken for a reference.
                if (!skip_literal(pos)) return std::nullopt;
                other();
                continue;
            }
            if (c == '<' && pos + 1 < data_.size() && data_[pos + 1] == '<') {
                pos += 2;
                ++depth_;
                other();
                continue;
            }
            // A bracket as the last byte may be half of "<<" or ">>", so more bytes are asked for.
            // This also keeps the look at the next byte below within the data.
            if ((c == '<' || c == '>') && pos + 1 >= data_.size()) return std::nullopt;
            if (c == '>' && data_[pos + 1] == '>') {
                pos += 2;
                end_level();
                continue;
            }
            if (c == '<') {
                const std::size_t close = data_.find('>', pos);
                if (close == std::string_view::npos) return std::nullopt;
                pos = close + 1;
                other();
                continue;
            }
            if (c == '[') {
                ++pos;
                ++depth_;
                other();
                continue;
            }
            if (c == ']') {
                ++pos;
                end_level();
                continue;
            }
            if (c == '/') {
                ++pos;
                while (pos < data_.size() && !is_white(data_[pos]) && !is_delimiter(data_[pos])) ++pos;
                // A name that touches the end may be cut short, such as "/Len" for "/Length", so
                // it counts only once a byte after it is seen.
                if (pos >= data_.size()) return std::nullopt;
                name(data_.substr(start, pos - start));
                continue;
            }
            // What is left here is a stray ")", ">", "{" or "}", none of which can begin a value.
            if (is_delimiter(c)) PdfPartReader::fail();
            while (pos < data_.size() && !is_white(data_[pos]) && !is_delimiter(data_[pos])) ++pos;
            if (pos >= data_.size()) return std::nullopt;
            const std::string_view token = data_.substr(start, pos - start);
            // The keywords count only outside dictionaries and arrays. Settling first matters for
            // an object that is just a number: in "1234 endobj" the 1234 is still waiting and
            // becomes out_.integer here.
            if (depth_ == 0 && (token == "endobj" || token == "stream" || token == "startxref")) {
                settle();
                copy_to(start);
                return start;
            }
            if (const auto number = integer_of(token)) {
                integer(*number, start, pos);
            } else if (token == "R" && pending_ == 2) {
                reference(pos);
            } else {
                other();
            }
        }
    }

private:
    // An integer held back until the tokens after it show whether it begins a reference. It keeps
    // the key it stood under, and its place, from which a reference is copied.
    struct Integer {
        std::int64_t value;
        std::size_t begin;
        std::size_t end;
        std::string key;
    };

    // Appends the bytes not yet copied, up to `pos`, and moves the mark there.
    void copy_to(std::size_t pos)
    {
        if (pos > copied_) out_.text.append(data_.substr(copied_, pos - copied_));
        copied_ = pos;
    }

    // Leaves `pos` just after the matching parenthesis. In "(a(b)c)" the nesting goes 1, 2, 1, 0;
    // a backslash skips the next byte, so an escaped parenthesis does not count. False means the
    // bytes ended inside the string.
    bool skip_literal(std::size_t& pos)
    {
        int nesting = 0;
        for (; pos < data_.size(); ++pos) {
            const char c = data_[pos];
            if (c == '\\') {
                ++pos;
            } else if (c == '(') {
                ++nesting;
            } else if (c == ')' && --nesting == 0) {
                ++pos;
                return true;
            }
        }
        return false;
    }

    // Integers waiting to be told apart from a reference are settled as plain integers.
    void settle()
    {
        for (int i = 0; i < pending_; ++i) plain(ints_[i]);
        pending_ = 0;
    }

    void plain(const Integer& value)
    {
        if (value.key == "/Length") out_.length = value.value;
        if (depth_ == 0) out_.integer = value.value;
    }

    void other()
    {
        settle();
        if (depth_ == 1) key_.clear();
    }

    void end_level()
    {
        // Settled before the level drops, so the integers are judged at their own depth: in "<<
        // /Length 5 >>" the 5 sets the length and is not taken for the value itself.
        settle();
        if (depth_ == 0) PdfPartReader::fail();
        --depth_;
        if (depth_ == 1) key_.clear();
    }

    void name(std::string_view text)
    {
        settle();
        if (depth_ == 1) key_ = text;
    }

    void integer(std::int64_t value, std::size_t begin, std::size_t end)
    {
        // Only the last two integers can belong to a reference, so a third pushes out the oldest.
        // In "[ 7 3 0 R ]" the 7 is settled as plain when the 0 comes, and 3 and 0 are left for
        // the R.
        if (pending_ == 2) {
            plain(ints_[0]);
            ints_[0] = std::move(ints_[1]);
            pending_ = 1;
        }
        ints_[pending_++] = Integer{value, begin, end, depth_ >= 1 ? key_ : std::string()};
    }

    // Copies the reference as it stands and records its place in out_.text, not in the input, as
    // dropped comments make the two differ. copy_object cuts the text at these places.
    void reference(std::size_t end)
    {
        const Integer& number = ints_[0];
        if (number.value < 0 || number.value > UINT32_MAX) PdfPartReader::fail();
        copy_to(number.begin);
        const std::size_t begin = out_.text.size();
        out_.text.append(data_.substr(number.begin, end - number.begin));
        copied_ = end;
        out_.references.push_back(
            PdfReference{static_cast<std::uint32_t>(number.value), number.key, begin, out_.text.size()});
        // The two integers are dropped without being settled; otherwise "/Length 9 0 R" would give
        // a length of 9 instead of a reference to object 9.
        pending_ = 0;
        if (depth_ == 1) key_.clear();
    }

    std::string_view data_;
    PdfValue& out_;
    // Bytes before this position are already in out_.text or were left out on purpose.
    std::size_t copied_ = 0;
    int depth_ = 0;
    // The latest name met at depth 1. Deeper levels do not change it, so in "/Kids [ 3 0 R 5 0 R
    // ]" both references carry "/Kids"; it is cleared when the depth comes back to 1.
    std::string key_;
    Integer ints_[2];
    int pending_ = 0;
};

}  // namespace

void PdfPartReader::fail()
{
    // The parts are this program's own files: one it cannot read is a fault of the book.
    throw std::runtime_error("делови PDF фајла не могу да се споје");
}

// Gives fewer bytes than asked for where the file ends, which value_at uses to notice the end. An
// offset equal to the size gives an empty string, one beyond it fails.
std::string PdfPartReader::read_at(std::uint64_t offset, std::size_t length)
{
    if (offset > size_) fail();
    length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset));
    std::string bytes(length, '\0');
    if (!seek_to(file_, offset)) fail();
    bytes.resize(std::fread(bytes.data(), 1, length, file_));
    return bytes;
}

PdfPartReader::PdfPartReader(std::FILE* file) : file_(file)
{
    const std::optional<std::uint64_t> end = end_of(file_);
    if (!end) fail();
    size_ = *end;

    // The table's place: the number after the last "startxref".
    constexpr std::size_t tail_length = 1024;
    const std::uint64_t tail_start = size_ > tail_length ? size_ - tail_length : 0;
    const std::string tail = read_at(tail_start, tail_length);
    const std::size_t mark = tail.rfind("startxref");
    if (mark == std::string::npos) fail();
    std::size_t pos = mark + 9;
    while (pos < tail.size() && is_white(tail[pos])) ++pos;
    std::size_t digits = pos;
    while (digits < tail.size() && tail[digits] >= '0' && tail[digits] <= '9') ++digits;
    const auto table = integer_of(std::string_view(tail).substr(pos, digits - pos));
    if (!table || *table < 0) fail();

    // "xref", then sections of "first count" and count entries, then "trailer".
    const std::string bytes = read_at(static_cast<std::uint64_t>(*table), static_cast<std::size_t>(size_ - *table));
    std::size_t at = 0;
    // Gives an empty word once the bytes run out; that is neither a keyword nor an integer, so the
    // loop below fails instead of running on.
    const auto word = [&] {
        while (at < bytes.size() && is_white(bytes[at])) ++at;
        const std::size_t start = at;
        while (at < bytes.size() && !is_white(bytes[at]) && !is_delimiter(bytes[at])) ++at;
        return std::string_view(bytes).substr(start, at - start);
    };
    if (word() != "xref") fail();
    for (;;) {
        const std::string_view first_word = word();
        if (first_word == "trailer") break;
        const auto first = integer_of(first_word);
        const auto count = integer_of(word());
        if (!first || !count || *first < 0 || *count < 0 || *first + *count > (1 << 26)) fail();
        // Numbers that no section covers keep 0: sections "0 1" and "5 2" make room for 7 numbers
        // and leave 1 to 4 without a place.
        if (offsets_.size() < static_cast<std::size_t>(*first + *count))
            offsets_.resize(static_cast<std::size_t>(*first + *count));
        for (std::int64_t i = 0; i < *count; ++i) {
            const auto offset = integer_of(word());
            word();  // the generation
            const std::string_view kind = word();
            if (!offset || *offset < 0 || (kind != "n" && kind != "f")) fail();
            // A free entry's first number is not a place in the file, so 0 is stored, which
            // `object` refuses.
            offsets_[static_cast<std::size_t>(*first + i)] = kind == "n" ? static_cast<std::uint64_t>(*offset) : 0;
        }
    }
    while (at < bytes.size() && is_white(bytes[at])) ++at;
    // The trailer has no "N G obj" before it, and the "startxref" after it ends the walk.
    trailer_ = value_at(static_cast<std::uint64_t>(*table) + at, false);
}

// The bytes before the first object, at most 1024: with objects at 15 and 200 it is the first 15
// bytes.
std::string PdfPartReader::header()
{
    std::uint64_t first = size_;
    for (const std::uint64_t offset : offsets_) {
        if (offset != 0) first = std::min(first, offset);
    }
    return read_at(0, static_cast<std::size_t>(std::min<std::uint64_t>(first, 1024)));
}

PdfValue PdfPartReader::value_at(std::uint64_t offset, bool object)
{
    for (std::size_t length = FIRST_READ;; length *= 2) {
        const std::string bytes = read_at(offset, length);
        std::size_t pos = 0;
        if (object) {
            // "N G obj"
            for (int word = 0; word < 3; ++word) {
                while (pos < bytes.size() && is_white(bytes[pos])) ++pos;
                while (pos < bytes.size() && !is_white(bytes[pos]) && !is_delimiter(bytes[pos])) ++pos;
            }
        }
        // A new value for each try, since a walk that ran out of bytes has already filled part of
        // it.
        PdfValue value;
        const std::optional<std::size_t> end = ValueWalker(bytes, value).walk(pos);
        if (!end) {
            if (bytes.size() < length && length >= FIRST_READ) fail();  // the file ended
            if (length >= LONGEST_VALUE) fail();
            continue;
        }
        if (std::string_view(bytes).substr(*end).starts_with("stream")) {
            std::size_t data = *end + 6;
            if (data < bytes.size() && bytes[data] == '\r') ++data;
            if (data < bytes.size() && bytes[data] == '\n') ++data;
            // A place in the file, not in the buffer: for an object at 500 with "stream" at 40 and
            // one line feed after it, 500 + 40 + 6 + 1 = 547.
            value.stream_start = offset + data;
        }
        return value;
    }
}

PdfValue PdfPartReader::object(std::uint32_t number)
{
    if (number >= offsets_.size() || offsets_[number] == 0) fail();
    PdfValue value = value_at(offsets_[number], true);
    // The length may stand in an object of its own, whose integer is then fetched. It is read with
    // value_at and not with `object`, so references cannot lead into endless recursion.
    if (value.stream_start && !value.length) {
        const auto length_object = reference_under(value, "/Length");
        if (!length_object || *length_object == number) fail();
        const PdfValue length = value_at(offsets_.at(*length_object), true);
        if (!length.integer) fail();
        value.length = length.integer;
    }
    // Copying relies on this: the length is not negative and the stream's bytes end within the
    // file.
    if (value.stream_start &&
        (*value.length < 0 || *value.stream_start + static_cast<std::uint64_t>(*value.length) > size_)) {
        fail();
    }
    return value;
}

// Goes from the trailer's /Root to /Pages and takes the references under /Kids as the pages
// themselves, so the tree must have a single level. PagePlace::index counts in this order.
std::vector<std::uint32_t> PdfPartReader::pages()
{
    const auto root = reference_under(trailer_, "/Root");
    if (!root) fail();
    const auto tree = reference_under(object(*root), "/Pages");
    if (!tree) fail();
    std::vector<std::uint32_t> numbers;
    for (const PdfReference& kid : object(*tree).references) {
        if (kid.key == "/Kids") numbers.push_back(kid.number);
    }
    return numbers;
}

// Gives the first match; for a key that holds an array, that is the array's first reference.
std::optional<std::uint32_t> reference_under(const PdfValue& value, std::string_view key)
{
    for (const PdfReference& reference : value.references) {
        if (reference.key == key) return reference.number;
    }
    return std::nullopt;
}

}  // namespace ledvora::print
