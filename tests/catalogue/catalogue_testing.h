#pragma once
// Small helpers shared by the catalogue tests: entries made through the
// exchange record as the window makes them, and seams that record what the
// catalogue shows in the status line and in message boxes.

#include "catalogue/bmslist.h"
#include "support/globals.h"
#include "support/platform.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace cattest {

// A file's bytes; empty when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Appends an entry with these texts to folder dir.
inline qint32 addEntry(clsBMSList& list, const QString& title, qint32 dir, const QString& artist = {},
                       const QString& genre = {}, const QString& fileName = {}) {
    tBMSData = BMSData{};
    tBMSData.Title = title;
    tBMSData.Artist = artist;
    tBMSData.Genre = genre;
    tBMSData.FileName = fileName;
    list.ListAddtData(dir);
    return list.lBMSsCount();
}

inline QStringList titles(const clsBMSList& list) {
    QStringList out;
    for (qint32 i = 1; i <= list.lBMSsCount(); ++i)
        out << list.tables().entries[size_t(i)].Title;
    return out;
}

inline std::vector<qint32> dirIds(const clsBMSList& list) {
    std::vector<qint32> out;
    for (qint32 i = 1; i <= list.lBMSsCount(); ++i)
        out.push_back(list.tables().entries[size_t(i)].DirID);
    return out;
}

// Replaces the status, message-box and clock seams for the life of the
// object; the clock advances by `tickStep` on every reading.
class RecordingSeams {
public:
    explicit RecordingSeams(qint64 tickStep = 0)
        : saved_(platform::seams()) {
        platform::seams().status = [this](const QString& text) { statuses.append(text); };
        platform::seams().messageBox = [this](const platform::MessageBoxRequest& request) {
            boxes.push_back(request);
            return platform::MsgResult::Ok;
        };
        platform::seams().tickCount = [this, tickStep] {
            const qint64 now = clock;
            clock += tickStep;
            return now;
        };
    }
    ~RecordingSeams() { platform::seams() = saved_; }
    RecordingSeams(const RecordingSeams&) = delete;
    RecordingSeams& operator=(const RecordingSeams&) = delete;

    QStringList statuses;
    std::vector<platform::MessageBoxRequest> boxes;
    qint64 clock = 1000;

private:
    platform::Seams saved_;
};

} // namespace cattest
