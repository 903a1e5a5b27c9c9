/*
 * Answers --help/-h and --version/-v before any window exists: each argument maps to a request,
 * the largest one seen is kept, and its text goes to standard output, with the exit status for
 * main to return.
 */
#include "app/commandline.h"

#include <QByteArrayView>
#include <cstdio>

namespace {

// Ordered by rank, so comparing with > picks Usage over Version over None.
enum class Request { None, Version, Usage };

Request requestOf(QByteArrayView argument) {
    if (argument == "--help" || argument == "-h") return Request::Usage;
    if (argument == "--version" || argument == "-v") return Request::Version;
    return Request::None;
}

} // namespace

QString CommandLine::versionText() {
    // VESK_VERSION must expand to a string literal, since it is joined to the name and newline at
    // compile time.
    return QStringLiteral("vesk " VESK_VERSION "\n");
}

QString CommandLine::usageText() {
    return tr("Usage: vesk [--help | --version]\n"
              "\n"
              "A catalogue of BMS rhythm-game charts with a preview player. Drop chart\n"
              "folders and archives on its window; everything is done there.\n"
              "\n"
              "  -h, --help     show this help and exit\n"
              "  -v, --version  show the version and exit\n"
              "\n"
              "The catalogue (default.vsk) and the settings (vesk.ini) are kept in\n"
              "~/.local/share/vesk, or beside the program when it runs from its build\n"
              "folder.\n");
}

std::optional<int> CommandLine::answer(int argc, const char* const* argv) {
    // The usage wins when both are asked for, as it also names the other.
    Request request = Request::None;
    for (int i = 1; i < argc; ++i)
        if (const Request asked = requestOf(argv[i]); asked > request) request = asked;
    if (request == Request::None) return std::nullopt;
    const QString text = request == Request::Usage ? usageText() : versionText();
    std::fputs(text.toUtf8().constData(), stdout);
    // A failed flush, such as one into a closed pipe, gives exit status 1 instead of 0.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
