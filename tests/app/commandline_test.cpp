// --version and --help print and exit at once, with no window, also where
// there is no display at all: the program runs as a child with every way to a
// display taken from its environment.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

struct Finished {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// The program with the arguments, without a display, waited for as long as a
// loaded machine may need; a program that waits for something never ends.
Finished runWithoutDisplay(const QStringList& arguments) {
    QTemporaryDir folder;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    // A program that aborts leaves no core file behind.
    program.setChildProcessModifier([] {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    });
    program.start(QStringLiteral(VESK_PATH), arguments);
    Finished run;
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.status = program.exitStatus();
    run.code = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

struct PrintCase {
    const char* name;
    QStringList arguments;
    bool usage; // the usage, or else the version
};

class PrintsAndExits : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintsAndExits, WithoutADisplay) {
    const Finished run = runWithoutDisplay(GetParam().arguments);
    ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, QByteArray());
    if (GetParam().usage) {
        EXPECT_TRUE(run.out.startsWith("Usage: vesk [--help | --version]\n")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("  -h, --help ")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("  -v, --version ")) << run.out.toStdString();
    } else {
        EXPECT_EQ(run.out, QByteArray("vesk " VESK_VERSION "\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Options, PrintsAndExits,
                         ::testing::Values(PrintCase{"Version", {QStringLiteral("--version")}, false},
                                           PrintCase{"ShortVersion", {QStringLiteral("-v")}, false},
                                           PrintCase{"Help", {QStringLiteral("--help")}, true},
                                           PrintCase{"ShortHelp", {QStringLiteral("-h")}, true},
                                           PrintCase{"HelpBeforeVersion",
                                                     {QStringLiteral("--version"), QStringLiteral("--help")},
                                                     true},
                                           PrintCase{"AmongQtOptions",
                                                     {QStringLiteral("-style"), QStringLiteral("fusion"),
                                                      QStringLiteral("--version")},
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The environment above really has no display: the program started without
// options wants one for its window, and cannot go on without it.
TEST(WithoutADisplay, TheWindowCannotStart) {
    const Finished run = runWithoutDisplay({});
    EXPECT_TRUE(run.status == QProcess::CrashExit || run.code != 0);
    EXPECT_TRUE(run.out.isEmpty());
}

} // namespace
