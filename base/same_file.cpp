/*
 * Tells whether two paths reach one file, and stops a write whose target is the other file given.
 * Files that both exist are compared by identity; when either is missing or the system gives no
 * answer, their normalised path texts are compared instead.
 */
#include "base/same_file.hpp"

#include "base/absolute_path.hpp"
#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"
#include "base/unicode.hpp"

#include <string>
#include <system_error>

namespace ledvora {

namespace {

std::string normal_form(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = absolute_path(path, error);
    if (error) absolute = path;
    std::filesystem::path normal = resolved_path(absolute, error);
    // Works on the text alone: "a/../b" becomes "b", but links are not followed.
    if (error) normal = absolute.lexically_normal();
    std::string text = path_to_utf8(normal);
#ifdef _WIN32
    return lower_case(text);
#else
    return text;
#endif
}

}  // namespace

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error)) {
        const bool same = std::filesystem::equivalent(a, b, error);
        // An error here settles nothing, so the path texts below decide instead.
        if (!error) return same;
    }
    return normal_form(a) == normal_form(b);
}

void check_not_same_file(std::string_view target_role, const std::filesystem::path& target, std::string_view other_role,
                         const std::filesystem::path& other)
{
    if (!same_file(target, other)) return;
    throw Failure("Није могуће уписати " + std::string(target_role) + " " + quoted_name(path_to_utf8(target)) +
                  ": то је исти фајл као " + std::string(other_role) + " " + quoted_name(path_to_utf8(other)) + ".");
}

}  // namespace ledvora
