#include "archive/modarcglobal.h"

#include "archive/carccab.h"
#include "archive/carcunlha.h"
#include "archive/carcunrar.h"
#include "archive/carcunzip.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace modArcGlobal {
namespace {

template <typename Wrapper> bool claimIfRecognised(const QString& path) {
    if (!Wrapper().CheckArchive(path)) return false;
    oArc = std::make_shared<Wrapper>();
    return true;
}

struct DirectoryClose {
    void operator()(DIR* directory) const noexcept { ::closedir(directory); }
};

} // namespace

void DetectArchiver(const QString& path) {
    oArc.reset();
    claimIfRecognised<cArcUnlha>(path) || claimIfRecognised<cArcUnzip>(path) ||
        claimIfRecognised<cArcCAB>(path) || claimIfRecognised<cArcUnrar>(path);
}

QString ScratchFolder() {
    return sTempPath + QStringLiteral("bmtmp/");
}

void CleanScratchFolder() {
    platform::status(QStringLiteral("Cleaning up Temprary directory..."));
    // Without a private temporary folder nothing was extracted, and a scratch
    // folder relative to the working folder is not ours to empty.
    if (sTempPath.isEmpty()) return;
    // The folder is opened without following a link, and its entries are
    // removed through its descriptor without following any either, so a link
    // planted in or as the folder never leads the clean-up elsewhere.
    // (A trailing "/" would make the system follow a link, so the name goes without it.)
    QString name = ScratchFolder();
    name.chop(1);
    const int folder =
        ::open(QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    const std::unique_ptr<DIR, DirectoryClose> listing(::fdopendir(folder));
    if (!listing) {
        ::close(folder);
        return;
    }
    while (const dirent* item = ::readdir(listing.get())) {
        struct stat info {};
        if (::fstatat(folder, item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
            ::unlinkat(folder, item->d_name, 0);
    }
}

} // namespace modArcGlobal
