/*
 * Tests of archive detection and of the scratch folder. DetectArchiver asks the installed layers
 * in a fixed order and puts a freshly made wrapper for the first format that recognises the file
 * into the global oArc, or leaves oArc empty when none does. FakeLayer stands in for real layers
 * through installLayer, and each Detection test restores the real ones afterwards. The
 * ScratchFolder fixture points sTempPath at a temporary folder and records status messages through
 * the platform seams, which are both restored after each test.
 */
#include "archive/layerregistry.h"
#include "archive/modarcglobal.h"
#include "fakelayer.h"
#include "formatcases.h"
#include "support/globals.h"
#include "support/platform.h"
#include "wrappercases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace archivetest;
using testsupport::fileMember;

namespace {

class Detection : public ::testing::Test {
protected:
    // The real layers are restored and oArc is emptied after every test, so a fake or a wrapper
    // left by one test cannot decide the next test's detection.
    void TearDown() override {
        arc::restoreRealLayers();
        oArc.reset();
    }
    QTemporaryDir dir;
};

// Tells whether oArc currently holds a wrapper of exactly the class asked for, or of a class
// derived from it.
template <typename Wrapper> bool holds() {
    return dynamic_cast<Wrapper*>(oArc.get()) != nullptr;
}

TEST_F(Detection, AsksInTheOrderLhaZipCabRar7z) {
    // One fake per wrapper is made and installed in kWrappers order, so fakes[i] answers for the
    // i-th format asked.
    std::array<std::shared_ptr<FakeLayer>, kWrappers.size()> fakes;
    for (std::size_t i = 0; i < fakes.size(); ++i) {
        fakes[i] = std::make_shared<FakeLayer>();
        arc::installLayer(kWrappers[i].format, fakes[i]);
    }
    // The path does not matter here, because the fakes answer without reading the file.
    modArcGlobal::DetectArchiver(QStringLiteral("/any.exe"));
    EXPECT_TRUE(holds<cArcUnlha>());
    // LHA is asked with mode 4, and the Zip fake's recorded mode stays at -1, so detection stops
    // at the first layer that recognises the file.
    EXPECT_EQ(fakes[0]->lastCheckMode, 4);
    EXPECT_EQ(fakes[1]->lastCheckMode, -1);

    fakes[0]->recognises = false;
    modArcGlobal::DetectArchiver(QStringLiteral("/any.exe"));
    EXPECT_TRUE(holds<cArcUnzip>());

    // An unreachable fake stands for a library that could not be loaded.
    fakes[1]->unreachable = true; // a missing library answers no, and detection goes on
    modArcGlobal::DetectArchiver(QStringLiteral("/any.exe"));
    EXPECT_TRUE(holds<cArcCAB>());

    fakes[2]->recognises = false;
    modArcGlobal::DetectArchiver(QStringLiteral("/any.exe"));
    EXPECT_TRUE(holds<cArcUnrar>());
    // RAR and 7z are checked with mode 0, unlike the mode 4 used for LHA.
    EXPECT_EQ(fakes[3]->lastCheckMode, 0);

    fakes[3]->recognises = false;
    modArcGlobal::DetectArchiver(QStringLiteral("/any.exe"));
    EXPECT_TRUE(holds<cArc7zip>());
    EXPECT_EQ(fakes[4]->lastCheckMode, 0);

    fakes[4]->recognises = false;
    modArcGlobal::DetectArchiver(QStringLiteral("/any.exe"));
    // When no layer recognises the file, oArc ends up empty rather than holding the last wrapper.
    EXPECT_FALSE(oArc);
}

TEST_F(Detection, PutsAFreshWrapperWithDefaultSettingsIntoOArc) {
    const QString zip = writeArchive(dir, QStringLiteral("a.zip"),
                                     testsupport::zipArchive({fileMember(QStringLiteral("a.bms"), "A")}));
    modArcGlobal::DetectArchiver(zip);
    ASSERT_TRUE(holds<cArcUnzip>());
    // Changing the first wrapper's count to 3 lets the test see whether the next detection reuses
    // that wrapper.
    oArc->setMaxFileCount(3);
    const std::shared_ptr<cArc> first = oArc;
    modArcGlobal::DetectArchiver(zip);
    ASSERT_TRUE(holds<cArcUnzip>());
    // A new object replaces the old one, and its count is back at its default of 256.
    EXPECT_NE(oArc, first);
    EXPECT_EQ(oArc->MaxFileCount(), 256);
    // SetArcFile on the fresh wrapper finds the single member through the "*.bm?" pattern.
    EXPECT_EQ(oArc->SetArcFile(zip, QStringLiteral("*.bm?")), 1);
}

TEST_F(Detection, ChoosesTheWrapperOfEachFormatAndOfItsSelfExtractingFiles) {
    for (const FormatCase& format : kFormats) {
        const WrapperCase& wrapper =
            *std::find_if(kWrappers.begin(), kWrappers.end(),
                          [&](const WrapperCase& w) { return w.format == format.format; });
        const QByteArray archive = format.write({fileMember(QStringLiteral("pack/a.bms"), "A")});
        // The same archive is tried bare and behind its format's MZ stub, always under the name
        // "pack.exe", so the extension gives no hint.
        for (const QByteArray& bytes : {archive, testsupport::mzStub(format.sfxStubBytes) + archive}) {
            const QString path = writeArchive(dir, QStringLiteral("pack.exe"), bytes);
            modArcGlobal::DetectArchiver(path);
            ASSERT_TRUE(oArc) << format.name;
            EXPECT_EQ(oArc->DefaultCommand(), QString::fromUtf16(wrapper.defaultCommand)) << format.name;
            // An empty pattern still yields the one member.
            EXPECT_EQ(oArc->SetArcFile(path, QString()), 1) << format.name;
            // The member was written as "pack/a.bms", and Filename(0) must return it without its
            // folder.
            EXPECT_EQ(oArc->Filename(0), QStringLiteral("a.bms")) << format.name;
        }
    }
}

TEST_F(Detection, MissingLhaLayerLeavesAnLzhFileUndetected) {
    auto missing = std::make_shared<FakeLayer>();
    missing->unreachable = true;
    // Only the LHA layer is replaced, and the real layers for the other formats do not take the
    // .lzh file.
    arc::installLayer(arc::Format::Lha, missing);
    const QString lzh = writeArchive(dir, QStringLiteral("a.lzh"),
                                     testsupport::lzhArchive({fileMember(QStringLiteral("a.bms"), "A")}));
    modArcGlobal::DetectArchiver(lzh);
    EXPECT_FALSE(oArc);
}

TEST_F(Detection, PlainTextLeavesOArcEmptyEvenWhenItHeldAWrapper) {
    // The wrapper set here must be dropped, both for a text file named .zip and for a missing
    // file.
    oArc = std::make_shared<cArcUnzip>();
    const QString text = writeArchive(dir, QStringLiteral("readme.zip"), "#TITLE plain text\r\n");
    modArcGlobal::DetectArchiver(text);
    EXPECT_FALSE(oArc);
    modArcGlobal::DetectArchiver(dir.filePath(QStringLiteral("missing.zip")));
    EXPECT_FALSE(oArc);
}

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The seams and sTempPath are saved before any change, so TearDown can put both back.
        savedSeams = platform::seams();
        savedTempPath = sTempPath;
        sTempPath = dir.path() + QLatin1Char('/');
        // Status text that would normally be shown is appended to `statuses` for the tests to
        // compare.
        platform::seams().status = [this](const QString& text) { statuses.append(text); };
    }
    void TearDown() override {
        platform::seams() = savedSeams;
        sTempPath = savedTempPath;
    }
    bool touch(const QString& path) { return testsupport::writeBytes(path, "x"); }

    QTemporaryDir dir;
    QStringList statuses;
    platform::Seams savedSeams;
    QString savedTempPath;
};

