/*
 * Gathers one embedded PNG per listed size into a single QIcon for Qt to choose from.
 */
#include "desktop/program_icon.hpp"

#include <QString>

namespace ledvora {

QIcon program_icon()
{
    QIcon icon;
    for (const int size : PROGRAM_ICON_SIZES) {
        icon.addFile(QStringLiteral(":/icon/ledvora_%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace ledvora
