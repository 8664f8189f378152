// Link tests run the real serial code, which needs an event loop.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Every download keeps a snapshot: into a folder of this run, never
    // into the user's record. Tests of the record set their own.
    QTemporaryDir data;
    qputenv("LUMIVOX_DATA_DIR", data.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
