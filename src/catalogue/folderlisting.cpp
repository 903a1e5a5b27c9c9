#include "catalogue/folderlisting.h"

#include "archive/memberselection.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DirectoryClose {
    void operator()(DIR* directory) const noexcept { ::closedir(directory); }
};

// Whether the entry is a folder, following a link; a broken link is not.
bool isFolder(int folder, const dirent& item) {
    if (item.d_type == DT_DIR) return true;
    if (item.d_type != DT_LNK && item.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return ::fstatat(folder, item.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::optional<FolderListing> listFolder(const QString& folder) {
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        const QString name = QFile::decodeName(item->d_name);
        (isFolder(descriptor, *item) ? result.subfolders : result.others).append(name);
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
