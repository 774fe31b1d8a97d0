// Sorting inventory numbers by their key and table cells by the display collation, against
// std::stable_sort of the same strings by plain byte comparison, measured in the same run.
//
//   build/bin/inventory_numbers_bench [count] [repeats]      (defaults: 1000000 numbers, 7 runs)
#include "inventory/inventory_numbers.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A fixed pseudo-random sequence (splitmix64), the same on every platform.
class Random {
public:
    // Unsigned arithmetic wraps around by definition, so the overflowing additions and
    // multiplications give the same values everywhere.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1, so n must not be 0. The modulo favours low values slightly, which does not
    // matter for the small n used here.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // The array's length is deduced from the argument, so a list can grow without a count to keep
    // in step.
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        return items[below(N)];
    }

private:
    // Every Random starts here, so the same count gives the same numbers in each execution.
    std::uint64_t state_ = 20240611;
};

// Both lengths are inclusive: for 1 and 7, below(7) gives 0 to 6 and the length is 1 to 7.
// max_length must not be less than min_length, or the unsigned subtraction wraps. The first digit
// may be 0.
void append_digits(std::string& out, Random& random, std::size_t min_length, std::size_t max_length)
{
    const std::size_t length = min_length + random.below(max_length - min_length + 1);
    for (std::size_t i = 0; i < length; ++i) out.push_back(static_cast<char>('0' + random.below(10)));
}

// Mostly plain numbers; some with Latin letters, spaces, punctuation or Cyrillic; a few empty.
std::vector<std::string> generate(std::size_t count)
{
    static const char* const LATIN[] = {"A", "a", "B", "b", "C", "x", "II", "Inv", "R"};
    static const char* const CYRILLIC[] = {"Б", "б", "ђ", "Ш", "ИН", "Инв", "ж", "Č", "š"};
    // The hyphen and the slash stand twice, so each is drawn in about 2 of 9 cases.
    static const char* const PUNCTUATION[] = {"-", "/", ".", "-", "/", "(", ")", "+", "_"};
    static const char* const BLANK[] = {"", " ", "  ", "\t"};
    Random random;
    std::vector<std::string> numbers;
    numbers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The limits below are cumulative: 78% plain, 2% with a leading zero, 6% Latin, 4% with a
        // space, 5% punctuation, 3% Cyrillic or Serbian Latin and 2% blank. An added or reordered
        // draw changes all the numbers after it.
        const std::size_t kind = random.below(100);
        std::string n;
        if (kind < 78) {  // plain
            append_digits(n, random, 1, 7);
        } else if (kind < 80) {  // leading zero
            n += '0';
            append_digits(n, random, 1, 5);
        } else if (kind < 86) {  // Latin letters before or after
            const bool before = random.below(2) != 0;
            if (before) n += random.pick(LATIN);
            append_digits(n, random, 1, 5);
            if (!before) n += random.pick(LATIN);
        } else if (kind < 90) {  // a space inside
            append_digits(n, random, 1, 4);
            n += ' ';
            if (random.below(2)) {
                append_digits(n, random, 1, 3);
            } else {
                n += random.pick(LATIN);
            }
        } else if (kind < 95) {  // punctuation inside
            append_digits(n, random, 2, 4);
            n += random.pick(PUNCTUATION);
            append_digits(n, random, 1, 4);
        } else if (kind < 98) {  // Cyrillic or Serbian Latin letters
            const bool before = random.below(2) != 0;
            // The std::string is needed because two character pointers cannot be joined with +.
            // Letters in front get a space, letters behind do not.
            if (before) n += std::string(random.pick(CYRILLIC)) + " ";
            append_digits(n, random, 1, 5);
            if (!before) n += random.pick(CYRILLIC);
        } else {  // empty or white space only
            n = random.pick(BLANK);
        }
        numbers.push_back(std::move(n));
    }
    return numbers;
}

// The steady clock is not affected when the system time is changed during a run.
double milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because it sorts, and needs at least one value. With an even count it averages the
// middle two: 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 7;

    const std::vector<std::string> numbers = generate(count);
    // The views point into the strings of numbers, which must therefore stay unchanged and alive
    // until the last sort.
    const std::vector<std::string_view> views(numbers.begin(), numbers.end());

    std::vector<double> strings_ms, views_ms, key_ms, display_ms, display_descending_ms;
    std::size_t checksum = 0;
    for (int run = 0; run < repeats; ++run) {
        // A fresh unsorted copy for each run, made outside the timing; sorting the previous result
        // again would be a different task.
        std::vector<std::string> string_copy = numbers;
        strings_ms.push_back(milliseconds([&] { std::stable_sort(string_copy.begin(), string_copy.end()); }));
        // Using a result of each sort, and printing the sum at the end, keeps the compiler from
        // dropping the work as unused.
        checksum += string_copy[count / 2].size();

        // Sorting views moves only pointers and lengths, not string objects, so the two plain
        // sorts can differ in time.
        std::vector<std::string_view> view_copy = views;
        views_ms.push_back(milliseconds([&] { std::stable_sort(view_copy.begin(), view_copy.end()); }));
        checksum += view_copy[count / 2].size();

        std::vector<std::size_t> order;
        // This and the display sorts return positions and leave the views as they are, so no copy
        // is needed; the building of the keys is timed too.
        key_ms.push_back(milliseconds([&] { order = ledvora::inventory_number_order(views); }));
        checksum += order[count / 2];
        display_ms.push_back(milliseconds([&] { order = ledvora::display_sort_order(views, false); }));
        checksum += order[count / 2];
        display_descending_ms.push_back(milliseconds([&] { order = ledvora::display_sort_order(views, true); }));
        checksum += order[count / 2];
    }

    const double strings = median(strings_ms);
    const double plain = median(views_ms);
    // The stricter baseline of the two plain sorts.
    const double baseline = std::min(strings, plain);
    std::printf("%zu inventory numbers, median of %d runs (checksum %zu)\n", count, repeats, checksum);
    std::printf("  std::stable_sort, std::string by bytes       %8.1f ms\n", strings);
    std::printf("  std::stable_sort, std::string_view by bytes  %8.1f ms\n", plain);
    // A ratio of medians, not a median of ratios: 300 ms against a baseline of 100 ms prints 3.00.
    std::printf("  inventory_number_order (keys + sort)         %8.1f ms  ratio %.2f\n", median(key_ms),
                median(key_ms) / baseline);
    std::printf("  display_sort_order ascending (keys + sort)   %8.1f ms  ratio %.2f\n", median(display_ms),
                median(display_ms) / baseline);
    std::printf("  display_sort_order descending (keys + sort)  %8.1f ms  ratio %.2f\n", median(display_descending_ms),
                median(display_descending_ms) / baseline);
    std::printf("  (ratios against the faster plain sort, %.1f ms)\n", baseline);
    return 0;
}
