#pragma once
// A text split into runs of one script, as pango's itemizer splits it: common characters (spaces,
// digits, punctuation) and inherited ones (combining marks) join the run they stand in, and a
// closing bracket takes the script of its opening partner.
#include <glib.h>

#include <vector>

namespace ledvora::print {

struct ScriptRun {
    int char_start = 0;
    int char_count = 0;
    GUnicodeScript script = G_UNICODE_SCRIPT_COMMON;
};

// The runs of `chars`, in order, covering every character, into `runs`.
void script_runs(const std::vector<char32_t>& chars, std::vector<ScriptRun>& runs);

}  // namespace ledvora::print
