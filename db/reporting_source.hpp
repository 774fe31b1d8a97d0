#pragma once
// A reader's records as an import's record source, reporting each record read to a progress
// callback when there is one.
#include "base/progress.hpp"
#include "db/working_database.hpp"

#include <cstdint>

namespace ledvora {

// `Reader` has next() -> optional<SourceRecord> and fraction_read(); it must outlive the source.
template <class Reader>
RecordSource reporting_source(Reader& reader, const ProgressCallback& progress)
{
    return [&reader, &progress, read = std::int64_t{0}]() mutable {
        std::optional<SourceRecord> record = reader.next();
        if (record && progress) progress({++read, reader.fraction_read()});
        return record;
    };
}

}  // namespace ledvora
