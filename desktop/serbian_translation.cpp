#include "desktop/serbian_translation.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <stdexcept>

namespace ledvora {

std::unique_ptr<QTranslator> install_serbian_translation()
{
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia));
    auto translator = std::make_unique<QTranslator>();
    // Built into the program; a missing one is a fault of the build, not of the user's machine.
    if (!translator->load(QStringLiteral(":/i18n/qt_sr.qm"))) {
        throw std::logic_error("the Serbian translation of Qt's texts is not built into the program");
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace ledvora
