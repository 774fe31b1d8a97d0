/*
 * Checks through QCoreApplication::translate that texts from Qt's own contexts come back in
 * Serbian Cyrillic, and that the default QLocale is Serbian in that script. Nothing here installs
 * a translator or sets the locale, so both must be in place before the test runs.
 */
#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <gtest/gtest.h>

namespace {

// The translation the test program installed at start, as the program does.
TEST(SerbianTranslation, QtsOwnTextsComeOutInSerbian)
{
    struct Case {
        const char* context;
        const char* source;
        const char* serbian;
    };
    const Case cases[] = {
        {"QPlatformTheme", "OK", "У реду"},      {"QPlatformTheme", "Cancel", "Откажи"},
        {"QPlatformTheme", "Open", "Отвори"},    {"QPlatformTheme", "Save", "Сачувај"},
        {"QLineEdit", "&Copy", "&Копирај"},      {"QLineEdit", "Select All", "Изабери све"},
        {"QFileDialog", "Look in:", "Тражи у:"}, {"QFileSystemModel", "Name", "Име"},
    };
    for (const Case& c : cases) {
        // translate hands back the source text when it finds no translation, so a catalogue that
        // is not loaded fails here with the English word.
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.serbian)) << c.source;
    }
    EXPECT_EQ(QLocale().language(), QLocale::Serbian);
    EXPECT_EQ(QLocale().script(), QLocale::CyrillicScript);
}

}  // namespace
