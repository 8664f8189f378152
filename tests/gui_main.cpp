// The widget tests share one QApplication on the offscreen platform; under
// wine on the windows platform (its only one that works there), on an X
// display.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifndef _WIN32
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
