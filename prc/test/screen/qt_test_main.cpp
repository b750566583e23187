// One application object on the offscreen platform for the whole test
// program, as the display program has one.

#include <gtest/gtest.h>

#include <QApplication>

#include <sys/stat.h>

#include "display_look.h"

int main(int argc, char **argv)
{
    mkdir("/tmp/runtime", 0700);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", "/tmp/runtime");
    PinDisplayMetrics();
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
