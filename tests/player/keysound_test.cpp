// Finding keysounds as charts name them: letter case, "\" between folders,
// OGG, FLAC and MP3 files under WAV names, in folders, and in archives, where
// each chart's samples are those of its own folder inside the archive.
#include "archive/modarcglobal.h"
#include "archivewriters.h"
#include "player/keysoundcheck.h"
#include "player/keysoundlookup.h"
#include "player/loader.h"
#include "player/playbms.h"
#include "player/scheduler.h"
#include "playerfixture.h"

#include <tuple>

using namespace modBMPlay;
using playertest::chartText;
using testsupport::SoundFormat;

namespace {

// One case of the folder lookup: the files made in an empty folder, the keysound name as the chart
// writes it, and the file the lookup should return, given relative to that folder.
struct LookupCase {
    const char* name;
    std::vector<const char*> files; // in the chart's folder
    const char* written;
    const char* found; // empty: nothing
};

// Each instance gets its own temporary folder, so no case sees another case's files.
class FolderLookup : public ::testing::TestWithParam<LookupCase> {};

// The files hold a single byte and are no sounds, because the lookup goes by names alone and
// decodes nothing.
TEST_P(FolderLookup, FindsTheFileTheChartMeans) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : GetParam().files) {
        const QString path = dir.filePath(QString::fromUtf8(file));
        // Sub-folders are made first so nested names can be written; for "x.wav/inner" this makes
        // a folder called x.wav, which the lookup must not take for the sound.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(testsupport::writeBytes(path, "x"));
    }
    // A new lookup per case, since one lookup keeps what it has listed (see the next test).
    KeysoundLookup lookup;
    const QString found =
        lookup.inFolder(dir.path() + QLatin1Char('/'), QString::fromUtf8(GetParam().written));
    // A non-empty expected name becomes an absolute path in the folder; an empty one means the
    // lookup returns an empty string. Both sides go to std::string so that a failure prints
    // readable text.
    const QString expected =
        *GetParam().found ? dir.filePath(QString::fromUtf8(GetParam().found)) : QString();
    EXPECT_EQ(found.toStdString(), expected.toStdString());
}

