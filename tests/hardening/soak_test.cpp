// The soak: one process does, in ten rounds, what a long session does: it
// imports 50,000 charts (in the first round), plays and stops 200 charts in
// a row on OpenAL's null output, searches 1,000 times, and saves and loads
// the catalogue 100 times. It prints the resident memory after every round
// and the open file descriptors before and after, and fails when the memory
// after the last round is more than 10% above that after the first, or a
// descriptor is left open. In the sanitizer build LeakSanitizer also looks
// at every allocation as the process ends.
#include "catalogue/bmslist.h"
#include "importfixtures.h"
#include "player/playbms.h"
#include "player/samples.h"
#include "soundwriter.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr int kRounds = 10;
constexpr int kFolders = 100;
constexpr int kChartsPerFolder = 500; // 50,000 in all
constexpr int kPlaysPerRound = 20;
constexpr int kSearchesPerRound = 100;
constexpr int kSavesPerRound = 10;
// Passes of the play loop before the stop: a few notes' worth.
constexpr int kPassesBeforeStop = 8;

qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Each open descriptor as "number -> what it is".
QStringList openDescriptors() {
    QStringList open;
    const QString folder = QStringLiteral("/proc/self/fd/");
    for (const QString& fd : QDir(folder).entryList(QDir::Files | QDir::System))
        open.append(fd + QStringLiteral(" -> ") + QFile::symLinkTarget(folder + fd));
    return open;
}

// A chart whose notes sound a keysound beside it, so that every play loads
// and releases sample buffers.
QByteArray playableChart(int n) {
    return "#TITLE soak " + QByteArray::number(n) +
           "\r\n#ARTIST soak\r\n#BPM 180\r\n#WAV01 kick.wav\r\n#WAV02 snare.wav\r\n"
           "#00111:01020102\r\n#00112:02010201\r\n#00211:0102\r\n";
}

bool writeCharts(const QString& root) {
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = root + QStringLiteral("/folder %1").arg(f, 3, 10, QLatin1Char('0'));
        if (!QDir().mkpath(folder)) return false;
        if (!testsupport::writeToneWav(folder + QStringLiteral("/kick.wav"), 22050, 30) ||
            !testsupport::writeToneWav(folder + QStringLiteral("/snare.wav"), 44100, 20))
            return false;
        for (int c = 0; c < kChartsPerFolder; ++c) {
            QFile chart(folder + QStringLiteral("/chart %1.bms").arg(c));
            const QByteArray text = playableChart(f * kChartsPerFolder + c);
            if (!chart.open(QIODevice::WriteOnly) || chart.write(text) != text.size()) return false;
        }
    }
    return true;
}

TEST(Soak, ImportPlaySearchSaveAndLoadKeepMemoryAndDescriptors) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QStringList descriptorsBefore = openDescriptors();
    const QString charts = scratch.filePath(QStringLiteral("charts"));
    ASSERT_TRUE(writeCharts(charts));
    const QString listFile = scratch.filePath(QStringLiteral("soak.vsk"));

    // The play loop lets the window run between its passes; the stop comes
    // from there, as the stop button's would.
    int passes = 0;
    const auto doEventsBefore = platform::seams().doEvents;
    platform::seams().doEvents = [&passes] {
        QCoreApplication::processEvents();
        if (++passes == kPassesBeforeStop) modBMPlay::StopPlayback();
    };

    QElapsedTimer clock;
    clock.start();
    qint64 firstRoundKb = 0;
    qint64 lastRoundKb = 0;
    int played = 0;
    {
        clsBMSList list;
        list.SeekAdd(charts, 0);
        std::printf("imported %d charts in %lld ms\n", list.lBMSsCount(),
                    static_cast<long long>(clock.elapsed()));
        ASSERT_EQ(list.lBMSsCount(), kFolders * kChartsPerFolder);
        const QStringList words = {QStringLiteral("soak 4"), QStringLiteral("SOAK"),
                                   QStringLiteral("nothing"), QStringLiteral("9")};
        for (int round = 1; round <= kRounds; ++round) {
            for (int i = 0; i < kPlaysPerRound; ++i) {
                passes = 0;
                const qint32 index = 1 + (played++ * 997) % list.lBMSsCount();
                modBMPlay::playBMS(list.tables().entries[size_t(index)].FileName);
                ASSERT_GE(passes, kPassesBeforeStop) << "chart " << index << " did not play";
            }
            qint32 found = 0;
            for (int i = 0; i < kSearchesPerRound; ++i)
                for (qint32 at = list.listFindFirst(words[i % words.size()]); at != 0;
                     at = list.listFindNext())
                    ++found;
            for (int i = 0; i < kSavesPerRound; ++i) {
                ASSERT_TRUE(list.ListSave(listFile, true));
                ASSERT_TRUE(list.ListLoad(listFile, true));
            }
            ASSERT_EQ(list.lBMSsCount(), kFolders * kChartsPerFolder);
            const qint64 kb = residentKb();
            if (round == 1) firstRoundKb = kb;
            lastRoundKb = kb;
            std::printf("round %2d: resident %lld KB, %d found, %lld ms\n", round, static_cast<long long>(kb),
                        found, static_cast<long long>(clock.elapsed()));
            std::fflush(stdout);
        }
    }
    modBMPlay::CloseSoundDevice();
    platform::seams().doEvents = doEventsBefore;

    // The import's scan threads keep a descriptor each until they expire;
    // they go now, so that only what the work left open is counted.
    QThreadPool::globalInstance()->waitForDone();
    const QStringList descriptorsAfter = openDescriptors();
    for (const QString& fd : descriptorsAfter)
        EXPECT_TRUE(descriptorsBefore.contains(fd)) << "left open: " << qPrintable(fd);
    const double growth = 100.0 * double(lastRoundKb - firstRoundKb) / double(firstRoundKb);
    std::printf("played %d charts; resident after round 1 %lld KB, after round %d %lld KB (%+.1f%%), "
                "with the catalogue gone %lld KB; descriptors %d before, %d after\n",
                played, static_cast<long long>(firstRoundKb), kRounds, static_cast<long long>(lastRoundKb),
                growth, static_cast<long long>(residentKb()), int(descriptorsBefore.size()),
                int(descriptorsAfter.size()));
    EXPECT_LE(growth, 10.0) << "resident memory grew from round 1 to round " << kRounds;
}

} // namespace
