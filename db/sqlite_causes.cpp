/*
 * Maps an SQLite result code to the Serbian phrase that becomes the text of a SqliteError;
 * error_of in db/sqlite.cpp falls back on it where it takes no cause from the operating system.
 */
#include "db/sqlite_causes.hpp"

#include <sqlite3.h>

namespace ledvora {

std::string sqlite_cause(int code)
{
    // An extended code carries its primary code in its low byte.
    switch (code & 0xff) {
    case SQLITE_ERROR: return "фајл није радна база овог програма или је њен садржај измењен";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "приступ није дозвољен";
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT: return "посао је прекинут";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL: return "базу тренутно користи други програм";
    case SQLITE_NOMEM: return "нема довољно меморије";
    case SQLITE_READONLY: return "у базу није дозвољен упис";
    // SQLITE_IOERR_WRITE is 778, that is 3 * 256 + 10, and reaches this case as 10.
    case SQLITE_IOERR: return "грешка при читању или упису на диск";
    case SQLITE_CORRUPT: return "фајл базе је оштећен";
    case SQLITE_FULL: return "на диску нема места";
    case SQLITE_CANTOPEN: return "фајл базе не може да се отвори";
    case SQLITE_CONSTRAINT: return "радна база је одбила упис";
    case SQLITE_TOOBIG: return "текст је превелик за базу";
    case SQLITE_NOLFS: return "фајл је превелик за овај систем";
    case SQLITE_NOTADB: return "фајл није база података";
    // The whole code is printed, not its low byte, so an extended code can still be looked up.
    default: return "грешка базе података (SQLite " + std::to_string(code) + ")";
    }
}

}  // namespace ledvora
