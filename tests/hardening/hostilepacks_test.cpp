// Packs made to fill the disk or the memory: hidden chart members that no
// scan reads, archives that expand beyond the extraction bound on import and
// on play, and keysounds that decode to far more than they take on disk. Each
// stays within its bound, says so where the user would want to know, and
// leaves nothing behind.
#include "archivewriters.h"
#include "catalogue/bmslist.h"
#include "catalogue_testing.h"
#include "foldersnapshot.h"
#include "peakmemory.h"
#include "privatetempfixture.h"
#include "player/chart.h"
#include "player/loader.h"
#include "player/openaldevice.h"
#include "player/samples.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using testsupport::fileMember;

// What a chart member of the bound test holds: a title, then NULs to its size.
QByteArray paddedChart(const QString& title, qsizetype size) {
    QByteArray chart = "#TITLE " + title.toUtf8() + "\r\n";
    chart.append(size - chart.size(), '\0');
    return chart;
}

// A WAV file that claims ten minutes of 44.1 kHz stereo and holds them as a
// hole: a few kilobytes on disk, over a hundred megabytes decoded.
bool writeSparseTenMinuteWav(const QString& path) {
    constexpr quint32 kRate = 44100;
    constexpr quint32 kDataBytes = 10 * 60 * kRate * 4;
    QByteArray header;
    const auto add32 = [&header](quint32 v) { header.append(reinterpret_cast<const char*>(&v), 4); };
    const auto add16 = [&header](quint16 v) { header.append(reinterpret_cast<const char*>(&v), 2); };
    header += "RIFF";
    add32(qToLittleEndian(36 + kDataBytes));
    header += "WAVEfmt ";
    add32(qToLittleEndian(16u));
    add16(qToLittleEndian(quint16(1)));
    add16(qToLittleEndian(quint16(2)));
    add32(qToLittleEndian(kRate));
    add32(qToLittleEndian(kRate * 4));
    add16(qToLittleEndian(quint16(4)));
    add16(qToLittleEndian(quint16(16)));
    header += "data";
    add32(qToLittleEndian(kDataBytes));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() &&
           file.resize(header.size() + kDataBytes);
}

class HostilePack : public hardening::PrivateTempTest {
protected:
    // Every file left in the private temporary folder, in any folder of it.
    QStringList filesLeft() const {
        QStringList files;
        for (const auto& [entry, what] : testsupport::folderSnapshot(sTempPath))
            if (what.startsWith("file:")) files << entry;
        return files;
    }
};

