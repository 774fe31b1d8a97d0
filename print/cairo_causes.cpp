/*
 * Maps a cairo status number to a Serbian phrase through one switch that keeps no state.
 */
#include "print/cairo_causes.hpp"

#include <cairo.h>

namespace ledvora::print {

std::string cairo_cause(int status)
{
    switch (status) {
    case CAIRO_STATUS_NO_MEMORY: return "нема довољно меморије";
    case CAIRO_STATUS_WRITE_ERROR: return "грешка при упису на диск";
    case CAIRO_STATUS_INVALID_STRING: return "текст садржи бајтове који нису исправан UTF-8";
    case CAIRO_STATUS_FONT_TYPE_MISMATCH:
    case CAIRO_STATUS_USER_FONT_ERROR: return "фонт не може да се употреби";
    // CAIRO_STATUS_SUCCESS lands here too: 0 gives a failure text ending in "(cairo 0)", so call
    // this only once a status has failed.
    default: return "грешка при изради PDF фајла (cairo " + std::to_string(status) + ")";
    }
}

}  // namespace ledvora::print