// The fallback order shows in the pairs. With x.flac and x.ogg present, "x.wav" gives x.ogg; with
// x.mp3 and x.flac, x.flac. A file under the written name wins ("Mp3AsWritten"). A written OGG or
// MP3 name falls back to the WAV before the other formats, and an exact letter case wins over a
// folded one.
INSTANTIATE_TEST_SUITE_P(
    Player, FolderLookup,
    ::testing::Values(LookupCase{"AsWritten", {"kick.wav"}, "kick.wav", "kick.wav"},
                      LookupCase{"OtherLetterCase", {"kick.wav"}, "Kick.WAV", "kick.wav"},
                      LookupCase{
                          "BackslashBetweenFolders", {"snd/kick.wav"}, "snd\\kick.wav", "snd/kick.wav"},
                      LookupCase{"FolderInOtherCase",
                                 {"Sounds/Drums/kick.wav"},
                                 "sounds\\DRUMS\\Kick.wav",
                                 "Sounds/Drums/kick.wav"},
                      LookupCase{"OggUnderWavName", {"x.ogg"}, "x.wav", "x.ogg"},
                      LookupCase{"FlacUnderWavName", {"x.flac"}, "x.wav", "x.flac"},
                      LookupCase{"OggBeforeFlac", {"x.flac", "x.ogg"}, "x.wav", "x.ogg"},
                      LookupCase{"Mp3UnderWavName", {"x.mp3"}, "x.wav", "x.mp3"},
                      LookupCase{"FlacBeforeMp3", {"x.mp3", "x.flac"}, "x.wav", "x.flac"},
                      LookupCase{"Mp3AsWritten", {"x.mp3", "x.wav"}, "x.mp3", "x.mp3"},
                      LookupCase{"WavUnderMp3Name", {"x.ogg", "x.wav"}, "x.MP3", "x.wav"},
                      LookupCase{"WavUnderOggName", {"x.wav", "x.flac"}, "x.OGG", "x.wav"},
                      LookupCase{"FallbackInOtherCase", {"Snd/X.Ogg"}, "snd\\x.wav", "Snd/X.Ogg"},
                      LookupCase{"NameWithoutExtension", {"x.wav"}, "x", "x.wav"},
                      LookupCase{"ExactCaseWinsOverFolded", {"Kick.wav", "kick.wav"}, "Kick.wav", "Kick.wav"},
                      LookupCase{"JapaneseName", {"ドラム.wav"}, "ドラム.WAV", "ドラム.wav"},
                      LookupCase{"Missing", {"other.wav"}, "x.wav", ""},
                      LookupCase{"FolderIsNoSound", {"x.wav/inner"}, "x.wav", ""},
                      LookupCase{"EmptyName", {"x.wav"}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The lookup lists a folder once and keeps that listing. b.wav, written after the first call, is
// not seen by the same lookup, but a fresh one finds it. A chart's lookups therefore share one
// object, and a folder that changes needs a new one.
TEST(PlayerKeysounds, EachFolderIsListedOnceForTheChart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(testsupport::writeBytes(dir.filePath(QStringLiteral("a.wav")), "x"));
    KeysoundLookup lookup;
    ASSERT_FALSE(lookup.inFolder(folder, QStringLiteral("A.wav")).isEmpty());
    ASSERT_TRUE(testsupport::writeBytes(dir.filePath(QStringLiteral("b.wav")), "x"));
    EXPECT_TRUE(lookup.inFolder(folder, QStringLiteral("B.wav")).isEmpty()) << "the listing is kept";
    EXPECT_FALSE(KeysoundLookup().inFolder(folder, QStringLiteral("B.wav")).isEmpty());
}

// ---- whole charts -------------------------------------------------------------------------

class KeysoundTest : public playertest::PlayerTest {
protected:
    // initSound runs after the base fixture's own set-up and before any chart is prepared.
    void SetUp() override {
        PlayerTest::SetUp();
        initSound();
    }

    // A sound file in the format; the rate tells afterwards which file loaded.
    QByteArray soundBytes(SoundFormat format, int rate) {
        // Every sound is made under one fixed name and read back as bytes. The old file is removed
        // first so that nothing of an earlier call remains. The rate is the marker: the device
        // records each sample's rate, so 32000 in a buffer means the file written at 32000 was the
        // one loaded.
        const QString file = path(QStringLiteral("made.snd"));
        QFile::remove(file);
        EXPECT_TRUE(testsupport::writeSound(file, format, rate, 1, testsupport::toneSamples(rate, 1, 100)));
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    // Parent folders are made first so names with folders, such as "song/SND/hat.flac", can be
    // written.
    void writeSoundFile(const QString& name, SoundFormat format, int rate) {
        const QString file = path(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(testsupport::writeBytes(file, soundBytes(format, rate)));
    }

    // Member names default to code page 932, without the UTF-8 flag.
    QString writeZip(const QString& name, const QList<testsupport::ArchiveMember>& members,
                     testsupport::NameCoding names = testsupport::NameCoding::Cp932) {
        const QString file = path(name);
        EXPECT_TRUE(testsupport::writeBytes(file, testsupport::zipArchive(members, names)));
        return file;
    }

    // Three keysounds on channel 11 of measure 000: 01 written in a letter case other than its
    // file's, 02 behind a backslash folder, 03 with no file at all.
    const QByteArray kChart = chartText(
        {"#BPM 150", "#WAV01 Kick.WAV", "#WAV02 snd\\Hat.wav", "#WAV03 nothing.wav", "#00011:010203"});
};

TEST_F(KeysoundTest, ChartInAFolderFindsOggAndFlacUnderOtherCasesAndFolders) {
    writeSoundFile(QStringLiteral("song/kick.ogg"), SoundFormat::Ogg, 32000);
    writeSoundFile(QStringLiteral("song/SND/hat.flac"), SoundFormat::Flac, 24000);
    ASSERT_TRUE(PrepareChart(writeChart(QStringLiteral("song/c.bms"), kChart)));
    // Kick.WAV is found as kick.ogg (32000) and snd\Hat.wav as SND/hat.flac (24000). Sample 3 has
    // no buffer because nothing.wav exists in no form.
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{1, 32000}, {2, 24000}}));
}

// Packs of today: MP3 keysounds under the WAV names their charts give, or
// named as they are, in a folder and in a 7z archive.
TEST_F(KeysoundTest, Mp3KeysoundsAreFoundUnderWavNamesAndTheirOwn) {
    // 01 gives a WAV name for an MP3 file; 02 gives an MP3 name in another letter case.
    const QByteArray chart = chartText({"#BPM 150", "#WAV01 kick.wav", "#WAV02 snd\\Hat.MP3", "#00011:0102"});
    writeSoundFile(QStringLiteral("song/kick.mp3"), SoundFormat::Mp3, 22050);
    writeSoundFile(QStringLiteral("song/snd/hat.mp3"), SoundFormat::Mp3, 16000);
    ASSERT_TRUE(PrepareChart(writeChart(QStringLiteral("song/c.bms"), chart)));
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{1, 22050}, {2, 16000}}));

    // The pack uses other rates, so the second check proves the sounds came from the archive and
    // not from the folder written above.
    const QString pack = path(QStringLiteral("pack.7z"));
    ASSERT_TRUE(testsupport::writeBytes(
        pack, testsupport::sevenZipArchive({testsupport::fileMember(QStringLiteral("song/c.bms"), chart),
                                            testsupport::fileMember(QStringLiteral("song/kick.mp3"),
                                                                    soundBytes(SoundFormat::Mp3, 32000)),
                                            testsupport::fileMember(QStringLiteral("song/snd/hat.mp3"),
                                                                    soundBytes(SoundFormat::Mp3, 24000))})));
    // An archive chart is named by the archive path, then ">", then the member path.
    ASSERT_TRUE(PrepareChart(pack + QStringLiteral(">song/c.bms")));
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{1, 32000}, {2, 24000}}));
}