// Three hidden chart members of 200 MB each: not one is extracted, none
// gets an entry, and nothing stays.
TEST_F(HostilePack, HiddenChartMembersAreNotExtracted) {
    const QByteArray zeros(qsizetype(200) << 20, '\0');
    const QString archive = path(QStringLiteral("dots.zip"));
    ASSERT_TRUE(testsupport::writeBytes(
        archive,
        testsupport::zipArchive(
            {fileMember(QStringLiteral(".k0.bms"), zeros), fileMember(QStringLiteral(".k1.bms"), zeros),
             fileMember(QStringLiteral(".k2.bms"), zeros),
             fileMember(QStringLiteral("ok.bms"), paddedChart(QStringLiteral("ok"), 64))})));
    list.ListAdd(archive, 0);
    EXPECT_EQ(cattest::titles(list), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(filesLeft(), QStringList());
}

// Eighteen charts of 60 MB from an archive of a few megabytes: the import
// takes what fits in the bound (17 × 60 MiB < 1 GiB), stops the archive there
// and says so; playing a chart that names them all as keysounds takes out
// what fits too and says so; nothing stays in either case.
TEST_F(HostilePack, ArchiveBeyondTheExtractionBoundStopsThere) {
    constexpr qsizetype kMemberBytes = qsizetype(60) << 20;
    QList<testsupport::ArchiveMember> members;
    QByteArray player = "#BPM 150\r\n";
    for (int i = 0; i < 18; ++i) {
        const QString name = QStringLiteral("c%1.bms").arg(i, 2, 10, QLatin1Char('0'));
        player += QStringLiteral("#WAV%1 %2\r\n").arg(i + 1, 2, 16, QLatin1Char('0')).arg(name).toLatin1();
        members << fileMember(name, paddedChart(name, kMemberBytes));
    }
    player += "#00101:01\r\n";
    members.prepend(fileMember(QStringLiteral("player.bms"), player));
    const QString archive = path(QStringLiteral("bound.zip"));
    ASSERT_TRUE(testsupport::writeBytes(archive, testsupport::zipArchive(members)));
    ASSERT_LT(QFileInfo(archive).size(), qint64(16) << 20) << "not much of a bomb";

    list.ListAdd(archive, 0);
    ASSERT_EQ(list.lBMSsCount(), 18) << "player.bms and the 17 charts that fit";
    EXPECT_EQ(list.tables().entries[18].Title, QStringLiteral("c16.bms"));
    ASSERT_FALSE(seams.statuses.isEmpty());
    EXPECT_TRUE(seams.statuses.last().contains(QStringLiteral("1024 MB")))
        << qPrintable(seams.statuses.last());
    EXPECT_EQ(filesLeft(), QStringList());

    seams.statuses.clear();
    ASSERT_TRUE(modBMPlay::PrepareChart(archive + QStringLiteral(">player.bms")));
    EXPECT_EQ(seams.statuses.filter(QStringLiteral("1024 MB")).size(), 1)
        << qPrintable(seams.statuses.join(QLatin1Char('\n')));
    modBMPlay::ResetChart();
    EXPECT_EQ(filesLeft(), QStringList());
}

// A chart whose 24 sample numbers all name one ten-minute file (106 MB
// decoded, 12 KB on disk) decodes it once, on the real device.
TEST_F(HostilePack, OneLongKeysoundUnderManyNumbersIsDecodedOnce) {
    modBMPlay::deviceFactory() = modDirectX::openOpenAlDevice;
    modBMPlay::InitSound();
    if (!modBMPlay::sound.device) GTEST_SKIP() << "OpenAL has no output here";
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("song"))));
    ASSERT_TRUE(writeSparseTenMinuteWav(path(QStringLiteral("song/long.wav"))));
    QByteArray chart = "#BPM 150\r\n";
    for (int n = 1; n <= 24; ++n)
        chart += QStringLiteral("#WAV%1 long.wav\r\n").arg(n, 2, 16, QLatin1Char('0')).toLatin1();
    chart += "#00101:01\r\n";
    ASSERT_TRUE(testsupport::writeBytes(path(QStringLiteral("song/c.bms")), chart));
    hardening::resetPeakMemory();
    const qint64 startMb = hardening::peakMemoryMb();
    ASSERT_TRUE(modBMPlay::PrepareChart(path(QStringLiteral("song/c.bms"))));
    for (int n = 1; n <= 24; ++n)
        EXPECT_TRUE(modBMPlay::sound.SampleBuffer[size_t(n)]) << n;
    // One decoded sound: ten minutes and the player's silent lead.
    EXPECT_GE(modBMPlay::sound.DecodedBytes, qint64(10 * 60 * 44100 * 4));
    EXPECT_LT(modBMPlay::sound.DecodedBytes, qint64(10 * 60 * 44100 * 4) + (qint64(1) << 20));
    std::cout << "24 slots of one ten-minute file: peak " << hardening::peakMemoryMb() - startMb
              << " MB above the start\n";
    hardening::expectPeakBelow(startMb, 1229);
}

// Distinct long keysounds: those past the bound on decoded sound stay silent,
// the status line says how many, and memory stays within the bound.
TEST_F(HostilePack, LongKeysoundsPastTheDecodedBoundStaySilent) {
    modBMPlay::deviceFactory() = modDirectX::openOpenAlDevice;
    modBMPlay::InitSound();
    if (!modBMPlay::sound.device) GTEST_SKIP() << "OpenAL has no output here";
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("song"))));
    QByteArray chart = "#BPM 150\r\n";
    for (int n = 1; n <= 12; ++n) {
        const QString name = QStringLiteral("long%1.wav").arg(n);
        ASSERT_TRUE(writeSparseTenMinuteWav(path(QStringLiteral("song/") + name)));
        chart += QStringLiteral("#WAV%1 %2\r\n").arg(n, 2, 16, QLatin1Char('0')).arg(name).toLatin1();
    }
    chart += "#00101:01\r\n";
    ASSERT_TRUE(testsupport::writeBytes(path(QStringLiteral("song/c.bms")), chart));
    hardening::resetPeakMemory();
    const qint64 startMb = hardening::peakMemoryMb();
    ASSERT_TRUE(modBMPlay::PrepareChart(path(QStringLiteral("song/c.bms"))));
    int loaded = 0;
    for (int n = 1; n <= 12; ++n)
        loaded += modBMPlay::sound.SampleBuffer[size_t(n)] ? 1 : 0;
    // With the player's silent lead, each decodes to a little over 105.84 MB:
    // ten fit in 1 GiB (1073.7 MB), eleven would not.
    EXPECT_EQ(loaded, 10);
    EXPECT_EQ(modBMPlay::sound.SilencedByMemory, 2);
    EXPECT_LE(modBMPlay::sound.DecodedBytes, modBMPlay::kMaxDecodedBytes);
    EXPECT_TRUE(seams.statuses.contains(
        QStringLiteral("2 keysounds are left silent: the chart's sounds would take more than 1024 MB.")));
    std::cout << "12 distinct ten-minute files: peak " << hardening::peakMemoryMb() - startMb
              << " MB above the start\n";
    hardening::expectPeakBelow(startMb, 1229);
}

} // namespace
