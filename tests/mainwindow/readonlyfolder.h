#pragma once
// A folder that the test process cannot write into, also when the tests run as
// root (as in some CI containers): the mode is cleared to read and search, and
// for the lifetime of the guard the thread gives up the capability that lets
// root ignore file modes.

#include <QString>
#include <linux/capability.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QString path_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool capsChanged_ = false;
};
