#pragma once
// vesk has no option that changes what it does: the window is the whole
// program. Two options only print and exit, --version and --help. They are
// answered before any window system is reached, so that they work where
// there is no display, as in a terminal over ssh or a package's checks.

#include <QCoreApplication>
#include <optional>

class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    // For arguments that ask for the version or the usage: prints it to
    // standard output and gives the exit status. Nothing for any others, which
    // are left to Qt as before, and the program starts its window.
    static std::optional<int> answer(int argc, const char* const* argv);

    static QString versionText();
    static QString usageText();
};
