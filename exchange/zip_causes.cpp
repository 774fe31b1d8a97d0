/*
 * Turns a libzip error code into a Serbian phrase. ZipArchive::stream() puts it in parentheses
 * inside its own message, so the phrases begin in lower case and carry no full stop.
 */
#include "exchange/zip_causes.hpp"

#include <zip.h>

namespace ledvora {

std::string zip_cause(int code)
{
    switch (code) {
    case ZIP_ER_MULTIDISK: return "архива подељена у више фајлова није подржана";
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_TELL: return "грешка при читању фајла";
    case ZIP_ER_OPEN: return "фајл не може да се отвори";
    case ZIP_ER_CRC: return "садржај је оштећен (контролни збир се не слаже)";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return "сажети садржај је оштећен";
    case ZIP_ER_MEMORY: return "нема довољно меморије";
    case ZIP_ER_COMPNOTSUPP: return "начин сажимања није подржан";
    case ZIP_ER_EOF: return "фајл се завршава пре краја садржаја";
    case ZIP_ER_NOZIP: return "фајл није ZIP архива";
    case ZIP_ER_INCONS: return "опис архиве се не слаже са њеним садржајем";
    // Unsupported encryption, a missing password and a wrong one all come down to the same cause
    // for the user.
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return "садржај је заштићен лозинком";
    // The number keeps otherwise identical messages distinguishable.
    default: return "грешка при распакивању (libzip " + std::to_string(code) + ")";
    }
}

}  // namespace ledvora
