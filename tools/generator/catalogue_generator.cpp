/*
 * Makes synthetic catalogue records whose fields are encoded in the legacy one-byte character set.
 * The caller's state carries the random position, the record index and the inventory counter from
 * one record to the next, so calls must go through the same state in sequence to continue a
 * catalogue. Each record is built as UTF-8 text from the word tables, and every field passes
 * through the state's encoder as it is added. A second entry point repackages the same output as a
 * source record, without files in between.
 */
#include "catalogue_generator.hpp"

#include "isis/field_text.hpp"
#include "base/utf8.hpp"

#include <array>
#include <cstdio>
#include <optional>

namespace ledvora::generator {

namespace {

// A small deterministic generator (splitmix64), the same on every platform.
struct Random {
    // Holds the generator's whole memory, so saving and restoring this one number resumes the
    // sequence exactly.
    std::uint64_t state;
    std::uint64_t next()
    {
        // The step is odd and the addition wraps modulo 2^64, so the state takes every 64-bit
        // value once before it repeats. The lines below only mix a copy of it.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must not be zero, since the remainder would be undefined.
    std::uint64_t below(std::uint64_t n) { return next() % n; }
    // chance(30) is true for draws 0 to 29. A draw is used up whatever the percentage, so adding
    // or removing a call shifts everything generated after it.
    bool chance(unsigned percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& items)
    {
        return items[below(N)];
    }
};

// Entries are picked by position, so reordering or resizing one of these tables changes the
// catalogue a given seed produces.
constexpr std::array<const char*, 16> SURNAMES = {"ПЕТРОВИЋ",  "ЈОВАНОВИЋ",  "НИКОЛИЋ",  "ЂОРЂЕВИЋ",
                                                  "ИЛИЋ",      "МАРКОВИЋ",   "ПАВЛОВИЋ", "ЖИВКОВИЋ",
                                                  "ЧОЛАКОВИЋ", "ШЋЕПАНОВИЋ", "ЉУБИЧИЋ",  "ЊЕГОШ",
                                                  "ЋОСИЋ",     "ЏАМИЋ",      "АНДРИЋ",   "СЕЛИМОВИЋ"};
constexpr std::array<const char*, 12> NAMES = {"Петар",  "Јован", "Марија", "Ана",     "Милош", "Ђорђе",
                                               "Љиљана", "Његош", "Ћирило", "Драгана", "Иво",   "Меша"};
constexpr std::array<const char*, 16> WORDS = {"На",     "Дрини", "ћуприја", "проклета", "авлија", "дервиш",
                                               "и",      "смрт",  "сеобе",   "роман",    "приче",  "историја",
                                               "Србије", "песме", "живот",   "рат"};
constexpr std::array<const char*, 8> PLACES = {"Београд", "Нови Сад", "Ниш",       "Крагујевац",
                                               "Загреб",  "Сарајево", "Подгорица", "Čačak"};
constexpr std::array<const char*, 8> PUBLISHERS = {"Просвета",      "Нолит",
                                                   "Лагуна",        "Српска књижевна задруга",
                                                   "Матица српска", "Завод за уџбенике",
                                                   "Vulkan",        "Геопоетика"};
constexpr std::array<const char*, 4> NOTES = {"оштећена корица", "поклон аутора", "недостаје страна 12", "са посветом"};

// The longer texts of TextLengths::Real: more words for titles and subtitles, publishers'
// full names, notes as catalogues write them.
constexpr std::array<const char*, 32> LONG_WORDS = {
    "историја", "српске",    "књижевности", "од",         "најстаријих", "времена", "до",       "наших",
    "дана",     "зборник",   "радова",      "са",         "научног",     "скупа",   "одржаног", "у",
    "Београду", "приручник", "за",          "наставнике", "основних",    "школа",   "изабрана", "дела",
    "knjiga",   "prva",      "pesme",       "i",          "pripovetke",  "studije", "огледи",   "критике"};
constexpr std::array<const char*, 8> LONG_PUBLISHERS = {"Завод за уџбенике и наставна средства",
                                                        "Српска књижевна задруга",
                                                        "Матица српска",
                                                        "Издавачка кућа Просвета",
                                                        "Službeni glasnik",
                                                        "Народна књига - Алфа",
                                                        "Институт за књижевност и уметност",
                                                        "Нолит"};
constexpr std::array<const char*, 8> LONG_NOTES = {"Библиографија: стр. 208-215; регистар",
                                                   "Превод дела: The history of the Balkans",
                                                   "оштећена корица, недостаје страна 12",
                                                   "поклон аутора са посветом",
                                                   "Тираж 1000; напомене и библиографске референце уз текст",
                                                   "Коричено у платно",
                                                   "Каталог изложбе",
                                                   "Део целине: Сабрана дела; књ. 3"};

// Words are drawn with replacement, so a text can repeat one; a count of zero gives an empty text.
template <std::size_t N>
std::string words(Random& random, int count, const std::array<const char*, N>& from)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += random.pick(from);
    }
    return text;
}

// A title of some words, most often with a subtitle.
std::string real_title(Random& random)
{
    // Two to six words, since below(5) adds 0 to 4 to the base of 2; the subtitle has one to five.
    std::string title = "^a" + words(random, 2 + static_cast<int>(random.below(5)), LONG_WORDS);
    if (random.chance(60)) title += "^e" + words(random, 1 + static_cast<int>(random.below(5)), LONG_WORDS);
    return title;
}

// Takes 0 to 99 only: 7 gives "07", while 100 would give a character past '9' in the first place.
std::string two_digits(std::uint64_t value)
{
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

std::string date(Random& random)
{
    // Days stop at 28, so each drawn date exists in its month. Years run from 1965 to 2024, and 7
    // March 1998 comes out as "070398" or "07031998" with equal chance.
    const std::string day = two_digits(1 + random.below(28));
    const std::string month = two_digits(1 + random.below(12));
    const std::uint64_t year = 1965 + random.below(60);
    if (random.chance(50)) return day + month + two_digits(year % 100);
    return day + month + std::to_string(year);
}

// The copy's inventory number cell, or nothing for a copy without one.
std::optional<std::string> inventory_cell(Random& random, std::uint64_t& counter)
{
    // Returns before the counter moves, so a copy without a number leaves no gap in the sequence.
    if (random.chance(2)) return std::nullopt;
    const std::string number = std::to_string(++counter);
    // One roll is compared with rising limits, so each share is the gap between neighbours: 3, 2,
    // 1 and 1 percent, and 93 for the plain number. With the counter at 41, the forms are "A42",
    // "00042", "42-1", "42; 43" or "42%43", and "42". The pair uses up two numbers, so the next
    // numbered copy starts from 44.
    const auto roll = random.below(100);
    if (roll < 3) return "A" + number;
    if (roll < 5) return std::string(3, '0') + number;
    if (roll < 6) return number + "-1";
    if (roll < 7) return number + (random.chance(50) ? "; " : "%") + std::to_string(++counter);
    return number;
}

// Joins subfields that are each present by their own chance, so a copy can lack some of them or,
// rarely, all, which gives an empty text.
std::string copy_field(Random& random, std::uint64_t& counter, std::int64_t record)
{
    std::string field;
    if (auto cell = inventory_cell(random, counter)) field += "^f" + *cell;
    if (random.chance(90)) field += "^o" + date(random);
    if (random.chance(85)) field += std::string("^6") + (random.chance(60) ? "t" : "m");
    // The left side must be a std::string: adding a char to a bare literal would move a pointer
    // instead of appending.
    if (random.chance(85)) field += std::string("^v") + "krp"[random.below(3)];
    if (random.chance(70)) field += "^3" + std::to_string(100 + random.below(4900));
    // The number follows the record's index and wraps at 997, so records 1 and 998 both end in
    // "-1".
    if (random.chance(80))
        field += "^d" + std::string(1, "ABCDEFGH"[random.below(8)]) + "-" + std::to_string(record % 997);
    if (random.chance(10)) field += "^r" + std::string(random.pick(NOTES));
    if (random.chance(5)) field += "^n" + std::string(random.pick(NOTES));
    return field;
}

}  // namespace

// Builds the reverse of legacy_character by asking it for all 256 byte values; counting down lets
// a lower byte overwrite a higher one that gives the same character.
LegacyEncoder::LegacyEncoder()
{
    // The first byte wins where two bytes give one character (Č, Ć, Đ).
    for (int b = 255; b >= 0; --b)
        bytes[legacy_character(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
}

// Each code point becomes exactly one byte, '?' when the table has none for it, so the result is
// never longer than the input and the reservation is enough.
std::string LegacyEncoder::operator()(std::string_view utf8) const
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = next_code_point(utf8, pos);
        const auto found = bytes.find(c);
        out.push_back(found == bytes.end() ? '?' : static_cast<char>(found->second));
    }
    return out;
}

GeneratedRecord next_record(CatalogueState& state)
{
    // This is a working copy, written back to the state at the end, whereas the counter is a
    // reference and moves at once. A return added in between would make the next record replay the
    // same draws with higher inventory numbers.
    Random random{state.random_state};
    std::uint64_t& counter = state.inventory_counter;
    const std::int64_t i = ++state.index;
    GeneratedRecord record;
    auto add = [&](std::uint16_t tag, const std::string& utf8) { record.fields.emplace_back(tag, state.encode(utf8)); };
    // Of 100 rolls, 0 to 39 give "^cm", 40 to 49 give "m" and 50 to 55 one of the two rarer forms;
    // the other 44 leave the record without field 1.
    const auto kind = random.below(100);
    if (kind < 40) {
        add(1, "^cm");
    } else if (kind < 50) {
        add(1, "m");
    } else if (kind < 56) {
        add(1, random.chance(50) ? "^cs" : "am");
    }
    // The two branches use different numbers of draws, so one seed gives different later fields
    // and records in each mode, not just longer titles.
    if (state.lengths == TextLengths::Real) {
        add(200, real_title(random));
        add(210, "^a" + std::string(random.pick(PLACES)) + "^c" + random.pick(LONG_PUBLISHERS) + "^d" +
                     (random.chance(25) ? "cop. " : "") + std::to_string(1950 + random.below(75)));
    } else {
        std::string title = "^a" + words(random, 1 + static_cast<int>(random.below(4)), WORDS);
        if (random.chance(40)) title += "^e" + words(random, 1 + static_cast<int>(random.below(2)), WORDS);
        add(200, title);
        add(210, "^a" + std::string(random.pick(PLACES)) + "^c" + random.pick(PUBLISHERS) + "^d" +
                     std::to_string(1950 + random.below(75)));
    }
    add(215, "^a" + std::to_string(50 + random.below(500)) + " стр.^d" + std::to_string(17 + random.below(12)) + " cm");
    // Eight records in ten get one or two authors, the rest none.
    const auto authors = random.below(10) < 8 ? 1 + random.below(2) : 0;
    for (std::uint64_t a = 0; a < authors; ++a) {
        add(700, "^a" + std::string(random.pick(SURNAMES)) + "^b" + random.pick(NAMES));
    }
    // There is at least one copy and at most four. The 30 percent branch can also draw 0, so about
    // 77 percent of records have a single copy.
    const auto copies = 1 + (random.chance(70) ? 0 : random.below(4));
    for (std::uint64_t c = 0; c < copies; ++c) {
        std::string copy = copy_field(random, counter, i);
        // Added after copy_field has had its own chance at ^r, so one copy can carry that subfield
        // twice.
        if (state.lengths == TextLengths::Real && random.chance(55))
            copy += "^r" + std::string(random.pick(LONG_NOTES));
        add(996, copy);
    }
    state.random_state = random.state;
    return record;
}

// The id is the caller's and is independent of the state's index. The raw bytes are the field
// contents run together, with no tags or separators, so their length is the sum of the fields'
// lengths.
SourceRecord next_source_record(CatalogueState& state, std::int64_t id)
{
    SourceRecord record;
    record.id = id;
    // Binding the loop to a member of the returned record keeps the whole temporary alive until
    // the loop ends.
    for (const auto& [tag, bytes] : next_record(state).fields) {
        char name[8];
        // Pads to three digits, so 1 becomes "001"; the largest 16-bit tag has five digits and
        // still fits the buffer with its terminator.
        std::snprintf(name, sizeof name, "%03u", static_cast<unsigned>(tag));
        record.fields.append(name, bytes);
        record.raw += bytes;
    }
    return record;
}

}  // namespace ledvora::generator