TEST_F(ScratchFolder, IsFoundUnderTheTemporaryFolder) {
    // The scratch folder is "bmtmp/" directly under sTempPath, with a trailing slash.
    EXPECT_EQ(modArcGlobal::ScratchFolder(), dir.path() + QStringLiteral("/bmtmp/"));
}

TEST_F(ScratchFolder, MissingFolderStillShowsTheStatus) {
    // Cleaning a scratch folder that does not exist shows the status and does not create the
    // folder.
    modArcGlobal::CleanScratchFolder();
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Cleaning up Temprary directory...")});
    EXPECT_FALSE(QFileInfo::exists(modArcGlobal::ScratchFolder()));
}

TEST_F(ScratchFolder, DeletesOnlyItsOwnFiles) {
    const QString scratch = modArcGlobal::ScratchFolder();
    ASSERT_TRUE(QDir().mkpath(scratch + QStringLiteral("sub")));
    ASSERT_TRUE(touch(scratch + QStringLiteral("a.bms")));
    ASSERT_TRUE(touch(scratch + QStringLiteral(".hidden.wav")));
    ASSERT_TRUE(touch(scratch + QStringLiteral("sub/kept.wav")));
    const QString outside = dir.filePath(QStringLiteral("outside.wav"));
    ASSERT_TRUE(touch(outside));
    // The link inside the scratch folder points at a file outside it, which must survive the
    // clean-up.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(scratch + QStringLiteral("link.wav")).constData()),
              0);

    modArcGlobal::CleanScratchFolder();

    // Hidden and system entries are listed too, so a leftover dot-file or link would show. Only
    // the subfolder may remain.
    EXPECT_EQ(QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("sub")});
    // Files inside subfolders are left alone, and the outside target still exists, so the link was
    // removed without its target being touched.
    EXPECT_TRUE(QFile::exists(scratch + QStringLiteral("sub/kept.wav")));
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(ScratchFolder, WithoutATemporaryFolderLeavesTheWorkingFolderAlone) {
    const QString working = dir.filePath(QStringLiteral("working"));
    ASSERT_TRUE(QDir().mkpath(working + QStringLiteral("/bmtmp")));
    ASSERT_TRUE(touch(working + QStringLiteral("/bmtmp/someone's.bms")));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working));
    // With an empty sTempPath, a relative "bmtmp" would resolve in the working folder, and the
    // test expects the file there to stay.
    sTempPath.clear();
    modArcGlobal::CleanScratchFolder();
    QDir::setCurrent(before);
    EXPECT_TRUE(QFile::exists(working + QStringLiteral("/bmtmp/someone's.bms")));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Cleaning up Temprary directory...")});
}

TEST_F(ScratchFolder, DoesNotFollowAScratchFolderThatIsALink) {
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(touch(elsewhere + QStringLiteral("/precious.bms")));
    // "bmtmp" is a link to another folder, and the clean-up must not delete anything through it.
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("bmtmp"))).constData()),
              0);
    modArcGlobal::CleanScratchFolder();
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/precious.bms")));
}

} // namespace
