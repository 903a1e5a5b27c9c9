// Ending by signal: SIGTERM, SIGHUP and SIGINT save the catalogue and the
// settings as Quit does, also when more signals follow during the save, and
// also when the signal comes while an import walks its folders or a chart
// plays; and so does the end of the desktop session.
#include "archivewriters.h"
#include "catalogue/listfilecodec.h"
#include "catalogues.h"
#include "endingsignals.h"
#include "importfixtures.h"
#include "mainwindow/filebytes.h"
#include "mainwindow/terminationsignals.h"
#include "mainwindow/windowfixture.h"
#include "player/playbms.h"
#include "player/playerhost.h"
#include "player/samples.h"
#include "soundwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

struct SignalCase {
    const char* name;
    int signal;
};

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

// The real program, copied into a folder of its own so that its list file and
// its settings land there.
TEST_P(EndingSignal, SavesTheCatalogueAndTheSettingsAsQuitDoes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("vesk"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESK_PATH), program));
    // Large enough that the save takes a while for the extra signals to hit.
    const CatalogueTables catalogue = testsupport::generatedCatalogue(100000, 300, 7);
    const QString list = folder.filePath(QStringLiteral("default.vsk"));
    ASSERT_TRUE(testsupport::writeBytes(list, listfile::toBytes(catalogue)));
    const ino_t loadedFile = inodeOf(list);

    QProcess vesk;
    vesk.setProgram(program);
    vesk.setProcessChannelMode(QProcess::ForwardedChannels);
    vesk.start();
    ASSERT_TRUE(vesk.waitForStarted());
    for (int waited = 0; !testsupport::catchesEndingSignals(vesk.processId()); waited += 10) {
        ASSERT_LT(waited, 120000) << "vesk never got ready for signals";
        ASSERT_EQ(vesk.state(), QProcess::Running);
        QThread::msleep(10);
    }

    // The signal, then every one of the three again and again while the save runs.
    const pid_t pid = pid_t(vesk.processId());
    ::kill(pid, GetParam().signal);
    bool finished = false;
    int extra = 0;
    for (; !finished && extra < 300; ++extra) {
        ::kill(pid, TerminationSignals::kSignals[std::size_t(extra) % 3]);
        finished = vesk.waitForFinished(2);
    }
    ASSERT_TRUE(finished || vesk.waitForFinished(120000));
    std::printf("%d more signals during the shutdown\n", extra);
    EXPECT_EQ(vesk.exitStatus(), QProcess::NormalExit) << "ended by a signal instead of by the shutdown";
    EXPECT_EQ(vesk.exitCode(), 0);

    EXPECT_NE(inodeOf(list), loadedFile) << "the list file was not saved";
    const listfile::Decoded saved = listfile::fromBytes(readBytes(list));
    EXPECT_TRUE(saved.complete);
    EXPECT_EQ(saved.tables, catalogue);
    // The window's layout follows, in a section of its own.
    const QByteArray settings = readBytes(folder.filePath(QStringLiteral("vesk.ini")));
    EXPECT_TRUE(settings.startsWith(
        "[ListSettings]\r\n"
        "ColumnHeaders=ARTIST,GENRE,TITLE,BPM,PLAYER,PLAYLEVEL,PLAYRANK,LENGTH,FILENAME,,,\r\n"
        "[kwo:01]\r\n"
        "RealtimeLoad=False\r\n"
        "ArcRealtimeLoad=False\r\n"
        "[Window]\r\n"))
        << settings.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Hangup", SIGHUP},
                                           SignalCase{"Interrupt", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ways a session can end while the program runs: a signal, or the
// desktop session manager asking the application to save (on X11 it asks
// before it ends the session).
struct EndingCase {
    const char* name;
    void (*end)();
};

void emitSessionEnd() {
    // The session manager's request carries a QSessionManager that only Qt
    // can make; the window's handler takes no argument, so none is passed.
    const QMetaMethod request = QMetaMethod::fromSignal(&QGuiApplication::commitDataRequest);
    void* arguments[] = {nullptr, nullptr};
    QMetaObject::activate(qApp, &QGuiApplication::staticMetaObject,
                          request.methodIndex() - QGuiApplication::staticMetaObject.methodOffset(),
                          arguments);
}

class EndDuringImport : public WindowTest, public ::testing::WithParamInterface<EndingCase> {};

// The walk lets the window process its messages; the end is acted on there,
// as a click on the close box would be: the charts found so far are saved
// and the walk goes no further.
TEST_P(EndDuringImport, SavesWhatTheWalkFoundAndStopsIt) {
    QTemporaryDir charts;
    ASSERT_TRUE(charts.isValid());
    for (const char* folder : {"", "/1", "/2", "/3", "/4", "/5"})
        for (const char* chart : {"/a.bms", "/b.bms"})
            ASSERT_TRUE(testsupport::writeChart(charts.path() + QLatin1String(folder) + QLatin1String(chart),
                                                QLatin1String(folder) + QLatin1String(chart)));
    start();
    TerminationSignals endingSignals([this] { window->close(); });
    ASSERT_TRUE(endingSignals.installed());

    // The walk lets the window run at the start of every folder and before
    // every subfolder: the fourth time comes after the charts of the top
    // folder and of folder 1.
    int doEventsCalls = 0;
    const auto windowDoEvents = platform::seams().doEvents;
    platform::seams().doEvents = [&] {
        if (++doEventsCalls == 4) GetParam().end();
        windowDoEvents();
    };
    window->blist->SeekAdd(charts.path(), 0);

    ASSERT_EQ(exitCodes, std::vector<int>{0});
    const listfile::Decoded saved =
        listfile::fromBytes(readBytes(programFile(QStringLiteral("default.vsk"))));
    ASSERT_TRUE(saved.complete);
    QStringList titles;
    for (qint32 i = 1; i <= saved.tables.entryCount(); ++i)
        titles.append(saved.tables.entries[std::size_t(i)].Title);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("/a.bms"), QStringLiteral("/b.bms"),
                                   QStringLiteral("/1/a.bms"), QStringLiteral("/1/b.bms")}));
    EXPECT_EQ(window->blist->lBMSsCount(), 4) << "the walk went on after the shutdown";
    EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("vesk.ini"))));
}