// ---- the properties' count of keysounds that cannot be found ----

TEST_F(KeysoundTest, CheckCountsWhatTheChartWouldNotFindInItsFolder) {
    writeSoundFile(QStringLiteral("song/kick.ogg"), SoundFormat::Ogg, 32000);
    writeSoundFile(QStringLiteral("song/SND/hat.flac"), SoundFormat::Flac, 24000);
    // Only the chart is read and its names looked up. Kick and hat are found in their other forms,
    // and only nothing.wav is missing.
    const KeysoundCheck check = checkKeysounds(writeChart(QStringLiteral("song/c.bms"), kChart));
    EXPECT_TRUE(check.chartRead);
    EXPECT_EQ(check.named, 3);
    EXPECT_EQ(check.missing, 1);
    EXPECT_EQ(check.firstMissing, QStringList({QStringLiteral("nothing.wav")}));
    // The check decodes nothing, so no buffer is made.
    EXPECT_TRUE(device->buffers.empty()) << "nothing is loaded";
}

TEST_F(KeysoundTest, CheckOfAnArchiveChartListsTheArchiveAndExtractsNoSound) {
    // other/nothing.wav shares a name with the chart's third keysound but lies in another folder.
    // KICK.ogg is the only member that serves the chart.
    const QString zip = writeZip(
        QStringLiteral("pack.zip"),
        {testsupport::fileMember(QStringLiteral("song/c.bms"), kChart),
         testsupport::fileMember(QStringLiteral("song/KICK.ogg"), soundBytes(SoundFormat::Ogg, 32000)),
         testsupport::fileMember(QStringLiteral("other/nothing.wav"), soundBytes(SoundFormat::Wav, 8000))});
    const KeysoundCheck check = checkKeysounds(zip + QStringLiteral(">song/c.bms"));
    EXPECT_TRUE(check.chartRead);
    EXPECT_EQ(check.named, 3);
    EXPECT_EQ(check.missing, 2) << "the hat is nowhere, and another folder's file is not the chart's";
    // Missing names are reported as the chart writes them, backslash included, in the order of
    // their WAV numbers.
    EXPECT_EQ(check.firstMissing,
              QStringList({QStringLiteral("snd\\Hat.wav"), QStringLiteral("nothing.wav")}));
    // An archive check lists the members without extracting them, so the scratch folder stays
    // empty.
    EXPECT_EQ(QDir(modArcGlobal::ScratchFolder()).entryList(QDir::Files), QStringList());
}

