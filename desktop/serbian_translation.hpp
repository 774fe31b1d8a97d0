#pragma once
// Qt ships no Serbian translation of its own texts (buttons of message boxes, the file dialog,
// context menus); the program carries one, compiled from translations/qt_sr.ts at build time.
#include <memory>

class QTranslator;

namespace ledvora {

// Installs the translation into the running application and makes Serbian Cyrillic the default
// locale. The translation stays installed while the returned object lives.
std::unique_ptr<QTranslator> install_serbian_translation();

}  // namespace ledvora
