/*
 * Runs the console tests: the environment is prepared before QCoreApplication exists, then the
 * seams are installed, then Google Test runs.
 */
#include "environment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testsupport::prepareEnvironment();
    QCoreApplication app(argc, argv);
    testsupport::installTestSeams();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
