#include "print/script_runs.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace ledvora::print {

namespace {

// The paired punctuation of Unicode's script rules, sorted, each opening mark before its closing
// one, so that an even index opens and the next one closes.
constexpr std::array<char32_t, 96> PAIRS{
    0x0028, 0x0029, 0x003c, 0x003e, 0x005b, 0x005d, 0x007b, 0x007d, 0x00ab, 0x00bb, 0x0f3a, 0x0f3b, 0x0f3c, 0x0f3d,
    0x169b, 0x169c, 0x2018, 0x2019, 0x201c, 0x201d, 0x2039, 0x203a, 0x2045, 0x2046, 0x207d, 0x207e, 0x208d, 0x208e,
    0x27e6, 0x27e7, 0x27e8, 0x27e9, 0x27ea, 0x27eb, 0x27ec, 0x27ed, 0x27ee, 0x27ef, 0x2983, 0x2984, 0x2985, 0x2986,
    0x2987, 0x2988, 0x2989, 0x298a, 0x298b, 0x298c, 0x298d, 0x298e, 0x298f, 0x2990, 0x2991, 0x2992, 0x2993, 0x2994,
    0x2995, 0x2996, 0x2997, 0x2998, 0x29fc, 0x29fd, 0x3008, 0x3009, 0x300a, 0x300b, 0x300c, 0x300d, 0x300e, 0x300f,
    0x3010, 0x3011, 0x3014, 0x3015, 0x3016, 0x3017, 0x3018, 0x3019, 0x301a, 0x301b, 0xfe59, 0xfe5a, 0xfe5b, 0xfe5c,
    0xfe5d, 0xfe5e, 0xff08, 0xff09, 0xff3b, 0xff3d, 0xff5b, 0xff5d, 0xff5f, 0xff60, 0xff62, 0xff63};

int pair_index(char32_t c)
{
    const auto at = std::lower_bound(PAIRS.begin(), PAIRS.end(), c);
    return at != PAIRS.end() && *at == c ? static_cast<int>(std::distance(PAIRS.begin(), at)) : -1;
}

// A character of no script (private use, unassigned) joins the run it stands in, as in pango.
bool is_real(int script)
{
    return script > G_UNICODE_SCRIPT_INHERITED && script != G_UNICODE_SCRIPT_UNKNOWN;
}

struct OpenPair {
    int pair = 0;
    int script = G_UNICODE_SCRIPT_COMMON;
};

// Brackets are remembered to this depth; deeper ones overwrite the oldest, as a bounded stack.
constexpr int PAIR_DEPTH = 128;

}  // namespace

void script_runs(const std::vector<char32_t>& chars, std::vector<ScriptRun>& runs)
{
    runs.clear();
    std::array<OpenPair, PAIR_DEPTH> open{};
    int top = -1;
    const int count = static_cast<int>(chars.size());
    int at = 0;
    while (at < count) {
        int run_top = top;  // the brackets opened before this run
        int script = G_UNICODE_SCRIPT_COMMON;
        const int start = at;
        for (; at < count; ++at) {
            const char32_t c = chars[static_cast<std::size_t>(at)];
            int own = g_unichar_get_script(c);
            const int pair = own == G_UNICODE_SCRIPT_COMMON ? pair_index(c) : -1;
            const bool closing = pair >= 0 && (pair & 1) != 0;
            if (pair >= 0 && !closing) {
                if (++top >= PAIR_DEPTH) top = 0;
                open[static_cast<std::size_t>(top)] = {pair, script};
            } else if (closing && top >= 0) {
                while (top >= 0 && open[static_cast<std::size_t>(top)].pair != (pair & ~1)) --top;
                run_top = std::min(run_top, top);
                if (top >= 0) own = open[static_cast<std::size_t>(top)].script;
            }
            if (is_real(script) && is_real(own) && script != own) break;
            if (!is_real(script) && is_real(own)) {
                script = own;
                // Brackets opened in this run before its script was known take it now.
                while (run_top < top) open[static_cast<std::size_t>(++run_top)].script = script;
            }
            if (closing && top >= 0) {
                --top;
                run_top = std::min(run_top, top);
            }
        }
        runs.push_back(ScriptRun{start, at - start, static_cast<GUnicodeScript>(script)});
    }
}

}  // namespace ledvora::print
