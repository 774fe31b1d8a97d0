/*
 * Turns system error numbers into Serbian causes through two tables, one for errno values and one
 * for Win32 codes. The category of an error code decides which table reads its number, since the
 * same number means different things in each. A number that a table lacks is still reported,
 * together with the name of its system, so that the cause can be looked up.
 */
#include "base/system_causes.hpp"

#include "base/file_kind.hpp"

#include <cerrno>

namespace ledvora {

namespace {

// Causes are named once so that both tables can give the same words for the same trouble: ENOSPC
// and the Win32 codes 39 and 112 all give DISK_FULL.
constexpr const char* NO_FILE = "фајл или фасцикла не постоји";
constexpr const char* NO_ACCESS = "приступ није дозвољен";
constexpr const char* NOT_A_FOLDER = "део путање није фасцикла";
constexpr const char* DISK_FULL = "на диску нема места";
constexpr const char* TOO_LARGE = "фајл је превелик";
constexpr const char* READ_ONLY = "диск је само за читање";
constexpr const char* EXISTS = "фајл већ постоји";
constexpr const char* DISK_ERROR = "грешка при читању или упису на диск";
constexpr const char* TOO_LONG = "путања је предугачка";
constexpr const char* IN_USE = "фајл користи други програм";
constexpr const char* NO_MEMORY = "нема довољно меморије";
constexpr const char* BAD_NAME = "име фајла или фасцикле није исправно";

// Keeps the number visible: a Win32 code 9999, which has no entry, ends in "(Windows 9999)".
std::string unknown(const char* system, long number)
{
    return "грешка оперативног система (" + std::string(system) + " " + std::to_string(number) + ")";
}

}  // namespace

std::string errno_cause(int error)
{
    // Each label needs its own value. Two errno names that share one, as EAGAIN and EWOULDBLOCK do
    // on Linux, could not both be added.
    switch (error) {
    case ENOENT: return NO_FILE;
    case EACCES:
    case EPERM: return NO_ACCESS;
    case EISDIR: return "на том месту је фасцикла";
    case ENOTDIR: return NOT_A_FOLDER;
    case ENOSPC: return DISK_FULL;
#ifdef EDQUOT
    // Guarded because not every platform defines EDQUOT.
    case EDQUOT: return "попуњен је простор који корисник сме да заузме на диску";
#endif
    case EFBIG: return TOO_LARGE;
    case EROFS: return READ_ONLY;
    case EEXIST: return EXISTS;
    case EIO: return DISK_ERROR;
    case ENAMETOOLONG: return TOO_LONG;
    case EBUSY:
    case ETXTBSY: return IN_USE;
    case ENOMEM: return NO_MEMORY;
    case EMFILE:
    case ENFILE: return "отворено је превише фајлова";
    case ELOOP: return "путања води у круг симболичких веза";
    case EPIPE: return "онај ко је читао затворио је цев";
    case ENOTEMPTY: return "фасцикла није празна";
    // Zero has no entry either, so a call without an error gives the unknown text with "errno 0",
    // not an empty one.
    default: return unknown("errno", error);
    }
}

// Takes a plain number and uses no Windows header, so it compiles on every platform.
std::string windows_error_cause(unsigned long error)
{
    // The numbers are those of winerror.h, so that the table is the same on every system.
    switch (error) {
    // A missing file, folder, drive or network place shares one cause; the labels fall through to
    // the return of the last.
    case 2:                                       // ERROR_FILE_NOT_FOUND
    case 3:                                       // ERROR_PATH_NOT_FOUND
    case 15:                                      // ERROR_INVALID_DRIVE
    case 53:                                      // ERROR_BAD_NETPATH
    case 67: return NO_FILE;                      // ERROR_BAD_NET_NAME
    case 5:                                       // ERROR_ACCESS_DENIED
    case 1920: return NO_ACCESS;                  // ERROR_CANT_ACCESS_FILE
    case 8:                                       // ERROR_NOT_ENOUGH_MEMORY
    case 14: return NO_MEMORY;                    // ERROR_OUTOFMEMORY
    case 19: return "диск је заштићен од уписа";  // ERROR_WRITE_PROTECT
    case 21: return "диск није спреман";          // ERROR_NOT_READY
    case 23:                                      // ERROR_CRC
    case 29:                                      // ERROR_WRITE_FAULT
    case 30:                                      // ERROR_READ_FAULT
    case 1117: return DISK_ERROR;                 // ERROR_IO_DEVICE
    case 32:                                      // ERROR_SHARING_VIOLATION
    case 33:                                      // ERROR_LOCK_VIOLATION
    // A file that is still mapped into memory counts as in use, like one that is shared or locked.
    case 1224: return IN_USE;                     // ERROR_USER_MAPPED_FILE
    case 39:                                      // ERROR_HANDLE_DISK_FULL
    case 112: return DISK_FULL;                   // ERROR_DISK_FULL
    case 1295:                                    // ERROR_DISK_QUOTA_EXCEEDED
        return "попуњен је простор који корисник сме да заузме на диску";
    case 80:                                                     // ERROR_FILE_EXISTS
    case 183: return EXISTS;                                     // ERROR_ALREADY_EXISTS
    case 123:                                                    // ERROR_INVALID_NAME
    case 161: return BAD_NAME;                                   // ERROR_BAD_PATHNAME
    case 145: return "фасцикла није празна";                     // ERROR_DIR_NOT_EMPTY
    case 206: return TOO_LONG;                                   // ERROR_FILENAME_EXCED_RANGE
    case 223: return TOO_LARGE;                                  // ERROR_FILE_TOO_LARGE
    case 267: return NOT_A_FOLDER;                               // ERROR_DIRECTORY
    case 109:                                                    // ERROR_BROKEN_PIPE
    case 232: return "онај ко је читао затворио је цев";         // ERROR_NO_DATA
    case 1392: return "фајл или фасцикла на диску је оштећена";  // ERROR_FILE_CORRUPT
    default: return unknown("Windows", static_cast<long>(error));
    }
}

// The category must be checked before the number is read: on Linux errno 5 is EIO, a disk error,
// while Win32 code 5 is a refused access.
std::string system_cause(const std::error_code& error)
{
    if (error.category() == std::generic_category()) return errno_cause(error.value());
    // These numbers belong to the program's own category, so neither table here may read them.
    if (error.category() == file_kind_category()) return file_kind_cause(error.value());
    if (error.category() == std::system_category()) {
#ifdef _WIN32
        // The error code holds the Win32 number as an int, while the table takes it unsigned.
        return windows_error_cause(static_cast<unsigned long>(error.value()));
#else
        return errno_cause(error.value());
#endif
    }
    // Without a table for the category, its name tells whose number it is: an iostream error of
    // value 1 ends in "(iostream 1)".
    return "непозната грешка (" + std::string(error.category().name()) + " " + std::to_string(error.value()) + ")";
}

}  // namespace ledvora
