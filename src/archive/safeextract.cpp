#include "archive/safeextract.h"

#include "archive/memberselection.h"
#include "archive/resultcodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace arc {
namespace {

constexpr std::size_t kCopyBlockBytes = 64 * 1024;
// The name is freed and then claimed exclusively; only something that keeps
// recreating it in between makes a second try fail as well.
constexpr int kCreateTries = 3;

bool isAbsolute(QStringView path) {
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))) return true;
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
}

bool climbs(QStringView path) {
    const QString normal = normalizedMemberPath(path);
    for (QStringView part : QStringView(normal).split(QLatin1Char('/')))
        if (part == u"..") return true;
    return false;
}

qint32 writeError(int error) {
    return error == ENOSPC || error == EDQUOT ? code::DiskFull : code::WriteError;
}

bool writeAll(int fd, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// Only we can put, replace or remove anything in it: our own, and writable
// by nobody else. Members are extracted, read and deleted there, so a folder
// that others can write to would let them plant what we read or remove.
bool isPrivateFolder(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The output folder, made when missing, opened; -1 when it must not be used.
int openPrivateFolder(const QString& path) {
    // A path relative to the working folder (an empty one too) would put the
    // members wherever the program happened to start.
    if (!QDir::isAbsolutePath(path)) return -1;
    const QString folder = QDir::cleanPath(path);
    const QByteArray name = QFile::encodeName(folder);
    // The folder itself is made private; the folders above it as usual.
    if (!QDir().mkpath(QFileInfo(folder).path())) return -1;
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return -1;
    // Opened without following a link, as the clean-up opens it: a link
    // planted under the folder's name would send the members to its target,
    // beyond the reach of the clean-up. The link goes, and a fresh folder
    // takes its name.
    constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(name.constData(), kOpenFlags);
    struct stat named {};
    if (fd < 0 && ::lstat(name.constData(), &named) == 0 && S_ISLNK(named.st_mode) &&
        ::unlink(name.constData()) == 0 && ::mkdir(name.constData(), 0700) == 0)
        fd = ::open(name.constData(), kOpenFlags);
    // Checked on the folder now open, which is the one written into whatever
    // happens to its name meanwhile.
    if (fd >= 0 && !isPrivateFolder(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::optional<QString> safeBareName(struct archive_entry* entry, const QString& memberPath) {
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr ||
        archive_entry_symlink(entry) != nullptr)
        return std::nullopt;
    if (isAbsolute(memberPath) || climbs(memberPath)) return std::nullopt;
    const QString bare = bareMemberName(memberPath).toString();
    if (bare.isEmpty() || bare == u"." || bare == u".." || bare.contains(QChar(0))) return std::nullopt;
    return bare;
}

std::optional<OutputFolder> OutputFolder::open(const QString& path, qint32& error) {
    const int fd = openPrivateFolder(path);
    if (fd < 0) {
        error = code::CannotMakeFolder;
        return std::nullopt;
    }
    return OutputFolder(fd);
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

OutputFolder& OutputFolder::operator=(OutputFolder&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

OutputFolder::~OutputFolder() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

qint64 OutputFolder::freeBytes() const {
    struct statvfs disk {};
    if (::fstatvfs(descriptor_, &disk) != 0) return std::numeric_limits<qint64>::max();
    constexpr auto kMost = std::numeric_limits<qint64>::max();
    if (disk.f_frsize != 0 && disk.f_bavail > quint64(kMost) / disk.f_frsize) return kMost;
    return qint64(disk.f_bavail * disk.f_frsize);
}

qint32 OutputFolder::write(struct archive* reader, struct archive_entry* entry, const QString& bareName,
                           qint64 limit, qint64& written) {
    written = 0;
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limit) return code::DiskFull;
    if (archive_entry_is_encrypted(entry)) return code::Encrypted;

    // Whatever has the name goes first (an older copy, a link, a pipe); the
    // member is then written into a file of our own making or not at all.
    const QByteArray name = QFile::encodeName(bareName);
    int fd = -1;
    for (int attempt = 0; attempt < kCreateTries && fd < 0; ++attempt) {
        ::unlinkat(descriptor_, name.constData(), 0);
        fd = ::openat(descriptor_, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return code::CannotOpenOutput;

    qint32 result = code::Success;
    std::array<char, kCopyBlockBytes> block;
    qint64 total = 0;
    for (;;) {
        const la_ssize_t got = archive_read_data(reader, block.data(), block.size());
        if (got == 0) break;
        if (got < 0) {
            result = archive_entry_is_encrypted(entry) ? code::Encrypted : code::ReadError;
            break;
        }
        if (total + got > limit) {
            result = code::DiskFull;
            break;
        }
        total += got;
        int error = 0;
        if (!writeAll(fd, block.data(), std::size_t(got), error)) {
            result = writeError(error);
            break;
        }
    }
    if (result == code::Success && archive_entry_mtime_is_set(entry)) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {archive_entry_mtime(entry), 0}};
        ::futimens(fd, times);
    }
    if (::close(fd) != 0 && result == code::Success) result = writeError(errno);
    if (result != code::Success) ::unlinkat(descriptor_, name.constData(), 0);
    written = total;
    return result;
}

} // namespace arc
