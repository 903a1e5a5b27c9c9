// The programs where the package puts them, started as a user's desktop
// starts them: with the user's own home, on the offscreen platform. The
// folder of the installed programs comes in VESK_INSTALLED_BINDIR (the
// unpacked package under ctest, /usr/bin after `dpkg -i`).
#include "catalogue/listfilecodec.h"
#include "endingsignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// A loaded machine is slow to start a Qt program; one that never gets there is stuck.
constexpr int kStartMilliseconds = 120000;

QString installedProgram(const char* name) {
    return QFile::decodeName(qgetenv("VESK_INSTALLED_BINDIR")) + QLatin1Char('/') + QLatin1String(name);
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qgetenv("VESK_INSTALLED_BINDIR").isEmpty()) << "no folder of installed programs given";
        ASSERT_TRUE(home.isValid());
        // The user's session as a desktop gives it: a home, a runtime folder, no
        // data folder of the desktop's own choosing, a window system (offscreen).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }

    QString runtimeFolder() const {
        const QString folder = home.filePath(QStringLiteral("run"));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return folder;
    }

    // Where an installed copy keeps the catalogue and the settings.
    QString dataFile(const QString& name) const {
        return home.filePath(QStringLiteral(".local/share/vesk/") + name);
    }

    QTemporaryDir home;
    QProcess program;
};

TEST_F(Installed, TheTwoProgramsStandSideBySide) {
    for (const char* name : {"vesk", "vskfcvt"}) {
        const QFileInfo file(installedProgram(name));
        EXPECT_TRUE(file.isFile() && file.isExecutable()) << qPrintable(file.filePath());
    }
}

TEST_F(Installed, PrintsItsVersion) {
    program.start(installedProgram("vesk"), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(kStartMilliseconds));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("vesk " VESK_VERSION "\n"));
}

// The real window: it starts on a text catalogue left as the list file, which
// it has the converter beside it turn into a catalogue, shows itself, and on
// SIGTERM saves the catalogue and the settings into the user's data folder
// and ends as Quit ends it.
TEST_F(Installed, StartsWithTheConverterBesideItAndSavesWhenToldToEnd) {
    ASSERT_TRUE(QDir().mkpath(dataFile(QString())));
    {
        QFile text(dataFile(QStringLiteral("default.vsk")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("vesk-catalogue\t1\nfolder\t1\t0\t収録曲\nfolder\t2\t1\t差分\n");
    }

    program.start(installedProgram("vesk"), {});
    ASSERT_TRUE(program.waitForStarted());
    for (int waited = 0; !testsupport::catchesEndingSignals(program.processId()); waited += 10) {
        ASSERT_LT(waited, kStartMilliseconds) << "vesk never showed its window";
        ASSERT_EQ(program.state(), QProcess::Running) << "vesk ended on its own";
        QThread::msleep(10);
    }
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(kStartMilliseconds));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    QFile saved(dataFile(QStringLiteral("default.vsk")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const listfile::Decoded catalogue = listfile::fromBytes(saved.readAll());
    ASSERT_TRUE(catalogue.complete) << "the text was not converted and saved as a list file";
    ASSERT_EQ(catalogue.tables.dirCount(), 2);
    EXPECT_EQ(catalogue.tables.dirs[1].Name, QStringLiteral("収録曲"));
    EXPECT_EQ(catalogue.tables.dirs[2].Name, QStringLiteral("差分"));
    EXPECT_EQ(catalogue.tables.dirs[2].Parent, 1);
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("cvtemp.$$$")))) << "the converter's result stays";

    QFile settings(dataFile(QStringLiteral("vesk.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    EXPECT_TRUE(written.contains("[Window]\r\n")) << written.toStdString();
}

} // namespace
