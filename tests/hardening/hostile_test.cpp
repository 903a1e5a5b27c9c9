// Hostile input from end to end, through the catalogue, the player, the list
// file and the settings: nothing crashes, nothing takes longer than its work,
// memory stays bounded, nothing is written outside the folders the program
// owns, and what goes wrong goes wrong the way the program says it does.
#include "archivewriters.h"
#include "catalogue/bmslist.h"
#include "catalogue/listfilecodec.h"
#include "catalogue_testing.h"
#include "foldersnapshot.h"
#include "foldertrees.h"
#include "importfixtures.h"
#include "mainwindow/filebytes.h"
#include "mainwindow/settings.h"
#include "peakmemory.h"
#include "privatetempfixture.h"
#include "player/chart.h"
#include "player/chartreader.h"
#include "player/loader.h"
#include "player/openaldevice.h"
#include "player/samples.h"
#include "soundwriter.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <utility>

namespace {

using hardening::expectPeakBelow;
using hardening::peakMemoryMb;
using hardening::resetPeakMemory;
using testsupport::fileMember;

class HostileTest : public hardening::PrivateTempTest {
protected:
    QStringList titles() const { return cattest::titles(list); }

    // Everything under the test folder but the private temporary folder.
    std::map<QString, QByteArray> outsideTheTemporaryFolder() const {
        auto entries = testsupport::folderSnapshot(root.path());
        std::erase_if(entries, [this](const auto& entry) { return entry.first.startsWith(sTempPath); });
        return entries;
    }
};

// ---- archives -------------------------------------------------------------

const QByteArray kChart = testsupport::simpleChart(QStringLiteral("ok"));

TEST_F(HostileTest, ArchiveMembersThatAimOutsideLandNowhereOnImportOrPlay) {
    ASSERT_TRUE(testsupport::writeBytes(path(QStringLiteral("target.bms")), "original"));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("pack"))));
    // Every way a name can lead out of the folder it is extracted into.
    const QList<testsupport::ArchiveMember> members = {
        fileMember(QStringLiteral("../escape.bms"), kChart),
        fileMember(QStringLiteral("..\\escape-backslash.bms"), kChart),
        fileMember(QStringLiteral("song/../../escape-inner.bms"), kChart),
        fileMember(QStringLiteral("./../escape-dot.bms"), kChart),
        fileMember(path(QStringLiteral("absolute.bms")), kChart),
        fileMember(QStringLiteral("C:\\drive.bms"), kChart),
        fileMember(QStringLiteral("C:drive-relative.bms"), kChart),
        fileMember(QStringLiteral("\\\\server\\share\\unc.bms"), kChart),
        testsupport::linkMember(QStringLiteral("link.bms"), path(QStringLiteral("target.bms"))),
        testsupport::linkMember(QStringLiteral("up"), root.path()),
        fileMember(QStringLiteral("up/through-link.bms"), kChart),
        fileMember(QStringLiteral("ok.bms"), kChart),
    };
    for (const auto& [name, bytes] :
         {std::pair{QStringLiteral("hostile.zip"), testsupport::zipArchive(members)},
          std::pair{QStringLiteral("hostile.7z"), testsupport::sevenZipArchive(members)}}) {
        SCOPED_TRACE(qPrintable(name));
        const QString archive = path(QStringLiteral("pack/") + name);
        ASSERT_TRUE(testsupport::writeBytes(archive, bytes));
        const auto before = outsideTheTemporaryFolder();
        list.ListClear();

        list.ListAdd(archive, 0);
        ASSERT_TRUE(modBMPlay::PrepareChart(archive + QStringLiteral(">ok.bms")));
        EXPECT_EQ(modBMPlay::chart.CurrentChart.Title, QStringLiteral("ok"));

        EXPECT_EQ(outsideTheTemporaryFolder(), before);
        EXPECT_TRUE(titles().contains(QStringLiteral("ok")));
        // In the scratch folder nothing but plain files, each by its bare name.
        for (const auto& [entry, what] : testsupport::folderSnapshot(sTempPath)) {
            if (entry == sTempPath + QStringLiteral("bmtmp")) continue;
            EXPECT_TRUE(what.startsWith("file:")) << qPrintable(entry);
            EXPECT_EQ(QFileInfo(entry).path() + QLatin1Char('/'), sTempPath + QStringLiteral("bmtmp/"))
                << qPrintable(entry);
        }
    }
}