INSTANTIATE_TEST_SUITE_P(Endings, EndDuringImport,
                         ::testing::Values(EndingCase{"Signal", [] { std::raise(SIGTERM); }},
                                           EndingCase{"SessionEnd", emitSessionEnd}),
                         [](const auto& info) { return std::string(info.param.name); });

using SignalWhilePlaying = WindowTest;

// The play loop lets the window run between its passes; a signal there runs
// the shutdown inside the loop, as a close does.
TEST_F(SignalWhilePlaying, SavesInsideThePlayLoop) {
    ASSERT_TRUE(testsupport::writeToneWav(programFile(QStringLiteral("kick.wav"))));
    QByteArray text = "#BPM 150\r\n#WAV01 kick.wav\r\n";
    for (int measure = 0; measure < 8; ++measure)
        text += "#00" + QByteArray::number(measure) + "11:01\r\n";
    const QString chart = programFile(QStringLiteral("song.bms"));
    ASSERT_TRUE(testsupport::writeBytes(chart, text));
    start();
    TerminationSignals endingSignals([this] { window->close(); });
    int passes = 0;
    const auto windowDoEvents = platform::seams().doEvents;
    platform::seams().doEvents = [&] {
        if (++passes == 5) std::raise(SIGTERM);
        windowDoEvents();
    };
    // Here the process would end; the recorder stops the chart instead.
    onExit = [] { modBMPlay::StopPlayback(); };
    modBMPlay::playBMS(chart);

    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_TRUE(listfile::fromBytes(readBytes(programFile(QStringLiteral("default.vsk")))).complete);
    EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("vesk.ini"))));
    modBMPlay::CloseSoundDevice();
    modBMPlay::resetHost();
}

} // namespace
