#pragma once
// The failures the user sees. `Failure` carries one Serbian sentence; `FileNotFound` is the
// kind the desktop reacts to when an XRF file or a source is missing. Errors of the platform,
// SQLite and the file libraries keep their own types, with Serbian causes for texts.
#include <stdexcept>
#include <string>

namespace ledvora {

// What went wrong in the librarian's terms, where that tells what to do next: the window's error
// box adds a sentence of advice for these (failure_advice).
enum class FailureKind {
    General,
    DamagedSource,    // an ISO 2709 export or a master file that cannot be read to its end
    MissingXrf,       // no XRF file beside the master file
    MismatchedXrf,    // an XRF file that does not belong to the master file
    ForeignWorkbook,  // a workbook the program did not write, or whose header was changed
};

struct Failure : std::runtime_error {
    explicit Failure(const std::string& sentence, FailureKind what = FailureKind::General)
        : std::runtime_error(sentence), kind(what)
    {
    }
    FailureKind kind;
};

struct FileNotFound : Failure {
    explicit FileNotFound(const std::string& sentence, FailureKind what = FailureKind::General)
        : Failure(sentence, what)
    {
    }
};

// The source readers' sentences, fixed as they are, name no file: where they reach the user,
// the file they are about is put before them (naming_source).
struct UnnamedFileFailure : Failure {
    explicit UnnamedFileFailure(const std::string& sentence, FailureKind what = FailureKind::DamagedSource)
        : Failure(sentence, what)
    {
    }
};

struct UnnamedFileNotFound : FileNotFound {
    explicit UnnamedFileNotFound(const std::string& sentence, FailureKind what = FailureKind::General)
        : FileNotFound(sentence, what)
    {
    }
};

}  // namespace ledvora