TEST_F(KeysoundTest, CheckNamesTheFirstFewAndCountsAFileNamedTwiceOnce) {
    // Nine definitions, but same.wav and SAME.wav fold to one file. That leaves 8 names; same.wav
    // exists, so 7 are missing. Only the first kShownNames of them are listed, starting with
    // m1.wav.
    const QByteArray text =
        chartText({"#BPM 150", "#WAV01 same.wav", "#WAV02 SAME.wav", "#WAV03 m1.wav", "#WAV04 m2.wav",
                   "#WAV05 m3.wav", "#WAV06 m4.wav", "#WAV07 m5.wav", "#WAV08 m6.wav", "#WAV09 m7.wav"});
    writeSoundFile(QStringLiteral("song/same.wav"), SoundFormat::Wav, 8000);
    const KeysoundCheck check = checkKeysounds(writeChart(QStringLiteral("song/c.bms"), text));
    EXPECT_EQ(check.named, 8);
    EXPECT_EQ(check.missing, 7);
    EXPECT_EQ(check.firstMissing.size(), KeysoundCheck::kShownNames);
    EXPECT_EQ(check.firstMissing.first(), QStringLiteral("m1.wav"));
}

TEST_F(KeysoundTest, CheckOfAChartThatIsNotThereReadsNothing) {
    // A missing chart file and a missing archive both leave chartRead false.
    EXPECT_FALSE(checkKeysounds(path(QStringLiteral("song/none.bms"))).chartRead);
    EXPECT_FALSE(checkKeysounds(path(QStringLiteral("none.zip")) + QStringLiteral(">c.bms")).chartRead);
}

// The settings that decide when an archive chart's samples come out of it.
struct LoadSettings {
    const char* name;
    // Copied into RealtimeLoad by play().
    bool realtime;
    // Copied into ArcRealtimeLoad by play().
    bool arcRealtime;
};

// The archive kinds a pack comes in: ZIP, and 7z, whose members are packed
// together and come out in one pass through the archive.
struct PackKind {
    const char* name;
    const char* extension;
    // Turns the member list, in its given order, into the archive's bytes.
    QByteArray (*write)(const QList<testsupport::ArchiveMember>&);
};

// The lambdas capture nothing, so they convert to the plain function pointer in PackKind.
const PackKind kPackKinds[] = {
    {"Zip", ".zip", [](const auto& members) { return testsupport::zipArchive(members); }},
    {"SevenZip", ".7z", [](const auto& members) { return testsupport::sevenZipArchive(members); }},
};

// Crossed with the four load settings and the two pack kinds, which gives eight instances of each
// test.
class PackArchive : public KeysoundTest,
                    public ::testing::WithParamInterface<std::tuple<LoadSettings, PackKind>> {
protected:
    // Each call writes the same file name, pack.zip or pack.7z, replacing the previous pack.
    QString writePack(const QList<testsupport::ArchiveMember>& members) {
        const PackKind& kind = std::get<1>(GetParam());
        const QString file = path(QStringLiteral("pack") + QLatin1String(kind.extension));
        EXPECT_TRUE(testsupport::writeBytes(file, kind.write(members)));
        return file;
    }

    // Prepares the chart and loads its samples as playback would, under the
    // load settings of the case.
    void play(const QString& chartPath) {
        // The settings are set before PrepareChart because the prepare step is where they decide
        // whether samples are extracted up front or named inside the archive.
        RealtimeLoad = std::get<0>(GetParam()).realtime;
        ArcRealtimeLoad = std::get<0>(GetParam()).arcRealtime;
        ASSERT_TRUE(PrepareChart(chartPath));
        // Every one of the kSampleCount slots with a name is loaded, not only those on notes, as
        // playback would.
        for (int n = 0; n < kSampleCount; ++n)
            if (!chart.SampleName[size_t(n)].isEmpty()) LoadSample(n);
    }
};

