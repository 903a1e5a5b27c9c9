// Builds a small folder tree from the input bytes (folders, charts, archives,
// other files, hidden names, names that are not UTF-8, links to files, to
// folders above and beside, and links that lead nowhere) and imports it the
// way a drop does. The walk must end, file every entry under a folder that
// exists, name no chart twice and none outside the tree, and give the
// same catalogue for the same tree.
#include "../tests/support/foldertrees.h"
#include "catalogue/bmslist.h"
#include "support/globals.h"
#include "support/platform.h"
#include "tablecheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fuzzcheck::check;

// Keeps one input from spending the run on building: enough folders and
// files to reach every turn of the walk, and deeper than the walk goes.
constexpr int kMaxSteps = 400;
constexpr int kMaxNameBytes = 12;

class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : bytes_(bytes) {}
    bool atEnd() const { return at_ >= bytes_.size(); }
    quint8 byte() { return atEnd() ? 0 : quint8(bytes_[at_++]); }
    QByteArrayView take(qsizetype n) {
        n = std::min(n, bytes_.size() - at_);
        const QByteArrayView part = bytes_.sliced(at_, n);
        at_ += n;
        return part;
    }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// A file name made of input bytes, any but "/" and NUL; the suffix chooses
// what the walk takes it for.
QByteArray nameFrom(Reader& in, const char* suffix) {
    QByteArray name = in.take(in.byte() % (kMaxNameBytes + 1)).toByteArray();
    name.replace('/', '_').replace('\0', '_');
    if (name.isEmpty() || name == "." || name == "..") name = "n";
    return name + suffix;
}

struct Builder {
    QByteArray root;
    std::vector<QByteArray> folders{root}; // every folder made so far; folders.front() is the root
    std::vector<QByteArray> path{root};    // the folder being filled and those above it
    int charts = 0;                        // chart files and links named as charts

    // By its bytes: a name that is no UTF-8 has no QString that names it.
    static void write(const QByteArray& file, QByteArrayView content) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return;
        [[maybe_unused]] const ssize_t written = ::write(fd, content.data(), size_t(content.size()));
        ::close(fd);
    }

    void step(Reader& in) {
        static const char* const kFileSuffixes[] = {".bms", ".BME", ".zip", ".LZH",
                                                    ".rar", ".exe", ".txt", ""};
        const QByteArray& here = path.back();
        switch (in.byte() % 8) {
        case 0: { // a folder, entered
            const QByteArray folder = here + '/' + nameFrom(in, "");
            if (::mkdir(folder.constData(), 0700) == 0) {
                folders.push_back(folder);
                path.push_back(folder);
            }
            break;
        }
        case 1: // back up one folder
            if (path.size() > 1) path.pop_back();
            break;
        case 2:
        case 3: { // a file, its content from the input
            const char* suffix = kFileSuffixes[in.byte() % std::size(kFileSuffixes)];
            const QByteArray file = here + '/' + nameFrom(in, suffix);
            // Nothing is written through a link made before.
            struct stat existing {};
            if (::lstat(file.constData(), &existing) == 0) break;
            write(file, in.take(in.byte()));
            if (file.toLower().endsWith(".bms") || file.toLower().endsWith(".bme")) ++charts;
            break;
        }
        case 4: { // a link to a folder made before: above (a loop), beside or below
            const QByteArray& target = folders[in.byte() % folders.size()];
            ::symlink(target.constData(), (here + '/' + nameFrom(in, "")).constData());
            break;
        }
        case 5: { // a link named as a chart, to a file or to nothing
            const QByteArray link = here + '/' + nameFrom(in, ".bms");
            const QByteArray target = here + '/' + nameFrom(in, in.byte() % 2 ? ".bms" : "");
            if (::symlink(target.constData(), link.constData()) == 0) ++charts;
            break;
        }
        case 6: { // a hidden folder, entered
            const QByteArray folder = here + "/." + nameFrom(in, "");
            if (::mkdir(folder.constData(), 0700) == 0) path.push_back(folder);
            break;
        }
        case 7: // a link to itself
            ::symlink("self", (here + "/self").constData());
            break;
        }
    }
};

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "importwalk_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

CatalogueTables importTree(const QString& root) {
    clsBMSList list;
    list.ListClear();
    list.SeekAdd(root, 0);
    return list.tables();
}

void checkCatalogue(const CatalogueTables& tables, const QString& root, int charts) {
    check(tables.dirCount() <= clsBMSList::kMaxFolders);
    const auto subfolders = subfolderLists(tables);
    check(folderSubtree(subfolders, 0).size() == size_t(tables.dirCount()) + 1);
    QSet<QString> names;
    for (qint32 i = 1; i <= tables.entryCount(); ++i) {
        const BMSData& entry = tables.entries[size_t(i)];
        check(entry.DirID >= 0 && entry.DirID <= tables.dirCount());
        check(entry.FileName.startsWith(root + QLatin1Char('/')));
        check(!names.contains(entry.FileName));
        names.insert(entry.FileName);
    }
    // Archives here hold nothing readable as an archive of charts unless the
    // fuzzer builds one, so only the plain charts are counted.
    qint32 plain = 0;
    for (const QString& name : names)
        if (!name.contains(QLatin1Char('>'))) ++plain;
    check(plain <= charts);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ensureApplication();
    static QTemporaryDir scratch;
    if (sTempPath.isEmpty()) sTempPath = scratch.filePath(QStringLiteral("tmp/"));
    QDir().mkpath(sTempPath);

    const QString rootPath = scratch.filePath(QStringLiteral("tree"));
    // Through descriptors: a tree left over from the last input (too deep for
    // its paths) would change what this one imports.
    testsupport::removeTree(AT_FDCWD, QFile::encodeName(rootPath).constData());
    if (!QDir().mkpath(rootPath)) return 0;

    Builder tree{QFile::encodeName(rootPath)};
    Reader in(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (int steps = 0; steps < kMaxSteps && !in.atEnd(); ++steps)
        tree.step(in);

    const CatalogueTables first = importTree(rootPath);
    checkCatalogue(first, rootPath, tree.charts);
    check(fuzzcheck::sameTables(importTree(rootPath), first));
    return 0;
}