// A member that inflates from a small archive to more than any chart: the
// import keeps its name with empty values, the player refuses it, memory
// stays far below its size, and no copy stays behind. In the solid 7z the
// bomb is decompressed on the way to the chart after it, all the same.
TEST_F(HostileTest, ArchiveBombIsExtractedWithinLimitsAndReadByNobody) {
    constexpr qsizetype kBombBytes = qsizetype(80) << 20;
    using Writer = QByteArray (*)(const QList<testsupport::ArchiveMember>&);
    const std::pair<QString, Writer> kinds[] = {
        {QStringLiteral("bomb.zip"), [](const auto& members) { return testsupport::zipArchive(members); }},
        {QStringLiteral("bomb.7z"),
         [](const auto& members) { return testsupport::sevenZipArchive(members); }},
    };
    for (const auto& [name, write] : kinds) {
        SCOPED_TRACE(qPrintable(name));
        const QString archive = path(name);
        {
            QByteArray bomb = kChart;
            bomb.append(kBombBytes - bomb.size(), ' ');
            ASSERT_TRUE(
                testsupport::writeBytes(archive, write({fileMember(QStringLiteral("bomb.bms"), bomb),
                                                        fileMember(QStringLiteral("ok.bms"), kChart)})));
        }
        ASSERT_LT(QFileInfo(archive).size(), kBombBytes / 100) << "not much of a bomb";
        list.ListClear();
        resetPeakMemory();
        const qint64 startMb = peakMemoryMb();

        list.ListAdd(archive, 0);
        EXPECT_EQ(titles(), (QStringList{QString(), QStringLiteral("ok")}));
        EXPECT_EQ(list.tables().entries[1].FileName, archive + QStringLiteral(">bomb.bms"));
        EXPECT_FALSE(modBMPlay::PrepareChart(archive + QStringLiteral(">bomb.bms")));
        EXPECT_TRUE(modBMPlay::PrepareChart(archive + QStringLiteral(">ok.bms")));
        expectPeakBelow(startMb, 48);
        EXPECT_FALSE(QFileInfo::exists(sTempPath + QStringLiteral("bomb.bms"))) << "the import's copy stayed";
    }
}

// More members than a table of contents holds: the listing stops at its
// limit, the import takes the charts up to there, and nothing is left behind.
TEST_F(HostileTest, ArchiveOfMoreMembersThanATableHoldsIsTakenUpToTheLimit) {
    constexpr int kMembers = 40000;
    QList<testsupport::ArchiveMember> members;
    members.reserve(kMembers);
    for (int i = 0; i < kMembers; ++i)
        members.append(fileMember(QStringLiteral("c%1.bms").arg(i), "#TITLE c\r\n"));
    const QString archive = path(QStringLiteral("many.zip"));
    ASSERT_TRUE(
        testsupport::writeBytes(archive, testsupport::zipArchive(members, testsupport::NameCoding::Cp932,
                                                                 testsupport::ZipMethod::Store)));
    list.ListAdd(archive, 0);
    EXPECT_EQ(list.lBMSsCount(), 32767);
    EXPECT_EQ(list.tables().entries[32767].Title, QStringLiteral("c"));
    EXPECT_EQ(QDir(sTempPath).entryList(QDir::Files | QDir::Hidden), QStringList()) << "copies stayed";
}

// ---- charts ---------------------------------------------------------------

// Larger than any chart: neither the scan nor the player reads it, and the
// entry keeps its name and date with empty values.
TEST_F(HostileTest, ChartOfTwoHundredMegabytesIsNotRead) {
    const QString chart = path(QStringLiteral("huge.bms"));
    {
        QFile file(chart);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(kChart), kChart.size());
        ASSERT_TRUE(file.resize(qint64(200) << 20)); // sparse: the rest reads as NULs
    }
    resetPeakMemory();
    const qint64 startMb = peakMemoryMb();
    list.ListAdd(chart, 0);
    ASSERT_EQ(list.lBMSsCount(), 1);
    EXPECT_EQ(list.tables().entries[1].FileName, chart);
    EXPECT_EQ(list.tables().entries[1].Title, QString());
    EXPECT_NE(list.tables().entries[1].FileDate, 0.0);
    EXPECT_FALSE(modBMPlay::PrepareChart(chart));
    expectPeakBelow(startMb, 16);
}

struct LongLineCase {
    const char* name;
    QByteArray before; // the line up to its long part
    QByteArray unit;   // repeated to fill 50 MB
};

class LongLine : public HostileTest, public ::testing::WithParamInterface<LongLineCase> {};

