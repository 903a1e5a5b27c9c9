// Lists arbitrary bytes as an archive through every format's layer, reads the
// stored headers, and extracts everything into a scratch folder, checking
// that nothing but plain files ever lands there.
#include "archive/libarchivelayer.h"
#include "archive/storedfields.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Keeps a hostile input from spending the run on writing one huge member.
constexpr qint64 kFuzzMemberLimit = 1 << 20;
// Enough members to reach the interesting parts of any table.
constexpr int kMaxListed = 4096;

struct Scratch {
    QTemporaryDir dir;
    QString archive = dir.filePath(QStringLiteral("input.bin"));
    QString output = dir.filePath(QStringLiteral("out/"));
};

Scratch& scratch() {
    static Scratch folders;
    return folders;
}

void listThrough(arc::Layer& layer, const QString& path) {
    const arc::ArcHandle handle = layer.openArchive(0, path, 0);
    if (handle == 0) return;
    arc::MemberInfo info;
    int listed = 0;
    for (qint32 r = layer.findFirst(handle, QStringLiteral("*.bm?"), info); r == 0 && listed < kMaxListed;
         r = layer.findNext(handle, info))
        ++listed;
    layer.closeArchive(handle);
}

// Everything the extraction left must be a plain file directly in the folder.
void checkAndEmptyOutput(const QString& output) {
    QDirIterator it(output, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) std::abort();
        QFile::remove(path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Scratch& folders = scratch();
    {
        QFile file(folders.archive);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 0;
    }
    const arc::ReadAt readAt = [&bytes](qint64 offset, qint64 length) {
        return offset < 0 || length < 0 || offset > bytes.size() ? QByteArray() : bytes.mid(offset, length);
    };
    for (const arc::Format format :
         {arc::Format::Lha, arc::Format::Zip, arc::Format::Cab, arc::Format::Rar, arc::Format::SevenZip}) {
        arc::StoredDirectory::read(format, readAt, bytes.size());
        arc::LibarchiveLayer layer(format, kFuzzMemberLimit);
        listThrough(layer, folders.archive);
        layer.checkArchive(folders.archive, 2);
        QByteArray output(4096, '\0');
        layer.command(0, QStringLiteral("x ") + folders.archive + QLatin1Char(' ') + folders.output, output);
        layer.command(0, QStringLiteral("l ") + folders.archive, output);
        checkAndEmptyOutput(folders.output);
    }
    return 0;
}
