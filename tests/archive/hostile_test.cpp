#include "archive/libarchivelayer.h"
#include "archive/resultcodes.h"
#include "foldersnapshot.h"
#include "formatcases.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace archivetest;
using testsupport::ArchiveMember;
using testsupport::fileMember;
using testsupport::linkMember;

namespace {

using testsupport::folderSnapshot;

// A hostile archive, built inside the test folder `root`, and what may come of it.
struct HostileKind {
    const char* name;
    bool needsLinks;
    QByteArray (*build)(const FormatCase& format, const QString& root);
    qint32 expected; // kAnyFailure: some nonzero code
    // Bare name and content of what is written; after a failure, what may be.
    std::vector<std::pair<const char*, QByteArray>> written;
};

constexpr qint32 kAnyFailure = -1;

ArchiveMember claiming(const QString& name, qint64 size) {
    ArchiveMember member = fileMember(name, "tiny");
    member.claimedSize = size;
    return member;
}

const std::vector<HostileKind>& hostileKinds() {
    static const std::vector<HostileKind> kinds = {
        {"ClimbingNames",
         false,
         [](const FormatCase& f, const QString&) {
             return f.write({fileMember(QStringLiteral("../escape.bms"), "E"),
                             fileMember(QStringLiteral("a/../../escape2.bms"), "E"),
                             fileMember(QStringLiteral(".."), "E"),
                             fileMember(QStringLiteral("ok.bms"), "ok")});
         },
         arc::code::Success,
         {{"ok.bms", "ok"}}},
        {"AbsoluteNames",
         false,
         [](const FormatCase& f, const QString& root) {
             return f.write({fileMember(root + QStringLiteral("/abs.bms"), "A"),
                             fileMember(QStringLiteral("C:/abs2.bms"), "A"),
                             fileMember(QStringLiteral("ok.bms"), "ok")});
         },
         arc::code::Success,
         {{"ok.bms", "ok"}}},
        {"LinkThenFileOfTheSameName",
         true,
         [](const FormatCase& f, const QString& root) {
             // The file's folder is dropped on extraction, so it lands on the link's name.
             return f.write({linkMember(QStringLiteral("evil.bms"), root + QStringLiteral("/target.txt")),
                             fileMember(QStringLiteral("sub/evil.bms"), "payload")});
         },
         arc::code::Success,
         {{"evil.bms", "payload"}}},
        {"LinkToAFolderThenAFileThroughIt",
         true,
         [](const FormatCase& f, const QString& root) {
             return f.write({linkMember(QStringLiteral("up"), root),
                             fileMember(QStringLiteral("up/escape.bms"), "payload")});
         },
         arc::code::Success,
         {{"escape.bms", "payload"}}},
        {"MemberClaimingFourGigabytes",
         false,
         [](const FormatCase& f, const QString&) {
             return f.write({claiming(QStringLiteral("huge.bms"), qint64(4) << 30),
                             fileMember(QStringLiteral("ok.bms"), "ok")});
         },
         kAnyFailure, // refused for its size, or (CAB) a header that does not add up
         {{"ok.bms", "ok"}}},
        {"TruncatedArchive",
         false,
         [](const FormatCase& f, const QString&) {
             const QByteArray whole = f.write({fileMember(QStringLiteral("a.bms"), QByteArray(3000, 'a')),
                                               fileMember(QStringLiteral("b.bms"), QByteArray(3000, 'b'))});
             return whole.left(whole.size() * 3 / 4); // inside the second member's data
         },
         kAnyFailure,
         {{"a.bms", QByteArray(3000, 'a')}}},
        {"TextFileWithAnArchiveName",
         false,
         [](const FormatCase&, const QString&) { return QByteArray("#TITLE not an archive\r\n"); },
         arc::code::NotThisFormat,
         {}},
    };
    return kinds;
}

struct HostileCase {
    FormatCase format;
    HostileKind kind;
};

std::vector<HostileCase> hostileCases() {
    std::vector<HostileCase> cases;
    for (const FormatCase& format : kFormats)
        for (const HostileKind& kind : hostileKinds())
            if (!kind.needsLinks || format.hasLinks) cases.push_back({format, kind});
    return cases;
}

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, WritesNothingOutsideTheOutputFolder) {
    const FormatCase& format = GetParam().format;
    const HostileKind& kind = GetParam().kind;
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(testsupport::writeBytes(root + QStringLiteral("/target.txt"), "original"));
    const QString archive = writeArchive(dir, QStringLiteral("hostile") + QLatin1String(format.extension),
                                         kind.build(format, root));
    ASSERT_FALSE(archive.isEmpty());
    const QString out = root + QStringLiteral("/out/");
    // Private whatever the umask: extraction takes no folder that others can write to.
    ASSERT_TRUE(QDir().mkdir(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const auto before = folderSnapshot(root);

    arc::LibarchiveLayer layer(format.format);
    QByteArray output(20800, '\0');
    const qint32 result = layer.command(
        0, QStringLiteral("x ") + archive + QLatin1Char(' ') + out + QStringLiteral(" *.*"), output);

    if (kind.expected == kAnyFailure) {
        EXPECT_NE(result, arc::code::Success);
    } else {
        EXPECT_EQ(result, kind.expected);
    }
    auto after = folderSnapshot(root);
    std::map<QString, QByteArray> written;
    for (auto it = after.begin(); it != after.end();) {
        if (it->first.startsWith(out)) {
            written[it->first.mid(out.size())] = it->second;
            it = after.erase(it);
        } else {
            ++it;
        }
    }
    EXPECT_EQ(after, before);
    std::map<QString, QByteArray> expected;
    for (const auto& [name, content] : kind.written)
        expected[QString::fromUtf8(name)] = QByteArray("file:") + content;
    if (kind.expected == kAnyFailure) {
        // A damaged archive may still give whole members before the damage; never a part of one.
        for (const auto& [name, content] : written)
            EXPECT_EQ(expected[name], content) << qPrintable(name);
    } else {
        EXPECT_EQ(written, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, Hostile, ::testing::ValuesIn(hostileCases()), [](const auto& info) {
    return std::string(info.param.format.name) + info.param.kind.name;
});

// Found by fuzzing: after a member whose data cannot be read, libarchive's CAB
// reader (3.6) goes on to the next member and then crashes reading its data.
// The extraction must stop at the first member that does not read.
TEST(DamagedCab, EndsTheExtractionAtTheFirstUnreadableMember) {
    QTemporaryDir dir;
    QByteArray cab =
        testsupport::cabArchive({fileMember(QStringLiteral("pack/a.bms"), "#TITLE a\r\n#BPM 150\r\n"),
                                 fileMember(QStringLiteral("b.bme"), "#TITLE b\r\n"),
                                 fileMember(QStringLiteral("c.wav"), QByteArray())});
    // The folder's data start (CFFOLDER.coffCabStart, at 36) points two bytes too far.
    constexpr qsizetype kFolderDataStart = 36;
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(cab.constData() + kFolderDataStart) + 2,
                             cab.data() + kFolderDataStart);
    const QString archive = writeArchive(dir, QStringLiteral("damaged.cab"), cab);
    arc::LibarchiveLayer layer(arc::Format::Cab);
    QByteArray output(1000, '\0');
    EXPECT_EQ(layer.command(0,
                            QStringLiteral("-x ") + archive + QLatin1Char(' ') +
                                dir.filePath(QStringLiteral("out/")),
                            output),
              arc::code::ReadError);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).isEmpty());
}

// A name in the output folder that already leads elsewhere: the member
// replaces the name, and what it led to stays as it was.
struct PlantedName {
    const char* name;
    int (*plant)(const char* target, const char* name);
};

class HostileOutputFolder : public ::testing::TestWithParam<PlantedName> {};

TEST_P(HostileOutputFolder, IsReplacedNotWrittenThrough) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.txt"));
    ASSERT_TRUE(testsupport::writeBytes(target, "original"));
    const QString out = dir.filePath(QStringLiteral("out/"));
    // Private whatever the umask: extraction takes no folder that others can write to.
    ASSERT_TRUE(QDir().mkdir(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_EQ(GetParam().plant(QFile::encodeName(target).constData(),
                               QFile::encodeName(out + QStringLiteral("a.bms")).constData()),
              0);
    const QString archive =
        writeArchive(dir, QStringLiteral("pack.zip"),
                     testsupport::zipArchive({fileMember(QStringLiteral("a.bms"), "payload")}));
    arc::LibarchiveLayer layer(arc::Format::Zip);
    QByteArray output(100, '\0');
    EXPECT_EQ(layer.command(0, QStringLiteral("-x ") + archive + QLatin1Char(' ') + out, output),
              arc::code::Success);
    EXPECT_EQ(readAll(target), "original");
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(out + QStringLiteral("a.bms")).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_nlink, 1u);
    EXPECT_EQ(readAll(out + QStringLiteral("a.bms")), "payload");
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileOutputFolder,
    ::testing::Values(PlantedName{"SymbolicLink", ::symlink}, PlantedName{"HardLink", ::link},
                      PlantedName{"Pipe",
                                  [](const char*, const char* name) { return ::mkfifo(name, 0600); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
