// The help texts: their shape, which the windows turn into lines one to one.
#include "resources/help_content.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ledvora {
namespace {

std::string joined(HelpParagraph paragraph)
{
    std::string text;
    for (const HelpRun& run : paragraph) text += run.text;
    return text;
}

TEST(HelpContent, BothKindsOnceWithTheirParagraphCounts)
{
    ASSERT_EQ(HELP_CONTENT.size(), 2u);
    EXPECT_EQ(HELP_CONTENT[0].kind, HelpKind::Instructions);
    EXPECT_EQ(HELP_CONTENT[1].kind, HelpKind::About);
    EXPECT_EQ(help_paragraphs(HelpKind::Instructions).size(), 20u);
    EXPECT_EQ(help_paragraphs(HelpKind::About).size(), 10u);
}

TEST(HelpContent, EmptyParagraphsWhereTheTextsEndAndBeforeTheAuthor)
{
    const auto instructions = help_paragraphs(HelpKind::Instructions);
    // The closing lines: one plain run without text, the note on support, no runs.
    const std::size_t closing = instructions.size() - 3;
    ASSERT_EQ(instructions[closing].size(), 1u);
    EXPECT_EQ(instructions[closing][0].text, "");
    EXPECT_FALSE(instructions[closing][0].bold || instructions[closing][0].italic);
    EXPECT_TRUE(instructions[closing + 2].empty());
    const auto about = help_paragraphs(HelpKind::About);
    EXPECT_TRUE(about[7].empty());
    EXPECT_TRUE(about[9].empty());
    // Every other paragraph has text.
    for (const auto& [paragraphs, empty] : {std::pair{instructions, std::vector<std::size_t>{closing, closing + 2}},
                                            std::pair{about, std::vector<std::size_t>{7, 9}}}) {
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
    const Case cases[] = {
        {instructions[0], 0, true, false, "Упутство за рад"},
        {instructions[1], 1, false, false, "\n"},
        {instructions[2], 1, true, false, "Учитај ISO фајл"},
        {instructions[8], 0, false, true, "Напомена о аутоматским исправкама:"},
        {instructions[instructions.size() - 2], 0, false, true,
         "За додатна питања и подршку, обратите се аутору на имејл адресу приказану у прозору „О апликацији“."},
        {about[0], 2, true, false, "Верзија 1.0"},
        {about[0], 3, false, false, " (Октобар 2026.)"},
        {about[8], 0, true, false, "Аутор и контакт:"},
    };
    for (const Case& c : cases) {
        ASSERT_LT(c.run, c.paragraph.size()) << c.text;
        EXPECT_EQ(c.paragraph[c.run].text, c.text);
        EXPECT_EQ(c.paragraph[c.run].bold, c.bold) << c.text;
        EXPECT_EQ(c.paragraph[c.run].italic, c.italic) << c.text;
    }
}

TEST(HelpContent, TheAuthorParagraphShowsTheBuildSettingsOnePerLine)
{
    const std::string expected = "Аутор и контакт:\n" + std::string(HELP_AUTHOR.name) + "\n" +
                                 std::string(HELP_AUTHOR.institution) + "\n" + std::string(HELP_AUTHOR.email);
    EXPECT_EQ(joined(help_paragraphs(HelpKind::About)[8]), expected);
    EXPECT_FALSE(HELP_AUTHOR.name.empty());
    EXPECT_FALSE(HELP_AUTHOR.institution.empty());
    EXPECT_NE(HELP_AUTHOR.email.find('@'), std::string_view::npos);
    for (const HelpRun& run : help_paragraphs(HelpKind::About)[8]) EXPECT_FALSE(run.italic);
}

}  // namespace
}  // namespace ledvora
