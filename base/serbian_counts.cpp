/*
 * Picks the noun's form through ICU's plural rules and joins it to the grouped number.
 */
#include "base/serbian_counts.hpp"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <memory>

namespace ledvora {

std::string_view count_form(std::int64_t count, const CountForms& forms)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale("sr"), status));
    if (U_FAILURE(status) || !rules) return forms.other;
    std::string keyword;
    // The last six digits are enough to decide the form and fit 32 bits: 1000021 is asked as 21
    // and gives "one".
    rules->select(static_cast<std::int32_t>(count % 1000000)).toUTF8String(keyword);
    if (keyword == "one") return forms.one;
    if (keyword == "few") return forms.few;
    return forms.other;
}

std::string counted(std::int64_t count, const CountForms& forms)
{
    // Without this floor the cast would turn -1 into a huge number.
    return grouped_number(static_cast<std::uint64_t>(count < 0 ? 0 : count)) + " " +
           std::string(count_form(count, forms));
}

}  // namespace ledvora