// A pack holds a folder per song, and songs share sample names. Each chart
// hears the samples of its own folder, found as they would be in a folder on
// disk, whatever order the archive lists them in and whichever setting loads
// them.
TEST_P(PackArchive, EachChartHearsItsOwnFoldersSamples) {
    // The one chart text is put at three places in the pack. The members are listed in a shuffled
    // order: songB's chart comes before its samples, songA's chart after its own, and a stray
    // snd/hat.wav sits at the top.
    const QByteArray chartText =
        playertest::chartText({"#BPM 150", "#WAV01 kick.wav", "#WAV02 snd\\hat.wav", "#00111:0102"});
    const QString pack = writePack(
        {testsupport::fileMember(QStringLiteral("songB/b.bms"), chartText),
         testsupport::fileMember(QStringLiteral("songB/kick.wav"), soundBytes(SoundFormat::Wav, 22050)),
         testsupport::fileMember(QStringLiteral("songA/kick.wav"), soundBytes(SoundFormat::Wav, 11025)),
         testsupport::fileMember(QStringLiteral("snd/hat.wav"), soundBytes(SoundFormat::Wav, 8000)),
         testsupport::fileMember(QStringLiteral("songA/snd/hat.wav"), soundBytes(SoundFormat::Wav, 16000)),
         testsupport::fileMember(QStringLiteral("songB/snd/hat.wav"), soundBytes(SoundFormat::Wav, 32000)),
         testsupport::fileMember(QStringLiteral("songA/a.bms"), chartText),
         testsupport::fileMember(QStringLiteral("top.bms"), chartText)});

    play(pack + QStringLiteral(">songB/b.bms"));
    // songB's chart gets kick.wav at 22050 and snd/hat.wav at 32000, both from songB, never the
    // same names under songA.
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{1, 22050}, {2, 32000}}));
    play(pack + QStringLiteral(">songA/a.bms"));
    // Preparing songA's chart replaces the buffers with songA's 11025 and 16000.
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{1, 11025}, {2, 16000}}));
    // At the top of the archive there is no kick, and the hat is the top one.
    play(pack + QStringLiteral(">top.bms"));
    // At the top level there is no kick, so sample 1 has no buffer, and the hat is the top
    // snd/hat.wav at 8000.
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{2, 8000}}));
    EXPECT_EQ(QDir(modArcGlobal::ScratchFolder()).entryList(QDir::Files), QStringList())
        << "every sample taken out is deleted once decoded";
}

// A bmson chart names its sounds per channel; they come from its own folder
// inside the archive as a BMS chart's do, MP3s under WAV names included.
TEST_P(PackArchive, ABmsonChartHearsItsOwnFoldersSamplesToo) {
    // Sound channels name the sounds with "/" and the letter case of "Hat.wav" differs from the
    // member's; x and y place each channel's note.
    const QByteArray json = R"({"info":{"title":"b","init_bpm":150},"sound_channels":[
        {"name":"kick.wav","notes":[{"x":1,"y":0}]},{"name":"snd/Hat.wav","notes":[{"x":2,"y":240}]}]})";
    // songA/kick.wav is listed first and carries the name the chart writes, but it lies outside
    // the chart's folder. songB has only kick.mp3.
    const QString pack = writePack(
        {testsupport::fileMember(QStringLiteral("songA/kick.wav"), soundBytes(SoundFormat::Wav, 11025)),
         testsupport::fileMember(QStringLiteral("songB/b.bmson"), json),
         testsupport::fileMember(QStringLiteral("songB/kick.mp3"), soundBytes(SoundFormat::Mp3, 22050)),
         testsupport::fileMember(QStringLiteral("songB/snd/hat.wav"), soundBytes(SoundFormat::Wav, 32000))});

    play(pack + QStringLiteral(">songB/b.bmson"));
    EXPECT_EQ(chart.CurrentChart.Title, QStringLiteral("b"));
    // kick.wav is served by songB/kick.mp3 at 22050, and snd/Hat.wav by songB/snd/hat.wav at
    // 32000.
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{1, 22050}, {2, 32000}}));
    EXPECT_EQ(QDir(modArcGlobal::ScratchFolder()).entryList(QDir::Files), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Player, PackArchive,
    ::testing::Combine(::testing::Values(LoadSettings{"LoadedBeforePlay", false, false},
                                         LoadSettings{"LoadedWhilePlaying", true, false},
                                         LoadSettings{"TakenOutWhilePlaying", true, true},
                                         LoadSettings{"ArchiveSettingAlone", false, true}),
                       ::testing::ValuesIn(kPackKinds)),
    [](const auto& info) {
        // Names read like "SevenZip_TakenOutWhilePlaying".
        return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
    });

