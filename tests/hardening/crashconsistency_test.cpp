// A process killed at a random moment of a save leaves the file it was saving
// whole: the old one or the new one, never a mixture, never a cut-off file.
// A helper saves two versions in turn without end; each round starts it,
// waits until it saves, kills it with SIGKILL after a random delay, and looks
// at what is on disk.
#include "archivewriters.h"
#include "catalogue/listfilecodec.h"
#include "catalogues.h"
#include "mainwindow/filebytes.h"
#include "mainwindow/settings.h"
#include "settingsturns.h"
#include "support/platform.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Enough rounds to land kills all over a save, few enough to keep the test
// within a minute (a round waits for the helper to load and start saving).
constexpr int kListRounds = 100;
constexpr int kIniRounds = 200;
constexpr int kListEntries = 100000;

// Starts the helper, waits for its first save to begin, lets it run for up to
// maxDelayMs more, and kills it.
void killDuringSaves(const QStringList& arguments, int maxDelayMs) {
    QProcess helper;
    helper.setProgram(QStringLiteral(VESK_SAVEHELPER_PATH));
    helper.setArguments(arguments);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start();
    ASSERT_TRUE(helper.waitForStarted());
    while (!helper.canReadLine())
        ASSERT_TRUE(helper.waitForReadyRead(60000)) << "the helper never got ready";
    ASSERT_EQ(helper.readLine(), QByteArray("ready\n"));
    QThread::msleep(QRandomGenerator::global()->bounded(maxDelayMs + 1));
    ::kill(pid_t(helper.processId()), SIGKILL);
    ASSERT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
}

// What the folder holds besides the files the test expects: the temporary
// names of saves that were killed between writing and renaming.
QStringList leftovers(const QString& folder, const QStringList& expected) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

TEST(CrashConsistency, ListFileKilledWhileSavingIsTheOldOrTheNewWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray a = listfile::toBytes(testsupport::generatedCatalogue(kListEntries, 300, 1));
    const QByteArray b = listfile::toBytes(testsupport::generatedCatalogue(kListEntries, 300, 2));
    ASSERT_NE(a, b);
    const QString pathA = dir.filePath(QStringLiteral("a.vsk"));
    const QString pathB = dir.filePath(QStringLiteral("b.vsk"));
    const QString target = dir.filePath(QStringLiteral("default.vsk"));
    ASSERT_TRUE(testsupport::writeBytes(pathA, a) && testsupport::writeBytes(pathB, b) &&
                testsupport::writeBytes(target, a));

    int sawA = 0;
    int sawB = 0;
    for (int round = 0; round < kListRounds; ++round) {
        // A save of 100,000 entries takes tens of milliseconds.
        killDuringSaves({QStringLiteral("list"), pathA, pathB, target}, 300);
        const QByteArray found = readBytes(target);
        ASSERT_TRUE(found == a || found == b) << "round " << round << ": " << found.size() << " bytes";
        EXPECT_TRUE(listfile::fromBytes(found).complete);
        (found == a ? sawA : sawB)++;
    }
    std::printf(
        "list file: %d kills, found one version %d times, the other %d, temporary names left: %lld\n",
        kListRounds, sawA, sawB,
        static_cast<long long>(leftovers(dir.path(), {QStringLiteral("a.vsk"), QStringLiteral("b.vsk"),
                                                      QStringLiteral("default.vsk")})
                                   .size()));
}

TEST(CrashConsistency, SettingsFileKilledWhileSavingIsTheOldOrTheNewWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The two files the helper writes in turn, made by the same code here.
    const auto folderBefore = platform::seams().programFolder;
    platform::seams().programFolder = [&dir] { return dir.path(); };
    QByteArray versions[2];
    for (const bool turn : {false, true, false, true}) {
        setAlternateSettings(turn);
        SaveSettings(alternateWindow(turn));
        versions[turn] = readBytes(settingsFilePath());
    }
    platform::seams().programFolder = folderBefore;
    ASSERT_NE(versions[0], versions[1]);

    int seen[2] = {0, 0};
    for (int round = 0; round < kIniRounds; ++round) {
        killDuringSaves({QStringLiteral("ini"), dir.path()}, 30);
        const QByteArray found = readBytes(dir.filePath(QStringLiteral("vesk.ini")));
        ASSERT_TRUE(found == versions[0] || found == versions[1]) << "round " << round << ":\n"
                                                                  << found.toStdString();
        seen[found == versions[1]]++;
    }
    std::printf("vesk.ini: %d kills, one version %d, the other %d, temporary names left: %s\n", kIniRounds,
                seen[0], seen[1], qPrintable(leftovers(dir.path(), {QStringLiteral("vesk.ini")}).join(u' ')));
}

} // namespace
