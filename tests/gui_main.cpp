// The widget tests share one QApplication on the offscreen platform; under
// wine on the windows platform (its only one that works there), on an X
// display.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
#ifndef _WIN32
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    // Every download keeps a snapshot: into a folder of this run, never
    // into the user's record. Tests of the record set their own.
    QTemporaryDir data;
    qputenv("LUMIVOX_DATA_DIR", data.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
