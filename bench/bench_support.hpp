#pragma once
// Timing helpers for the benchmark programs: run a step several times, quote the median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace ledvora::bench {

template <typename Step>
double seconds_of(Step&& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace ledvora::bench
