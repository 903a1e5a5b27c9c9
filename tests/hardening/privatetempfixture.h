#pragma once
// A test folder with a private temporary folder of its own inside, as
// start-up makes one, a catalogue to import into, and a player without sound
// unless a test asks for one: the ground of the hostile-input tests.
#include "catalogue/bmslist.h"
#include "catalogue_testing.h"
#include "player/loader.h"
#include "player/openaldevice.h"
#include "player/samples.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace hardening {

class PrivateTempTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkdir(root.filePath(QStringLiteral("tmp")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        resetGlobals();
        sTempPath = root.filePath(QStringLiteral("tmp/"));
        modBMPlay::deviceFactory() = [] { return std::unique_ptr<modDirectX::SoundDevice>(); };
    }
    void TearDown() override {
        modBMPlay::ResetChart();
        modBMPlay::CloseSoundDevice();
        modBMPlay::deviceFactory() = modDirectX::openOpenAlDevice;
        resetGlobals();
        sTempPath = platform::tempPath();
    }

    QString path(const QString& name) const { return root.filePath(name); }

    QTemporaryDir root;
    cattest::RecordingSeams seams;
    clsBMSList list;
};

} // namespace hardening
