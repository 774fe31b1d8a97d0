#pragma once
// The find's rule of likeness: a text folded so that the Serbian Cyrillic and Latin spellings of
// a word, with or without diacritics and in any letter case, come out alike: "Петровић",
// "Petrović" and "PETROVIC" all give "petrovic"; "Ђорђе" and "Djordje" give "djordje".
#include <string>
#include <string_view>

namespace ledvora {

// Appends the folded text. Serbian Cyrillic letters become their Latin spelling without
// diacritics (ђ "dj", љ "lj", њ "nj", џ "dz", ћ and ч "c", ж "z", ш "s"); đ becomes "dj"; every
// other character is reduced to its bare letters (case-folded, marks left out). Control
// characters become spaces. Malformed bytes count as U+FFFD.
void append_search_folded(std::string& out, std::string_view text);
std::string search_folded(std::string_view text);

}  // namespace ledvora
