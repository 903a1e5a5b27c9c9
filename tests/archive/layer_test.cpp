/*
 * Tests of the libarchive-backed layer: for every format in kFormats and for tool-made LHA and
 * cabinet files, it checks what listing returns, how each check mode copes with whole, cut,
 * missing and self-extracting files, and what the listing and extraction commands produce. Each
 * test writes an archive into a temporary folder and builds a LibarchiveLayer for one format. It
 * then either walks the members with openArchive, findFirst, findNext and closeArchive (through
 * listAll) or hands a command string to command(). The running test holds a command inside the
 * layer with a named pipe, so it can watch the busy state from a second thread.
 */
#include "archive/layer.h"
#include "archive/libarchivelayer.h"
#include "archive/libarchivereader.h"
#include "archive/listingtext.h"
#include "archive/memberinfo.h"
#include "archive/resultcodes.h"
#include "formatcases.h"
#include "support/cp932.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <archive.h>
#include <archive_entry.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace archivetest;
using testsupport::fileMember;
using testsupport::folderMember;

namespace {

// Collects every member that matches `pattern`, in archive order. An empty result covers both an
// archive that could not be opened and one with no matching member, because a handle of 0 means
// the open failed.
std::vector<arc::MemberInfo> listAll(arc::Layer& layer, const QString& path, const QString& pattern) {
    std::vector<arc::MemberInfo> members;
    const arc::ArcHandle handle = layer.openArchive(0, path, 0);
    if (handle == 0) return members;
    arc::MemberInfo info;
    // findFirst and findNext return 0 while they fill `info`, so the loop stops at the first
    // nonzero result, which marks either the end or an error.
    for (qint32 r = layer.findFirst(handle, pattern, info); r == 0; r = layer.findNext(handle, info))
        members.push_back(info);
    // The handle is closed only after a successful open, which leaves no handle behind for the
    // next test.
    layer.closeArchive(handle);
    return members;
}

// Parameterised over kFormats, so each TEST_P below runs once per format, with its own temporary
// folder per run.
class EveryFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(EveryFormat, ListsMembersWithTheirStoredFields) {
    const FormatCase& format = GetParam();
    // Twenty copies of a 13-byte line give a chart of 260 bytes, large enough that the packed and
    // original sizes can be told apart.
    const QByteArray chart = QByteArray("#TITLE test\r\n").repeated(20);
    const QString path = writeArchive(dir, QStringLiteral("pack") + QLatin1String(format.extension),
                                      format.write({fileMember(QStringLiteral("a.bms"), chart),
                                                    fileMember(QStringLiteral("sub/b.bme"), "x"),
                                                    fileMember(QStringLiteral("empty.wav"), QByteArray())}));
    // writeArchive returns an empty path when it could not write the file, so the test stops
    // before listing nothing.
    ASSERT_FALSE(path.isEmpty());
    arc::LibarchiveLayer layer(format.format);
    // The pattern "*.*" matches all three members, including the one inside "sub/" and the empty
    // one.
    const auto members = listAll(layer, path, QStringLiteral("*.*"));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].path, QStringLiteral("a.bms"));
    EXPECT_EQ(members[0].originalSize, chart.size());
    EXPECT_EQ(members[1].path, QStringLiteral("sub/b.bme"));
    // An empty member is still listed, with an original size of 0.
    EXPECT_EQ(members[2].originalSize, 0);
    // 15 March 2001, 17:30:08 in the MS-DOS packing.
    EXPECT_EQ(members[0].dosDate, (21 << 9) | (3 << 5) | 15);
    // Seconds are stored halved in 5 bits, so 8 seconds is written as 4, below 30 minutes in 6
    // bits and 17 hours in 5 bits.
    EXPECT_EQ(members[0].dosTime, (17 << 11) | (30 << 5) | 4);
    if (format.format == arc::Format::Zip) {
        EXPECT_EQ(members[0].crc, testsupport::crc32(chart));
    }
    // The expected packed size equals the original size and the ratio is 1000, so the RAR writer
    // stores this member uncompressed.
    if (format.format == arc::Format::Rar) {
        EXPECT_EQ(members[0].crc, testsupport::crc32(chart));
        EXPECT_EQ(members[0].packedSize, chart.size());
        EXPECT_EQ(members[0].ratio, 1000);
    }
    // LHA carries a 16-bit CRC rather than the 32-bit one, and "-lh0-" is its stored
    // (uncompressed) method.
    if (format.format == arc::Format::Lha) {
        EXPECT_EQ(members[0].crc, testsupport::crc16(chart));
        EXPECT_EQ(members[0].method, QStringLiteral("-lh0-"));
    }
}

