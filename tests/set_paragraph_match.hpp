#pragma once
// Whether two laid-out paragraphs are the same to the last glyph, as a test's assertion.
#include "paragraph_difference.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ledvora::print {

inline ::testing::AssertionResult same_paragraph(const SetParagraph& a, const SetParagraph& b)
{
    const std::string difference = paragraph_difference(a, b);
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference;
}

}  // namespace ledvora::print
