#pragma once
// What the program was doing, and with which file, when a library or the operating system
// failed: the failure travels nested inside a FailedStep, which failure_text turns into the
// user's sentence. The system's own failures (Failure) travel as they are.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ledvora {

struct FailedStep : std::runtime_error {
    // `action` completes "Није могуће ..." ("уписати Excel фајл"); `file` is UTF-8.
    FailedStep(std::string action, std::string file);
    std::string action;
    std::string file;
};

// Rethrows the exception being handled: a Failure or a FailedStep unchanged, anything else
// nested inside a FailedStep for `action` and `file`. Call only inside a catch block.
[[noreturn]] void rethrow_in_context(std::string_view action, const std::filesystem::path& file);

// Runs `work`, giving whatever it throws the context of `action` on `file`.
template <typename Work>
decltype(auto) in_context(std::string_view action, const std::filesystem::path& file, Work&& work)
{
    try {
        return work();
    } catch (...) {
        rethrow_in_context(action, file);
    }
}

}  // namespace ledvora