// One line of 50 MB in a chart small enough to be read: the scan and the
// player take it in time that grows with its length and memory bounded by it.
TEST_P(LongLine, IsReadByTheScanAndThePlayerInBoundedMemory) {
    constexpr qsizetype kLineBytes = qsizetype(50) << 20;
    const QString chart = path(QStringLiteral("long.bms"));
    {
        QByteArray text = "#TITLE long\r\n#BPM 150\r\n#00211:0101\r\n" + GetParam().before;
        text.reserve(text.size() + kLineBytes + 2);
        while (text.size() < kLineBytes)
            text += GetParam().unit;
        text += "\r\n#00311:01\r\n";
        ASSERT_TRUE(testsupport::writeBytes(chart, text));
    }
    resetPeakMemory();
    const qint64 startMb = peakMemoryMb();
    list.ListAdd(chart, 0);
    ASSERT_EQ(list.lBMSsCount(), 1);
    EXPECT_EQ(list.tables().entries[1].BPM, 150.0f);
    EXPECT_TRUE(modBMPlay::PrepareChart(chart));
    EXPECT_LE(modBMPlay::chart.EventCount(), modBMPlay::kMaxEvents + modBMPlay::chart.MaxMeasure + 1);
    // The file, its text once decoded, the player's capped event table.
    expectPeakBelow(startMb, 400);
}

