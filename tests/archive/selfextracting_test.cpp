// Self-extracting files: an archive behind a Windows program of any usual
// size is detected, listed and extracted; a program that holds no archive,
// or only things that look like the start of one, is not an archive.
#include "archive/archivestart.h"
#include "archive/carc7zip.h"
#include "archive/carccab.h"
#include "archive/carcunlha.h"
#include "archive/carcunrar.h"
#include "archive/carcunzip.h"
#include "archive/libarchivelayer.h"
#include "archive/modarcglobal.h"
#include "archive/resultcodes.h"
#include "formatcases.h"
#include "support/globals.h"
#include "support/modsub.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <tuple>

using namespace archivetest;
using testsupport::fileMember;

namespace {

// The wrapper DetectArchiver must choose for each format.
bool holdsWrapperOf(arc::Format format) {
    switch (format) {
    case arc::Format::Lha:
        return dynamic_cast<cArcUnlha*>(oArc.get()) != nullptr;
    case arc::Format::Zip:
        return dynamic_cast<cArcUnzip*>(oArc.get()) != nullptr;
    case arc::Format::Cab:
        return dynamic_cast<cArcCAB*>(oArc.get()) != nullptr;
    case arc::Format::Rar:
        return dynamic_cast<cArcUnrar*>(oArc.get()) != nullptr;
    case arc::Format::SevenZip:
        return dynamic_cast<cArc7zip*>(oArc.get()) != nullptr;
    }
    return false;
}

struct StubCase {
    const char* name;
    qsizetype bytes;
};

// Real modules are 60 to 300 KB; libarchive's own windows end at 20 KiB (LHA)
// and 128 KiB (CAB, RAR), and RAR's begins at 64 KiB.
const StubCase kStubs[] = {
    {"Stub4KiB", 4 * 1024},           {"Stub64KiB", 64 * 1024},  {"Stub192KiB", 192 * 1024},
    {"Stub300000", 300000},           {"Stub1MiB", 1024 * 1024}, {"Stub3MiB", 3 * 1024 * 1024},
    {"StubOddSize", 1024 * 1024 + 7},
};

// Pieces of a program that look like the start of an archive and are not:
// a RAR mark with a main header whose checksum fails, a RAR 5 mark with a
// broken header, a cabinet signature with reserved fields, an LHA method name
// with a header whose sum fails.
QByteArray decoys() {
    QByteArray bytes;
    bytes += QByteArray("Rar!\x1a\x07\x00\x12\x34\x73\x00\x00\x0d\x00", 14) + QByteArray(6, '\0');
    bytes += QByteArray("Rar!\x1a\x07\x01\x00\x11\x22\x33\x44\x0a\x01\x00", 15) + QByteArray(10, 'x');
    bytes += QByteArray("MSCF\0\0\0\0\x10\0\0\0\x01\0\0\0", 16) + QByteArray(20, '\x01');
    QByteArray lha(24, '\0');
    lha[0] = char(22);
    lha[1] = char(0x55); // not the sum of the header
    lha.replace(2, 5, "-lh5-");
    bytes += lha;
    bytes += "\0-lh5-\0-l\0MSCF\0Rar!\0";
    return bytes;
}

// "MZ", the decoys, and filler up to `size`.
QByteArray programOf(qsizetype size) {
    QByteArray program = testsupport::mzStub(size);
    const QByteArray lookalikes = decoys();
    program.replace(512, lookalikes.size(), lookalikes);
    return program;
}

class SelfExtracting : public ::testing::TestWithParam<std::tuple<FormatCase, StubCase>> {
protected:
    void TearDown() override { oArc.reset(); }
    const FormatCase& format() const { return std::get<0>(GetParam()); }

