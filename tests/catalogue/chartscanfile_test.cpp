// The file side of the header scan: finding the file that a catalogue path
// names, its date, the digests of its bytes, the extracted copy of an archive
// member, the catalogue's ScanChart around it, and the list texts of lengths
// and ranks.
#include "catalogue/bmslist.h"
#include "catalogue/chartscanfile.h"
#include "chart/charttext.h"
#include "chartwriter.h"
#include "digests.h"
#include "recordprinter.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string_view>

namespace {

// Copies exactly size() bytes, so a view need not end in a null character.
QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The lines, each followed by CR LF.
QByteArray chart(std::initializer_list<std::string_view> lines) {
    QByteArray text;
    // For example, chart({"#TITLE abc"}) is twelve bytes: the ten characters followed by CR and
    // LF.
    for (std::string_view line : lines)
        text += bytes(line) + "\r\n";
    return text;
}

// ---- the file ---------------------------------------------------------------------

class ChartFile : public ::testing::Test {
protected:
    // Asserting here stops the test before path() builds names under a temporary folder that could
    // not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    // Shared by the file tests: a title, a BPM and one note line, enough for the scan to fill
    // Title, BPM and Length.
    const QByteArray text = chart({"#TITLE abc", "#BPM 150", "#00901:01"});
};

TEST_F(ChartFile, PlainPathGetsNameFolderAndDate) {
    const QString file = path(QStringLiteral("song.bms"));
    ASSERT_TRUE(testsupport::writeFile(file, text));
    {
        // The inner scope destroys the QFile, closing it before the scan reads the file and its
        // time.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime(QDate(2024, 1, 15), QTime(6, 0, 0)), QFileDevice::FileModificationTime));
    }
    BMSData entry;
    scanChartFile(file, 4, entry);
    // 2024-01-15 is day 45306 after 1899-12-30; 06:00 is a quarter of a day.
    // The digests are those of the file's bytes.
    EXPECT_EQ(entry, (BMSData{.DirID = 4,
                              .Title = QStringLiteral("abc"),
                              .BPM = 150,
                              .Length = 17600,
                              .FileName = file,
                              .FileDate = 45306.25,
                              .Identity = testsupport::identityOf(text)}));
    // Unlike the archive form's extracted copy, a plain chart stays on disk after the scan.
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ChartFile, ArchiveFormReadsAndDeletesTheExtractedCopy) {
    // The archive form reads the member from sTempPath under its bare name, so the test puts the
    // copy there itself. The expected entry sets no FileDate.
    const QString copy = sTempPath + QStringLiteral("hard.bms");
    ASSERT_TRUE(testsupport::writeFile(copy, text));
    const QString archivePath = path(QStringLiteral("pack.zip>pack/hard.bms"));
    BMSData entry;
    scanChartFile(archivePath, 2, entry);
    // The digests are those of the member's bytes.
    EXPECT_EQ(entry, (BMSData{.DirID = 2,
                              .Title = QStringLiteral("abc"),
                              .BPM = 150,
                              .Length = 17600,
                              .FileName = archivePath,
                              .Identity = testsupport::identityOf(text)}));
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(ChartFile, ArchiveFormWithoutAPrivateFolderLeavesTheWorkingFolderAlone) {
    // The member's name in the working folder belongs to whoever put it there.
    QTemporaryDir working;
    ASSERT_TRUE(working.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    ASSERT_TRUE(testsupport::writeFile(working.filePath(QStringLiteral("hard.bms")), text));
    // sTempPath is emptied for this one scan, and it is restored together with the working folder
    // before any expectation runs.
    const QString tempPath = std::exchange(sTempPath, QString());
    BMSData entry;
    scanChartFile(path(QStringLiteral("pack.zip>pack/hard.bms")), 2, entry);
    sTempPath = tempPath;
    QDir::setCurrent(before);
    // With no private folder nothing is read, so the entry keeps its defaults and the working
    // folder's hard.bms is not deleted.
    EXPECT_EQ(entry, BMSData{});
    EXPECT_TRUE(QFile::exists(working.filePath(QStringLiteral("hard.bms"))));
}

TEST_F(ChartFile, FileNamedWithGreaterThanIsAPlainPath) {
    const QString file = path(QStringLiteral("a>b.bms"));
    ASSERT_TRUE(testsupport::writeFile(file, text));
    // A decoy at sTempPath/b.bms: if the name were split at > the scan would read the title other
    // and delete the decoy, and the test removes it afterwards.
    ASSERT_TRUE(testsupport::writeFile(sTempPath + QStringLiteral("b.bms"), chart({"#TITLE other"})));
    BMSData entry;
    scanChartFile(file, 1, entry);
    EXPECT_EQ(entry.Title, QStringLiteral("abc"));
    EXPECT_GT(entry.FileDate, 0.0);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(sTempPath + QStringLiteral("b.bms")));
    QFile::remove(sTempPath + QStringLiteral("b.bms"));
}

TEST_F(ChartFile, MissingFileLeavesTheEntryAsItWas) {
    BMSData entry;
    scanChartFile(path(QStringLiteral("none.bms")), 3, entry);
    scanChartFile(path(QStringLiteral("pack.zip>none.bms")), 3, entry);
    // A missing plain file, a missing archive member and a folder all leave the entry exactly as
    // it was.
    scanChartFile(dir.path(), 3, entry);
    EXPECT_EQ(entry, BMSData{});
}

TEST_F(ChartFile, EmptyFileGetsNameFolderDateAndTheDigestsOfNothing) {
    const QString file = path(QStringLiteral("empty.bms"));
    ASSERT_TRUE(testsupport::writeFile(file, QByteArray()));
    BMSData entry;
    scanChartFile(file, 5, entry);
    EXPECT_EQ(entry.FileName, file);
    EXPECT_EQ(entry.DirID, 5);
    EXPECT_GT(entry.FileDate, 0.0);
    EXPECT_EQ(entry.Length, 0);
    // This is the well-known MD5 of zero bytes.
    EXPECT_EQ(chartidentity::hex(entry.Identity.Md5), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(entry.Identity, testsupport::identityOf(QByteArray()));
}

TEST_F(ChartFile, ChartBeyondTheBoundIsNotReadAndGetsNoDigests) {
    const QString file = path(QStringLiteral("huge.bms"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte past kMaxChartBytes: the name is still recorded, but neither scanChartFile nor
    // digestChartFile produces digests.
    ASSERT_TRUE(f.resize(charttext::kMaxChartBytes + 1));
    f.close();
    BMSData entry;
    scanChartFile(file, 1, entry);
    EXPECT_EQ(entry.FileName, file);
    EXPECT_FALSE(entry.Identity.Known);
    ChartIdentity identity;
    EXPECT_FALSE(digestChartFile(file, identity));
    EXPECT_FALSE(identity.Known);
}

// ---- the catalogue's entry -------------------------------------------------------------

class ScanChartEntry : public ChartFile {
protected:
    void SetUp() override {
        ChartFile::SetUp();
        // The status lambda captures this, so TearDown replaces it with a no-op that does not
        // outlive the fixture.
        platform::seams().status = [this](const QString& text) { shown << text; };
        tBMSData = BMSData{};
        // Two blank entries fill slots 1 and 2, the only slots ScanChart is allowed to write.
        list.ListAddtData(0);
        list.ListAddtData(0);
    }
    void TearDown() override {
        platform::seams().status = [](const QString&) {};
    }

    BMSData entry(qint32 index) {
        // GetlBMSsData copies the slot into the global tBMSData, and entry returns a copy of that.
        list.GetlBMSsData(index);
        return tBMSData;
    }

    QStringList shown;
    clsBMSList list;
};

TEST_F(ScanChartEntry, FillsItsSlotAndShowsThePath) {
    const QString file = path(QStringLiteral("song.bms"));
    ASSERT_TRUE(testsupport::writeFile(file, text));
    // Index 2 with folder 3: only slot 2 changes, and the status line shows the path after the
    // reading prefix exactly once.
    list.ScanChart(file, 2, 3);
    EXPECT_EQ(shown, QStringList{QStringLiteral("BMS読み込み中... ") + file});
    const BMSData filled = entry(2);
    EXPECT_EQ(filled.FileName, file);
    EXPECT_EQ(filled.DirID, 3);
    EXPECT_EQ(filled.Title, QStringLiteral("abc"));
    EXPECT_EQ(filled.Length, 17600);
    EXPECT_EQ(entry(1), BMSData{});
}

TEST_F(ScanChartEntry, Utf8TextsSurviveTheListFile) {
    // Hangul has no code-page-932 form; the kana and kanji do.
    const QString file = path(QStringLiteral("노래.bms"));
    // The bytes begin with a UTF-8 byte-order mark, and the title, artist and genre must come back
    // unchanged through ListSave and ListLoad.
    ASSERT_TRUE(testsupport::writeFile(file, "\xEF\xBB\xBF#TITLE 노래\r\n#ARTIST 歌手\r\n#GENRE ポップ\r\n"));
    list.ScanChart(file, 2, 0);
    const QString listFile = path(QStringLiteral("list.vsk"));
    ASSERT_TRUE(list.ListSave(listFile, false));
    clsBMSList loaded;
    ASSERT_TRUE(loaded.ListLoad(listFile, false));
    loaded.GetlBMSsData(2);
    EXPECT_EQ(tBMSData.Title, QStringLiteral("노래"));
    EXPECT_EQ(tBMSData.Artist, QStringLiteral("歌手"));
    EXPECT_EQ(tBMSData.Genre, QStringLiteral("ポップ"));
    EXPECT_EQ(tBMSData.FileName, file);
}

TEST_F(ScanChartEntry, IndexWithoutSlotChangesNoEntryButRemovesTheCopy) {
    const QString copy = sTempPath + QStringLiteral("hard.bms");
    ASSERT_TRUE(testsupport::writeFile(copy, text));
    // Index 3 is past the two slots and index 0 is not a slot. Neither scan changes an entry or
    // the count, yet the archive scan still deletes the extracted copy.
    list.ScanChart(path(QStringLiteral("pack.zip>pack/hard.bms")), 3, 1);
    list.ScanChart(path(QStringLiteral("song.bms")), 0, 1);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(list.lBMSsCount(), 2);
    EXPECT_EQ(entry(0), BMSData{});
    EXPECT_EQ(entry(1), BMSData{});
    EXPECT_EQ(entry(2), BMSData{});
}

// ---- list texts ----------------------------------------------------------------------

struct LenCase {
    // The name is used as the instance suffix by the generator below.
    const char* name;
    qint32 length;
    const char* text;
};
class LenStr : public ::testing::TestWithParam<LenCase> {};
TEST_P(LenStr, IsMinutesAndSeconds) {
    EXPECT_EQ(clsBMSList::GetLenStr(GetParam().length), QString::fromLatin1(GetParam().text));
}
// 59999 gives 00:59, so seconds are truncated rather than rounded; 6000000 gives 100:00, so
// minutes grow past two digits.
INSTANTIATE_TEST_SUITE_P(Lengths, LenStr,
                         ::testing::Values(LenCase{"Zero", 0, "00:00"}, LenCase{"ShortChart", 17600, "00:17"},
                                           LenCase{"JustUnderAMinute", 59999, "00:59"},
                                           LenCase{"TwoMinutesFive", 125000, "02:05"},
                                           LenCase{"HundredMinutes", 6000000, "100:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RankStr, NamesTheFourRanks) {
    EXPECT_EQ(clsBMSList::GetRankStr(0), QStringLiteral("V.HARD"));
    EXPECT_EQ(clsBMSList::GetRankStr(1), QStringLiteral("HARD"));
    EXPECT_EQ(clsBMSList::GetRankStr(2), QStringLiteral("NORMAL"));
    EXPECT_EQ(clsBMSList::GetRankStr(3), QStringLiteral("EASY"));
    // Any rank outside 0 to 3, negative ones included, maps to five question marks.
    for (int other : {4, 255, -1})
        EXPECT_EQ(clsBMSList::GetRankStr(other), QStringLiteral("?????")) << other;
}

} // namespace
