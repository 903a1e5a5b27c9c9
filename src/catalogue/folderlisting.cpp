#include "catalogue/folderlisting.h"

#include "archive/memberselection.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DirectoryClose {
    void operator()(DIR* directory) const noexcept { ::closedir(directory); }
};

// The real path of a folder or file, links resolved; empty when it has none.
QByteArray realPath(const QByteArray& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.constData(), nullptr),
                                                               &std::free);
    return resolved ? QByteArray(resolved.get()) : QByteArray();
}

// The same folder, or a folder inside it.
bool isWithin(const QByteArray& path, const QByteArray& folder) {
    if (folder == "/") return true;
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == '/');
}

// The kernel's own folders hold no charts, and walking them is endless
// (/proc lists every process's view of the whole file system) or touches
// devices; no walk enters them, however it is led there.
bool isSystemFolder(const QByteArray& realFolder) {
    for (const char* system : {"/proc", "/sys", "/dev"})
        if (isWithin(realFolder, system)) return true;
    return false;
}

enum class Kind { Folder, File, Skipped };

// What a walk makes of an entry of the folder (whose real path is given).
// Links count as what they point to, with two exceptions: a link to the
// folder itself or to a folder above it would walk the whole tree again (a
// link to "/" the whole machine), so it leads nowhere; and pipes, devices and
// sockets are no files to read, whatever their names.
Kind kindOf(int folder, const QByteArray& realFolder, const QByteArray& folderPath, const dirent& item) {
    switch (item.d_type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return Kind::Skipped;
    }
    struct stat info {};
    if (::fstatat(folder, item.d_name, &info, 0) != 0) return Kind::File; // a broken link
    if (S_ISREG(info.st_mode)) return Kind::File;
    if (!S_ISDIR(info.st_mode)) return Kind::Skipped;
    if (item.d_type == DT_UNKNOWN) {
        struct stat own {};
        if (::fstatat(folder, item.d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(own.st_mode))
            return Kind::Folder;
    }
    const QByteArray target = realPath(folderPath + item.d_name);
    if (target.isEmpty() || isWithin(realFolder, target) || isSystemFolder(target)) return Kind::Skipped;
    return Kind::Folder;
}

} // namespace

std::optional<FolderListing> listFolder(const QString& folder) {
    QByteArray folderPath = QFile::encodeName(folder);
    const QByteArray realFolder = realPath(folderPath);
    if (realFolder.isEmpty() || isSystemFolder(realFolder)) return std::nullopt;
    if (!folderPath.endsWith('/')) folderPath += '/';
    const int descriptor = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    const std::unique_ptr<DIR, DirectoryClose> listing(::fdopendir(descriptor));
    if (!listing) {
        ::close(descriptor);
        return std::nullopt;
    }
    FolderListing result;
    struct stat self {};
    if (::fstat(descriptor, &self) != 0) return std::nullopt;
    result.identity = {quint64(self.st_dev), quint64(self.st_ino)};
    while (const dirent* item = ::readdir(listing.get())) {
        if (item->d_name[0] == '.') continue;
        switch (kindOf(descriptor, realFolder, folderPath, *item)) {
        case Kind::Folder:
            result.subfolders.append(QFile::decodeName(item->d_name));
            break;
        case Kind::File:
            result.others.append(QFile::decodeName(item->d_name));
            break;
        case Kind::Skipped:
            break;
        }
    }
    sortNames(result.subfolders);
    sortNames(result.others);
    return result;
}

QStringList namesMatching(const QStringList& names, const QString& pattern) {
    QStringList matching;
    for (const QString& name : names)
        if (arc::matchesWildcard(pattern, name)) matching.append(name);
    return matching;
}

void sortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}
