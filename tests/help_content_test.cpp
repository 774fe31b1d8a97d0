// The help texts: their shape, which the windows turn into lines one to one.
#include "resources/help_content.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ledvora {
namespace {

// Drops the styles. A paragraph without runs and one with a single empty run both give "", so a
// test that must tell them apart looks at the runs themselves.
std::string joined(HelpParagraph paragraph)
{
    std::string text;
    for (const HelpRun& run : paragraph) text += run.text;
    return text;
}

TEST(HelpContent, BothKindsOnceWithTheirParagraphCounts)
{
    // An ASSERT, because the next lines index both entries. The order is part of the check: the
    // instructions come first.
    ASSERT_EQ(HELP_CONTENT.size(), 2u);
    EXPECT_EQ(HELP_CONTENT[0].kind, HelpKind::Instructions);
    EXPECT_EQ(HELP_CONTENT[1].kind, HelpKind::About);
    // The form's nineteen paragraphs, the eight of daily work and the five of the register.
    EXPECT_EQ(help_paragraphs(HelpKind::Instructions).size(), 32u);
    EXPECT_EQ(help_paragraphs(HelpKind::About).size(), 10u);
}

TEST(HelpContent, EmptyParagraphsWhereTheTextsEndAndBeforeTheAuthor)
{
    const auto instructions = help_paragraphs(HelpKind::Instructions);
    // The instructions end with one empty run, the closing line and a paragraph without runs.
    const std::size_t last = instructions.size() - 1;
    // With 32 paragraphs last is 31, so the empty run is in paragraph 29 and the closing line in
    // paragraph 30. The size is asserted before run 0 is read.
    ASSERT_EQ(instructions[last - 2].size(), 1u);
    EXPECT_EQ(instructions[last - 2][0].text, "");
    EXPECT_FALSE(instructions[last - 2][0].bold || instructions[last - 2][0].italic);
    EXPECT_TRUE(instructions[last].empty());
    const auto about = help_paragraphs(HelpKind::About);
    EXPECT_TRUE(about[7].empty());
    EXPECT_TRUE(about[9].empty());
    // Every other paragraph has text.
    for (const auto& [paragraphs, empty] : {std::pair{instructions, std::vector<std::size_t>{last - 2, last}},
                                            std::pair{about, std::vector<std::size_t>{7, 9}}}) {
        // Tests both directions: a listed paragraph must be empty, and one that is not listed must
        // have text. The message counts from 1, the list from 0.
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            const bool expected_empty = std::find(empty.begin(), empty.end(), i) != empty.end();
            EXPECT_EQ(joined(paragraphs[i]).empty(), expected_empty) << "paragraph " << i + 1;
        }
    }
}

TEST(HelpContent, StylesOfHeadingsNotesAndLineBreaks)
{
    const auto instructions = help_paragraphs(HelpKind::Instructions);
    struct Case {
        HelpParagraph paragraph;
        std::size_t run;
        bool bold, italic;
        std::string_view text;
    };
    const auto about = help_paragraphs(HelpKind::About);
    // The cases find their text by paragraph and run index, so a paragraph or run added in the
    // middle of a help text shifts the cases after it. In instructions[2], for example, the bold
    // words are run 1, after a plain beginning. The "\n" in instructions[1] is a run of its own.
    const Case cases[] = {
        {instructions[0], 0, true, false, "Упутство за рад"},
        {instructions[1], 1, false, false, "\n"},
        {instructions[2], 1, true, false, "Учитај ISO фајл"},
        {instructions[8], 0, false, true, "Напомена о аутоматским исправкама:"},
        {instructions[16], 0, true, false, "Свакодневни рад"},
        {instructions[17], 1, true, false, "Пронађи"},
        {instructions[24], 0, true, false, "Провера података и књига у наставцима"},
        {instructions[25], 1, true, false, "Провери податке"},
        {about[0], 2, true, false, "Верзија 1.0"},
        {about[0], 3, false, false, " (Октобар 2026.)"},
    };
    for (const Case& c : cases) {
        // Stops the test before a run past the end of a shortened paragraph would be read.
        ASSERT_LT(c.run, c.paragraph.size()) << c.text;
        EXPECT_EQ(c.paragraph[c.run].text, c.text);
        EXPECT_EQ(c.paragraph[c.run].bold, c.bold) << c.text;
        EXPECT_EQ(c.paragraph[c.run].italic, c.italic) << c.text;
    }
}

TEST(HelpContent, TheAuthorParagraphShowsTheBuildSettingsOnePerLine)
{
    // An e-mail address is shown, and promised in the instructions' closing line, only when the
    // build sets one; the defaults are the project's own and set none.
    const bool has_email = !HELP_AUTHOR.email.empty();
    // The heading changes with the address: it speaks of contact only when there is one to show.
    // The parts are joined by "\n" with none at the end, so a line break after the last part would
    // fail the comparison.
    std::string expected = has_email ? "Аутор и контакт:" : "Аутор:";
    expected.append("\n").append(HELP_AUTHOR.name).append("\n").append(HELP_AUTHOR.institution);
    if (has_email) expected.append("\n").append(HELP_AUTHOR.email);
    EXPECT_EQ(joined(help_paragraphs(HelpKind::About)[8]), expected);
    // Checked apart, because the expected text is built from the same settings and would match
    // even if the name or the institution were empty.
    EXPECT_FALSE(HELP_AUTHOR.name.empty());
    EXPECT_FALSE(HELP_AUTHOR.institution.empty());
    if (has_email) {
        EXPECT_NE(HELP_AUTHOR.email.find('@'), std::string_view::npos);
    }
    // The heading must be a run of its own, without the line break that follows it.
    EXPECT_EQ(help_paragraphs(HelpKind::About)[8][0].text, has_email ? "Аутор и контакт:" : "Аутор:");
    for (const HelpRun& run : help_paragraphs(HelpKind::About)[8]) EXPECT_FALSE(run.italic);

    const auto instructions = help_paragraphs(HelpKind::Instructions);
    // The closing line is the last paragraph but one, since a paragraph without runs ends the
    // instructions. The word for e-mail must be in it exactly when an address is set, so the text
    // and the build setting cannot drift apart.
    const std::string closing = joined(instructions[instructions.size() - 2]);
    EXPECT_TRUE(instructions[instructions.size() - 2][0].italic);
    EXPECT_EQ(closing.find("имејл") != std::string::npos, has_email) << closing;
}

// Looks for five fixed strings in both help texts. The runs of a paragraph are joined first, so a
// string is also found when a change of style splits it, as with one word in bold.
TEST(HelpContent, NoPlaceholderOrExampleAddressAndNoLatinLetterInsideACyrillicWord)
{
    for (const HelpText& text : HELP_CONTENT) {
        for (const HelpParagraph paragraph : text.paragraphs) {
            const std::string line = joined(paragraph);
            for (const char* placeholder :
                 {"example.org", "Име и презиме аутора", "Назив установе", "Excelu", "докумета"}) {
                EXPECT_EQ(line.find(placeholder), std::string::npos) << placeholder << " in: " << line;
            }
        }
    }
}

}  // namespace
}  // namespace ledvora
