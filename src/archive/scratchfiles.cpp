#include "archive/scratchfiles.h"

#include <QFile>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace arc {
namespace {

struct DirectoryClose {
    void operator()(DIR* directory) const noexcept { ::closedir(directory); }
};

// The name without a trailing "/": with one, the system would follow a link.
QByteArray withoutTrailingSlash(const QString& folder) {
    QString name = folder;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return QFile::encodeName(name);
}

} // namespace

void removeFilesIn(const QString& folder) {
    if (folder.isEmpty()) return;
    // The folder is opened without following a link, and its entries are
    // removed through its descriptor without following any either.
    const int descriptor =
        ::open(withoutTrailingSlash(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return;
    const std::unique_ptr<DIR, DirectoryClose> listing(::fdopendir(descriptor));
    if (!listing) {
        ::close(descriptor);
        return;
    }
    while (const dirent* item = ::readdir(listing.get())) {
        struct stat info {};
        if (::fstatat(descriptor, item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
            ::unlinkat(descriptor, item->d_name, 0);
    }
}

std::optional<ExtractionFolder> ExtractionFolder::make(const QString& parent) {
    if (parent.isEmpty()) return std::nullopt;
    QByteArray pattern = QFile::encodeName(parent);
    if (!pattern.endsWith('/')) pattern += '/';
    pattern += "extract-XXXXXX";
    // mkdtemp makes the folder with mode 0700 under a name nobody had.
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return ExtractionFolder(QFile::decodeName(pattern) + QLatin1Char('/'));
}

ExtractionFolder::ExtractionFolder(ExtractionFolder&& other) noexcept
    : path_(std::exchange(other.path_, QString())) {}

ExtractionFolder::~ExtractionFolder() {
    if (path_.isEmpty()) return;
    removeFilesIn(path_);
    ::rmdir(withoutTrailingSlash(path_).constData());
}

} // namespace arc
