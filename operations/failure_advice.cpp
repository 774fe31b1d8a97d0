/*
 * Turns a failure into one sentence of advice in two steps: the exception's type and code choose
 * an Advice value, and advice_text gives its wording. failure_advice rethrows the stored exception
 * so that current_advice can sort it by its catch clauses, going down through nested steps to the
 * cause. The program's own failures are judged by kind, system and SQLite errors by code. A
 * failure that matches nothing gets no advice, and its own text then stands alone.
 */
#include "operations/failure_advice.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/failure_text.hpp"
#include "db/sqlite.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <system_error>

namespace ledvora {

namespace {

enum class Advice {
    None,
    RemakeExport,
    FindXrf,
    MatchingXrf,
    ProgramWorkbook,
    CloseDatabase,
    FreeDisk,
    WritableFolder,
    CloseFile
};

// One sentence each; the failure's own sentence says what and where.
const char* advice_text(Advice advice)
{
    switch (advice) {
    case Advice::RemakeExport:
        return "Читање је стало на наведеном месту: направите извоз поново у CDS/ISIS-у (или поново копирајте "
               "фолдер базе) и учитајте нови фајл.";
    case Advice::FindXrf:
        return "Копирајте XRF фајл из фолдера базе поред MST фајла, под истим именом, и учитајте га поново.";
    case Advice::MatchingXrf: return "Изаберите XRF фајл из исте копије базе из које је и MST фајл.";
    case Advice::ProgramWorkbook:
        return "Учитајте Excel фајл који је направио овај програм („Извези у Excel фајл“), без измена у првом реду.";
    case Advice::CloseDatabase:
        return "Затворите други прозор или програм који користи ову радну базу и покушајте поново.";
    case Advice::FreeDisk: return "Ослободите простор на диску или изаберите други диск, па покушајте поново.";
    case Advice::WritableFolder: return "Изаберите фолдер у који је дозвољен упис и покушајте поново.";
    case Advice::CloseFile:
        return "Затворите фајл у програму који га држи отвореним (Excel, читач PDF-а) и покушајте поново.";
    case Advice::None: break;
    }
    // Reached for None, which has no sentence; failure_advice turns the null into an empty
    // optional.
    return nullptr;
}

Advice for_kind(FailureKind kind)
{
    switch (kind) {
    case FailureKind::DamagedSource: return Advice::RemakeExport;
    case FailureKind::MissingXrf: return Advice::FindXrf;
    case FailureKind::MismatchedXrf: return Advice::MatchingXrf;
    case FailureKind::ForeignWorkbook: return Advice::ProgramWorkbook;
    case FailureKind::General: break;
    }
    return Advice::None;
}

Advice for_system(const std::error_code& code)
{
#ifdef _WIN32
    // On Windows these codes are Win32 numbers, so they are settled here, default included. The
    // errno switch below would read the same number differently: 5 is access denied here but EIO
    // there.
    if (code.category() == std::system_category()) {
        switch (code.value()) {
        case 32:                                 // ERROR_SHARING_VIOLATION
        case 33:                                 // ERROR_LOCK_VIOLATION
        case 1224: return Advice::CloseFile;     // ERROR_USER_MAPPED_FILE
        case 39:                                 // ERROR_HANDLE_DISK_FULL
        case 112:                                // ERROR_DISK_FULL
        case 1295: return Advice::FreeDisk;      // ERROR_DISK_QUOTA_EXCEEDED
        case 5:                                  // ERROR_ACCESS_DENIED
        case 19: return Advice::WritableFolder;  // ERROR_WRITE_PROTECT
        default: return Advice::None;
        }
    }
#endif
    // Other categories number their errors in their own way, so a value that happens to equal
    // ENOSPC says nothing about the disk.
    if (code.category() != std::generic_category() && code.category() != std::system_category()) return Advice::None;
    switch (code.value()) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Advice::FreeDisk;
    case EROFS:
    case EACCES:
    case EPERM: return Advice::WritableFolder;
    case EBUSY:
    case ETXTBSY: return Advice::CloseFile;
    default: return Advice::None;
    }
}

Advice for_database(int code)
{
    // SQLite's extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // or 0x205, and masks to 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Advice::CloseDatabase;
    case SQLITE_FULL: return Advice::FreeDisk;
    case SQLITE_READONLY:
    case SQLITE_PERM: return Advice::WritableFolder;
    default: return Advice::None;
    }
}

// The advice for the failure being handled, looking inside the steps it is nested in.
Advice current_advice()
{
    try {
        // Rethrows the exception being handled, so this function may be called only from within a
        // catch block; with no exception active, a bare throw ends the program.
        throw;
    } catch (const Failure& own) {
        return for_kind(own.kind);
    } catch (const FailedStep& step) {
        try {
            // Throws the cause held in the step, which the handler below makes current for the
            // recursive call. A step that holds no cause returns normally here and ends in None.
            std::rethrow_if_nested(step);
        } catch (...) {
            return current_advice();
        }
        return Advice::None;
    } catch (const std::system_error& error) {
        return for_system(error.code());
    } catch (const SqliteError& error) {
        return for_database(error.code);
    } catch (...) {
        return Advice::None;
    }
}

}  // namespace

std::optional<std::string> failure_advice(std::exception_ptr failure)
{
    // Rethrowing a null exception_ptr is undefined, so an empty one leaves before the try block.
    if (!failure) return std::nullopt;
    Advice advice = Advice::None;
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        advice = current_advice();
    }
    const char* text = advice_text(advice);
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

std::string failure_text_with_advice(std::exception_ptr failure)
{
    std::string text = failure_text(failure);
    // On a line of its own: the failure's sentence stays as it is, with or without its full stop.
    if (const std::optional<std::string> advice = failure_advice(failure)) text += "\n" + *advice;
    return text;
}

}  // namespace ledvora
