// Where the program keeps default.vsk and vesk.ini: beside a copy run from its
// build or an unpacked folder, in the user's data folder for an installed one.
#include "support/platform.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary root. makeFolder creates a path under it, parents included, and
// returns that path.
class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    QString makeFolder(const QString& relative) {
        const QString path = root.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path)) << relative.toStdString();
        return path;
    }

    static QString dataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

    QTemporaryDir root;
};

// None of these folders has share/applications beside it, and each must count as not installed and
// serve as its own program folder.
TEST_F(ProgramFolder, CopiesRunFromABuildOrAnUnpackedFolderKeepTheirFilesBesideThem) {
    for (const char* relative : {"build/src/app", "vesk-0.1", "prefix-without-share/bin", "bin"}) {
        SCOPED_TRACE(relative);
        const QString folder = makeFolder(QString::fromLatin1(relative));
        EXPECT_FALSE(platform::isInstalledProgramFolder(folder));
        EXPECT_EQ(platform::programFolderFor(folder), folder);
    }
}

// A bin folder with share/applications beside it counts as installed, also when reached through a
// link, and so does /usr/bin. All three map to the user's data folder, which must exist
// afterwards.
TEST_F(ProgramFolder, InstalledCopiesUseTheUsersDataFolder) {
    const QString bin = makeFolder(QStringLiteral("prefix/bin"));
    makeFolder(QStringLiteral("prefix/share/applications"));
    ASSERT_TRUE(QFile::link(bin, root.filePath(QStringLiteral("linked"))));
    for (const QString& folder : {bin, root.filePath(QStringLiteral("linked")), QStringLiteral("/usr/bin")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(platform::isInstalledProgramFolder(folder));
        EXPECT_EQ(platform::programFolderFor(folder), dataFolder());
    }
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir()) << "made when missing";
}

// Empty text, standing for an unknown executable folder, falls back to the data folder.
TEST_F(ProgramFolder, WithoutAnExecutableFolderTheDataFolderServes) {
    EXPECT_EQ(platform::programFolderFor(QString()), dataFolder());
}

} // namespace
