#include <gtest/gtest.h>

#include <QCoreApplication>

// The bus delivers calls through the event loop, so the tests run inside one
// application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
