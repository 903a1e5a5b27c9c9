/*
 * Starts the same way as the console runner, but creates a QApplication for tests that need
 * widgets.
 */
#include "environment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testsupport::prepareEnvironment();
    QApplication app(argc, argv);
    testsupport::installTestSeams();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
