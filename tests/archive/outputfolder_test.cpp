// The folder that members are extracted into must be one that only this user
// can write to, named by its full path: otherwise others could plant files
// that are then read as charts, or the members would land wherever the
// program was started.
#include "archive/libarchivelayer.h"
#include "archive/resultcodes.h"
#include "archive/safeextract.h"
#include "archive/scratchfiles.h"
#include "formatcases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace archivetest;
using testsupport::fileMember;

namespace {

// A folder in `dir` with the given mode, or the path of one still to be made.
QString folderWithMode(const QTemporaryDir& dir, mode_t mode) {
    const QString path = dir.filePath(QStringLiteral("out"));
    if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), mode) != 0) return {};
    return path + QLatin1Char('/');
}

struct FolderCase {
    const char* name;
    QString (*prepare)(const QTemporaryDir& dir); // the output folder as a command names it
    bool taken;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

class OutputFolderChoice : public ::testing::TestWithParam<FolderCase> {};

TEST_P(OutputFolderChoice, TakesOnlyAPrivateFolderNamedInFull) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = GetParam().prepare(dir);
    qint32 error = arc::code::Success;
    const auto folder = arc::OutputFolder::open(path, error);
    EXPECT_EQ(folder.has_value(), GetParam().taken) << path.toStdString();
    EXPECT_EQ(error, GetParam().taken ? arc::code::Success : arc::code::CannotMakeFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, OutputFolderChoice,
    ::testing::Values(
        FolderCase{"Private", [](const QTemporaryDir& d) { return folderWithMode(d, 0700); }, true},
        FolderCase{"ReadableByOthers", [](const QTemporaryDir& d) { return folderWithMode(d, 0755); }, true},
        FolderCase{"MadeForTheExtraction",
                   [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("new/er/")); }, true},
        FolderCase{"Empty", [](const QTemporaryDir&) { return QString(); }, false},
        FolderCase{"RelativeToTheWorkingFolder",
                   [](const QTemporaryDir&) { return QStringLiteral("bmtmp/"); }, false},
        FolderCase{"WritableByEveryone", [](const QTemporaryDir& d) { return folderWithMode(d, 0777); },
                   false},
        FolderCase{"SharedLikeTheSystemTemporaryFolder",
                   [](const QTemporaryDir& d) { return folderWithMode(d, 01777); }, false},
        FolderCase{"WritableByTheGroup", [](const QTemporaryDir& d) { return folderWithMode(d, 0770); },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFolder, MadeForTheExtractionIsPrivate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qint32 error = arc::code::Success;
    ASSERT_TRUE(arc::OutputFolder::open(dir.filePath(QStringLiteral("bmtmp/")), error));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("bmtmp"))).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// A link planted under the folder's name is never followed: the clean-up
// refuses it, so extraction through it would leave files nobody removes.
TEST(OutputFolder, LinkInItsPlaceIsReplacedByAFreshFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QString out = dir.filePath(QStringLiteral("bmtmp"));
    ASSERT_TRUE(QFile::link(target, out));
    const QString archive = writeArchive(dir, QStringLiteral("pack.zip"),
                                         testsupport::zipArchive({fileMember(QStringLiteral("a.bms"), "A")}));
    arc::LibarchiveLayer layer(arc::Format::Zip);
    QByteArray output(100, '\0');
    EXPECT_EQ(
        layer.command(0, QStringLiteral("-x ") + archive + QLatin1Char(' ') + out + QStringLiteral("/ a.bms"),
                      output),
        arc::code::Success);
    EXPECT_FALSE(QFileInfo(out).isSymLink());
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/a.bms")));
    EXPECT_TRUE(QDir(target).isEmpty()) << "nothing went through the link";
}

// The folder of one extraction goes with what it holds, and a link planted in
// it goes without its target being touched.
TEST(ExtractionFolder, GoesWithWhatItHoldsAndFollowsNoLink) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString keep = dir.filePath(QStringLiteral("keep.bms"));
    ASSERT_TRUE(testsupport::writeBytes(keep, "mine"));
    QString made;
    {
        const std::optional<arc::ExtractionFolder> folder = arc::ExtractionFolder::make(dir.path());
        ASSERT_TRUE(folder.has_value());
        made = folder->path();
        ASSERT_TRUE(made.endsWith(QLatin1Char('/')));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        ASSERT_TRUE(testsupport::writeBytes(made + QStringLiteral("a.bms"), "A"));
        ASSERT_TRUE(QFile::link(keep, made + QStringLiteral("link.bms")));
        EXPECT_NE(arc::ExtractionFolder::make(dir.path())->path(), made) << "each extraction has its own";
    }
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_EQ(readAll(keep), "mine");
}

TEST(OutputFolder, OfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    QTemporaryDir dir;
    const QString path = folderWithMode(dir, 0700);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    qint32 error = arc::code::Success;
    EXPECT_FALSE(arc::OutputFolder::open(path, error));
    EXPECT_EQ(error, arc::code::CannotMakeFolder);
}

// What the player's command looks like without a temporary folder: the scratch
// folder's name alone. Nothing may be written in the working folder.
TEST(OutputFolder, ExtractionWithoutAFullPathWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archive = writeArchive(dir, QStringLiteral("pack.zip"),
                                         testsupport::zipArchive({fileMember(QStringLiteral("a.bms"), "A")}));
    ASSERT_FALSE(archive.isEmpty());
    const QString working = dir.filePath(QStringLiteral("working"));
    ASSERT_TRUE(QDir().mkpath(working));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working));
    arc::LibarchiveLayer layer(arc::Format::Zip);
    QByteArray output(100, '\0');
    const qint32 result =
        layer.command(0, QStringLiteral("-x ") + archive + QStringLiteral(" bmtmp/ a.bms"), output);
    QDir::setCurrent(before);
    EXPECT_EQ(result, arc::code::CannotMakeFolder);
    EXPECT_FALSE(QDirIterator(working, QDir::AllEntries | QDir::NoDotAndDotDot).hasNext());
}

} // namespace
