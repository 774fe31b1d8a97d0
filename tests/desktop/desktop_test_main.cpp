// The desktop tests need one application object for the whole run, on the offscreen platform
// unless the environment names another, with the program's Serbian translation installed.
#include "desktop/serbian_translation.hpp"

#include <QApplication>
#include <QTranslator>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef _WIN32
    // Qt writes its messages to the debugger rather than to standard error otherwise.
    if (!qEnvironmentVariableIsSet("QT_FORCE_STDERR_LOGGING")) qputenv("QT_FORCE_STDERR_LOGGING", "1");
#endif
    QApplication application(argc, argv);
    const std::unique_ptr<QTranslator> translation = ledvora::install_serbian_translation();
    return RUN_ALL_TESTS();
}
