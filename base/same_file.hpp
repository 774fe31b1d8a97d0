#pragma once
// Telling whether two paths name one file, before anything is written to either.
#include <filesystem>
#include <string_view>

namespace ledvora {

// True when `a` and `b` name the same file: by identity when both exist (links, "..",
// relative paths), otherwise by their absolute normal forms, without regard to letter case on
// Windows.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Fails, before anything is written, when `target` is the same file as `other`: "Није могуће
// уписати <target_role> „target“: то је исти фајл као <other_role> „other“."
void check_not_same_file(std::string_view target_role, const std::filesystem::path& target, std::string_view other_role,
                         const std::filesystem::path& other);

}  // namespace ledvora
