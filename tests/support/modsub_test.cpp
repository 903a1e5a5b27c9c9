/*
 * Checks modSub and modGeneral helpers against fixed inputs: the extension, quoting and name part
 * of a path, minute-and-second text, temporary names and the private temporary folder, whether a
 * path is a usable file, and where an archive mark falls in a path. The table-driven suites take
 * rows whose name becomes the test's name. The temporary-folder tests spoil the per-user folder
 * under the system temporary path, either by opening its permissions or by putting a link there,
 * and then remove what they made. TemporaryFolderAt redirects TMPDIR for the span of a single
 * call.
 */
#include "support/globals.h"
#include "support/modgeneral.h"
#include "support/modsub.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>

namespace {

// One row of a string table. Its name becomes the test's name, so it must be unique and made only
// of letters, digits or underscores.
struct TextCase {
    const char* name;
    QString input;
    QString expected;
};

class ExtStr : public ::testing::TestWithParam<TextCase> {};
// Upper-cases the text after the last dot of the name part. A name without a dot counts whole, so
// "/charts.old/readme" gives "README" and "bms" gives "BMS", while a trailing dot gives empty
// text.
TEST_P(ExtStr, IsTheUpperCaseTextAfterTheLastDotOfTheName) {
    EXPECT_EQ(modSub::GetExtStr(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Paths, ExtStr,
    ::testing::Values(TextCase{"ChartExtension", QStringLiteral("/charts/song.bme"), QStringLiteral("BME")},
                      TextCase{"DotOfTheFolderDoesNotCount", QStringLiteral("/charts.old/readme"),
                               QStringLiteral("README")},
                      TextCase{"NameWithoutDotIsItsOwnExtension", QStringLiteral("bms"),
                               QStringLiteral("BMS")},
                      TextCase{"TrailingDotGivesEmpty", QStringLiteral("/a/name."), QString()},
                      TextCase{"MixedCase", QStringLiteral("/a/Song.BmS"), QStringLiteral("BMS")}),
    [](const auto& info) { return std::string(info.param.name); });

class QuotePathCase : public ::testing::TestWithParam<TextCase> {};
// Only a space brings quotes. They are added around the whole text even when it is already quoted,
// and a tab does not count as a space.
TEST_P(QuotePathCase, QuotesOnlyTextWithABlank) {
    EXPECT_EQ(modSub::QuotePath(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Texts, QuotePathCase,
    ::testing::Values(TextCase{"Blank", QStringLiteral("/a b/c"), QStringLiteral("\"/a b/c\"")},
                      TextCase{"AlreadyQuoted", QStringLiteral("\"/a b\""), QStringLiteral("\"\"/a b\"\"")},
                      TextCase{"NoBlank", QStringLiteral("/ab/c"), QStringLiteral("/ab/c")},
                      TextCase{"TabIsNoBlank", QStringLiteral("/a\tb"), QStringLiteral("/a\tb")}),
    [](const auto& info) { return std::string(info.param.name); });

// Only '/' separates, so backslashes stay in the name, and a path ending in '/' has an empty name.
TEST(NamePart, IsTheTextAfterTheLastSeparator) {
    EXPECT_EQ(modSub::GetNamePart(QStringLiteral("/a/b/c.bms")), QStringLiteral("c.bms"));
    EXPECT_EQ(modSub::GetNamePart(QStringLiteral("c.bms")), QStringLiteral("c.bms"));
    EXPECT_EQ(modSub::GetNamePart(QStringLiteral("a\\b\\c.bms")), QStringLiteral("a\\b\\c.bms"));
    EXPECT_EQ(modSub::GetNamePart(QStringLiteral("/a/b/")), QString());
}

struct TimeCase {
    const char* name;
    qint32 ms;
    const char* expected;
};
class TimeStr : public ::testing::TestWithParam<TimeCase> {};
// Minutes and seconds are each cut toward zero on their own and padded to two digits with no upper
// limit. So 125000 ms gives "02:05", 6000000 gives "100:00", and -65000 gives -1 minute and -5
// seconds, "-01:-05".
TEST_P(TimeStr, GivesMinutesAndSecondsCutTowardZero) {
    EXPECT_EQ(modGeneral::GetTimeStr(GetParam().ms), QString::fromLatin1(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(Times, TimeStr,
                         ::testing::Values(TimeCase{"Zero", 0, "00:00"},
                                           TimeCase{"JustUnderAMinute", 59999, "00:59"},
                                           TimeCase{"TwoMinutesFive", 125000, "02:05"},
                                           TimeCase{"HundredMinutes", 6000000, "100:00"},
                                           TimeCase{"NegativeSeconds", -5000, "00:-05"},
                                           TimeCase{"NegativeMinutes", -65000, "-01:-05"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two calls in a row must give different names, each lying directly in sTempPath under the fixed
// prefix.
TEST(TempName, TwoCallsGiveTwoNamesInTheTemporaryFolderWithThePrefix) {
    const QString first = modSub::GetTempName();
    const QString second = modSub::GetTempName();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(sTempPath + QStringLiteral("nhQrD")));
}

// lstat looks at the entry itself, so a link would not pass as a folder. Only owner read, write
// and search may be set, and later calls must return the same text.
TEST(TempDir, IsAPrivateFolderOfOurOwn) {
    const QString dir = modSub::GetTempDir();
    ASSERT_TRUE(dir.endsWith(QLatin1Char('/')));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(modSub::GetTempDir(), dir) << "the same folder serves every call";
}

// A world-writable folder already at the usual per-user path must be passed over for another
// folder with mode 0700. Both folders are removed afterwards.
TEST(TempDir, AFolderOpenToOthersIsNotUsed) {
    const QString usual = QDir::tempPath() + QStringLiteral("/vesk-") + QString::number(::getuid());
    QDir(usual).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(usual));
    ::chmod(QFile::encodeName(usual).constData(), 0777);
    const QString dir = modSub::GetTempDir();
    EXPECT_NE(dir, usual + QLatin1Char('/'));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    QDir(usual).removeRecursively();
    QDir(dir).removeRecursively();
}

// A link at the usual path must not be used, even though the folder it leads to is limited to its
// owner.
TEST(TempDir, ALinkInItsPlaceIsNotFollowed) {
    QTemporaryDir elsewhere;
    const QString usual = QDir::tempPath() + QStringLiteral("/vesk-") + QString::number(::getuid());
    QDir(usual).removeRecursively();
    ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0700);
    ASSERT_TRUE(QFile::link(elsewhere.path(), usual));
    const QString dir = modSub::GetTempDir();
    EXPECT_FALSE(dir.startsWith(usual + QLatin1Char('/')));
    // Removes only the link; QTemporaryDir deletes the folder it led to.
    QFile::remove(usual);
    QDir(dir).removeRecursively();
}

// Points the system temporary folder elsewhere for the life of the object.
class TemporaryFolderAt {
public:
    // Saves the old value so the destructor puts it back when the scope ends.
    explicit TemporaryFolderAt(const QString& path)
        : saved_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolderAt() { qputenv("TMPDIR", saved_); }

private:
    QByteArray saved_;
};

struct NoFolderCase {
    const char* name;
    QString (*where)(const QTemporaryDir& dir); // the system temporary folder
};

// Lets gtest print a row by its name instead of the raw bytes of its function pointer.
void PrintTo(const NoFolderCase& c, std::ostream* out) {
    *out << c.name;
}

class NoPrivateFolder : public ::testing::TestWithParam<NoFolderCase> {};

// given starts as non-empty text, so a call that never set it cannot pass as an empty result. The
// inner scope restores TMPDIR as soon as the call returns.
TEST_P(NoPrivateFolder, GivesNoFolderRatherThanASharedOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile(dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly));
    QString given = QStringLiteral("not asked");
    {
        TemporaryFolderAt elsewhere(GetParam().where(dir));
        given = modSub::GetTempDir();
    }
    EXPECT_EQ(given, QString());
}

// TMPDIR points either at a regular file or below a folder that does not exist, and both cases
// must give empty text rather than some other folder.
INSTANTIATE_TEST_SUITE_P(Cases, NoPrivateFolder,
                         ::testing::Values(NoFolderCase{"TemporaryFolderIsAFile",
                                                        [](const QTemporaryDir& d) {
                                                            return d.filePath(QStringLiteral("file"));
                                                        }},
                                           NoFolderCase{"TemporaryFolderIsMissing",
                                                        [](const QTemporaryDir& d) {
                                                            return d.filePath(QStringLiteral("gone/tmp"));
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TempName, IsEmptyWithoutAPrivateFolder) {
    // std::exchange empties sTempPath and keeps the old value, which is put back before the check.
    const QString tempPath = std::exchange(sTempPath, QString());
    const QString name = modSub::GetTempName();
    sTempPath = tempPath;
    EXPECT_EQ(name, QString());
}

// make writes content, one byte by default, to a file in this test's own temporary folder and
// returns the file's path.
class FileExistsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString make(const QString& name, const QByteArray& content = "x") {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
};

// Empty and read-only files count. A name starting with a dot, a folder, a missing path and empty
// text do not.
TEST_F(FileExistsTest, PlainFilesCountOthersDoNot) {
    EXPECT_TRUE(modGeneral::FileExists(make(QStringLiteral("song.bms"))));
    EXPECT_TRUE(modGeneral::FileExists(make(QStringLiteral("empty.bms"), QByteArray())));
    const QString readOnly = make(QStringLiteral("ro.bms"));
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    EXPECT_TRUE(modGeneral::FileExists(readOnly));
    EXPECT_FALSE(modGeneral::FileExists(make(QStringLiteral(".hidden.bms"))));
    EXPECT_FALSE(modGeneral::FileExists(dir.path()));
    EXPECT_FALSE(modGeneral::FileExists(dir.filePath(QStringLiteral("missing.bms"))));
    EXPECT_FALSE(modGeneral::FileExists(QString()));
}

// Links are followed: one to an existing file counts, while a dangling one does not.
TEST_F(FileExistsTest, ALinkToAFileCountsALinkToNothingDoesNot) {
    const QString target = make(QStringLiteral("target.bms"));
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("link.bms"))));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling.bms"))));
    EXPECT_TRUE(modGeneral::FileExists(dir.filePath(QStringLiteral("link.bms"))));
    EXPECT_FALSE(modGeneral::FileExists(dir.filePath(QStringLiteral("dangling.bms"))));
}

// ArchiveMark gives the index, in the full path, of the '>' that follows an archive file that
// exists, or -1. With base ending in '/', "pack.zip>x.bms" marks at base.size() + 8, just past the
// eight characters of pack.zip. The second path passes over the " > " in its folder and archive
// names and lands at 25, because "old > new/best > rest.zip" exists. A missing archive is marked
// at the first '>', index 5. An existing file whose name holds " > " gives -1.
TEST_F(FileExistsTest, ArchiveMarkIsTheOneAfterTheArchiveThatExists) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("old > new")));
    make(QStringLiteral("pack.zip"));
    make(QStringLiteral("old > new/best > rest.zip"));
    make(QStringLiteral("a > b.bms"));
    const QString base = dir.path() + QLatin1Char('/');
    const struct {
        const char* name;
        QString path;
        qsizetype mark; // counted from the end of base; -1 for a plain path
    } cases[] = {
        {"archive and member without other marks", QStringLiteral("pack.zip>x.bms"), 8},
        {"marks in the folder, the archive and the member",
         QStringLiteral("old > new/best > rest.zip>in > side/a > b.bms"), 25},
        {"a file whose name holds the mark is plain", QStringLiteral("a > b.bms"), -1},
        {"a missing archive is marked at the first", QStringLiteral("gone > x.zip>y.bms"), 5},
        {"no mark at all", QStringLiteral("song.bms"), -1},
    };
    for (const auto& c : cases) {
        const qsizetype mark = modGeneral::ArchiveMark(base + c.path);
        EXPECT_EQ(mark, c.mark < 0 ? -1 : base.size() + c.mark) << c.name;
    }
}

} // namespace
