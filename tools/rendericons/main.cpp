// rendericons FOLDER SIZE...: writes the application icon as FOLDER/vesk-SIZE.png
// for every size given. The build runs it, so the icon files that are installed
// and compiled into the window come from the same drawing as every other
// picture of the program, on the machine that builds it.
#include "controls/pictures.h"
#include "support/atomicfile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <cstdio>

namespace {

// Desktop icon themes stop at 512; anything larger is a mistake in the build files.
constexpr int kMaxIconSize = 1024;

bool writeIcon(const QString& folder, int size) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!pictures::renderApplicationIcon(size).save(&buffer, "PNG")) return false;
    QString error;
    const QString path = folder + QStringLiteral("/vesk-%1.png").arg(size);
    if (support::writeFileAtomically(path, png, &error)) return true;
    std::fprintf(stderr, "rendericons: %s: %s\n", qUtf8Printable(path), qUtf8Printable(error));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rendericons FOLDER SIZE...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "rendericons: cannot make %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        bool number = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || size < 1 || size > kMaxIconSize) {
            std::fprintf(stderr, "rendericons: not an icon size: %s\n", argv[i]);
            return 2;
        }
        if (!writeIcon(folder, size)) return 1;
    }
    return 0;
}
