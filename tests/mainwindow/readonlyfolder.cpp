/*
 * Clears the folder's mode to read and search and, if capget succeeds, drops CAP_DAC_OVERRIDE from
 * the thread's effective set. The destructor restores only capabilities that were lowered, then
 * sets the owner's full mode.
 */
#include "readonlyfolder.h"

#include <QFile>
#include <sys/syscall.h>
#include <unistd.h>

ReadOnlyFolder::ReadOnlyFolder(QString path)
    : path_(std::move(path)) {
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    capsChanged_ = ::syscall(SYS_capset, &header_, reduced) == 0;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (capsChanged_) ::syscall(SYS_capset, &header_, saved_);
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
