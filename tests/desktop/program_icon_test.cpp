// The program's icon built into the desktop library: every size present and drawn.
#include "desktop/program_icon.hpp"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace ledvora {
namespace {

TEST(ProgramIcon, EverySizeIsRenderedFromTheDrawing)
{
    const QIcon icon = program_icon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : PROGRAM_ICON_SIZES) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // The rounded square leaves the corners clear; the left page is light paper on it.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        const QColor page = image.pixelColor(size * 3 / 16, size * 5 / 8);
        EXPECT_EQ(page.alpha(), 255);
        EXPECT_GT(page.lightness(), 200);
        const QColor ground = image.pixelColor(size / 2, size / 8);
        EXPECT_LT(ground.lightness(), 120);
    }
}

}  // namespace
}  // namespace ledvora
