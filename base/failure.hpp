#pragma once
// The failures the user sees. `Failure` carries one Serbian sentence; `FileNotFound` is the
// kind the desktop reacts to when an XRF file or a source is missing. Errors of the platform,
// SQLite and the file libraries keep their own types, with Serbian causes for texts.
#include <stdexcept>
#include <string>

namespace ledvora {

struct Failure : std::runtime_error {
    explicit Failure(const std::string& sentence) : std::runtime_error(sentence) {}
};

struct FileNotFound : Failure {
    explicit FileNotFound(const std::string& sentence) : Failure(sentence) {}
};

// The source readers' sentences, fixed as they are, name no file: where they reach the user,
// the file they are about is put before them (naming_source).
struct UnnamedFileFailure : Failure {
    explicit UnnamedFileFailure(const std::string& sentence) : Failure(sentence) {}
};

// A reader's sentence about the XRF file alone (its size, its blocks), which names no file
// either: where it reaches the user, the XRF file is named before it.
struct UnnamedXrfFailure : UnnamedFileFailure {
    explicit UnnamedXrfFailure(const std::string& sentence) : UnnamedFileFailure(sentence) {}
};

struct UnnamedFileNotFound : FileNotFound {
    explicit UnnamedFileNotFound(const std::string& sentence) : FileNotFound(sentence) {}
};

}  // namespace ledvora
