#pragma once
// The four archive formats as test parameters: how to write one and which
// layer reads it.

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
};

inline const std::array<FormatCase, 5> kFormats = {{
    {"Lzh", arc::Format::Lha, [](const auto& m) { return testsupport::lzhArchive(m); }, ".lzh", 4096, true},
    {"Zip", arc::Format::Zip, [](const auto& m) { return testsupport::zipArchive(m); }, ".zip", 4096, true},
    {"Cab", arc::Format::Cab, [](const auto& m) { return testsupport::cabArchive(m); }, ".cab", 4096, false},
    {"Rar", arc::Format::Rar, [](const auto& m) { return testsupport::rar4Archive(m); }, ".rar", 4096, true},
    {"Rar5", arc::Format::Rar, [](const auto& m) { return testsupport::rar5Archive(m); }, ".rar", 4096,
     false},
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