    QTemporaryDir dir;
    const QByteArray chart = "#TITLE behind a program\r\n";
    const QString chartName = QStringLiteral("ソフト/表示.bms");
};

TEST_P(SelfExtracting, IsDetectedListedAndExtracted) {
    const QByteArray archive =
        format().write({fileMember(chartName, chart), fileMember(QStringLiteral("sound.wav"), "RIFF")});
    const QString exe =
        writeArchive(dir, QStringLiteral("pack.exe"), programOf(std::get<1>(GetParam()).bytes) + archive);
    ASSERT_FALSE(exe.isEmpty());

    for (const FormatCase& other : kFormats)
        EXPECT_EQ(arc::LibarchiveLayer(other.format).checkArchive(exe, 0), other.format == format().format)
            << other.name;

    modArcGlobal::DetectArchiver(exe);
    ASSERT_TRUE(holdsWrapperOf(format().format));
    const qint16 count = oArc->SetArcFile(exe, QStringLiteral("*.bm?"));
    ASSERT_GE(count, 1);
    EXPECT_EQ(oArc->filepath(0), QStringLiteral("ソフト/"));
    EXPECT_EQ(oArc->Filename(0), QStringLiteral("表示.bms"));
    // The stored checksum is read at the archive's place in the file too.
    if (format().checksums) {
        const quint32 crc =
            format().format == arc::Format::Lha ? testsupport::crc16(chart) : testsupport::crc32(chart);
        EXPECT_EQ(oArc->FileCRC(0),
                  QStringLiteral("%1").arg(crc & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper());
    }

    const QString out = dir.filePath(QStringLiteral("out/"));
    oArc->setCommandLine(oArc->DefaultCommand() + QLatin1Char(' ') + modSub::QuotePath(exe) +
                         QLatin1Char(' ') + modSub::QuotePath(out) + QLatin1Char(' ') +
                         modSub::QuotePath(chartName));
    EXPECT_EQ(oArc->ReturnCode(), arc::code::Success);
    EXPECT_EQ(readAll(out + QStringLiteral("表示.bms")), chart);
}

INSTANTIATE_TEST_SUITE_P(FormatsAndStubs, SelfExtracting,
                         ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::ValuesIn(kStubs)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

class NotSelfExtracting : public ::testing::Test {
protected:
    void TearDown() override { oArc.reset(); }
    QTemporaryDir dir;
};

TEST_F(NotSelfExtracting, AProgramWithoutAnArchiveIsNoArchive) {
    // Noise with look-alikes spread through the first megabytes.
    QByteArray program = programOf(6 * 1024 * 1024);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(program.data() + 4096), (program.size() - 8192) / 4);
    const QByteArray lookalikes = decoys();
    for (qsizetype at = 100000; at + lookalikes.size() < program.size(); at += 700000)
        program.replace(at, lookalikes.size(), lookalikes);
    const QString exe = writeArchive(dir, QStringLiteral("tool.exe"), program);
    ASSERT_FALSE(exe.isEmpty());
    for (const FormatCase& format : kFormats)
        EXPECT_FALSE(arc::LibarchiveLayer(format.format).checkArchive(exe, 0)) << format.name;
    oArc = std::make_shared<cArcUnzip>();
    modArcGlobal::DetectArchiver(exe);
    EXPECT_FALSE(oArc);
}

// Past the searched stretch only ZIP, found from its end, is still an archive.
TEST_F(NotSelfExtracting, AnArchiveBeyondTheSearchedStretchIsNotFound) {
    for (const FormatCase& format : kFormats) {
        const QString exe = writeArchive(dir, QStringLiteral("far.exe"),
                                         programOf(arc::kMaxSfxStubBytes + 1) +
                                             format.write({fileMember(QStringLiteral("a.bms"), "A")}));
        ASSERT_FALSE(exe.isEmpty());
        EXPECT_EQ(arc::LibarchiveLayer(format.format).checkArchive(exe, 0), format.format == arc::Format::Zip)
            << format.name;
    }
}

// The search reads a bounded stretch in bounded pieces, whatever the size of
// the file: here a program of 200 MB that is never made.
TEST(ArchiveStart, ReadsOnlyTheSearchedStretchInSmallPieces) {
    constexpr qint64 kFileSize = 200LL * 1000 * 1000;
    const QByteArray rar = testsupport::rar4Archive({fileMember(QStringLiteral("a.bms"), "A")});
    for (const qint64 archiveAt : {qint64(-1), qint64(3 * 1024 * 1024 + 5)}) {
        qint64 furthest = 0;
        qint64 largest = 0;
        const arc::ReadAt readAt = [&](qint64 offset, qint64 length) {
            furthest = std::max(furthest, offset + length);
            largest = std::max(largest, length);
            QByteArray bytes(std::max<qint64>(0, std::min(length, kFileSize - offset)), '\x90');
            if (offset == 0) bytes.replace(0, 2, "MZ");
            if (archiveAt >= 0)
                for (qint64 i = 0; i < bytes.size(); ++i)
                    if (offset + i >= archiveAt && offset + i < archiveAt + rar.size())
                        bytes[i] = rar[offset + i - archiveAt];
            return bytes;
        };
        EXPECT_EQ(arc::findArchiveStart(arc::Format::Rar, readAt, kFileSize), std::max<qint64>(0, archiveAt));
        EXPECT_LE(furthest, arc::kMaxSfxStubBytes + 128 * 1024);
        EXPECT_LE(largest, 128 * 1024);
    }
}

} // namespace
