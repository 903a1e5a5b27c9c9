#pragma once
// Folder trees that paths cannot reach: deeper than PATH_MAX, or with names
// that are no text. Both making and removing go through folder descriptors,
// one level at a time, links never followed. Header-only, so that the fuzz
// targets, which build without the test support library, use it too.

#include <QByteArray>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Removes the entry `name` of the folder `parent` (AT_FDCWD for a path) and,
// when it is a folder, everything inside it.
inline void removeTree(int parent, const char* name) {
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        if (DIR* listing = ::fdopendir(folder)) {
            while (const dirent* item = ::readdir(listing))
                if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
                    removeTree(::dirfd(listing), item->d_name);
            ::closedir(listing);
        } else {
            ::close(folder);
        }
    }
    if (::unlinkat(parent, name, AT_REMOVEDIR) != 0) ::unlinkat(parent, name, 0);
}

// Makes `depth` folders called `name`, each inside the one before, under
// the folder `root`; returns a descriptor of the deepest (to put things
// there), or -1 when a step failed.
inline int makeNestedFolders(const QByteArray& root, int depth, const char* name) {
    int folder = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < depth && folder >= 0; ++level) {
        const int next = ::mkdirat(folder, name, 0700) == 0
                             ? ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                             : -1;
        ::close(folder);
        folder = next;
    }
    return folder;
}

} // namespace testsupport
