#pragma once
// Windows only: UTF-8 text to one of the program's standard handles. A console receives it as
// UTF-16, so Cyrillic shows whatever the console's code page; a pipe or a file receives the
// UTF-8 bytes unchanged, for the program or file that reads them.
#include <streambuf>
#include <string>
#include <string_view>

namespace ledvora {

// Writes `utf8` to `handle` (a Win32 HANDLE): through WriteConsoleW when the handle is a
// console (it has a console mode), as the bytes themselves otherwise. False when the write
// fails.
bool write_utf8(void* handle, std::string_view utf8);

// A stream buffer over a handle that writes through write_utf8 on every flush, holding back
// only the bytes of a character that has not yet arrived whole. It writes to a duplicate of
// the handle of its own: a library silenced for a while through the C runtime's descriptor 2
// closes the process's standard error handle, which then no longer names the console, pipe or
// file (and its number may come back naming another file).
class HandleStreamBuffer : public std::streambuf {
public:
    explicit HandleStreamBuffer(void* handle);
    ~HandleStreamBuffer() override;
    HandleStreamBuffer(const HandleStreamBuffer&) = delete;
    HandleStreamBuffer& operator=(const HandleStreamBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void* handle_;
    bool owned_ = false;  // handle_ is the duplicate, closed with the buffer
    std::string pending_;
};

// std::cout and std::cerr through HandleStreamBuffers over the standard handles while the
// object lives, for a program that writes to them directly: a console shows its Cyrillic, and
// a pipe or file receives the bytes without the C runtime's "\r\n" for "\n".
class StandardStreamsOnHandles {
public:
    StandardStreamsOnHandles();
    ~StandardStreamsOnHandles();
    StandardStreamsOnHandles(const StandardStreamsOnHandles&) = delete;
    StandardStreamsOnHandles& operator=(const StandardStreamsOnHandles&) = delete;

private:
    HandleStreamBuffer out_;
    HandleStreamBuffer err_;
    std::streambuf* previous_out_;
    std::streambuf* previous_err_;
};

}  // namespace ledvora
