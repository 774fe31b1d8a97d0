#pragma once
// The texts of the instructions and About windows, kept apart from the window code so that
// they can be read, checked and changed without touching a widget.
#include <span>
#include <string_view>

namespace ledvora {

// One run of text in one style. A text may hold '\n', which breaks the line inside its
// paragraph.
struct HelpRun {
    std::string_view text;
    bool bold = false;
    bool italic = false;
};

// A paragraph is a list of runs, possibly none.
using HelpParagraph = std::span<const HelpRun>;

enum class HelpKind { Instructions, About };

struct HelpText {
    HelpKind kind;
    std::span<const HelpParagraph> paragraphs;
};

// Both help texts: the instructions first, then the About text.
extern const std::span<const HelpText> HELP_CONTENT;

// The paragraphs of one kind.
std::span<const HelpParagraph> help_paragraphs(HelpKind kind);

// Who wrote the program and how to reach them, as the build was configured; the About text
// shows them in its last paragraph.
struct HelpAuthor {
    std::string_view name;
    std::string_view institution;
    std::string_view email;
};
extern const HelpAuthor HELP_AUTHOR;

}  // namespace ledvora
