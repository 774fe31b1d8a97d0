#include "print/pdf_book.hpp"

#include "base/failure.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"

namespace ledvora {

// This build has no PDF writer (no cairo and pango for its target).
void pdf(const std::filesystem::path&, const std::filesystem::path& target, const PrintOptions&,
         const ProgressCallback&)
{
    throw Failure("PDF фајл " + quoted_name(path_to_utf8(target)) +
                  " није направљен: ово издање програма не прави PDF инвентарну књигу.");
}

}  // namespace ledvora
