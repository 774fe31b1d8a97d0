/*
 * Compares the paths of one run pair by pair and lets check_not_same_file raise on a clash, so the
 * order of the calls decides which clash the user hears of first.
 */
#include "operations/distinct_files.hpp"

#include "base/same_file.hpp"

namespace ledvora {

void check_distinct_files(const RunFiles& files)
{
    if (files.db && files.db_written) {
        if (files.source) check_not_same_file("радну базу", *files.db, "извор", *files.source);
        if (files.xrf) check_not_same_file("радну базу", *files.db, "XRF фајл", *files.xrf);
    }
    for (std::size_t i = 0; i < files.outputs.size(); ++i) {
        const RunOutput& output = files.outputs[i];
        if (files.source) check_not_same_file(output.role, output.file, "извор", *files.source);
        if (files.xrf) check_not_same_file(output.role, output.file, "XRF фајл", *files.xrf);
        if (files.db) check_not_same_file(output.role, output.file, "радна база", *files.db);
        // j stays below i, so two outputs meet once and none meets itself: three outputs give the
        // pairs 1-0, 2-0 and 2-1.
        for (std::size_t j = 0; j < i; ++j) {
            check_not_same_file(output.role, output.file, files.outputs[j].role, files.outputs[j].file);
        }
    }
}

}  // namespace ledvora
