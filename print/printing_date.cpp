/*
 * Formats a time point as a day in the machine's local time zone.
 */
#include "print/printing_date.hpp"

#include <cstdio>
#include <ctime>

namespace ledvora::print {

std::string printing_date(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char text[48];
    // tm_mon counts from 0 and tm_year from 1900, so 11 and 126 print as 12 and 2026.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d.", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

}  // namespace ledvora::print