// formatName gives each instantiated case a readable name in the test output.
INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::ValuesIn(kFormats), formatName);

} // namespace

namespace {

// Keeps only the paths, in listing order, so a whole listing can be compared in one EXPECT.
QStringList pathsOf(const std::vector<arc::MemberInfo>& members) {
    QStringList paths;
    for (const arc::MemberInfo& member : members)
        paths.append(member.path);
    return paths;
}

TEST_P(EveryFormat, ReadsCodePage932Names) {
    const FormatCase& format = GetParam();
    const QString path = writeArchive(dir, QStringLiteral("names") + QLatin1String(format.extension),
                                      format.write({fileMember(QStringLiteral("曲/譜面ｱ.bms"), "x")}));
    arc::LibarchiveLayer layer(format.format);
    // The pattern "*.bms" must match against the decoded name, including its folder part.
    EXPECT_EQ(pathsOf(listAll(layer, path, QStringLiteral("*.bms"))),
              QStringList{QStringLiteral("曲/譜面ｱ.bms")});
}

// Writes the same archive twice, once bare and once behind an MZ stub of the format's own size,
// and asks the layer of every format about both.
TEST_P(EveryFormat, RecognisesItsSelfExtractingFilesAndNoOtherFormat) {
    const FormatCase& format = GetParam();
    const QByteArray archive = format.write({fileMember(QStringLiteral("a.bms"), "x")});
    const QString plain = writeArchive(dir, QStringLiteral("plain.bin"), archive);
    const QString sfx =
        writeArchive(dir, QStringLiteral("sfx.exe"), testsupport::mzStub(format.sfxStubBytes) + archive);
    for (const FormatCase& other : kFormats) {
        arc::LibarchiveLayer layer(other.format);
        // Only the layer whose format made the bytes may recognise either file. Every other layer
        // must refuse both files and list none of their members.
        const bool own = other.format == format.format;
        EXPECT_EQ(layer.checkArchive(plain, 0), own) << other.name;
        EXPECT_EQ(layer.checkArchive(sfx, 0), own) << other.name;
        EXPECT_EQ(listAll(layer, sfx, QStringLiteral("*.*")).size(), own ? 1u : 0u) << other.name;
    }
}

// Two members of 3000 bytes each are written, so cutting 100 bytes from the end lands inside the
// second member's data.
TEST_P(EveryFormat, ChecksDeeperWithHigherModes) {
    const FormatCase& format = GetParam();
    const QByteArray whole = format.write({fileMember(QStringLiteral("a.bms"), QByteArray(3000, 'a')),
                                           fileMember(QStringLiteral("b.bms"), QByteArray(3000, 'b'))});
    const QString complete = writeArchive(dir, QStringLiteral("complete.bin"), whole);
    arc::LibarchiveLayer layer(format.format);
    // A complete archive passes at every mode tried, from the shallowest (0) to 4.
    for (const qint32 mode : {0, 1, 2, 4})
        EXPECT_TRUE(layer.checkArchive(complete, mode)) << mode;
    // Cut inside the second member's data: its header still reads, its data does not.
    const QString cut = writeArchive(dir, QStringLiteral("cut.bin"), whole.left(whole.size() - 100));
    // When a format does not keep its contents at the end, mode 0 reads only the headers, so the
    // cut file still passes. Mode 2 below reads deeper and must fail for every format.
    if (!format.contentsAtEnd) {
        EXPECT_TRUE(layer.checkArchive(cut, 0));
    }
    EXPECT_FALSE(layer.checkArchive(cut, 2));
    // A missing file and a folder are both refused at the shallowest mode.
    EXPECT_FALSE(layer.checkArchive(dir.filePath(QStringLiteral("missing.bin")), 0));
    EXPECT_FALSE(layer.checkArchive(dir.path(), 0));
}

TEST_P(EveryFormat, ListsThroughTheListingCommand) {
    const FormatCase& format = GetParam();
    const QString path = writeArchive(dir, QStringLiteral("my pack") + QLatin1String(format.extension),
                                      format.write({fileMember(QStringLiteral("pack/a b.bms"), "abc"),
                                                    fileMember(QStringLiteral("c.wav"), "c")}));
    arc::LibarchiveLayer layer(format.format);
    // The output buffer starts zero-filled, so the text the command writes ends at the first NUL
    // byte.
    QByteArray output(21060, '\0');
    // The archive path holds a space and is quoted in the command, and the "*.bms" pattern leaves
    // out c.wav.
    ASSERT_EQ(layer.command(0, QStringLiteral("l \"") + path + QStringLiteral("\" *.bms"), output), 0);
    // The output is code page 932 bytes: it is cut at the first NUL, decoded, then parsed into the
    // listing table.
    const arc::ListingTable table = arc::readListing(cp932::decode(output.left(output.indexOf('\0'))));
    ASSERT_EQ(table.count, 1);
    // The listing splits the member path into its folder, with a trailing slash, and its bare
    // name, keeping the space in the name.
    EXPECT_EQ(table.entries[0].filepath, QStringLiteral("pack/"));
    EXPECT_EQ(table.entries[0].Filename, QStringLiteral("a b.bms"));
    EXPECT_EQ(table.entries[0].FileOriginal, QStringLiteral("3"));
    // The listed time is the fixed time the test writers stamp on every member.
    EXPECT_EQ(table.entries[0].FILETIME, QStringLiteral("17:30:08"));
}

TEST(ZipNames, FlaggedUtf8StayUtf8AndOthersAreCodePage932) {
    QTemporaryDir dir;
    const QList<testsupport::ArchiveMember> members = {fileMember(QStringLiteral("é/한글 曲.bms"), "x")};
    const QByteArray flagged = testsupport::zipArchive(members, testsupport::NameCoding::Utf8);
    // The ZIP local header keeps its general-purpose flags at offset 6, and bit 11 (0x0800) marks
    // names as UTF-8. The assertion proves the archive really carries that flag.
    ASSERT_TRUE(qFromLittleEndian<quint16>(flagged.constData() + 6) & 0x0800);
    arc::LibarchiveLayer layer(arc::Format::Zip);
    const auto utf8 =
        listAll(layer, writeArchive(dir, QStringLiteral("u.zip"), flagged), QStringLiteral("*.*"));
    ASSERT_EQ(utf8.size(), 1u);
    // Accented Latin, Hangul and kanji survive only if a flagged name is read as UTF-8 and not as
    // code page 932.
    EXPECT_EQ(utf8[0].path, QStringLiteral("é/한글 曲.bms"));
    EXPECT_EQ(utf8[0].crc, testsupport::crc32("x"));

    const QByteArray plain = testsupport::zipArchive({fileMember(QStringLiteral("曲/譜面.bms"), "x")});
    // Without the flag, the name bytes must be the code page 932 encoding, so the listing below
    // proves the layer falls back to that code page.
    ASSERT_FALSE(qFromLittleEndian<quint16>(plain.constData() + 6) & 0x0800);
    ASSERT_TRUE(plain.contains(cp932::encode(QStringLiteral("曲/譜面.bms"))));
    const auto cp932Names =
        listAll(layer, writeArchive(dir, QStringLiteral("p.zip"), plain), QStringLiteral("*.*"));
    ASSERT_EQ(cp932Names.size(), 1u);
    EXPECT_EQ(cp932Names[0].path, QStringLiteral("曲/譜面.bms"));
}

// The sizes listed are those the header states, whatever the data holds: in a
// header of one member (kept plain) and of several (packed).
TEST(SevenZipSizes, AreTheHeadersClaims) {
    QTemporaryDir dir;
    testsupport::ArchiveMember claiming = fileMember(QStringLiteral("a.bms"), "tiny");
    // The header claims 12345 bytes while the data holds 4 ("tiny"), and the listing must report
    // the claim.
    claiming.claimedSize = 12345;
    arc::LibarchiveLayer layer(arc::Format::SevenZip);
    const QString alone =
        writeArchive(dir, QStringLiteral("alone.7z"), testsupport::sevenZipArchive({claiming}));
    const auto one = listAll(layer, alone, QStringLiteral("*.*"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].originalSize, 12345);

    // 5 << 30 is 5,368,709,120 bytes (5 GiB), which does not fit in 32 bits, so the size must be
    // carried as 64 bits all the way through.
    claiming.claimedSize = qint64(5) << 30;
    const QString several =
        writeArchive(dir, QStringLiteral("several.7z"),
                     testsupport::sevenZipArchive({fileMember(QStringLiteral("x.wav"), "xx"), claiming,
                                                   fileMember(QStringLiteral("y.wav"), "yyy")}));
    const auto three = listAll(layer, several, QStringLiteral("*.*"));
    ASSERT_EQ(three.size(), 3u);
    // The members around the claiming one keep their true sizes, so the claim shifts no other
    // member's size.
    EXPECT_EQ(three[0].originalSize, 2);
    EXPECT_EQ(three[1].originalSize, qint64(5) << 30);
    EXPECT_EQ(three[2].originalSize, 3);
}

// Cabinet names marked as UTF-8 must not be re-read as code page 932.
TEST(CabNames, MarkedUtf8StayUtf8) {
    QTemporaryDir dir;
    const QString path = writeArchive(dir, QStringLiteral("u.cab"),
                                      testsupport::cabArchive({fileMember(QStringLiteral("é/曲.bms"), "x")},
                                                              testsupport::NameCoding::Utf8));
    arc::LibarchiveLayer layer(arc::Format::Cab);
    EXPECT_EQ(pathsOf(listAll(layer, path, QStringLiteral("*.*"))), QStringList{QStringLiteral("é/曲.bms")});
}

TEST(LayerModes, AreKeptAndTheVersionIsTheLayersOwn) {
    arc::LibarchiveLayer layer(arc::Format::Zip);
    EXPECT_GE(layer.version(), 80);
    EXPECT_FALSE(layer.running());
    // Each setter returns true, and the getter then reports the new value.
    EXPECT_TRUE(layer.setBackgroundMode(true));
    EXPECT_TRUE(layer.backgroundMode());
    EXPECT_TRUE(layer.setCursorMode(true));
    EXPECT_TRUE(layer.cursorMode());
    // A zero-filled 257-byte option buffer is passed, and configDialog returns 0 for it.
    QByteArray option(257, '\0');
    EXPECT_EQ(layer.configDialog(0, option, 0), 0);
}

// 12345 is a handle that openArchive never returned, and every call on it must return nonzero
// rather than act on some other archive.
TEST(LayerHandles, UnknownHandlesEndTheEnumeration) {
    arc::LibarchiveLayer layer(arc::Format::Zip);
    arc::MemberInfo info;
    EXPECT_NE(layer.findFirst(12345, QStringLiteral("*.*"), info), 0);
    EXPECT_NE(layer.findNext(12345, info), 0);
    EXPECT_NE(layer.closeArchive(12345), 0);
    // A failed open returns handle 0, which listAll relies on.
    EXPECT_EQ(layer.openArchive(0, QStringLiteral("/no/such/file.zip"), 0), 0u);
}

// A member list that is a pipe holds the command inside the layer until the
// test writes the list, so the layer can be watched while it works.
TEST(LayerRunning, IsTrueWhileACommandWorksAndRefusesASecondOne) {
    QTemporaryDir dir;
    const QString archive = writeArchive(dir, QStringLiteral("a.zip"),
                                         testsupport::zipArchive({fileMember(QStringLiteral("a.bms"), "A")}));
    const QString pipe = dir.filePath(QStringLiteral("list.pipe"));
    // Opening a FIFO for reading blocks until a writer opens it, so the command stays inside the
    // layer while it reads its member list from "@pipe".
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    arc::LibarchiveLayer layer(arc::Format::Zip);
    const QString command = QStringLiteral("-x ") + archive + QLatin1Char(' ') +
                            dir.filePath(QStringLiteral("out/")) + QStringLiteral(" @") + pipe;
    // The result is atomic because the worker thread writes it while the main thread reads it
    // after join. -1 means the command has not yet returned.
    std::atomic<qint32> result{-1};
    std::thread worker([&] {
        QByteArray output(100, '\0');
        result = layer.command(0, command, output);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every millisecond for at most 10 seconds, so a layer that never sets running() fails
    // the test instead of hanging it.
    while (!layer.running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(layer.running());
    QByteArray second(100, '\0');
    // A second command while the first is still working is refused with Busy and does not wait.
    EXPECT_EQ(layer.command(0, command, second), arc::code::Busy);
    {
        QFile writer(pipe);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.write("a.bms\r\n");
    }
    // Joining before the checks ensures the worker has stored its result and the layer has left
    // the running state.
    worker.join();
    EXPECT_EQ(result, arc::code::Success);
    EXPECT_FALSE(layer.running());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/a.bms"))));
}

// Archives written by the real tools, compressed: -lh5- from jlha, MSZIP from gcab.
bool runTool(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // This is true only when the process starts, finishes within 60,000 ms, exits normally and
    // returns code 0. A program that cannot start makes waitForFinished return false.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A folder "src" in `dir` holding sub/song.bms, for the tools to run in; empty on failure.
QString toolSource(const QTemporaryDir& dir, const QByteArray& chart) {
    const QString source = dir.filePath(QStringLiteral("src"));
    // The && stops at the first failure, so a folder that cannot be made is never written into.
    const bool made = QDir().mkpath(source + QStringLiteral("/sub")) &&
                      testsupport::writeBytes(source + QStringLiteral("/sub/song.bms"), chart);
    return made ? source : QString();
}

TEST(ToolArchives, CompressedMembersListAndExtract) {
    QTemporaryDir dir;
    const QByteArray chart = QByteArray("#TITLE compressed chart\r\n#BPM 150\r\n").repeated(200);
    const QString source = toolSource(dir, chart);
    ASSERT_FALSE(source.isEmpty());
    // The tools run in the source folder with the relative name "sub/song.bms", so that path is
    // what they store.
    ASSERT_TRUE(
        runTool(QStringLiteral("lha"),
                {QStringLiteral("a"), dir.filePath(QStringLiteral("t.lzh")), QStringLiteral("sub/song.bms")},
                source));
    ASSERT_TRUE(runTool(QStringLiteral("gcab"),
                        {QStringLiteral("-c"), QStringLiteral("-z"), dir.filePath(QStringLiteral("t.cab")),
                         QStringLiteral("sub/song.bms")},
                        source));
    struct ToolArchive {
        arc::Format format;
        QString name;
        QString method;
    };
    for (const ToolArchive& made :
         {ToolArchive{arc::Format::Lha, QStringLiteral("t.lzh"), QStringLiteral("-lh5-")},
          ToolArchive{arc::Format::Cab, QStringLiteral("t.cab"), QStringLiteral("MSZIP")}}) {
        const QString& name = made.name;
        arc::LibarchiveLayer layer(made.format);
        // Only "*.bms" is asked for, and each tool-made archive must hold exactly that one member.
        const auto members = listAll(layer, dir.filePath(name), QStringLiteral("*.bms"));
        ASSERT_EQ(members.size(), 1u) << qPrintable(name);
        // Only the end of the path is checked, because the test does not fix how each tool records
        // the folder part.
        EXPECT_TRUE(members[0].path.endsWith(QStringLiteral("song.bms"))) << qPrintable(members[0].path);
        EXPECT_EQ(members[0].originalSize, chart.size());
        // The method name comes from the compressed archive, so it must not be the stored method
        // seen in the generated archives.
        EXPECT_EQ(members[0].method, made.method);
        if (made.format == arc::Format::Lha) { // CAB keeps no packed size or checksum per member
            EXPECT_GT(members[0].packedSize, 0);
            EXPECT_LT(members[0].packedSize, chart.size());
            EXPECT_EQ(members[0].crc, testsupport::crc16(chart));
        }
        QByteArray output(1000, '\0');
        // Each archive gets its own output folder, named after it, so the second extraction cannot
        // find the first one's file.
        const QString out = dir.filePath(QStringLiteral("out-") + name + QLatin1Char('/'));
        // The "e" command with "*.*" must put song.bms straight into the output folder, since the
        // file is read from there without its "sub/" folder.
        ASSERT_EQ(layer.command(0,
                                QStringLiteral("e ") + dir.filePath(name) + QLatin1Char(' ') + out +
                                    QStringLiteral(" *.*"),
                                output),
                  0);
        QFile extracted(out + QStringLiteral("song.bms"));
        ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
        EXPECT_EQ(extracted.readAll(), chart);
    }
}

// The tools' compressed archives behind a program of 300,000 bytes: LHA at
// each header level (levels 0 and 1 keep a byte sum, level 2 a chain of
// extension headers) and an MSZIP cabinet.
TEST(ToolArchives, AreFoundBehindAProgram) {
    QTemporaryDir dir;
    const QByteArray chart = QByteArray("#TITLE behind a program\r\n").repeated(100);
    const QString source = toolSource(dir, chart);
    ASSERT_FALSE(source.isEmpty());
    struct ToolArchive {
        arc::Format format;
        QString program;
        QStringList arguments;
    };
    const QString made = dir.filePath(QStringLiteral("made"));
    const QString song = QStringLiteral("sub/song.bms");
    // The three "lha" runs differ only in the header level chosen by a0q, a1q and a2q, and the
    // last run makes an MSZIP cabinet.
    for (const ToolArchive& tool :
         {ToolArchive{arc::Format::Lha, QStringLiteral("lha"), {QStringLiteral("a0q"), made, song}},
          ToolArchive{arc::Format::Lha, QStringLiteral("lha"), {QStringLiteral("a1q"), made, song}},
          ToolArchive{arc::Format::Lha, QStringLiteral("lha"), {QStringLiteral("a2q"), made, song}},
          ToolArchive{arc::Format::Cab, QStringLiteral("gcab"), {QStringLiteral("-cz"), made, song}}}) {
        const QString what = tool.program + QLatin1Char(' ') + tool.arguments[0];
        // The archive from the previous round is removed, so each tool run starts with no file
        // under that name.
        QFile::remove(made);
        ASSERT_TRUE(runTool(tool.program, tool.arguments, source)) << qPrintable(what);
        // The tool's archive is put behind a 300,000-byte MZ stub, so the layer must search well
        // past the start of the file to find it.
        const QString exe =
            writeArchive(dir, QStringLiteral("sfx.exe"), testsupport::mzStub(300000) + readAll(made));
        arc::LibarchiveLayer layer(tool.format);
        EXPECT_TRUE(layer.checkArchive(exe, 0)) << qPrintable(what);
        const auto members = listAll(layer, exe, QStringLiteral("*.*"));
        ASSERT_EQ(members.size(), 1u) << qPrintable(what);
        // Unlike the direct tool test, the full relative path must come back as "sub/song.bms".
        EXPECT_EQ(members[0].path, song) << qPrintable(what);
        if (tool.format == arc::Format::Lha) {
            EXPECT_EQ(members[0].crc, testsupport::crc16(chart)) << qPrintable(what);
        }
        QByteArray output(1000, '\0');
        const QString out = dir.filePath(QStringLiteral("out/"));
        ASSERT_EQ(layer.command(0,
                                QStringLiteral("e ") + exe + QLatin1Char(' ') + out + QStringLiteral(" *.*"),
                                output),
                  0);
        EXPECT_EQ(readAll(out + QStringLiteral("song.bms")), chart) << qPrintable(what);
        // The extracted files are cleared so that the next round's comparison reads only its own
        // output.
        QDir(out).removeRecursively();
    }
}

} // namespace

namespace {

// Found by fuzzing: a folder member whose name is empty once decoded.
TEST(MemberRecord, OfAFolderWithoutANameIsEmpty) {
    // The reader is freed through ArchiveReadFree when the scope ends. The entry is built and
    // freed by hand around the single describeMember call.
    const std::unique_ptr<struct archive, arc::ArchiveReadFree> reader(archive_read_new());
    struct archive_entry* entry = archive_entry_new();
    // This builds a folder entry with an empty path, the case that the fuzzer turned up.
    archive_entry_set_filetype(entry, AE_IFDIR);
    archive_entry_copy_pathname(entry, "");
    archive_entry_set_perm(entry, 0755);
    // An empty QString and a null pointer are passed for describeMember's last two arguments.
    const arc::MemberInfo info = arc::describeMember(reader.get(), entry, QString(), nullptr);
    archive_entry_free(entry);
    EXPECT_EQ(info.path, QString());
    // The folder attribute is still produced from the file type even though the name is empty.
    EXPECT_EQ(info.attribute, QStringLiteral("d---"));
}

} // namespace
