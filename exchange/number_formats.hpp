#pragma once
// What a cell's number format says about its number: a date, a time of day, both, an elapsed
// duration, a zero-filled integer, or none of these.
#include "exchange/zip_archive.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

enum class FormatKind { Plain, Date, DateTime, Time, Duration, ZeroFilled };

struct NumberFormat {
    FormatKind kind = FormatKind::Plain;
    std::size_t width = 0;  // the number of zeros of a zero-filled format

    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// A format code such as "dd.mm.yyyy", "[h]:mm:ss" or "00000". Dates and times are told by the
// first section only; a zero-filled format is "0" repeated and nothing else.
NumberFormat classify_format_code(std::string_view code);

// The formats that the file format numbers without writing their codes.
NumberFormat builtin_format(unsigned id);

// One entry per cell style (cellXfs) of the styles part, in order.
std::vector<NumberFormat> read_cell_formats(const ZipArchive& archive, const std::string& part);

}  // namespace ledvora