// Only what the chart names comes out of its archive, and what came out and
// was not loaded goes when the chart does.
TEST_F(KeysoundTest, OnlyTheChartsSamplesComeOutAndGoWithTheChart) {
    // Only RealtimeLoad is on, so the samples are extracted when the chart is prepared but decoded
    // one at a time afterwards.
    RealtimeLoad = true;
    const QString zip = writeZip(
        QStringLiteral("pack.zip"),
        {testsupport::fileMember(QStringLiteral("song/c.bms"), kChart),
         testsupport::fileMember(QStringLiteral("song/kick.ogg"), soundBytes(SoundFormat::Ogg, 32000)),
         testsupport::fileMember(QStringLiteral("song/unused.wav"), soundBytes(SoundFormat::Wav, 8000)),
         testsupport::fileMember(QStringLiteral("other/kick.wav"), soundBytes(SoundFormat::Wav, 8000)),
         testsupport::fileMember(QStringLiteral("song/snd/hat.wav"), soundBytes(SoundFormat::Wav, 11025))});
    ASSERT_TRUE(PrepareChart(zip + QStringLiteral(">song/c.bms")));
    // Two copies: kick.ogg and snd/hat.wav. unused.wav is named by no definition, other/kick.wav
    // lies in another folder, nothing.wav is absent, and the chart's own copy is gone once read.
    EXPECT_EQ(QDir(modArcGlobal::ScratchFolder()).entryList(QDir::Files).size(), 2) << "kick and hat";
    LoadSample(1);
    // Loading sample 1 decodes kick.ogg and deletes its copy, so only the hat's copy is left.
    EXPECT_EQ(QDir(modArcGlobal::ScratchFolder()).entryList(QDir::Files).size(), 1) << "hat waits";
    // ResetChart deletes the copy that was extracted and never loaded.
    ResetChart();
    EXPECT_EQ(QDir(modArcGlobal::ScratchFolder()).entryList(QDir::Files), QStringList());
}

TEST_F(KeysoundTest, ArchiveReadOneSampleAtATimeFindsMembersUnderOtherCasesAndFolders) {
    RealtimeLoad = true;
    ArcRealtimeLoad = true;
    const QString zip = writeZip(
        QStringLiteral("pack.zip"),
        {testsupport::fileMember(QStringLiteral("song/c.bms"), kChart),
         testsupport::fileMember(QStringLiteral("song/kick.ogg"), soundBytes(SoundFormat::Ogg, 32000)),
         testsupport::fileMember(QStringLiteral("song/Snd/HAT.flac"), soundBytes(SoundFormat::Flac, 24000))});
    ASSERT_TRUE(PrepareChart(zip + QStringLiteral(">song/c.bms")));
    // With both settings on, the name keeps the chart's own spelling, backslash and case, joined
    // to the chart's folder. Matching it to Snd/HAT.flac is left to loading.
    EXPECT_EQ(chart.SampleName[2], zip + QStringLiteral(">song/snd\\Hat.wav"));
    EXPECT_TRUE(device->buffers.empty()) << "nothing is loaded before playback";
    for (int n : {1, 2, 3})
        modBMPlay::LoadSample(n);
    EXPECT_EQ(device->buffers, (std::map<int, qint32>{{1, 32000}, {2, 24000}}));
    // Each sample is deleted once decoded, and the chart once read.
    EXPECT_EQ(QDir(modArcGlobal::ScratchFolder()).entryList(QDir::Files), QStringList());
}

// Samples taken out for a play and never loaded (named, but on no note) go
// when the play ends.
TEST_F(KeysoundTest, WhatCameOutForAPlayGoesWhenThePlayEnds) {
    // never.wav is defined but on no note, since "#00011:01" uses only 01. It is extracted, never
    // loaded, and must still be gone when playBMS returns.
    RealtimeLoad = true;
    const QString zip = writeZip(
        QStringLiteral("pack.zip"),
        {testsupport::fileMember(QStringLiteral("song/c.bms"),
                                 chartText({"#BPM 150", "#WAV01 kick.wav", "#WAV09 never.wav", "#00011:01"})),
         testsupport::fileMember(QStringLiteral("song/kick.wav"), soundBytes(SoundFormat::Wav, 22050)),
         testsupport::fileMember(QStringLiteral("song/never.wav"), soundBytes(SoundFormat::Wav, 8000))});
    playBMS(zip + QStringLiteral(">song/c.bms"));
    EXPECT_EQ(device->playedSamples(), std::vector<int>{1});
    EXPECT_EQ(QDir(modArcGlobal::ScratchFolder()).entryList(QDir::Files), QStringList());
}

// ---- UTF-8 charts -----------------------------------------------------------------------

