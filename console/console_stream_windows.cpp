/*
 * Carries UTF-8 text from the standard C++ streams to Win32 handles. Characters gather in a
 * buffer's pending_ through overflow and xsputn, and sync passes the whole ones to write_utf8,
 * which picks the console or the byte route anew on each call. StandardStreamsOnHandles puts two
 * such buffers under std::cout and std::cerr and takes them out again before they are destroyed.
 */
#include "console/console_stream.hpp"

#include "console/utf8_tail.hpp"

#include <windows.h>

#include <algorithm>
#include <iostream>
#include <limits>

namespace ledvora {

namespace {

// Text held back before it goes out even without a flush, so that a long output does not
// gather in memory.
constexpr std::size_t HELD_BACK = 1 << 16;

std::wstring utf16(std::string_view utf8)
{
    // MultiByteToWideChar rejects a length of zero, so empty text is answered here.
    if (utf8.empty()) return {};
    // This call only measures. The sizes differ: "Ж" is two bytes in UTF-8 but one UTF-16 unit.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

}  // namespace

bool write_utf8(void* handle, std::string_view utf8)
{
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != 0) {
        const std::wstring wide = utf16(utf8);
        std::wstring_view rest = wide;
        // The console may take less than it was offered, so the rest is offered again. Success
        // with nothing written counts as failure, or the loop would not end.
        while (!rest.empty()) {
            DWORD written = 0;
            if (WriteConsoleW(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) == 0 ||
                written == 0) {
                return false;
            }
            rest.remove_prefix(written);
        }
        return true;
    }
    while (!utf8.empty()) {
        // WriteFile counts in 32 bits. A plain cast would turn exactly 4 GiB into a chunk of 0, so
        // larger text is capped and goes out in several rounds.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(utf8.size(), std::numeric_limits<DWORD>::max()));
        DWORD written = 0;
        if (WriteFile(handle, utf8.data(), chunk, &written, nullptr) == 0 || written == 0) return false;
        utf8.remove_prefix(written);
    }
    return true;
}

// If no duplicate can be made, the buffer works on the caller's handle and owned_ stays false, so
// the destructor leaves that handle open.
HandleStreamBuffer::HandleStreamBuffer(void* handle) : handle_(handle)
{
    HANDLE copy = nullptr;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) !=
            0) {
        handle_ = copy;
        owned_ = true;
    }
}

HandleStreamBuffer::~HandleStreamBuffer()
{
    // What is left at the end goes out as it is; the converter replaces an unfinished character.
    if (!pending_.empty()) write_utf8(handle_, pending_);
    if (owned_) CloseHandle(handle_);
}

// No put area is ever set, so single characters arrive here one by one, while strings come through
// xsputn.
HandleStreamBuffer::int_type HandleStreamBuffer::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending_.push_back(traits_type::to_char_type(c));
    if (pending_.size() >= HELD_BACK && sync() != 0) return traits_type::eof();
    return traits_type::not_eof(c);
}

std::streamsize HandleStreamBuffer::xsputn(const char* text, std::streamsize count)
{
    pending_.append(text, static_cast<std::size_t>(count));
    if (pending_.size() >= HELD_BACK && sync() != 0) return 0;
    return count;
}

// With pending_ holding "a" and the byte 0xD0, the first half of a Cyrillic letter, whole is 1:
// "a" goes out and 0xD0 waits for its second byte. The whole part is erased even after a failed
// write, so a dead handle cannot make pending_ grow without end.
int HandleStreamBuffer::sync()
{
    const std::size_t whole = pending_.size() - unfinished_utf8_tail(pending_);
    const bool written = write_utf8(handle_, std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    return written ? 0 : -1;
}

// Members are initialised in the order they are declared, so both buffers exist before the streams
// are pointed at them. The rdbuf call returns the buffer it replaces, kept for the destructor.
StandardStreamsOnHandles::StandardStreamsOnHandles()
    : out_(GetStdHandle(STD_OUTPUT_HANDLE)),
      err_(GetStdHandle(STD_ERROR_HANDLE)),
      previous_out_(std::cout.rdbuf(&out_)),
      previous_err_(std::cerr.rdbuf(&err_))
{
}

StandardStreamsOnHandles::~StandardStreamsOnHandles()
{
    // Flushing must come before the swap, while the streams still reach these buffers. The swap
    // must happen in this body, because out_ and err_ are destroyed right after it.
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(previous_out_);
    std::cerr.rdbuf(previous_err_);
}

}  // namespace ledvora
