#pragma once
// The archive formats as test parameters: how to write one and which layer
// reads it.

#include "archive/layer.h"
#include "archivewriters.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace archivetest {

struct FormatCase {
    const char* name;
    arc::Format format;
    QByteArray (*write)(const QList<testsupport::ArchiveMember>&);
    const char* extension;
    qsizetype sfxStubBytes; // a small self-extracting stub (selfextracting_test tries every size)
    bool hasLinks;
    bool checksums;     // the member checksums are reported (CAB and 7z report none)
    bool contentsAtEnd; // the table of contents ends the file: an archive cut short does not open
};

inline const std::array<FormatCase, 6> kFormats = {{
    {"Lzh", arc::Format::Lha, [](const auto& m) { return testsupport::lzhArchive(m); }, ".lzh", 4096, true,
     true, false},
    {"Zip", arc::Format::Zip, [](const auto& m) { return testsupport::zipArchive(m); }, ".zip", 4096, true,
     true, true},
    {"Cab", arc::Format::Cab, [](const auto& m) { return testsupport::cabArchive(m); }, ".cab", 4096, false,
     false, false},
    {"Rar", arc::Format::Rar, [](const auto& m) { return testsupport::rar4Archive(m); }, ".rar", 4096, true,
     true, false},
    {"Rar5", arc::Format::Rar, [](const auto& m) { return testsupport::rar5Archive(m); }, ".rar", 4096, false,
     true, false},
    {"SevenZip", arc::Format::SevenZip, [](const auto& m) { return testsupport::sevenZipArchive(m); }, ".7z",
     4096, true, false, true},
}};
inline std::string formatName(const ::testing::TestParamInfo<FormatCase>& info) {
    return info.param.name;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes an archive into the folder; the path, or empty on failure.
inline QString writeArchive(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    return testsupport::writeBytes(path, bytes) ? path : QString();
}

} // namespace archivetest