// A UTF-8 chart names its keysounds in Japanese, and in Korean, which code
// page 932 cannot hold. Played through the fake device, from its folder and
// from a ZIP archive.
struct Utf8Source {
    // Shown in test names and, through PrintTo, in failure output.
    const char* name;
    bool inZip;
    testsupport::NameCoding names; // of the ZIP's members
    bool oneSampleAtATime;         // both realtime settings on
    // As the chart writes them; at most nine, since each is written as "#WAV0" followed by a
    // single digit.
    std::vector<const char*> keysounds;
};

// gtest calls this to print a parameter, so a failure shows the case name instead of the raw bytes
// of the struct.
void PrintTo(const Utf8Source& s, std::ostream* os) {
    *os << s.name;
}

class Utf8Keysounds : public KeysoundTest, public ::testing::WithParamInterface<Utf8Source> {
protected:
    // Plays the chart from its start to its end on the fake clock.
    std::vector<int> playedToTheEnd(const QString& chartPath) {
        // A chart that fails to prepare plays nothing, which gives an empty list.
        if (!PrepareChart(chartPath)) return {};
        SeekTo(0, true);
        // Each pass moves the fake clock one rest of the play loop and runs the scheduler. The
        // loop ends only when the scheduler requests a stop at the chart's end.
        while (!playback.StopRequested) {
            now += kPlayLoopRestMs;
            SchedulerTimer();
        }
        return device->playedSamples();
    }
};

TEST_P(Utf8Keysounds, AreFoundAndPlayed) {
    const Utf8Source& source = GetParam();
    // One flag sets both realtime settings.
    RealtimeLoad = ArcRealtimeLoad = source.oneSampleAtATime;
    QByteArray text = "#TITLE 曲\r\n#BPM 150\r\n";
    QByteArray data = "#00011:";
    QList<testsupport::ArchiveMember> members;
    std::map<int, qint32> rates;
    std::vector<int> samples;
    for (size_t i = 0; i < source.keysounds.size(); ++i) {
        // Keysound i becomes WAV slot i + 1 and note "0n" in the one measure line. Its rate, 11025
        // * n, gives 11025 for the first file and 22050 for the second, which tells the files
        // apart in the buffers.
        const int n = int(i) + 1;
        const QString name = QString::fromUtf8(source.keysounds[i]);
        text += "#WAV0" + QByteArray::number(n) + " " + name.toUtf8() + "\r\n";
        data += "0" + QByteArray::number(n);
        const int rate = 11025 * n;
        rates[n] = rate;
        samples.push_back(n);
        if (source.inZip)
            members << testsupport::fileMember(QStringLiteral("song/") + name,
                                               soundBytes(SoundFormat::Wav, rate));
        else
            writeSoundFile(QStringLiteral("song/") + name, SoundFormat::Wav, rate);
    }
    // The chart bytes are UTF-8 throughout; only the ZIP member names follow the case's coding.
    text += data + "\r\n";
    QString chartPath;
    if (source.inZip) {
        // The chart's own member name is Japanese too, so it also has to be found under the case's
        // name coding.
        members << testsupport::fileMember(QStringLiteral("song/曲.bms"), text);
        chartPath =
            writeZip(QStringLiteral("pack.zip"), members, source.names) + QStringLiteral(">song/曲.bms");
    } else {
        chartPath = writeChart(QStringLiteral("song/曲.bms"), text);
    }

    // Both notes sound, in order, which proves each name was found.
    EXPECT_EQ(playedToTheEnd(chartPath), samples);
    EXPECT_EQ(chart.CurrentChart.Title, QStringLiteral("曲"));
    EXPECT_EQ(device->buffers, rates) << "each sample from its own file";
}

INSTANTIATE_TEST_SUITE_P(
    Player, Utf8Keysounds,
    ::testing::Values(
        Utf8Source{"Folder", false, testsupport::NameCoding::Utf8, false, {"ドラム.wav", "드럼.wav"}},
        Utf8Source{
            "ZipTakenOutBeforePlay", true, testsupport::NameCoding::Utf8, false, {"ドラム.wav", "드럼.wav"}},
        Utf8Source{
            "ZipOneSampleAtATime", true, testsupport::NameCoding::Utf8, true, {"ドラム.wav", "드럼.wav"}},
        // Member names in code page 932, with no UTF-8 flag.
        Utf8Source{"ZipWithCodePage932Names",
                   true,
                   testsupport::NameCoding::Cp932,
                   false,
                   {"ドラム.wav", "シンバル.wav"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