INSTANTIATE_TEST_SUITE_P(Lines, LongLine,
                         ::testing::Values(LongLineCase{"Title", "#GENRE ", "\x82\xa0x"},
                                           LongLineCase{"Objects", "#00101:", "01"},
                                           LongLineCase{"SampleName", "#", "WAV01 "}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MeasureLengthCase {
    const char* name;
    const char* length; // the channel 02 value of measure 1
    bool normal;        // read as a measure of normal length
};

class MeasureLength : public HostileTest, public ::testing::WithParamInterface<MeasureLengthCase> {};

// Found by fuzzing: a measure length of zero or less made the measures after
// it start before it, and one too long for the tick range left the ticks
// after it unscaled, so the events were no longer in time order. A length
// that is no positive number is the normal length; ticks beyond the range
// stop at its end.
TEST_P(MeasureLength, KeepsTheEventsInTimeOrder) {
    const QByteArray body = "#00111:0101\r\n#00211:0101\r\n#00303:96\r\n#00411:01\r\n";
    const QString chart = path(QStringLiteral("lengths.bms"));
    ASSERT_TRUE(testsupport::writeBytes(chart, "#BPM 150\r\n#00102:" + QByteArray(GetParam().length) +
                                                   "\r\n" + body));
    const QString plain = path(QStringLiteral("plain.bms"));
    ASSERT_TRUE(testsupport::writeBytes(plain, "#BPM 150\r\n" + body));

    list.ListAdd(chart, 0);
    list.ListAdd(plain, 0);
    ASSERT_EQ(list.lBMSsCount(), 2);
    if (GetParam().normal) {
        EXPECT_EQ(list.tables().entries[1].Length, list.tables().entries[2].Length);
    }
    EXPECT_GE(list.tables().entries[1].Length, 0);

    ASSERT_TRUE(modBMPlay::PrepareChart(chart));
    const std::vector<modBMPlay::PlayEvent>& events = modBMPlay::chart.PlayEvents;
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_LE(events[i - 1].tick, events[i].tick) << "event " << i;
    EXPECT_EQ(modBMPlay::chart.LastTick, events.back().tick);
    EXPECT_GE(modBMPlay::chart.TotalMs, 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MeasureLength,
                         ::testing::Values(MeasureLengthCase{"Negative", "-2", true},
                                           MeasureLengthCase{"NegativeZero", "-0", true},
                                           MeasureLengthCase{"Zero", "0", true},
                                           MeasureLengthCase{"BeyondTheTickRange", "1e11", false},
                                           MeasureLengthCase{"BeyondSinglePrecision", "1e39", false},
                                           MeasureLengthCase{"Tiny", "1e-30", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Far more sample lines than sample numbers: every line names a sample, and
// still no more than one buffer per number is made, and the count that does
// not fit its field is left as it was.
TEST_F(HostileTest, HundredThousandWavLinesMakeAtMostOneBufferPerNumber) {
    modBMPlay::deviceFactory() = modDirectX::openOpenAlDevice;
    ASSERT_TRUE(testsupport::writeToneWav(path(QStringLiteral("kick.wav")), 22050, 20));
    QByteArray text = "#TITLE wavs\r\n#BPM 150\r\n";
    for (int i = 0; i < 100000; ++i)
        text += QByteArray("#WAV") + QByteArray::number(i % 256, 16).rightJustified(2, '0').toUpper() +
                (i % 2 ? " kick.wav\r\n" : " missing.wav\r\n");
    text += "#00111:0102\r\n";
    const QString chart = path(QStringLiteral("wavs.bms"));
    ASSERT_TRUE(testsupport::writeBytes(chart, text));

    list.ListAdd(chart, 0);
    ASSERT_EQ(list.lBMSsCount(), 1);
    EXPECT_EQ(list.tables().entries[1].WavCount, 0) << "100,000 does not fit";
    modBMPlay::InitSound();
    ASSERT_TRUE(modBMPlay::sound.device) << "OpenAL's null output";
    ASSERT_TRUE(modBMPlay::PrepareChart(chart));
    int buffers = 0;
    for (const bool made : modBMPlay::sound.SampleBuffer)
        buffers += made;
    EXPECT_EQ(buffers, 128) << "the odd numbers name the sound that exists";
}

// ---- list files and settings ------------------------------------------------

struct CountsCase {
    const char* name;
    qint32 folders;
    qint32 entries;
};

class ClaimedCounts : public HostileTest, public ::testing::WithParamInterface<CountsCase> {};

// A list file whose counts claim billions of records: a failed load, told
// once, with the file kept, and no memory reserved for what is not there.
TEST_P(ClaimedCounts, AreAFailedLoadWithoutTheMemory) {
    QByteArray bytes = listfile::toBytes(CatalogueTables{});
    qToLittleEndian<qint32>(GetParam().folders, bytes.data() + listfile::kCountsOffset);
    qToLittleEndian<qint32>(GetParam().entries, bytes.data() + listfile::kCountsOffset + 4);
    bytes += QByteArray(4096, '\x01');
    const QString file = path(QStringLiteral("claims.vsk"));
    ASSERT_TRUE(testsupport::writeBytes(file, bytes));
    resetPeakMemory();
    const qint64 startMb = peakMemoryMb();

    EXPECT_FALSE(list.ListLoad(file, false));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(seams.boxes[0].text.startsWith(QStringLiteral("an error occured in list loading process!")));
    EXPECT_EQ(readBytes(file + QStringLiteral(".damaged")), bytes) << "what the user had is kept";
    EXPECT_LE(list.lBMSsCount(), 4096 / listfile::kMinEntryRecord);
    expectPeakBelow(startMb, 16);
}

INSTANTIATE_TEST_SUITE_P(Counts, ClaimedCounts,
                         ::testing::Values(CountsCase{"FoldersByBillions", 0x7FFFFFFF, 0},
                                           CountsCase{"EntriesByBillions", 0, 0x7FFFFFFF},
                                           CountsCase{"Negative", -1, -2},
                                           CountsCase{"BothAtOnce", 0x7FFFFFFF, 0x7FFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsLine : public HostileTest {
protected:
    void SetUp() override {
        HostileTest::SetUp();
        folderBefore = platform::seams().programFolder;
        platform::seams().programFolder = [this] { return root.path(); };
    }
    void TearDown() override {
        platform::seams().programFolder = folderBefore;
        HostileTest::TearDown();
    }
    std::function<QString()> folderBefore;
};

// A line of a megabyte that still fits the largest settings file read: its
// value is cut to what the profile functions hand out, and the next save
// puts a line of ordinary length in its place.
TEST_F(SettingsLine, OfAMegabyteWithinTheFileLimitIsCutAndReplaced) {
    QByteArray line = "ColumnHeaders=TITLE,ARTIST,";
    line += QByteArray((1 << 20) - 200, 'x');
    ASSERT_TRUE(testsupport::writeBytes(settingsFilePath(), "[ListSettings]\r\n" + line +
                                                                "\r\n[kwo:01]\r\nRealtimeLoad=True\r\n"));
    LoadSettings();
    EXPECT_EQ(ColumnOrder[1], QStringLiteral("TITLE"));
    EXPECT_EQ(ColumnOrder[2], QStringLiteral("ARTIST"));
    EXPECT_EQ(ColumnOrder[3].size(), 32766 - 13) << "the value is cut at 32,766 bytes";
    EXPECT_TRUE(RealtimeLoad);
    ColumnOrder[3].clear();
    SaveSettings();
    EXPECT_LT(QFileInfo(settingsFilePath()).size(), 200);
}

// Beyond the largest settings file: read as empty, kept aside unchanged as
// ".damaged" at the next save, and the settings written anew, so that the
// user's changes are saved.
TEST_F(SettingsLine, OfMoreThanTheFileLimitIsKeptAsideAndTheSettingsWrittenAnew) {
    const QByteArray bytes = "[kwo:01]\r\nRealtimeLoad=True\r\nComment=" + QByteArray(1 << 20, 'x') + "\r\n";
    ASSERT_TRUE(testsupport::writeBytes(settingsFilePath(), bytes));
    LoadSettings();
    EXPECT_FALSE(RealtimeLoad);
    ArcRealtimeLoad = true;
    SaveSettings();
    EXPECT_EQ(readBytes(settingsFilePath() + QStringLiteral(".damaged")), bytes);
    ArcRealtimeLoad = false;
    LoadSettings();
    EXPECT_TRUE(ArcRealtimeLoad);
    EXPECT_LT(QFileInfo(settingsFilePath()).size(), 200);
}

// ---- folders ----------------------------------------------------------------

// Names that are no UTF-8 have no text that names them: such a chart or
// folder is passed over, and everything else is imported as usual.
TEST_F(HostileTest, NamesThatAreNotUtf8ArePassedOverAndTheRestImported) {
    const QByteArray top = QFile::encodeName(path(QStringLiteral("pack")));
    ASSERT_EQ(::mkdir(top.constData(), 0700), 0);
    ASSERT_TRUE(testsupport::writeBytes(QFile::decodeName(top) + QStringLiteral("/ok.bms"), kChart));
    for (const QByteArray& name : {QByteArray("/\xff\xfe.bms"), QByteArray("/\x82\xa0.bms")}) {
        const QByteArray file = top + name;
        FILE* out = std::fopen(file.constData(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("#TITLE bytes\r\n", out);
        std::fclose(out);
    }
    ASSERT_EQ(::mkdir((top + "/\x93\xfa\x96\x7b").constData(), 0700), 0);
    ASSERT_EQ(::symlink("../ok.bms", (top + "/\x93\xfa\x96\x7b/linked.bms").constData()), 0);

    list.SeekAdd(QFile::decodeName(top), 0);
    EXPECT_TRUE(titles().contains(QStringLiteral("ok")));
    for (qint32 i = 1; i <= list.lBMSsCount(); ++i)
        EXPECT_FALSE(list.tables().entries[size_t(i)].Title == QStringLiteral("bytes"))
            << "a name that cannot be opened was read";
    // The catalogue saves and loads whatever names it holds.
    ASSERT_TRUE(list.ListSave(path(QStringLiteral("names.vsk")), false));
    clsBMSList again;
    EXPECT_TRUE(again.ListLoad(path(QStringLiteral("names.vsk")), false));
    EXPECT_EQ(again.tables(), list.tables());
}

// Ten thousand folders, one inside the other, with a link loop on the way:
// the walk ends at its depth limit with the charts above it, and takes no
// more stack than that depth.
TEST_F(HostileTest, FoldersTenThousandDeepWithALoopEndTheWalk) {
    const QByteArray top = QFile::encodeName(path(QStringLiteral("deep")));
    ASSERT_EQ(::mkdir(top.constData(), 0700), 0);
    const int shallow = testsupport::makeNestedFolders(top, 5, "d");
    ASSERT_GE(shallow, 0);
    ASSERT_EQ(::symlinkat("../../..", shallow, "loop"), 0);
    const int chart = ::openat(shallow, "shallow.bms", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(chart, 0);
    ASSERT_EQ(::write(chart, kChart.constData(), size_t(kChart.size())), kChart.size());
    ::close(chart);
    ::close(shallow);
    const int bottom = testsupport::makeNestedFolders(top, 10000, "e");
    ASSERT_GE(bottom, 0);
    const int deepChart = ::openat(bottom, "bottom.bms", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(deepChart, 0);
    ::close(deepChart);
    ::close(bottom);

    list.SeekAdd(QFile::decodeName(top), 0);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("ok")});
    // No catalogue folder deeper than the walk goes (128 below the top).
    for (qint32 id = 1; id <= list.lDirCount(); ++id) {
        int depth = 0;
        for (qint32 at = id; at != 0 && depth <= 129; at = list.tables().dirs[size_t(at)].Parent)
            ++depth;
        EXPECT_LE(depth, 129) << "folder " << id;
    }
    testsupport::removeTree(AT_FDCWD, top.constData()); // deeper than any path reaches
}

} // namespace
